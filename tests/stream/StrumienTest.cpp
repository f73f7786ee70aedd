// The stream of the air: which title it carries, the rings from the mixing
// threads, and pelorix --headless sending to a real Icecast 2 server, heard
// by a real listener (ffmpeg) and read from the server's status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

#include "core/CodePages.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "stream/PierscienMiksu.h"
#include "stream/TytulAnteny.h"
#include "support/Icecast.h"
#include "support/SoundServer.h"

extern char** environ;

namespace pelorix::test {
namespace {

TEST(TytulAnteny, FollowsTheLastStartStillOnAir) {
  struct Krok {
    char co;  // 's' start, 'x' stop
    int gracz;
    const char* tytul;
    bool zmiana;
    const char* obecny;
  };
  const std::vector<Krok> kroki = {
      {'s', 1, "A", true, "A"},    // the list's item
      {'s', 2, "B", true, "B"},    // crossfade: the next item takes the title
      {'x', 1, "", false, "B"},    // the old one ending changes nothing
      {'s', 1, "S", true, "S"},    // a single over B
      {'x', 1, "", true, "B"},     // after it, back to the item beneath
      {'x', 2, "", false, "B"},    // nothing on air: the last title stays
      {'s', 3, "DJ", true, "DJ"},  // player 3 too
      {'s', 4, "DJ", false, "DJ"}, // the same text again is no change
      {'x', 9, "", false, "DJ"},   // no such player
  };
  TytulAnteny t;
  for (size_t i = 0; i < kroki.size(); ++i) {
    const Krok& k = kroki[i];
    const bool zmiana = k.co == 's' ? t.Start(k.gracz, k.tytul) : t.Stop(k.gracz);
    EXPECT_EQ(zmiana, k.zmiana) << "step " << i;
    EXPECT_EQ(t.Obecny(), k.obecny) << "step " << i;
  }
  EXPECT_EQ(TekstTytulu(" Kult ", "Arahja", "X"), "Kult - Arahja");
  EXPECT_EQ(TekstTytulu("", "Arahja", "X"), "Arahja");
  EXPECT_EQ(TekstTytulu("Kult", " ", "X"), "Kult");
  EXPECT_EQ(TekstTytulu("", "", "JINGIEL1"), "JINGIEL1");
}

TEST(PierscienMiksu, FoldsToStereoAndDropsWhatFindsItFull) {
  PierscienMiksu p(2);
  // Four channels: the first two are kept; 1500 frames make two blocks.
  std::vector<float> cztery(1500 * 4);
  for (size_t i = 0; i < 1500; ++i) {
    cztery[i * 4] = static_cast<float>(i);
    cztery[i * 4 + 1] = -static_cast<float>(i);
    cztery[i * 4 + 2] = 99.0f;
  }
  p.Zapisz(cztery.data(), 1500, 4, 48000, 1000);
  ASSERT_EQ(p.Zajete(), 2u);
  const BlokMiksu* b = p.Najstarszy();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Pierwsza, 1000);
  EXPECT_EQ(b->Ramki, BlokMiksu::kRamki);
  EXPECT_EQ(b->Czestotliwosc, 48000);
  EXPECT_EQ(b->Dane[2 * 5], 5.0f);
  EXPECT_EQ(b->Dane[2 * 5 + 1], -5.0f);
  // Full: a mono block is dropped and counted.
  std::vector<float> mono(100, 0.25f);
  p.Zapisz(mono.data(), 100, 1, 48000, 2500);
  EXPECT_EQ(p.Porzucone(), 100);
  p.Zwolnij();
  b = p.Najstarszy();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Pierwsza, 1000 + BlokMiksu::kRamki);
  EXPECT_EQ(b->Ramki, 1500 - BlokMiksu::kRamki);
  p.Zwolnij();
  p.Zapisz(mono.data(), 100, 1, 48000, 2500);
  b = p.Najstarszy();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Dane[0], 0.25f);
  EXPECT_EQ(b->Dane[1], 0.25f);
  p.Oproznij();
  EXPECT_EQ(p.Najstarszy(), nullptr);
}

