// pelorix record through the real sound server: a tone played into the null
// sink comes back on its monitor, the default source.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "app/Commands.h"
#include "audio/AudioFixtures.h"
#include "support/KeepCurrentPath.h"
#include "mixeditor/PlikDJ.h"
#include "support/TempDir.h"

extern char** environ;

namespace pelorix {
namespace {

TEST(SoundServer, RecordCommandWritesAMaximisedDjFile) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  if (!std::getenv("PELORIX_PULSE_SINK"))
    GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  test::TempDir dir;
  test::KeepCurrentPath keep;
  std::filesystem::current_path(dir.Path());
  ASSERT_TRUE(test::WriteWav16(dir / "tone.wav", 44100, 2, test::SineSamples(44100 * 10, 2, 44100, 1000, 0.2)));
  pid_t player = -1;
  std::vector<std::string> args = {"paplay", (dir / "tone.wav").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawnp(&player, "paplay", nullptr, nullptr, argv.data(), environ), 0);

  std::ostringstream out, err;
  const int status = RecordCommand({"DJ.WAV", "--seconds", "5"}, out, err);
  kill(player, SIGTERM);
  waitpid(player, nullptr, 0);
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_NE(out.str().find("peak 32766"), std::string::npos) << out.str();

  const std::string bytes = test::ReadBytes(dir / "DJ.WAV");
  ASSERT_NO_FATAL_FAILURE(test::ExpectDjHeader(bytes));
  std::vector<int16_t> s((bytes.size() - 44) / 2);
  std::memcpy(s.data(), bytes.data() + 44, s.size() * 2);
  // The length asked for, within one input buffer (16,384 bytes).
  EXPECT_NEAR(static_cast<double>(s.size()), 5.0 * 44100, 8192.0);
  int peak = 0;
  for (int16_t x : s) peak = std::max(peak, std::abs(int{x}));
  EXPECT_EQ(peak, 32766);
  // 50 ms from the middle: the tone's frequency dominates.
  ASSERT_GT(s.size(), 8820u);
  const std::vector<int16_t> mid(s.begin() + static_cast<long>(s.size() / 2), s.begin() + static_cast<long>(s.size() / 2 + 2205));
  EXPECT_GT(test::Power(mid, 1000), 100 * test::Power(mid, 700));
  EXPECT_GT(test::Power(mid, 1000), 100 * test::Power(mid, 1500));
}

// Without a sound server or input device the command says so, and a file
// of the target's name is left exactly as it was (no 44-byte stub, no
// temporary file beside it).
TEST(RecordCommand, AFailedStartLeavesAnExistingFileAlone) {
  test::TempDir dir;
  test::WriteBytes(dir / "DJ.WAV", "the station's recording");
  const std::string line = "cd '" + dir.Path().string() + "' && PULSE_SERVER=unix:/nonexistent/pulse '" +
                           PELORIX_BINARY + "' record DJ.WAV --seconds 1 >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  if (WEXITSTATUS(raw) == 0) GTEST_SKIP() << "an input device recorded here: " << test::ReadBytes(dir / "out.txt");
  EXPECT_EQ(WEXITSTATUS(raw), 1) << test::ReadBytes(dir / "err.txt");
  EXPECT_EQ(test::ReadBytes(dir / "DJ.WAV"), "the station's recording");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.path().extension() != ".txt";
  EXPECT_EQ(files, 1);
  const std::string err = test::ReadBytes(dir / "err.txt");
  EXPECT_EQ(err.find("Record format not supported"), std::string::npos) << err;
  EXPECT_NE(err.find("pelorix record: "), std::string::npos) << err;
}

}  // namespace
}  // namespace pelorix
