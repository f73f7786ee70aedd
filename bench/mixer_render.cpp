// Renders 60 seconds of four MP3 channels and one WAV channel at once
// through the virtual device, and compares the CPU time with decoding the
// same five files alone with libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "audio/AudioFixtures.h"
#include "audio/DSMixer.h"
#include "audio/VirtualDevice.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

using namespace pelorix;

namespace {

// Reads the CPU time of the whole process, so work done by any of its threads is counted.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Decodes at most 60 s of frames from each file in blocks of up to 8192 frames. At 44,100 Hz that
// is 2,646,000 frames. A file that will not open is skipped, and a short read or error ends that
// file early.
double DecodeAlone(const std::vector<std::string>& files) {
  const double t0 = CpuSeconds();
  std::vector<int16_t> buf(44100 * 2);
  for (const auto& f : files) {
    SF_INFO info{};
    SNDFILE* s = sf_open(f.c_str(), SFM_READ, &info);
    if (!s) continue;
    sf_count_t left = 60LL * info.samplerate;
    while (left > 0) {
      const sf_count_t n = sf_readf_short(s, buf.data(), std::min<sf_count_t>(left, 8192));
      if (n <= 0) break;
      left -= n;
    }
    sf_close(s);
  }
  return CpuSeconds() - t0;
}

// The CPU clock starts before the channels are opened, so opening and the first decoding are
// charged to the mixer too.
double RenderMixed(const std::vector<std::string>& files) {
  SimulatedClock clock;
  VirtualBackend backend(clock, 1);
  TDSMixer mixer(clock, backend);
  std::vector<std::unique_ptr<TDSMixerChannel>> channels;
  const double t0 = CpuSeconds();
  for (const auto& f : files) {
    channels.push_back(std::make_unique<TDSMixerChannel>(mixer));
    channels.back()->Open(f);
    channels.back()->SetVolume(-600);
    channels.back()->Play();
  }
  // As the program runs: the engine looks at the positions every 50 ms.
  int64_t sink = 0;
  // 60,000 / 50 gives 1200 advances of the simulated clock, and each advance reads all five
  // positions.
  for (int t = 0; t < 60000; t += 50) {
    clock.Advance(50);
    for (auto& c : channels) sink += c->Position();
  }
  const double spent = CpuSeconds() - t0;
  // Makes the position sum observable, so the reads in the loop cannot be dropped as unused.
  if (sink < 0) std::puts("");
  return spent;
}

}  // namespace

int main() {
  test::TempDir dir;
  // 61 s of tone: one second more than the 60 s that both sides measure.
  const auto music = test::SineSamples(44100 * 61, 2, 44100, 440, 0.4);
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    const auto p = dir / ("music" + std::to_string(i) + ".mp3");
    // Only the first MP3 is encoded; the other three are byte copies of it, so all four decode the
    // same stream.
    if (i == 0) {
      if (!test::WriteMp3(p, 44100, 2, music)) {
        std::fprintf(stderr, "cannot encode MP3\n");
        return 1;
      }
    } else {
      std::filesystem::copy_file(dir / "music0.mp3", p);
    }
    files.push_back(p.string());
  }
  const auto wav = dir / "voice.wav";
  test::WriteWav16(wav, 44100, 2, music);
  files.push_back(wav.string());

  // Each side keeps the smallest of three runs; 1e9 is replaced by the first run.
  double decode = 1e9, render = 1e9;
  for (int run = 0; run < 3; ++run) {
    decode = std::min(decode, DecodeAlone(files));
    render = std::min(render, RenderMixed(files));
  }
  std::printf("mixer_render: 60 s of 4 MP3 + 1 WAV channels on the virtual device\n");
  // CPU seconds per 60 s of audio, for example 0.6 s gives 10.0 ms.
  std::printf("  decoding alone : %.1f ms CPU per second of audio\n", decode * 1000 / 60);
  std::printf("  mixer rendering: %.1f ms CPU per second of audio\n", render * 1000 / 60);
  std::printf("  ratio          : %.2fx (goal: at most 1.30x)\n", render / decode);
  return 0;
}
