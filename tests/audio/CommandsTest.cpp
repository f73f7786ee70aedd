// pelorix devices and pelorix play, run as the operator runs them.
#include <gtest/gtest.h>

#include <regex>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "audio/AudioFixtures.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

// The exit status (−1 when the process did not exit normally) and the captured stdout and stderr
// of one run.
struct Wynik {
  int Status = -1;
  std::string Out, Err;
};

// Runs the built binary through the shell with stdout and stderr redirected into files in dir.
// Each call overwrites the previous call's out.txt and err.txt, and args is pasted into the
// command line unquoted.
Wynik Pelorix(const std::string& args, const test::TempDir& dir) {
  const auto out = dir / "out.txt";
  const auto err = dir / "err.txt";
  const std::string cmd = std::string(PELORIX_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
  Wynik r;
  const int s = std::system(cmd.c_str());
  r.Status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  r.Out = test::ReadBytes(out);
  r.Err = test::ReadBytes(err);
  return r;
}

TEST(PlayCommand, RefusesWhatItCannotPlay) {
  test::TempDir dir;
  test::WriteBytes(dir / "junk.wav", "not a sound file at all");
  // short.wav is exactly 1000 ms long, so the last case's --from 1000 starts at its very end.
  ASSERT_TRUE(test::WriteWav16(dir / "short.wav", 8000, 1, test::SineSamples(8000, 1, 8000, 440, 0.3)));
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  // Usage errors must exit with 2 and file errors with 1. Each expected message only has to appear
  // somewhere in stderr.
  const Case cases[] = {
      {"play", 2, "which file?"},
      {"play a.wav --from soon", 2, "--from needs a number"},
      {"play a.wav --device 99", 2, "there is no output device 99"},
      {"play " + (dir / "missing.wav").string(), 1, "The system cannot find the file specified."},
      {"play " + (dir / "junk.wav").string(), 1, "The media type of this file is not recognized."},
      {"play " + (dir / "short.wav").string() + " --from 1000", 2, "is only 1000 ms long"},
  };
  for (const Case& c : cases) {
    const Wynik r = Pelorix(c.args, dir);
    EXPECT_EQ(r.Status, c.status) << c.args << ": " << r.Err;
    EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << ": " << r.Err;
  }
}

TEST(PlayCommand, PlaysOnTheSoundServerAndListsDevices) {
  // Skips unless a PulseAudio sink is named; PELORIX_PULSE_UNAVAILABLE, when set, carries the
  // reason instead.
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  if (!std::getenv("PELORIX_PULSE_SINK"))
    GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  // Takes turns on the sink with the other sound-server tests.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The lock file lives in XDG_RUNTIME_DIR, or in /tmp when that is unset. If the open fails, the
  // test runs without the lock.
  const int lock = ::open((std::string(runtime ? runtime : "/tmp") + "/pelorix-sound-test.lock").c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // flock blocks until any other test holding the lock releases it.
  if (lock >= 0) ::flock(lock, LOCK_EX);

  test::TempDir dir;
  const Wynik list = Pelorix("devices", dir);
  EXPECT_EQ(list.Status, 0) << list.Err;
  EXPECT_NE(list.Out.find("Output devices"), std::string::npos);
  // Device 0 is listed as the default output, with two leading spaces and two after the index.
  EXPECT_NE(list.Out.find("  0  Default output"), std::string::npos) << list.Out;
  EXPECT_NE(list.Out.find("Input devices"), std::string::npos);
  // Each device with its host API, channels and default rate.
  EXPECT_TRUE(std::regex_search(
      list.Out, std::regex(R"(\n  0  Default output \(.*\)  \[.+, \d+ channels?, \d+ Hz, latency \d+ ms\]\n)")))
      << list.Out;
  // The latency the sound system reports for a stream on it.
  EXPECT_TRUE(std::regex_search(list.Out, std::regex(R"(\nDefault output stream: latency \d+\.\d ms as reported)")))
      << list.Out;

  ASSERT_TRUE(test::WriteWav16(dir / "tone.wav", 44100, 1, test::SineSamples(44100 * 3, 1, 44100, 1000, 0.3)));
  // Plays the 3 s tone from 1.5 s on device 0; the header line prints the whole file's length as
  // 00:03.000.
  const Wynik play = Pelorix("play " + (dir / "tone.wav").string() + " --from 1500 --device 0", dir);
  EXPECT_EQ(play.Status, 0) << play.Err;
  EXPECT_NE(play.Out.find("Playing "), std::string::npos) << play.Out;
  EXPECT_NE(play.Out.find("(00:03.000)"), std::string::npos) << play.Out;
  EXPECT_NE(play.Out.find("\n00:0"), std::string::npos) << play.Out;  // a position line
  // Every position printed lies in the part played, from 1.5 s on.
  std::smatch m;
  // Each match consumes the newline in front of the following line, so the remainder gets a
  // newline put back at its front. Without that, back-to-back position lines would be skipped.
  for (std::string rest = play.Out; std::regex_search(rest, m, std::regex(R"(\n00:(\d\d)\.(\d\d\d)\n)"));
       rest = m.suffix().str().insert(0, "\n"))
    EXPECT_GE(std::stoi(m[1]) * 1000 + std::stoi(m[2]), 1500) << play.Out;
  EXPECT_NE(play.Out.find("End\n"), std::string::npos) << play.Out;
  // Closing the descriptor releases the lock for the other sound-server tests.
  if (lock >= 0) ::close(lock);
}

}  // namespace
}  // namespace pelorix
