// The mix editor: setting it up on a 6000-item playlist against one copy of
// the list; the DJ input path (one returned block appended to the file on
// disk, sizes rewritten) against the block's own duration; and the largest
// gap between the engine's ticks while the editor window opens on four
// 60-minute MP3s (tracks 7, 1, 2 and 8) during playout and starts its
// preview, and while it is opened and closed again at once, against the
// same stretch of playout without the editor.
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "OverviewBench.h"
#include "SilentProgram.h"
#include "audio/AudioFixtures.h"
#include "audio/InputDriver.h"
#include "audio/VirtualDevice.h"
#include "mixeditor/EdycjaMiksow.h"
#include "mixeditor/PlikNagraniaDJ.h"
#include "mixeditor/TEdycjaMiksow.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/Silnik.h"
#include "station/CyklProgramu.h"
#include "station/StartUp.h"
#include "support/ScriptedOperator.h"

using namespace pelorix;

namespace {

// A 60-minute MP3 (44,100 Hz stereo, 128 kbit/s, a tone whose loudness
// wanders) made once by ffmpeg into the build folder; empty when it cannot.
std::filesystem::path LongMp3() {
  std::error_code ec;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "fixtures";
  const auto file = folder / "LONG60.MP3";
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > 50'000'000) return file;
  std::filesystem::create_directories(folder, ec);
  const auto part = folder / "LONG60.part.mp3";
  std::printf("(making the 60-minute MP3 fixture with ffmpeg, once)\n");
  std::fflush(stdout);
  const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i "
                              "'sine=frequency=440:sample_rate=44100:duration=3600' "
                              "-af 'volume=0.5,tremolo=f=0.3:d=0.6' -ac 2 -c:a libmp3lame -b:a 128k '" +
                              part.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::filesystem::rename(part, file, ec);
  return ec ? std::filesystem::path() : file;
}

// Playout on player 1 with the engine's tick and display tick driven by the
// benchmark's own timers on the user-interface loop: the largest gap
// between two engine ticks over ms, while work runs once after 300 ms.
double LargestTickGap(ClockPort& clock, Silnik& s, int ms, const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  qint64 last = -1, largest = 0;
  Timer engine(clock, kInterwalSilnika, [&] {
    const qint64 now = t.elapsed();
    if (last >= 0) largest = std::max(largest, now - last);
    last = now;
    s.Timer1Timer();
  });
  Timer display(clock, kInterwalWyswietlacza, [&] { s.TimerWyswietlaczTimer(); });
  QTimer::singleShot(300, work);
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return static_cast<double>(largest);
}

double Seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) * 1e-9; }

