// Render speed: `pelorix render` on one processor core, against decoding
// the same MP3s alone, measured in the same run (processor time of the
// fastest of two runs each, steady on a busy machine):
//   - one 30-minute MP3 of noisy music at 192 kbit/s against
//     `mpg123 -s FILE > /dev/null` (goal <= 1.3x);
//   - a one-hour list of 27 MP3 items (music crossfading over 2 s, a jingle
//     after every third song) against decoding its MP3s with libsndfile
//     (goal <= 1.5x), with `mpg123 -s` of the same files for comparison;
// and the list's rendered time / wall time against the goal of 100x.
#include <sched.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "BenchSupport.h"
#include "EngineBench.h"

extern char** environ;

using namespace pelorix;
using namespace pelorix::bench;

namespace {

double Wall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Decodes files in full with libsndfile, as many times as they are listed.
void DecodeAlone(const std::vector<std::string>& files) {
  std::vector<float> buf(8192 * 2);
  for (const auto& f : files) {
    SF_INFO info{};
    SNDFILE* s = sf_open(f.c_str(), SFM_READ, &info);
    if (!s) continue;
    while (sf_readf_float(s, buf.data(), 8192) > 0) {
    }
    sf_close(s);
  }
}

// Runs a program with its output to /dev/null; its processor seconds (user
// and system), or a negative figure when it cannot be run or fails.
double SpawnTimed(std::vector<std::string> args) {
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return -1;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

bool SpawnQuietly(std::vector<std::string> args) { return SpawnTimed(std::move(args)) >= 0; }

// Processor seconds of `mpg123 -s FILE > /dev/null` for each file in turn,
// or a negative figure when mpg123 cannot be run.
double Mpg123(const std::vector<std::string>& files) {
  double total = 0;
  for (const auto& f : files) {
    const double took = SpawnTimed({"mpg123", "-q", "-s", f});
    if (took < 0) return -1;
    total += took;
  }
  return total;
}

// The fastest of runs of a child process's work measured by itself.
double FastestChild(int runs, const std::function<double()>& work) {
  double best = 1e99;
  for (int i = 0; i < runs; ++i) {
    const double took = work();
    if (took < 0) return -1;
    best = std::min(best, took);
  }
  return best;
}

// Renders list in dir to a WAV file; the seconds of sound rendered, 0 on failure.
double RenderList(Studio& st, const std::string& list) {
  std::string errors;
  if (Render(st.Dir.Path(), {list, "-o", "OUT.WAV"}, &errors) != 0) {
    std::fprintf(stderr, "render failed: %s\n", errors.c_str());
    return 0;
  }
  SF_INFO info{};
  SNDFILE* out = sf_open((st.Dir / "OUT.WAV").c_str(), SFM_READ, &info);
  const double rendered = out ? static_cast<double>(info.frames) / info.samplerate : 0;
  if (out) sf_close(out);
  std::filesystem::remove(st.Dir / "OUT.WAV");
  return rendered;
}

void PrintRatio(const char* name, double render, double baseline, double goal) {
  if (baseline <= 0) {
    std::printf("  %-34s: baseline not measured (is mpg123 installed?)\n", name);
    return;
  }
  const double ratio = render / baseline;
  std::printf("  %-34s: render %.2f s CPU, baseline %.2f s CPU, ratio %.2f", name, render, baseline, ratio);
  if (goal > 0) std::printf(" (goal <= %.1f) %s", goal, ratio <= goal ? "ok" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main() {
  // One core: the render runs on the program's one thread.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
  sched_setaffinity(0, sizeof one, &one);

  Studio st;
  struct Recording {
    std::string adr, native;
    int32_t ms;
    uint8_t typ;
  };
  std::vector<Recording> recs;
  const struct {
    const char* file;
    int32_t ms;
    double hz;
    uint8_t typ;
  } kinds[] = {{"SONG1.MP3", 180'000, 440, kTypSND}, {"SONG2.MP3", 150'000, 660, kTypSND},
               {"SONG3.MP3", 200'000, 550, kTypSND}, {"JINGLE.MP3", 15'000, 880, kTypJNG}};
  for (const auto& k : kinds) {
    const auto samples = test::SineSamples(int64_t{k.ms} * kRate / 1000, 2, kRate, k.hz, kToneAmplitude);
    if (!test::WriteMp3(st.Dir / k.file, kRate, 2, samples)) {
      std::fprintf(stderr, "cannot encode MP3 with libsndfile\n");
      return 1;
    }
    recs.push_back({st.Logical(k.file), (st.Dir / k.file).string(), k.ms, k.typ});
  }

  // One item of 30 minutes of MP3 at 10:00:00, as a list of its own: music
  // as a station gets it costs a decoder more than a pure tone, so the file
  // is noise under a tone, encoded by LAME at 192 kbit/s (five minutes,
  // without a length header, joined six times).
  constexpr int32_t kLongMs = 30 * 60'000;
  {
    std::vector<int16_t> music = test::SineSamples(int64_t{kRate} * 300, 2, kRate, 440, 0.3);
    uint32_t seed = 1;
    float low = 0;
    for (auto& x : music) {
      seed = seed * 1664525u + 1013904223u;
      low = 0.9f * low + 0.1f * static_cast<float>(static_cast<int16_t>(seed >> 16));
      x = static_cast<int16_t>(std::clamp(x + 2.0f * low, -32768.0f, 32767.0f));
    }
    const std::string wav = (st.Dir / "FIVE.WAV").string(), mp3 = (st.Dir / "FIVE.MP3").string();
    if (!test::WriteWav16(wav, kRate, 2, music) || !SpawnQuietly({"lame", "--quiet", "-t", "-b", "192", wav, mp3})) {
      std::fprintf(stderr, "cannot encode MP3 with lame\n");
      return 1;
    }
    std::ifstream five(st.Dir / "FIVE.MP3", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(five)), std::istreambuf_iterator<char>());
    std::string all;
    for (int i = 0; i < 6; ++i) all += bytes;
    WriteFile(st.Dir / "LONG.MP3", all);
    std::filesystem::remove(st.Dir / "FIVE.WAV");
  }
  const std::string longNative = (st.Dir / "LONG.MP3").string();
  st.Add(kTypSND, 10 * 3'600'000, kLongMs, "L1", st.Logical("LONG.MP3"));
  st.WriteList("LONG.MIX");
  st.L().Liczba = st.L().Biezaca = st.L().Nastepna = 0;

  // An hour from 10:00:00: song, song, song, jingle, ...; songs crossfade
  // over their last 2 s, the jingle follows back to back.
  const int32_t begin = 10 * 3'600'000, hour = 3'600'000;
  int32_t emi = begin;
  std::vector<std::string> decoded;
  int items = 0;
  for (int i = 0; emi < begin + hour; ++i) {
    const Recording& r = recs[static_cast<size_t>(i % 4 == 3 ? 3 : i % 3)];
    PozycjaType& p = st.Add(r.typ, emi, r.ms, Ident('I', i + 1), r.adr);
    const bool song = r.typ == kTypSND;
    if (song) p.FOu = r.ms - 2000;
    decoded.push_back(r.native);
    ++items;
    const bool nextIsSong = (i + 1) % 4 != 3;
    emi += song && nextIsSong ? r.ms - 2000 : r.ms;
  }
  st.WriteList("HOUR.MIX");
  const int32_t listMs = emi - begin;

  // Single file: the render and mpg123 in turns, the fastest of each.
  double longRender = 1e99, longDecode = 1e99, longRendered = 0;
  for (int run = 0; run < 2; ++run) {
    const double c0 = ThreadSeconds();
    longRendered = RenderList(st, "LONG.MIX");
    if (longRendered <= 0) return 1;
    longRender = std::min(longRender, ThreadSeconds() - c0);
    const double d = Mpg123({longNative});
    longDecode = d < 0 ? -1 : std::min(longDecode, d);
  }

  // The list: wall and processor time of the first run, the fastest of two.
  double listRender = 1e99, wall = 0, rendered = 0;
  for (int run = 0; run < 2; ++run) {
    const double w0 = Wall(), c0 = ThreadSeconds();
    rendered = RenderList(st, "HOUR.MIX");
    if (rendered <= 0) return 1;
    if (run == 0) wall = Wall() - w0;
    listRender = std::min(listRender, ThreadSeconds() - c0);
  }
  const double decode = Fastest(2, [&] { DecodeAlone(decoded); });
  const double listMpg123 = FastestChild(2, [&] { return Mpg123(decoded); });

  const double speed = rendered / wall;
  std::printf("render_speed: one core; renders to a 16-bit WAV\n");
  std::printf("  one MP3 of %.1f min rendered, against mpg123 -s of it\n", longRendered / 60);
  PrintRatio("render / mpg123 -s, one MP3", longRender, longDecode, 1.3);
  std::printf("  %d MP3 items, %.1f min planned, %.1f min rendered\n", items, listMs / 60000.0, rendered / 60);
  PrintRatio("render / libsndfile decoding, list", listRender, decode, 1.5);
  PrintRatio("render / mpg123 -s, list", listRender, listMpg123, 0);
  std::printf("  rendered / wall   : %.0fx (%.2f s wall)\n", speed, wall);
  std::printf("  ratio to goal 100x: %.2f (goal >= 1.00) %s\n", speed / 100, speed >= 100 ? "ok" : "MISSED");
  return 0;
}
