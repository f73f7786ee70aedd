// The description dialog opened on a 60-minute MP3 whose overview is not
// known yet: (1) the time from opening to its first complete paint, against
// painting an empty dialog of the same size; (2) the largest gap between
// the ticks of a 50 ms timer of the user-interface thread (as the engine's
// Timer1) while a player plays and the dialog opens and its overview is
// computed, against the same stretch without the dialog.
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "OverviewBench.h"
#include "audio/AudioFixtures.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "recordings/Description.h"
#include "recordings/TDlgOpisNagr.h"

using namespace pelorix;

namespace {

SygnalType Record(const std::string& path) {
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  return s;
}

// Runs the event loop for ms and gives the largest gap between the ticks of
// a 50 ms timer, while work runs once after 300 ms.
double LargestGap(QtClock& clock, int ms, const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  qint64 last = 0, largest = 0;
  Timer tick(clock, 50, [&] {
    const qint64 now = t.elapsed();
    largest = std::max(largest, now - last);
    last = now;
  });
  QTimer::singleShot(300, work);
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return static_cast<double>(largest);
}

}  // namespace

int main() {
  bench::Aplikacja();
  bench::ScratchDir dir;
  bench::QtProgram program(dir.Path());
  Program& p = program.Prog;
  NullBackend backend(program.Clock);
  Wyjscia outputs(program.Clock, backend);
  EmisjaMix settings;
  outputs.CreateOutputs(settings);
  bench::WriteSilentMp3(dir.Path() / "LONG.MP3", 60);
  // Each opening names another link to the file, so none finds its overview
  // remembered.
  for (int i = 0; i < 6; ++i)
    std::filesystem::create_symlink(dir.Path() / "LONG.MP3", dir.Path() / ("L" + std::to_string(i) + ".MP3"));
  test::WriteWav16(dir.Path() / "PLAY.WAV", 44100, 2, test::SineSamples(44100 * 30, 2, 44100, 440, 0.3));

  bool ok = true;
  TDlgOpisNagr dialog(p, &outputs);
  QDialog empty;
  empty.setFixedSize(dialog.size());
  double baseline = 1e99;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    empty.show();
    (void)empty.grab();
    baseline = std::min(baseline, t.nsecsElapsed() * 1e-9);
    empty.hide();
  }
  double first = 1e99;
  int run = 0;
  for (; run < 5; ++run) {
    QElapsedTimer t;
    t.start();
    dialog.Przygotuj(Record("D:\\L" + std::to_string(run) + ".MP3"), true);
    dialog.show();
    (void)dialog.grab();  // every widget painted
    first = std::min(first, t.nsecsElapsed() * 1e-9);
    const bool pending = dialog.Logika().PrzegladOczekuje();
    dialog.hide();
    dialog.Logika().Zamknij();
    if (!pending) std::printf("(the overview was not pending)\n");
  }
  std::printf("%-40s %7.2f ms  (goal <= 50 ms) %s\n", "opening to first complete paint", first * 1e3,
              first <= 0.050 ? "ok" : "MISSED");
  ok &= first <= 0.050;
  std::printf("%-40s ratio %5.2f to painting an empty dialog (%.2f ms)\n", "", first / baseline, baseline * 1e3);

  // Playout on player 1 while the dialog opens and computes its overview.
  outputs.StartOnOutput(1, (dir.Path() / "PLAY.WAV").string(), 0, 0);
  const double quiet = LargestGap(program.Clock, 6000, [] {});
  const double busy = LargestGap(program.Clock, 6000, [&] {
    dialog.Przygotuj(Record("D:\\L5.MP3"), true);
    dialog.show();
  });
  dialog.hide();
  dialog.Logika().Zamknij();
  std::printf("%-40s %7.1f ms = %.2f ticks  baseline %5.1f ms  ratio %5.2f  (goal <= 2 ticks) %s\n",
              "largest engine-tick gap, dialog opening", busy, busy / 50.0, quiet, busy / quiet,
              busy <= 100.0 ? "ok" : "MISSED");
  ok &= busy <= 100.0;
  return ok ? 0 : 1;
}
