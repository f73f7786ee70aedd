// pelorix --headless on the sound server of scripts/with-pulseaudio: a list
// played in real time, every start and stop on standard output, SIGTERM
// stopping all with the history lines written.
#include <gtest/gtest.h>

#include <regex>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "core/RealTimeLoop.h"

extern char** environ;

namespace pelorix::test {
namespace {

// The name puts it with the other tests of the one sound server.
TEST(SoundServer, HeadlessPlaysTheListAndStopsAllOnSigterm) {
  if (!std::getenv("PELORIX_PULSE_SINK")) GTEST_SKIP() << "no sound server (run through scripts/with-pulseaudio)";
  EngineFixture f;
  f.StartWith("");
  f.Add(kTypSND, Hms(10, 0, 0), 2500, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 2, 500), 30'000, 1000, "B");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  WriteBytes(f.Dir / "PELORIX.INI",
             "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKanal1=0\r\nKanal2=0\r\nKanal3=0\r\nKanal4=0\r\n"
             "THST=1\r\nProcHST=1\r\n");

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string out = (f.Dir / "out.txt").string(), err = (f.Dir / "err.txt").string();
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = {PELORIX_BINARY, "--headless", "LISTA.MIX"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(f.Dir.Path());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, PELORIX_BINARY, &fa, nullptr, argv.data(), environ);
  std::filesystem::current_path(cwd);
  posix_spawn_file_actions_destroy(&fa);
  ASSERT_EQ(spawned, 0);

  // A plays 2.5 s, then B; both have started and played more than THST
  // (whole seconds above 1) well within 8 s (the sound server may start a stream late).
  for (int i = 0; i < 100 && ReadBytes(f.Dir / "out.txt").find("\tstart\t") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(8000));
  ::kill(pid, SIGTERM);
  int status = -1;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << ReadBytes(f.Dir / "err.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(f.Dir / "err.txt");

  const std::string o = ReadBytes(f.Dir / "out.txt");
  EXPECT_NE(o.find("\tstart\t1\t1\tSND\tA\n"), std::string::npos) << o;
  EXPECT_NE(o.find("\tstop\t1\t1\tSND\tA\n"), std::string::npos) << o;
  // B goes to the first player not sounding: player 2, or player 1 when A's
  // channel has already run out (the sound server decides how soon).
  std::smatch b;
  ASSERT_TRUE(std::regex_search(o, b, std::regex("\tstart\t([12])\t2\tSND\tB\n"))) << o;
  // SIGTERM stopped B with its history line.
  EXPECT_NE(o.find("\tstop\t" + b[1].str() + "\t2\tSND\tB\n"), std::string::npos) << o;
  const DataCzas d = LocalNow();
  char name[32];
  std::snprintf(name, sizeof name, "%02d_%02d_%02d.HST", d.Rok % 100, d.Miesiac, d.Dzien);
  const std::string h = ReadBytes(f.Dir / name);
  EXPECT_NE(h.find("A.WAV; "), std::string::npos) << h;
  EXPECT_NE(h.find("B.WAV; "), std::string::npos) << h;
}

}  // namespace
}  // namespace pelorix::test