// pelorix --headless in the fixture's folder with extra environment; its
// standard output and error go to out.txt and err.txt there.
class Headless {
 public:
  Headless(const std::filesystem::path& dir, const std::vector<std::string>& env) : dir_(dir) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {PELORIX_BINARY, "--headless", "LISTA.MIX"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> e(env);
    for (char** v = environ; *v; ++v) e.emplace_back(*v);
    std::vector<char*> envp;
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    if (posix_spawn(&pid_, PELORIX_BINARY, &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Headless() { Stop(); }
  bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // SIGTERM; the exit status (-1: killed or not started).
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = -1;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadBytes(dir_ / "out.txt"); }
  std::string Err() const { return ReadBytes(dir_ / "err.txt"); }
  bool WaitForOutput(const std::string& text, int ms) const {
    for (int t = 0; t < ms; t += 100) {
      if (Out().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// The station: A (440 Hz, 6 s) then B (1000 Hz, 30 s), streamed to server.
void Stacja(EngineFixture& f, const IcecastServer& server, const std::string& password) {
  f.StartWith("");
  f.Add(kTypSND, Hms(10, 0, 0), 6000, 440, "A").Wyk = T("Wykonawca Ą");
  f.Add(kTypSND, Hms(10, 0, 6), 30'000, 1000, "B");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  WriteBytes(f.Dir / "PELORIX.INI",
             "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKanal1=0\r\nKanal2=0\r\nKanal3=0\r\nKanal4=0\r\n"
             "[System]\r\nStrumienSerwer=127.0.0.1\r\nStrumienPort=" +
                 std::to_string(server.Port()) + "\r\nStrumienPunkt=/antena.mp3\r\nStrumienHaslo=" + password +
                 "\r\nStrumienKbps=96\r\n");
}

// No sound server to reach (PortAudio's ALSA default leads to it), so no
// player's device opens.
std::vector<std::string> BezKarty() { return {"PULSE_SERVER=unix:/nonexistent/pulse"}; }

// The "title" of the mount in the server's status, "" when not mounted or
// without a title.
std::string TytulNaSerwerze(const IcecastServer& s) {
  std::smatch m;
  const std::string status = s.Status();
  if (!std::regex_search(status, m, std::regex("\"listenurl\":\"[^\"]*/antena\\.mp3\"")) &&
      status.find("/antena.mp3") == std::string::npos)
    return "";
  if (std::regex_search(status, m, std::regex("\"title\":\"([^\"]*)\""))) return m[1].str();
  return "";
}

// Which of two tones dominates each half second of mono 16-bit PCM.
std::string Tony(const std::string& pcm, int rate, double a, double b) {
  const auto probki = reinterpret_cast<const int16_t*>(pcm.data());
  const size_t n = pcm.size() / 2;
  const size_t okno = static_cast<size_t>(rate / 2);
  const auto moc = [&](size_t od, double hz) {
    const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = od; i < od + okno; ++i) {
      const double s0 = probki[i] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
  };
  std::string r;
  for (size_t od = 0; od + okno <= n; od += okno) {
    const double pa = moc(od, a), pb = moc(od, b);
    r += pa > 100 * pb ? 'a' : pb > 100 * pa ? 'b' : '-';
  }
  return r;
}

TEST(Icecast, HeadlessWithoutASoundCardStreamsTheAirWithItsTitles) {
  ASSERT_TRUE(IcecastServer::Installed()) << "icecast2 is missing (scripts/setup installs it)";
  IcecastServer server;
  ASSERT_TRUE(server.Start()) << server.Log();
  EngineFixture f;
  Stacja(f, server, server.Password());
  Headless h(f.Dir.Path(), BezKarty());
  ASSERT_TRUE(h.WaitForOutput("\tstart\t", 10'000)) << h.Err();

  // A listener from the start of A, for 9 s: A's tone, then B's.
  std::string tytul;
  for (int i = 0; i < 50 && (tytul = TytulNaSerwerze(server)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_FALSE(tytul.empty()) << "the mount never appeared\n" << server.Status() << server.Log();
  // The server takes the title as UTF-8 and shows letters past ASCII as references.
  EXPECT_EQ(tytul, "Wykonawca &#260; - TA") << server.Status();
  const std::string raw = (f.Dir / "listener.raw").string();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/antena.mp3";
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-i", url, "-t", "9",
                                   "-ac",    "1",        "-ar",      "8000",  "-f", "s16le", "-y", raw};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t listener = -1;
  ASSERT_EQ(posix_spawnp(&listener, "ffmpeg", nullptr, nullptr, argv.data(), environ), 0);

  // The title changes to B's when B starts.
  bool b = false;
  for (int i = 0; i < 120 && !b; ++i) {
    b = TytulNaSerwerze(server) == "Wyk B - TB";
    if (!b) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(b) << server.Status();
  int status = -1;
  ::waitpid(listener, &status, 0);
  EXPECT_EQ(h.Stop(), 0) << h.Err();

  const std::string tony = Tony(ReadBytes(raw), 8000, 440, 1000);
  EXPECT_TRUE(std::regex_search(tony, std::regex("^-?a{3,}-?b{3,}$"))) << tony;
  EXPECT_NE(h.Out().find("\tstart\t"), std::string::npos);
}

TEST(Icecast, AWrongPasswordIsOneClearLineAndPlayoutGoesOn) {
  ASSERT_TRUE(IcecastServer::Installed()) << "icecast2 is missing (scripts/setup installs it)";
  IcecastServer server;
  ASSERT_TRUE(server.Start()) << server.Log();
  EngineFixture f;
  const std::string zle = "niedobre-haslo-123";
  Stacja(f, server, zle);
  Headless h(f.Dir.Path(), BezKarty());
  ASSERT_TRUE(h.WaitForOutput("\tstart\t", 10'000)) << h.Err();
  // Several attempts meanwhile (0.25, 0.5, 1, 2 s apart).
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(TytulNaSerwerze(server), "");
  EXPECT_EQ(h.Stop(), 0) << h.Err();

  const std::string log = ReadBytes(f.Dir / "Pelorix.LOG");
  size_t linie = 0;
  for (size_t p = 0; (p = log.find(T("odrzucił nadawanie: złe hasło lub użytkownik"), p)) != std::string::npos; ++p) ++linie;
  EXPECT_EQ(linie, 1u) << log;
  EXPECT_NE(log.find("127.0.0.1:" + std::to_string(server.Port()) + "/antena.mp3"), std::string::npos) << log;
  // The password is shown nowhere.
  for (const std::string& tekst : {log, h.Out(), h.Err()}) EXPECT_EQ(tekst.find(zle), std::string::npos) << tekst;
  // A and then B played all the same.
  EXPECT_NE(h.Out().find("\tstart\t1\t1\tSND\tA\n"), std::string::npos) << h.Out();
}

// The server killed and started again while the list plays on the sound
// server: the stream is back within 5 s of the server's return, and the
// air, recorded from the sink's monitor, never stopped.
TEST(SoundServer, TheStreamReturnsAfterTheServerRestartsAndTheAirNeverStops) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  ASSERT_TRUE(IcecastServer::Installed()) << "icecast2 is missing (scripts/setup installs it)";
  SinkLock lock;
  IcecastServer server;
  ASSERT_TRUE(server.Start()) << server.Log();
  EngineFixture f;
  Stacja(f, server, server.Password());
  Recorder rec(sink, (f.Dir / "monitor.raw").string());
  ASSERT_TRUE(rec.Running());
  Headless h(f.Dir.Path(), {});
  ASSERT_TRUE(h.WaitForOutput("\tstart\t", 10'000)) << h.Err();
  std::string tytul;
  for (int i = 0; i < 100 && (tytul = TytulNaSerwerze(server)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_FALSE(tytul.empty()) << server.Status() << server.Log();

  server.Kill();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_TRUE(server.Start()) << server.Log();
  const auto powrot = std::chrono::steady_clock::now();
  for (int i = 0; i < 100 && (tytul = TytulNaSerwerze(server)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const double sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - powrot).count();
  EXPECT_FALSE(tytul.empty()) << server.Status();
  EXPECT_LE(sekundy, 5.0) << "the stream came back " << sekundy << " s after the server";
  // With the title of what is on air.
  EXPECT_TRUE(tytul == "Wyk B - TB" || tytul.rfind("Wykonawca", 0) == 0) << tytul;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.Stop(), 0) << h.Err();
  rec.Stop();

  // From the first sound to the last: no silence longer than 20 ms.
  const std::string bytes = ReadBytes(f.Dir / "monitor.raw");
  const auto* s = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t ramki = bytes.size() / 4;
  size_t pierwsza = ramki, ostatnia = 0;
  for (size_t i = 0; i < ramki; ++i)
    if (std::abs(s[2 * i]) > 300) {
      pierwsza = std::min(pierwsza, i);
      ostatnia = i;
    }
  ASSERT_LT(pierwsza, ostatnia) << "nothing was heard";
  // The air was heard across the outage.
  EXPECT_GT(ostatnia - pierwsza, size_t{44100} * 4);
  size_t cisza = 0, najdluzsza = 0;
  for (size_t i = pierwsza; i <= ostatnia; ++i) {
    cisza = std::abs(s[2 * i]) > 300 ? 0 : cisza + 1;
    najdluzsza = std::max(najdluzsza, cisza);
  }
  EXPECT_LE(najdluzsza, size_t{882}) << "a silence of " << najdluzsza * 1000 / 44100 << " ms";
  const std::string log = ReadBytes(f.Dir / "Pelorix.LOG");
  EXPECT_NE(log.find(T("przerwane")), std::string::npos) << log;
}

}  // namespace
}  // namespace pelorix::test
