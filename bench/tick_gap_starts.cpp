// The engine's tick while items with hour-long MP3 recordings start on the
// real-time loop: the largest gap between two runs of a 50 ms probe timer
// on the tick's thread, in ticks (goal <= 1.1). Once with the recordings
// opened ahead on a worker thread, as the program does, and once, as the
// baseline in the same run, with every start opening (and frame-scanning)
// its file on the tick's thread. Sound goes to the null device.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "BenchSupport.h"
#include "audio/AudioFileReader.h"
#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "core/RealTimeLoop.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/Silnik.h"
#include "station/Program.h"
#include "station/StartUp.h"
#include "support/ScriptedOperator.h"

using namespace pelorix;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Half {
  double largestGapMs = 0;
  // The most processor time the tick's thread spent between two probes:
  // the work on the tick, without the waits of a busy machine.
  double largestCpuMs = 0;
  int starts = 0;
};

Half Run(const std::filesystem::path& dir, int files, bool ahead) {
  RealTimeLoop loop;
  test::ScriptedOperator op;
  Program prog(loop, op);
  StartProgram(prog, dir, {});
  NullBackend backend(loop);
  Silnik s(prog, backend);
  s.Wyjscia_().OtwieranieZawczasu = ahead;
  s.UtworzWyjscia();
  Playlista& l = prog.Lista;
  for (int i = 0; i < files; ++i) {
    PozycjaType it = test::Item(kTypSND, test::Hms(12, 0, 0) + i * 3000, 3000, "I" + std::to_string(i + 1));
    it.Adr = prog.KatalogProgramu + "\\H" + std::to_string(i + 1) + ".MP3";
    l[++l.Liczba] = it;
  }
  l.Biezaca = l.Nastepna = 1;
  Half h;
  s.Obserwator = [&](const ZdarzenieSilnika& z) {
    if (z.Co == ZdarzenieSilnika::Rodzaj::Start) ++h.starts;
  };
  s.WlaczTimery(true);
  s.PrzelaczAutomat();
  double last = Now(), lastCpu = bench::ThreadSeconds();
  bool started = false;
  Timer probe(loop, 50, [&] {
    const double t = Now(), cpu = bench::ThreadSeconds();
    if (started) {
      h.largestGapMs = std::max(h.largestGapMs, (t - last) * 1000);
      h.largestCpuMs = std::max(h.largestCpuMs, (cpu - lastCpu) * 1000);
    }
    last = t;
    lastCpu = cpu;
  });
  // The first item starts by the operator's command, once the probe runs.
  Timer play(loop, 200, [&] {
    if (started) return;
    started = true;
    last = Now();
    lastCpu = bench::ThreadSeconds();
    s.Play();
  });
  Timer end(loop, 3000 * files + 1500, [&] { loop.Quit(); });
  loop.Run();
  s.WlaczTimery(false);
  s.ZatrzymajWszystko();
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const int files = 4;
  bench::ScratchDir dir;
  bench::WriteFile(dir.Path() / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\n");
  // A minute of MP3 (44,100 Hz mono) repeated: an hour of frames to scan.
  const auto minute = dir.Path() / "minute.mp3";
  if (!test::WriteMp3(minute, 44100, 1, test::SineSamples(44100 * 60, 1, 44100, 440, 0.5))) return 1;
  std::ifstream in(minute, std::ios::binary);
  const std::string one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string all;
  for (int m = 0; m < minutes; ++m) all += one;
  for (int i = 0; i < files; ++i) bench::WriteFile(dir.Path() / ("H" + std::to_string(i + 1) + ".MP3"), all);

  const double t0 = Now();
  { TAudioFileReader r((dir.Path() / "H1.MP3").string()); }
  const double openMs = (Now() - t0) * 1000;

  const Half ahead = Run(dir.Path(), files, true);
  const Half onTick = Run(dir.Path(), files, false);
  std::printf("tick_gap_starts: %d items of %d-minute MP3s starting 3 s apart (one open: %.1f ms)\n", files, minutes,
              openMs);
  std::printf("  opened ahead       : largest tick gap %6.1f ms = %.2f ticks (goal <= 1.1) %s, %d starts\n",
              ahead.largestGapMs, ahead.largestGapMs / 50, ahead.largestGapMs <= 55 ? "ok" : "MISSED", ahead.starts);
  std::printf("  opened on the tick : largest tick gap %6.1f ms = %.2f ticks (baseline), %d starts\n",
              onTick.largestGapMs, onTick.largestGapMs / 50, onTick.starts);
  std::printf("  ratio ahead / baseline: %.2f\n", ahead.largestGapMs / onTick.largestGapMs);
  std::printf("  most tick-thread CPU between two probes: ahead %.1f ms, on the tick %.1f ms (ratio %.2f)\n",
              ahead.largestCpuMs, onTick.largestCpuMs, ahead.largestCpuMs / onTick.largestCpuMs);
  return 0;
}
