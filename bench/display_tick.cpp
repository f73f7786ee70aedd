// The main window's display tick with a 6000-item playlist and two players
// playing: median and 99th percentile of one tick, and their ratio to a
// full repaint of the window measured in the same run.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/SimulatedClock.h"
#include "mainwindow/TPelo.h"
#include "station/Program.h"
#include "support/ScriptedOperator.h"

using namespace pelorix;

namespace {

// Percentile takes the vector by value, so the sort leaves the caller's samples in order. The
// index is q*(n-1) rounded down, with no interpolation. For 2000 ticks, q = 0.99 gives 1979.01, so
// index 1979, and q = 0.5 gives index 999.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is used only when no platform is already set, so the window can be
  // built and drawn without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SimulatedClock clock;
  test::ScriptedOperator op;
  Program p(clock, op);
  p.KatalogProgramu = "C:";
  p.Konfiguracja.SetDefaults(p.Foldery());
  // Every fifth item is a jingle. Emi wraps at kDoba, so for i = 5 it is 900000.
  for (int i = 1; i <= kMaxPozycji; ++i) {
    PozycjaType item;
    item.Typ = i % 5 == 0 ? kTypJNG : kTypSND;
    item.Ide = "UTWOR" + std::to_string(i);
    item.Wyk = "Wykonawca";
    item.Utwor = "Tytul utworu";
    item.Trw = 180000;
    item.Emi = (i * 180000) % kDoba;
    p.Lista.WstawPozycje(i, item);
  }
  p.Lista.Biezaca = 3000;
  // Players 1 and 2 get the timings of items 3000 and 3001 and are marked on air.
  for (int n = 1; n <= 2; ++n) {
    UstawCzasyOdtwarzacza(p.Lista.Odtwarzacz[n], p.Lista[2999 + n]);
    p.Lista.Odtwarzacz[n].PozycjaListy = 2999 + n;
    p.Lista.NaAntenie[n] = true;
  }
  TPelo window(p, clock);
  int32_t position = 0;
  // The lambda captures position by reference, so each tick sees the position advanced by the
  // loop. Only channels 1 and 2 report open and playing, 1000 ms apart.
  window.Kanal = [&](int n) {
    StanKanalu k;
    k.Otwarty = k.Gra = n <= 2;
    k.Pozycja = position + n * 1000;
    k.Dlugosc = 180000;
    return k;
  };
  window.CzasEmisji = [&] { return p.Lista[3000].Emi + position; };
  window.Konsole().UstawTryb(kEkranWieloslad);
  // The window is drawn in full once before timing, so the first timed tick starts from a drawn
  // window.
  window.RysujWszystko();

  using Clock = std::chrono::steady_clock;
  std::vector<double> ticks, repaints;
  for (int i = 0; i < 2000; ++i) {
    // Each tick moves both players on by 200 ms, so 2000 ticks cover 400 s of playout.
    position += 200;
    const auto t0 = Clock::now();
    window.TikWyswietlacza();
    ticks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    window.RysujWszystko();
    repaints.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // The ratio's baseline is the median of the 50 full repaints.
  const double median = Percentile(ticks, 0.5), p99 = Percentile(ticks, 0.99), full = Percentile(repaints, 0.5);
  std::printf("display tick, 6000 items, two players: median %.1f us, p99 %.1f us\n", median, p99);
  std::printf("full repaint (baseline): median %.1f us\n", full);
  std::printf("ratio tick / full repaint: median %.3f, p99 %.3f\n", median / full, p99 / full);
  return 0;
}