// The editor opened on four 60-minute MP3s while player 1 plays; false when
// a goal was missed.
bool EditorDuringPlayout() {
  const std::filesystem::path mp3 = LongMp3();
  if (mp3.empty()) {
    std::printf("cannot make the 60-minute MP3 with ffmpeg (is ffmpeg with libmp3lame installed?)\n");
    return false;
  }
  bench::Aplikacja();
  bench::ScratchDir dir;
  test::WriteBytes(dir.Path() / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  QtClock clock;
  test::ScriptedOperator op;
  Program prog(clock, op);
  StartProgram(prog, dir.Path(), {});
  NullBackend backend(clock);
  Silnik s(prog, backend);
  PrzygotujProgram(prog, s);
  test::WriteWav16(dir.Path() / "PLAY.WAV", 44100, 2, test::SineSamples(int64_t{44100} * 90, 2, 44100, 440, 0.3));
  test::WriteWav16(dir.Path() / "MIC.WAV", 44100, 1, test::SineSamples(44100 * 2, 1, 44100, 1000, 0.3));
  const auto add = [&](int32_t emi, int32_t trw, const std::string& file) {
    Playlista& l = prog.Lista;
    PozycjaType& p = l[++l.Liczba];
    std::string ide(1, 'L');
    ide += std::to_string(l.Liczba);
    p = test::Item(kTypSND, emi, trw, ide, 3000);
    p.Adr = prog.KatalogProgramu + "\\" + file;
    p.Tyt = "Tytul " + std::to_string(l.Liczba);
    p.Wyk = "Wykonawca";
  };
  prog.Lista.WyczyscWszystko();
  add(10 * 3'600'000, 90'000, "PLAY.WAV");
  // Four names for the MP3, so each is a recording of its own (its overview
  // computed, its file opened and scanned).
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "L" + std::to_string(i) + ".MP3";
    std::filesystem::create_symlink(mp3, dir.Path() / name);
    add(11 * 3'600'000 + (i - 1) * 3'597'000, 3'600'000, name);
  }
  prog.Lista.Biezaca = prog.Lista.Nastepna = 1;
  s.Play();
  if (!s.Gra(1)) {
    std::printf("player 1 did not start\n");
    return false;
  }

  // The main window is on screen before the editor can be opened: fonts
  // and the widget style are ready by then.
  {
    QDialog main;
    auto* layout = new QVBoxLayout(&main);
    layout->addWidget(new QLabel(QStringLiteral("Pelorix"), &main));
    layout->addWidget(new QPushButton(QStringLiteral("Miksy"), &main));
    main.show();
    (void)main.grab();
  }
  const double quiet = LargestTickGap(clock, s, 6000, [] {});
  VirtualInput mic(clock, (dir.Path() / "MIC.WAV").string());
  std::unique_ptr<TEdycjaMiksow> editor;
  double opening = 0, starting = 0;
  const double busy = LargestTickGap(clock, s, 15000, [&] {
    prog.Lista.Biezaca = 3;  // recording 1 is item 3: tracks 7, 1, 2, 8 are the four MP3s
    QElapsedTimer t;
    t.start();
    editor = std::make_unique<TEdycjaMiksow>(prog, s.Wyjscia_(), mic);
    editor->resize(1000, 600);
    if (!editor->Otworz()) std::printf("(the editor did not open)\n");
    editor->show();
    opening = Seconds(t);
    QTimer::singleShot(500, [&] {
      QElapsedTimer u;
      u.start();
      editor->Edytor().PlayStop();
      starting = Seconds(u);
    });
  });
  const bool played = editor && editor->Edytor().Podglad.Gra();
  int open = 0;
  if (editor)
    for (int n : {1, 2, 7, 8})
      if (TDSMixerChannel* k = editor->Edytor().Podglad.Kanal(n); k && k->Reader()) ++open;
  if (editor) {
    editor->Edytor().Zamykanie();
    editor.reset();
  }
  // Opened on four other names of the MP3 and closed 200 ms later, while
  // their files are still being scanned.
  for (int i = 2; i <= 5; ++i) {
    const std::string name = "M" + std::to_string(i) + ".MP3";
    std::filesystem::create_symlink(mp3, dir.Path() / name);
    prog.Lista[i].Adr = prog.KatalogProgramu + "\\" + name;
  }
  const double closing = LargestTickGap(clock, s, 3000, [&] {
    editor = std::make_unique<TEdycjaMiksow>(prog, s.Wyjscia_(), mic);
    editor->resize(1000, 600);
    editor->Otworz();
    editor->show();
    QTimer::singleShot(200, [&] {
      editor->Edytor().Zamykanie();
      editor.reset();
    });
  });
  const bool onAir = s.Gra(1);
  s.ZatrzymajWszystko();
  std::printf("%-40s %7.1f ms (window) + %.1f ms (preview start)\n", "editor on four 60-min MP3s: opening",
              opening * 1e3, starting * 1e3);
  if (!played) std::printf("(the preview was not playing at the end)\n");
  if (open != 4) std::printf("(only %d of the four MP3s were open in the preview)\n", open);
  if (!onAir) std::printf("(player 1 stopped during the run)\n");
  const bool ok = busy <= 2 * kInterwalSilnika && played && onAir && open == 4;
  std::printf("%-40s %7.1f ms = %.2f ticks  baseline %5.1f ms  ratio %5.2f  (goal <= 2 ticks) %s\n",
              "largest engine-tick gap, editor opening", busy, busy / kInterwalSilnika, quiet, busy / quiet,
              ok ? "ok" : "MISSED");
  const bool okClosing = closing <= 2 * kInterwalSilnika;
  std::printf("%-40s %7.1f ms = %.2f ticks  baseline %5.1f ms  ratio %5.2f  (goal <= 2 ticks) %s\n",
              "largest engine-tick gap, opened+closed", closing, closing / kInterwalSilnika, quiet, closing / quiet,
              okClosing ? "ok" : "MISSED");
  return ok && okClosing;
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  bench::SilentProgram program(dir.Path());
  Program& prog = program.Prog;
  Playlista& l = prog.Lista;
  l.WyczyscWszystko();
  int32_t emi = 6 * 3'600'000;
  for (int i = 1; i <= kMaxPozycji; ++i) {
    PozycjaType& p = l[i];
    p.Typ = i % 7 == 0 ? kTypDJ : kTypSND;
    p.Emi = emi % kDoba;
    p.Trw = i % 7 == 0 ? 8000 : 200'000;
    p.Mix = 3000;
    p.Adr = "D:\\MUZYKA\\N" + std::to_string(i) + ".WAV";
    p.Tyt = "Tytul " + std::to_string(i);
    emi += p.Trw - 3000;
  }
  l.Liczba = kMaxPozycji;
  l.Biezaca = kMaxPozycji / 2;

  long checksum = 0;
  double kopia = 1e99, ustawienie = 1e99;
  for (int round = 0; round < 5; ++round) {
    kopia = std::min(kopia, bench::Fastest(1, [&] {
      std::vector<PozycjaType> c(static_cast<size_t>(kMaxPozycji) + 1);
      for (int i = 0; i <= kMaxPozycji; ++i) c[static_cast<size_t>(i)] = l[i];
      checksum += static_cast<long>(c[3000].Tyt.size());
    }));
    ustawienie = std::min(ustawienie, bench::Fastest(1, [&] {
      EdycjaMiksow e(prog);
      checksum += static_cast<long>(e.Otworz().size()) + e.S[1].Indeks;
    }));
  }
  std::printf("copy of a %d-item list: %.2f ms\n", kMaxPozycji, kopia * 1e3);
  std::printf("%-40s %7.2f ms  (%.2f x one copy; goal <= 3)\n", "setting up the mix editor", ustawienie * 1e3,
              ustawienie / kopia);

  // The input path: 600 blocks (about 112 s of speech) appended one by one.
  const std::filesystem::path file = dir.Path() / "DJ.WAV";
  bench::WriteFile(file, std::string(44, '\0'));
  std::vector<uint8_t> block(16384);
  for (size_t k = 0; k < block.size(); ++k) block[k] = static_cast<uint8_t>(k * 7);
  std::vector<double> times;
  for (int i = 0; i < 600; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (DopiszBlokDJ(file, block) != 0) return 1;
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  const double p99 = times[times.size() * 99 / 100];
  const double blockSeconds = 8192.0 / 44100.0;
  std::printf("%-40s %7.3f ms  (%.4f x the block's 185.8 ms; goal < 0.1)\n", "DJ block to disk, p99", p99 * 1e3,
              p99 / blockSeconds);
  std::printf("(checksum %ld)\n", checksum);
  return EditorDuringPlayout() ? 0 : 1;
}
