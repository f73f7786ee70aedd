// The main window's display tick with the singles panel (twelve singles,
// one of them going on and off air) and the timelist panel (1000 elements,
// synchronous mode counting down) drawn, two players playing: median and
// 99th percentile of one tick, and their ratio to a full repaint of the
// window measured in the same run.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/SimulatedClock.h"
#include "mainwindow/TPelo.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/TPaneleSingli.h"
#include "station/Program.h"
#include "support/ScriptedOperator.h"

using namespace pelorix;

namespace {

// Takes the vector by value and sorts the copy, so the caller's order is kept. The index is
// truncated, so 2000 ticks at q 0.99 give 1979.01, which is index 1979.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  // Uses Qt's offscreen platform unless one is already chosen, so drawing needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SimulatedClock clock;
  test::ScriptedOperator op;
  Program p(clock, op);
  p.KatalogProgramu = "C:";
  p.Konfiguracja.SetDefaults(p.Foldery());
  for (int i = 1; i <= 200; ++i) {
    PozycjaType item;
    item.Typ = kTypSND;
    item.Ide = "UTWOR" + std::to_string(i);
    item.Trw = 180000;
    // Item i starts at 36,000 + i·180 s, wrapped by kDoba. Item 1 is at 36,180,000 ms, and the 180
    // s items follow back to back.
    item.Emi = (36000 + i * 180) * 1000 % kDoba;
    p.Lista.WstawPozycje(i, item);
  }
  p.Lista.Biezaca = 100;
  for (int n = 1; n <= 2; ++n) {
    // Players 1 and 2 hold items 100 and 101 and are marked on air.
    UstawCzasyOdtwarzacza(p.Lista.Odtwarzacz[n], p.Lista[99 + n]);
    p.Lista.Odtwarzacz[n].PozycjaListy = 99 + n;
    p.Lista.NaAntenie[n] = true;
  }
  KartaSingli karta(p);
  for (int c = 0; c < 12; ++c) {
    Singiel& s = karta.Zestaw().Single[static_cast<size_t>(c)];
    s.Tytul = "SINGIEL" + std::to_string(c + 1);
    s.Adres = "H:\\SINGLE\\S" + std::to_string(c + 1) + ".WAV";
    // Durations run from 50 to 457 (50 + 11·37).
    s.Trwanie = static_cast<uint32_t>(50 + c * 37);
  }
  ListaSynchroniczna lista(p);
  std::vector<TElemTListy> el(1000);
  for (int i = 0; i < 1000; ++i) {
    el[static_cast<size_t>(i)].Tytul = "SYGNAL" + std::to_string(i);
    el[static_cast<size_t>(i)].Adres = "C:\\T\\S.WAV";
    // Integer division gives three elements each time step. Elements 0–2 are at 36000, 3–5 at
    // 36060, and so on.
    el[static_cast<size_t>(i)].Czas = 36000 + i / 3 * 60;
    el[static_cast<size_t>(i)].Trwanie = 100;
  }
  lista.Ustaw(el);
  lista.Synchro = true;
  TPelo window(p, clock);
  TPaneleSingli panele(p, window, karta, lista);
  window.UstawPanele(&panele);
  int32_t position = 0;
  // Only channels 1 and 2 report open and playing. Their positions are offset by 1000 ms each from
  // the shared position.
  window.Kanal = [&](int n) {
    StanKanalu k;
    k.Otwarty = k.Gra = n <= 2;
    k.Pozycja = position + n * 1000;
    k.Dlugosc = 180000;
    return k;
  };
  window.CzasEmisji = [&] { return p.Lista[100].Emi + position; };
  // One full draw before measuring, so every timed tick updates a window that is already drawn.
  window.RysujWszystko();

  using Clock = std::chrono::steady_clock;
  std::vector<double> ticks, repaints;
  for (int i = 0; i < 2000; ++i) {
    position += 200;
    // The countdown falls by 200 ms each tick, from 600,000 to 200,200 at the last tick.
    lista.DoEmisji = 600'000 - i * 200;
    // Single 3 goes on and off air every five seconds.
    p.Lista.Odtwarzacz[3].Sygnal.Adres = (i / 25) % 2 ? karta.Zestaw().Single[2].Adres : std::string();
    const auto t0 = Clock::now();
    window.TikWyswietlacza();
    ticks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // Fifty full repaints; their median is the baseline for both tick ratios.
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    window.RysujWszystko();
    repaints.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // Detaches the panels, since panele is destroyed before window at the end of main.
  window.UstawPanele(nullptr);
  const double median = Percentile(ticks, 0.5), p99 = Percentile(ticks, 0.99), full = Percentile(repaints, 0.5);
  std::printf("display tick with the singles and timelist panels: median %.1f us, p99 %.1f us\n", median, p99);
  std::printf("full repaint (baseline): median %.1f us\n", full);
  std::printf("ratio tick / full repaint: median %.3f, p99 %.3f\n", median / full, p99 / full);
  return 0;
}
