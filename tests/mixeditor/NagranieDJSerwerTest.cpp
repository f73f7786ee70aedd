// A DJ link recorded in the mix editor from the default source of the real
// sound server (a tone played into the null sink comes back on its
// monitor), accepted, copied to the network folder and saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/InputDriver.h"
#include "audio/Outputs.h"
#include "audio/PortAudioBackend.h"
#include "audio/VirtualDevice.h"
#include "mixeditor/EdytorMiksow.h"
#include "mixeditor/PlikDJ.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/PlikMix.h"

extern char** environ;

namespace pelorix {
namespace {

using test::Hms;

TEST(SoundServer, MixEditorRecordsALinkFromTheDefaultSource) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  if (!std::getenv("PELORIX_PULSE_SINK"))
    GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  namespace fs = std::filesystem;
  test::PlaylistFixture f;
  PortAudioBackend portAudio;
  ASSERT_TRUE(portAudio.Available()) << portAudio.InitError();
  ASSERT_FALSE(portAudio.InputDevices().empty());
  fs::create_directories(f.Dir / "siec");
  UstawieniaWgrywania& w = f.Prog.Konfiguracja.Wgrywanie;
  w.WgrajKatalogSiec = f.Logical("siec");
  w.KaczkaPoziomdB = 20;
  for (const char* name : {"A.WAV", "B.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  auto item = [&](const char* name, int32_t emi) {
    PozycjaType p = test::Item(kTypSND, emi, 20000, name, 2000);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 18))});
  f.L().Biezaca = 1;
  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);

  ASSERT_TRUE(test::WriteWav16(f.Dir / "tone.wav", 44100, 2, test::SineSamples(44100 * 15, 2, 44100, 1000, 0.2)));
  pid_t player = -1;
  std::vector<std::string> args = {"paplay", (f.Dir / "tone.wav").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawnp(&player, "paplay", nullptr, nullptr, argv.data(), environ), 0);
  struct Koniec {
    pid_t pid;
    ~Koniec() {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  } koniec{player};

  // The sound arrives in real time: the simulated clock keeps pace with it.
  auto biegnij = [&](int ms) {
    for (int t = 0; t < ms; t += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      f.Clock.Advance(10);
    }
  };
  PortAudioInput mic(portAudio.InputDeviceId(0));
  EdytorMiksow e(f.Prog, wyjscia, mic);
  bool closed = false;
  e.Zamknij = [&] { closed = true; };
  ASSERT_TRUE(e.Otworz());
  const std::string dj = f.Logical("DJ_00001.WAV");
  ASSERT_EQ(e.Nagranie.Plik(), dj);
  biegnij(500);
  e.WgrajDJ();
  biegnij(2500);
  ASSERT_TRUE(e.Nagranie.Nagrywa());
  biegnij(2500);
  e.PlayStop();
  const SciezkaMiksu& t = e.Model.S[3];
  ASSERT_TRUE(t.Jest);
  const int32_t czas = t.Czas;
  EXPECT_GT(czas, 1500);
  e.Akceptuj();
  for (int i = 0; i < 300 && !closed; ++i) biegnij(10);
  EXPECT_TRUE(closed);

  // The file: the canonical mono 44.1 kHz 16-bit header, whole blocks, the
  // tone raised to full scale, and a byte-identical network copy.
  const std::string bytes = test::ReadBytes(f.Dir / "DJ_00001.WAV");
  ASSERT_NO_FATAL_FAILURE(test::ExpectDjHeader(bytes));
  EXPECT_EQ(test::Le32At(bytes, 28), 88200u);
  EXPECT_EQ(test::Le16At(bytes, 32), 2);
  EXPECT_EQ(czas, static_cast<int32_t>((bytes.size() - 44) / 88.2));
  std::vector<int16_t> s((bytes.size() - 44) / 2);
  std::memcpy(s.data(), bytes.data() + 44, s.size() * 2);
  int peak = 0;
  for (int16_t x : s) peak = std::max(peak, std::abs(int{x}));
  EXPECT_EQ(peak, 32766);
  const std::vector<int16_t> mid(s.begin() + static_cast<long>(s.size() / 2),
                                 s.begin() + static_cast<long>(s.size() / 2 + 2205));
  EXPECT_GT(test::Power(mid, 1000), 100 * test::Power(mid, 700));
  EXPECT_GT(test::Power(mid, 1000), 100 * test::Power(mid, 1500));
  EXPECT_EQ(test::ReadBytes(f.Dir / "siec" / "DJ_00001.WAV"), bytes);

  // The saved list, read back, holds the link with its fields.
  ASSERT_EQ(ZapiszListe(f.Prog, f.Logical("Z.MIX")), 0);
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("Z.MIX"), 0), 0);
  const Playlista& l = f.L();
  ASSERT_EQ(l.Liczba, 3);
  const PozycjaType& d = l[3];
  EXPECT_EQ(d.Kod(), kTypDJ);
  EXPECT_EQ(d.Ide, "--------");
  EXPECT_EQ(d.Adr, dj);
  EXPECT_EQ(d.Emi, Hms(10, 0, 18));
  // Read back, the length is the file's own, rounded where the recorder
  // takes whole milliseconds.
  EXPECT_NEAR(d.Trw, czas, 1);
  EXPECT_EQ(d.NwP, 0);
  EXPECT_EQ(d.NwK, czas);
  EXPECT_EQ(d.Mix, 0);
  EXPECT_EQ(d.Wzm, 0);
  EXPECT_EQ(d.Kac, -2000);
  EXPECT_EQ(d.KFI, 0);
  EXPECT_EQ(d.KFO, czas);
  EXPECT_EQ(d.Tyt, "");
}

}  // namespace
}  // namespace pelorix
