// Engine tick cost in real-time playout without windows: the program on the
// wall clock (the loop of `pelorix --headless`) and a null device that
// takes the mix in real time, automat on, three players playing at once
// (a song fading in on player 1, a song fading out on player 2, a DJ link
// ducking both on player 3), so every tick sets levels. The engine's tick
// and display tick are driven by the benchmark's own 50 ms and 200 ms
// timers on the same loop, each call timed on its own.
#include <chrono>
#include <cstdio>

#include "BenchSupport.h"
#include "EngineBench.h"
#include "audio/VirtualDevice.h"
#include "core/RealTimeLoop.h"
#include "playlist/Silnik.h"
#include "station/CyklProgramu.h"
#include "support/ScriptedOperator.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

constexpr int kSeconds = 40;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
  test::TempDir dir;
  test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  RealTimeLoop loop;
  test::ScriptedOperator op;
  Program prog(loop, op);
  StartProgram(prog, dir.Path(), {});
  NullBackend backend(loop);
  Silnik s(prog, backend);
  PrzygotujProgram(prog, s);

  const auto tone = [&](const std::string& file, int32_t ms, double hz) {
    test::WriteWav16(dir / file, kRate, 2, test::SineSamples(int64_t{ms} * kRate / 1000, 2, kRate, hz, 0.5));
    return prog.KatalogProgramu + "\\" + file;
  };
  Playlista& l = prog.Lista;
  const auto add = [&](uint8_t typ, int32_t emi, int32_t trw, const std::string& ide, const std::string& adr) -> PozycjaType& {
    PozycjaType& p = l[++l.Liczba];
    p = test::Item(typ, emi, trw, ide);
    p.Adr = adr;
    p.Tyt = "T" + ide;
    return p;
  };
  const int32_t t0 = 10 * 3'600'000;
  add(kTypSND, t0, 60'000, "M1", tone("M1.WAV", 60'000, 500)).FIn = 20'000;
  add(kTypSND, t0 + 2000, 60'000, "M2", tone("M2.WAV", 60'000, 700)).FOu = 20'000;
  PozycjaType& dj = add(kTypDJ, t0 + 4000, 40'000, "DJ", tone("DJ.WAV", 40'000, 900));
  dj.Kac = -1000;
  dj.KFI = 10'000;
  dj.KFO = 30'000;
  add(kTypSND, t0 + 600'000, 60'000, "M4", tone("M4.WAV", 60'000, 1100));
  l.Biezaca = l.Nastepna = 1;

  std::vector<double> ticks, ticksThree, display;
  int64_t levelsSet = 0;
  s.Obserwator = [&](const ZdarzenieSilnika& z) { levelsSet += z.Co == ZdarzenieSilnika::Rodzaj::Poziom; };
  Timer engine(loop, kInterwalSilnika, [&] {
    const bool three = s.Gra(1) && s.Gra(2) && s.Gra(3);
    const double a = Now();
    s.Timer1Timer();
    const double took = Now() - a;
    ticks.push_back(took);
    if (three) ticksThree.push_back(took);
  });
  Timer show(loop, kInterwalWyswietlacza, [&] {
    const double a = Now();
    s.TimerWyswietlaczTimer();
    display.push_back(Now() - a);
  });
  Timer end(loop, kSeconds * 1000, [&] { loop.Quit(); });
  s.TrybAutomat = true;
  s.Play();
  loop.Run();
  ZakonczProgram(prog, s);

  const double p50 = Percentile(ticksThree, 0.5) * 1e3, p99 = Percentile(ticksThree, 0.99) * 1e3;
  const double worst = ticksThree.empty() ? 0 : *std::max_element(ticksThree.begin(), ticksThree.end()) * 1e3;
  std::printf("engine_tick: %d s of real-time playout, automat, null device; %zu engine ticks, %zu with three "
              "players playing, %lld levels set\n",
              kSeconds, ticks.size(), ticksThree.size(), static_cast<long long>(levelsSet));
  std::printf("  tick, three players: median %.1f us, p99 %.1f us, max %.1f us\n", p50 * 1e3, p99 * 1e3,
              worst * 1e3);
  std::printf("  p99 / goal 1 ms    : %.3f %s\n", p99, p99 < 1.0 && !ticksThree.empty() ? "ok" : "MISSED");
  std::printf("  median / goal 1 ms : %.3f\n", p50);
  std::printf("  display tick       : median %.1f us, p99 %.1f us (%zu ticks)\n", Percentile(display, 0.5) * 1e6,
              Percentile(display, 0.99) * 1e6, display.size());
  return 0;
}
