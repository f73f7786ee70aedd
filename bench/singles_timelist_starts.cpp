// Start accuracy of timelist elements and keyed singles, measured on the
// sound that `pelorix render` writes: a 30-item list in automat, a timelist
// in synchronous mode with an element every 77 s, and F1 pressed every 53 s
// (a one-second single). For each start: the on-air time at which its tone
// becomes audible in the WAV minus its planned (timelist) or pressed
// (single) time; the list's own automatic starts, measured the same way in
// the same run, are the baseline.
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "EngineBench.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

// Where hz becomes audible after wavMs, in ms (5 ms windows), -1 if never
// within a second.
int64_t Audible(const Wav& w, int64_t wavMs, double hz) {
  for (int64_t ms = wavMs - 50; ms < wavMs + 1000; ms += 5)
    if (ToneAmplitude(w, ms * w.rate / 1000, w.rate / 200, hz) > 0.05) return ms;
  return -1;
}

void Report(const char* what, const std::vector<double>& errors, double baseMedian) {
  if (errors.empty()) {
    std::printf("%s: no starts\n", what);
    return;
  }
  const double median = Percentile(errors, 0.5), worst = *std::max_element(errors.begin(), errors.end());
  if (baseMedian > 0)
    std::printf("%s: %zu starts, error median %.1f ms, maximum %.1f ms (median / baseline median %.2f)\n", what,
                errors.size(), median, worst, median / baseMedian);
  else
    std::printf("%s: %zu starts, error median %.1f ms, maximum %.1f ms (the baseline is sample-exact)\n", what,
                errors.size(), median, worst);
}

}  // namespace

int main() {
  Studio s;
  const int32_t t0 = 10 * 3'600'000;
  std::map<std::string, double> hz;
  int32_t emi = t0;
  for (int i = 1; i <= 30; ++i) {
    const std::string ide = Ident('M', i);
    const int32_t trw = 20'000 + (i * 37) % 50;
    // Neighbours 1200 Hz apart, and far from the timelist's and the single's
    // tones: a 5 ms window (200 Hz wide) tells them apart.
    hz[ide] = 300 + 1200 * (i % 2);
    s.Add(kTypSND, emi, trw, ide, s.Tone(ide + ".WAV", trw, hz[ide]));
    emi += trw;
  }
  s.WriteList("LISTA.MIX");
  std::vector<TElemTListy> el;
  std::map<std::string, int32_t> planned;
  for (int i = 1; t0 + i * 77'000 < emi - 30'000; ++i) {
    TElemTListy e;
    e.Tytul = Ident('T', i);
    e.Czas = (t0 + i * 77'000) / 1000;
    e.Adres = s.Tone(e.Tytul + ".WAV", 1000, 3000 + 100 * (i % 10));
    hz[e.Tytul] = 3000 + 100 * (i % 10);
    planned[e.Tytul] = e.Czas * 1000;
    el.push_back(e);
  }
  test::WriteBytes(s.Dir / "T.LST", TekstPlikuTListy(el));
  ZestawSingli z;
  z.Single[0].Tytul = "JIN";
  z.Single[0].Adres = s.Tone("JIN.WAV", 1000, 3500);
  hz["JIN"] = 3500;
  test::WriteBytes(s.Dir / "SET.SIN", TekstPlikuSingli(z));
  std::vector<std::string> args{"LISTA.MIX", "-o", "OUT.WAV", "--timeline", "TL.TXT", "--singles", "SET.SIN",
                                "--timelist", "T.LST"};
  std::vector<int32_t> presses;
  for (int i = 1; t0 + i * 53'000 < emi - 30'000; ++i) {
    const int32_t at = t0 + i * 53'000 + (i * 131) % 1000;
    // Not within two seconds of a timelist element.
    bool near = false;
    for (const auto& [ide, p] : planned) near = near || std::abs(p - at) < 3000;
    if (near) continue;
    presses.push_back(at);
    char t[32];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d=F1", at / 3'600'000, at / 60'000 % 60, at / 1000 % 60);
    args.push_back("--press");
    args.push_back(t);
  }
  std::string errors;
  if (Render(s.Dir.Path(), args, &errors) != 0) {
    std::printf("render failed: %s\n", errors.c_str());
    return 1;
  }
  const Wav w = ReadWav(s.Dir / "OUT.WAV");
  std::vector<double> list, timelist, singles;
  size_t press = 0;
  for (const TimelineEvent& e : ReadTimeline(s.Dir / "TL.TXT")) {
    if (e.Event != "start" || !hz.count(e.Ident)) continue;
    const int64_t heard = Audible(w, e.WavMs, hz[e.Ident]);
    if (heard < 0) continue;
    const double late = static_cast<double>(heard - e.WavMs);  // from the start event to the sound
    if (e.Ident[0] == 'M' && e.Planned >= 0 && e.Item > 1) {
      list.push_back(std::abs(e.OnAir + late - e.Planned));
    } else if (e.Ident[0] == 'T') {
      timelist.push_back(std::abs(e.OnAir + late - planned[e.Ident]));
    } else if (e.Ident == "JIN" && press < presses.size()) {
      // Pressed on the on-air time given with whole seconds.
      const int32_t at = presses[press++] / 1000 * 1000;
      singles.push_back(std::abs(e.OnAir + late - at));
    }
  }
  const double base = Percentile(list, 0.5);
  std::printf("list automatic starts (baseline): %zu starts, error median %.1f ms, maximum %.1f ms\n", list.size(),
              base, list.empty() ? 0.0 : *std::max_element(list.begin(), list.end()));
  Report("timelist elements (200 ms tick)", timelist, base);
  Report("singles pressed with F1", singles, base);
  return 0;
}
