/*
 * Drives Magnetofon and its TDMagnetofon window against a virtual backend of three devices at 8000
 * Hz, a simulated desk port and a program fixture whose C: drive is a temporary folder. Links
 * gives the tape the outputs, the desk and two callbacks. One reports whether both players are
 * busy, read from bothInUse. The other appends each desk hand-over to deskForMain. Tests start a
 * recording, advance the fixture clock in 100 ms steps, and check the time text, which device was
 * mixed into, the desk hand-overs and the operator messages.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "audio/AudioFixtures.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "desk/Desk.h"
#include "singles/TDMagnetofon.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

struct TapeFixture : ::testing::Test {
  test::ProgramFixture f;
  // Three virtual devices at 8000 Hz. With KanalPFL set to 2 in SetUp, the first test expects
  // mixed frames on device 2 and none on device 1.
  VirtualBackend backend{f.Clock, 3, 8000};
  Wyjscia outputs{f.Clock, backend};
  bool bothInUse = false;
  std::vector<bool> deskForMain;
  SimulatedPort port;
  Stol stol{&port};

  void SetUp() override {
    f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
    f.Prog.Konfiguracja.Emisja.KanalPFL = 2;  // the PFL output on its own device
    // CreateOutputs is given the broadcast settings, so it must run after KanalPFL is changed.
    outputs.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  }
  PolaczeniaMagnetofonu Links() {
    PolaczeniaMagnetofonu l;
    l.Wyjscie = &outputs;
    l.StolPultu = &stol;
    // Captures this, so a test can flip bothInUse between calls and change what the tape sees.
    l.OdtwarzaczeZajete = [this] { return bothInUse; };
    l.StolOknaGlownego = [this](bool on) { deskForMain.push_back(on); };
    return l;
  }
  // A mono tone of the given length at 8 kHz, as C:\<name>.
  std::string Wav(const std::string& name, int seconds) {
    // 8000LL keeps the sample count in 64 bits. For example, 33 seconds gives 264000 mono samples
    // of a 440 Hz tone.
    test::WriteWav16(f.Dir / name, 8000, 1, test::SineSamples(8000LL * seconds, 1, 8000, 440, 0.3));
    return "C:\\" + name;
  }
  bool Shown(const std::string& text) const {
    for (const auto& s : f.Operator.Shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TapeFixture, StartedAtThirtySecondsCountsOnAndEndsWithTheRecording) {
  Magnetofon tape(f.Prog, Links());
  const std::string path = Wav("long.wav", 33);
  int closedAfter = -1;
  int64_t elapsed = 0;
  // Starts 30000 ms into a 33 s file. Only the first close request stores the elapsed time,
  // because closedAfter is no longer negative afterwards.
  ASSERT_TRUE(tape.Start(path, 30000, [&](bool close) {
    if (close && closedAfter < 0) closedAfter = static_cast<int>(elapsed);
  }));
  EXPECT_EQ(tape.CzasTekst(), "00:30");
  // Starting takes the desk from the main window exactly once, recorded as false.
  EXPECT_EQ(deskForMain, std::vector<bool>{false});
  for (int i = 0; i < 12; ++i) {  // 1.2 s
    f.Clock.Advance(100);
    elapsed += 100;
  }
  EXPECT_EQ(tape.CzasTekst(), "00:31");
  // Bounded at 6 s, so a tape that never asks to close fails the range checks instead of looping
  // forever.
  while (closedAfter < 0 && elapsed < 6000) {
    f.Clock.Advance(100);
    elapsed += 100;
  }
  // Three seconds were left; the window closes within about half a second after.
  EXPECT_GE(closedAfter, 2900);
  EXPECT_LE(closedAfter, 3600);
  EXPECT_GT(backend.Record(2).FramesMixed, 0);
  EXPECT_EQ(backend.Record(1).FramesMixed, 0);
  tape.Zakoncz();
  EXPECT_FALSE(tape.Pokazany());
  // Zakoncz hides the tape and gives the desk back to the main window, which appends true.
  EXPECT_EQ(deskForMain, (std::vector<bool>{false, true}));
}

TEST_F(TapeFixture, NothingWhenBothPlayersAreInUseOrTheFileCannotPlay) {
  Magnetofon tape(f.Prog, Links());
  bothInUse = true;
  // With both players busy, Start refuses before touching the desk or showing any message.
  EXPECT_FALSE(tape.Start(Wav("a.wav", 1), 0, nullptr));
  EXPECT_FALSE(tape.Pokazany());
  EXPECT_TRUE(deskForMain.empty());
  EXPECT_TRUE(f.Operator.Shown.empty());
  bothInUse = false;
  // A file named .wav whose contents no reader accepts, so Start fails and shows the reader's
  // error.
  test::WriteBytes(f.Dir / "broken.wav", "RIFF....WAVEjunk");
  EXPECT_FALSE(tape.Start("C:\\broken.wav", 0, nullptr));
  EXPECT_FALSE(f.Operator.Shown.empty());  // the reader's error in the error box
  EXPECT_TRUE(deskForMain.empty());
}

TEST_F(TapeFixture, DeskPflLineReplaysFromTheStart) {
  f.Prog.Konfiguracja.Emisja.StartStol = true;
  stol.SterowanieZeStolu = true;
  stol.StanStolu = 0x78;
  Magnetofon tape(f.Prog, Links());
  ASSERT_TRUE(tape.Start(Wav("short.wav", 1), 0, nullptr));
  // The channel ends; before the next tick closes, the operator presses PFL 1.
  tape.Kanal()->Stop();
  // Clears the kLiniaPfl1 bit from the port status. With StartStol on, Tick then restarts the
  // stopped channel at 00:00 and returns false, keeping the tape open.
  port.Status = 0x78 & ~kLiniaPfl1;
  EXPECT_FALSE(tape.Tick());
  EXPECT_NE(tape.Kanal()->Playing, 0);
  EXPECT_EQ(tape.CzasTekst(), "00:00");
  // Without StartStol the line is not looked at.
  tape.Kanal()->Stop();
  f.Prog.Konfiguracja.Emisja.StartStol = false;
  port.Status = 0x78;
  // The same stopped channel, with StartStol off, makes Tick return true.
  EXPECT_TRUE(tape.Tick());
}

TEST_F(TapeFixture, PreListenRefusesNetworkDrivesAndEmptyFiles) {
  std::vector<std::string> played;
  auto play = [&](const std::string& p, int64_t ms) {
    played.push_back(p);
    EXPECT_EQ(ms, 0);
  };
  f.Prog.Konfiguracja.Katalogi.DyskOstatni = 'D';
  PreListenFile(f.Prog, "X.WAV", "M:\\X.WAV", play);
  // M: lies past DyskOstatni D and network playing is off, so the file is refused with this
  // message.
  EXPECT_TRUE(Shown("Można grać nagrania tylko z dysku lokalnego (do D:)"));
  f.Prog.Konfiguracja.Katalogi.CzyGranieSiec = true;
  f.Operator.Shown.clear();
  PreListenFile(f.Prog, "X.WAV", "M:\\X.WAV", play);  // allowed, but the drive has no such file
  EXPECT_TRUE(f.Operator.Shown.empty());
  test::WriteBytes(f.Dir / "empty.wav", "");
  PreListenFile(f.Prog, "empty.wav", "C:\\empty.wav", play);
  PreListenFile(f.Prog, "a.txt", Wav("a.txt", 1), play);
  // Neither the empty file nor the valid tone named .txt reached the play callback.
  EXPECT_TRUE(played.empty());
  const std::string good = Wav("good.wav", 1);
  PreListenFile(f.Prog, "good.wav", good, play);
  EXPECT_EQ(played, std::vector<std::string>{good});
}

TEST_F(TapeFixture, WindowShowsThePathAndClosesItselfAtTheEnd) {
  QApplication& app = test::QtApp();
  (void)app;
  TDMagnetofon window(f.Prog, Links());
  const std::string path = Wav("tone.wav", 1);
  QString label, time;
  bool visible = false;
  // The lambda's captures are checked after PlayOnTape returns, so this zero-delay timer must run
  // inside PlayOnTape's event loop. Advancing the clock from here drives the tape's ticks.
  QTimer::singleShot(0, [&] {
    visible = window.isVisible();
    label = window.AdresLabel()->text();
    f.Clock.Advance(500);
    time = window.MagnetPFLLabel()->text();
    // 500 ms plus 2000 ms passes the end of the 1 s tone, so a tick closes the window before
    // PlayOnTape returns.
    f.Clock.Advance(2000);  // the recording ends; a tick closes the window
  });
  window.PlayOnTape(path, 0);
  EXPECT_TRUE(visible);
  EXPECT_EQ(label, QString::fromStdString(path));
  EXPECT_EQ(time, QStringLiteral("00:00"));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Logika().Pokazany());
  EXPECT_EQ(window.MagnetPFLLabel()->palette().color(QPalette::WindowText), QColor(0, 255, 255));

  // Escape closes it while playing.
  QTimer::singleShot(0, [&] {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent while a 5 s tone plays ends PlayOnTape with the window hidden and the tape logic
    // no longer shown.
    QApplication::sendEvent(&window, &esc);
  });
  window.PlayOnTape(Wav("tone2.wav", 5), 0);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Logika().Pokazany());
}

}  // namespace
}  // namespace pelorix
