// Soak: 24 hours of automat playout on the simulated clock and a virtual
// device that mixes everything at 44,100 Hz and keeps nothing, opened
// before the ticks start as `pelorix render` does. The list is one hour's block of songs
// crossfading over 2 s, jingles and a DJ link, looped 24 times from
// 10:00:00 over midnight to 10:00:00 the next day. Figures: the on-air
// clock against the sound mixed (overall, and against the item heard at
// the end), the resident memory at hour 1 and hour 24, and every item
// played found in the history files.
#include <array>
#include <chrono>
#include <cstdio>
#include <set>

#include "BenchSupport.h"
#include "EngineBench.h"
#include "audio/VirtualDevice.h"
#include "playlist/Silnik.h"
#include "station/CyklProgramu.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

constexpr int kSoakRate = 44100;

double Wall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
  Studio st;
  VirtualBackend backend(st.Clock, 1, kSoakRate, 10);
  Silnik s(st.Prog, backend);
  PrzygotujProgram(st.Prog, s);

  const auto tone = [&](const std::string& file, int32_t ms, double hz) {
    test::WriteWav16(st.Dir / file, kSoakRate, 1, test::SineSamples(int64_t{ms} * kSoakRate / 1000, 1, kSoakRate, hz, 0.5));
    return st.Logical(file);
  };
  // Lengths that are not whole ticks, as real recordings are.
  const int32_t songMs[] = {180'013, 210'037, 150'029, 240'041};
  const int32_t jingleMs = 10'019;
  const std::string songs[] = {tone("S1.WAV", songMs[0], 300), tone("S2.WAV", songMs[1], 500),
                               tone("S3.WAV", songMs[2], 700), tone("S4.WAV", songMs[3], 900)};
  const std::string jingle = tone("J.WAV", jingleMs, 1100), dj = tone("DJ.WAV", 30'007, 1300);

  // 24 one-hour blocks: songs crossfading, a jingle after every fourth song
  // (back to back), a DJ link over the first song of each hour; the last
  // item of each hour ends where the next hour begins.
  const int32_t begin = 10 * 3'600'000;
  int number = 0;
  for (int hour = 0; hour < 24; ++hour) {
    const int64_t hourStart = int64_t{begin} + int64_t{hour} * 3'600'000, hourEnd = hourStart + 3'600'000;
    int64_t emi = hourStart;
    for (int i = 0; emi < hourEnd; ++i) {
      const bool isJingle = i % 5 == 4;
      int32_t trw = isJingle ? jingleMs : songMs[i % 4];
      const bool last = emi + trw >= hourEnd;
      if (last) trw = static_cast<int32_t>(hourEnd - emi);  // cut to the hour by its new end
      const std::string ide = Ident('I', ++number);
      PozycjaType& p = st.Add(isJingle ? kTypJNG : kTypSND, ZawinCzas(emi), isJingle ? jingleMs : songMs[i % 4], ide,
                              isJingle ? jingle : songs[i % 4]);
      if (last) p.NwK = trw;
      const bool nextIsSong = !isJingle && (i + 1) % 5 != 4 && !last;
      if (!isJingle) p.FOu = trw - 2000;
      if (i == 0) {
        PozycjaType& d = st.Add(kTypDJ, ZawinCzas(emi + 20'011), 30'007, Ident('D', ++number), dj);
        d.Kac = -1000;
        d.KFI = 2000;
        d.KFO = 28'000;
      }
      emi += nextIsSong ? trw - 2000 : trw;
    }
  }
  st.L().Biezaca = st.L().Nastepna = 1;

  // Per player: the frames mixed and the planned time at its last start.
  std::array<int64_t, 5> startFrames{};
  std::array<int32_t, 5> startPlanned{};
  std::vector<double> late;
  std::vector<ZdarzenieSilnika> stops;
  int starts = 0, errors = 0;
  s.Obserwator = [&](const ZdarzenieSilnika& z) {
    if (z.Co == ZdarzenieSilnika::Rodzaj::Start) {
      ++starts;
      startFrames[static_cast<size_t>(z.Odtwarzacz)] = backend.Record(0).FramesMixed;
      startPlanned[static_cast<size_t>(z.Odtwarzacz)] = z.Planowany;
      if (starts > 1) late.push_back(z.CzasEmisji - z.Planowany);
    }
    if (z.Co == ZdarzenieSilnika::Rodzaj::Stop) stops.push_back(z);
    if (z.Co == ZdarzenieSilnika::Rodzaj::Blad) ++errors;
  };

  const double w0 = Wall();
  const auto device = backend.OpenOutput(0, kSoakRate);
  s.WlaczTimery(true);
  s.TrybAutomat = true;
  s.Play();
  const int64_t firstFrames = backend.Record(0).FramesMixed;
  // The first item's position 0 sounds at the first frame mixed from here.
  const int32_t clockAtStart = begin;
  long hwm1 = 0, rss1 = 0;
  for (int minute = 1; minute <= 24 * 60; ++minute) {
    st.Clock.Advance(60'000);
    if (minute == 60) {
      hwm1 = StatusKb("VmHWM");
      rss1 = StatusKb("VmRSS");
    }
  }
  // The last second of the day, measured before the last item's end.
  const int32_t clockAtEnd = s.CzasEmisji;
  const int64_t mixedMs = (backend.Record(0).FramesMixed - firstFrames) * 1000 / kSoakRate;
  // The player the clock follows: the lowest playing one whose recording
  // is not over.
  int driving = 0;
  for (int n = 3; n >= 1; --n)
    if (s.Gra(n) && s.Kanal(n).Position() < s.Kanal(n).LengthMs) driving = n;
  const int64_t heardMs = (backend.Record(0).FramesMixed - startFrames[static_cast<size_t>(driving)]) * 1000 / kSoakRate;
  const long hwm24 = StatusKb("VmHWM"), rss24 = StatusKb("VmRSS");
  const double wall = Wall() - w0;
  ZakonczProgram(st.Prog, s);

  int64_t clockRan = int64_t{clockAtEnd} - clockAtStart;
  while (clockRan < 0) clockRan += kDoba;
  if (clockRan < mixedMs - kDoba / 2) clockRan += kDoba;  // a full day on the clock
  const int64_t behind = clockRan - mixedMs;
  // The clock against the item heard: its plan time plus what was mixed
  // since it started.
  const int64_t heardDrift = driving == 0 ? 0 : int64_t{clockAtEnd} - (int64_t{startPlanned[static_cast<size_t>(driving)]} + heardMs);
  double lateSum = 0;
  for (double d : late) lateSum += d;

  // History: every list item stopped after playing in full has its line.
  std::string history;
  for (const auto& e : std::filesystem::directory_iterator(st.Dir.Path()))
    if (e.path().extension() == ".HST") history += test::ReadBytes(e.path());
  int played = 0, missing = 0;
  for (const auto& z : stops) {
    if (z.Pozycja <= 0 || z.Procent <= st.Prog.Konfiguracja.Emisja.ProcHST) continue;
    ++played;
    if (history.find("; Utwor " + z.Ide + ";") == std::string::npos) {
      if (++missing <= 5) std::printf("  not in the history: %s (%d%%)\n", z.Ide.c_str(), z.Procent);
    }
  }
  int lines = 0;
  for (char c : history) lines += c == '\n';

  std::printf("soak: 24 h of automat playout (%d items, %d starts, %d errors) in %.1f s wall (%.0fx real time)\n",
              st.L().Liczba, starts, errors, wall, 86400.0 / wall);
  std::printf("  on-air clock vs the sound heard at the end (player %d): %lld ms; ratio to one tick (50 ms) %.2f %s\n",
              driving, static_cast<long long>(heardDrift), std::abs(heardDrift) / 50.0,
              std::abs(heardDrift) <= 50 && driving > 0 ? "ok" : "MISSED");
  std::printf("  plan against the sound: the on-air clock ran %.3f s while %.3f s were mixed (%+lld ms);\n"
              "    the starts waited %.3f s in all for their ticks (%zu starts, mean %.1f ms)\n",
              clockRan / 1000.0, mixedMs / 1000.0, static_cast<long long>(behind), lateSum / 1000, late.size(),
              late.empty() ? 0 : lateSum / static_cast<double>(late.size()));
  std::printf("  plan's lag against the sound at the end of the day: %lld ms; ratio to one tick (50 ms) %.2f %s\n",
              static_cast<long long>(behind), std::abs(static_cast<double>(behind)) / 50.0,
              std::abs(behind) <= 50 ? "ok" : "MISSED");
  std::printf("  peak resident memory: hour 1 %.1f MB, hour 24 %.1f MB, growth %.2f MB; ratio to 5 MB %.2f %s\n",
              hwm1 / 1024.0, hwm24 / 1024.0, (hwm24 - hwm1) / 1024.0, (hwm24 - hwm1) / 1024.0 / 5,
              hwm24 - hwm1 < 5 * 1024 ? "ok" : "MISSED");
  std::printf("  resident memory     : hour 1 %.1f MB, hour 24 %.1f MB\n", rss1 / 1024.0, rss24 / 1024.0);
  std::printf("  history: %d items played in full, %d missing from the history files (%d lines) %s\n", played, missing,
              lines, missing == 0 && played > 0 ? "ok" : "MISSED");
  return 0;
}
