// Sound under load: a steady tone played through the real sound server
// while three busy loops and a disk writer (dd with oflag=direct) run beside
// it, recorded from the null sink's monitor. Figures for the program's own
// ALSA writer and, as the baseline in the same run, for PortAudio's ALSA
// path: dropouts longer than 20 ms (goal 0), all time below the tone's
// level, underruns counted, and the scheduling class of the mixing thread.
// Runs under scripts/with-pulseaudio; the first argument is the seconds of
// each half (default 300, ten minutes in all).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "audio/AudioFixtures.h"
#include "audio/DSMixer.h"
#include "audio/PortAudioBackend.h"
#include "core/RealTimeLoop.h"

extern char** environ;

using namespace pelorix;

namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::string& out) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  return pid;
}

void End(pid_t pid, int sig) {
  if (pid <= 0) return;
  ::kill(-pid, sig);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

struct Figures {
  int dropouts20 = 0;     // longer than 20 ms
  int dropouts = 0;       // any
  double belowMs = 0;     // all time below the level
  double longestMs = 0;
  double heardS = 0;
  int64_t underruns = 0;
  std::string scheduling;
};

Figures Half(const std::filesystem::path& dir, const std::string& sink, const std::string& tone, int seconds,
             bool ownWriter) {
  ::setenv("PELORIX_PORTAUDIO_ALSA", ownWriter ? "0" : "1", 1);
  const std::string raw = (dir / "monitor.raw").string();
  Figures f;
  {
    RealTimeLoop loop;
    PortAudioBackend backend;
    if (!backend.Available()) {
      std::fprintf(stderr, "PortAudio: %s\n", backend.InitError().c_str());
      return f;
    }
    const pid_t rec = Spawn({"parec", "-d", sink + ".monitor", "--raw", "--format=s16le", "--rate=44100",
                             "--channels=2", "--latency-msec=20"},
                            raw);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    TDSMixer mixer(loop, backend);
    TDSMixerChannel channel(mixer);
    channel.Open(tone);
    channel.Play();
    Timer end(loop, seconds * 1000, [&] { loop.Quit(); });
    loop.Run();
    if (mixer.Device()) {
      f.underruns = mixer.Device()->Underruns();
      f.scheduling = mixer.Device()->SchedulingClass();
    }
    channel.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    End(rec, SIGINT);
  }
  std::FILE* in = std::fopen(raw.c_str(), "rb");
  if (!in) return f;
  // RMS of each 10 ms of the left channel against the tone's (0.3 peak).
  const double level = 0.3 / std::sqrt(2.0) / 10;  // 20 dB below the tone
  std::vector<int16_t> w(441 * 2);
  std::vector<bool> loud;
  while (std::fread(w.data(), 4, 441, in) == 441) {
    double e = 0;
    for (int i = 0; i < 441; ++i) e += std::pow(w[2 * i] / 32768.0, 2);
    loud.push_back(std::sqrt(e / 441) >= level);
  }
  std::fclose(in);
  std::filesystem::remove(raw);
  size_t first = 0, last = loud.size();
  while (first < loud.size() && !loud[first]) ++first;
  while (last > first && !loud[last - 1]) --last;
  f.heardS = (last - first) / 100.0;
  size_t run = 0;
  for (size_t i = first; i <= last && i < loud.size() + 1; ++i) {
    if (i < last && !loud[i]) {
      ++run;
      continue;
    }
    if (run > 0) {
      ++f.dropouts;
      if (run * 10 > 20) ++f.dropouts20;
      f.belowMs += run * 10.0;
      f.longestMs = std::max(f.longestMs, run * 10.0);
    }
    run = 0;
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) {
    std::printf("sound_under_load: skipped (run it under scripts/with-pulseaudio)\n");
    return 0;
  }
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 300;
  bench::ScratchDir dir;
  const std::string tone = (dir.Path() / "tone.wav").string();
  if (!test::WriteWav16(tone, 44100, 1, test::SineSamples(int64_t{seconds + 5} * 44100, 1, 44100, 1000, 0.3))) return 1;

  // The load: three busy loops at normal priority and a disk writer.
  std::atomic<bool> busy{true};
  std::vector<std::thread> loops;
  for (int i = 0; i < 3; ++i)
    loops.emplace_back([&busy] {
      volatile uint64_t x = 0;
      while (busy.load(std::memory_order_relaxed)) x = x + 1;
    });
  const std::string target = (dir.Path() / "dd.bin").string();
  const pid_t writer = Spawn({"sh", "-c", "while :; do dd if=/dev/zero of='" + target +
                                              "' bs=1M count=256 oflag=direct 2>/dev/null; done"},
                             "/dev/null");

  const Figures own = Half(dir.Path(), sink, tone, seconds, true);
  const Figures pa = Half(dir.Path(), sink, tone, seconds, false);

  busy = false;
  for (auto& t : loops) t.join();
  End(writer, SIGTERM);

  std::printf("sound_under_load: %d s of a tone per half, 3 busy loops and a disk writer beside it\n", seconds);
  for (const auto& [name, f] : {std::pair<const char*, const Figures&>{"own ALSA writer", own},
                                std::pair<const char*, const Figures&>{"PortAudio ALSA (baseline)", pa}}) {
    std::printf("  %-26s heard %.1f s, dropouts > 20 ms: %d (goal 0) %s, dropouts in all: %d, below level %.0f ms, "
                "longest %.0f ms, underruns counted %lld, mixing thread %s\n",
                name, f.heardS, f.dropouts20, f.dropouts20 == 0 ? "ok" : "MISSED", f.dropouts, f.belowMs, f.longestMs,
                static_cast<long long>(f.underruns), f.scheduling.empty() ? "?" : f.scheduling.c_str());
  }
  if (pa.belowMs > 0)
    std::printf("  below level, own / baseline: %.2f\n", own.belowMs / pa.belowMs);
  return 0;
}
