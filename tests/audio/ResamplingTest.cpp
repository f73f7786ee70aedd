// A recording at another rate than its output device keeps its treble: the
// resampler is flat within 0.5 dB up to 18 kHz.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioFixtures.h"
#include "audio/DSMixer.h"
#include "audio/VirtualDevice.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

// Amplitude of hz in the left channel of what the device mixed, over 0.5 s
// from 0.25 s on (clear of the start and of the buffer's end).
double PlayedAmplitude(int fileRate, int deviceRate, double hz) {
  SimulatedClock clock;
  VirtualBackend backend{clock, 1, deviceRate, 10};
  TDSMixer mixer{clock, backend};
  test::TempDir dir;
  const auto p = dir / "tone.wav";
  EXPECT_TRUE(test::WriteWav16(p, fileRate, 1, test::SineSamples(fileRate * 2, 1, fileRate, hz, 0.5)));
  backend.Record(0).Capture = true;
  TDSMixerChannel c(mixer);
  c.Open(p.string());
  c.Play();
  clock.Advance(1000);
  const auto& cap = backend.Record(0).Captured;
  const size_t from = static_cast<size_t>(deviceRate) / 4, n = static_cast<size_t>(deviceRate) / 2;
  if (cap.size() < 2 * (from + n)) return 0;
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * hz * static_cast<double>(i) / deviceRate;
    const double v = cap[2 * (from + i)] / 32768.0;
    re += v * std::cos(a);
    im += v * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

TEST(Resampling, FlatWithinHalfADecibelTo18kHz) {
  const struct {
    int file, device;
  } cases[] = {{44100, 48000}, {48000, 44100}};
  for (const auto& c : cases) {
    const double ref = PlayedAmplitude(c.file, c.device, 1000);
    ASSERT_GT(ref, 0.1) << c.file << " -> " << c.device;
    for (double hz : {10000.0, 15000.0, 18000.0}) {
      const double db = 20 * std::log10(PlayedAmplitude(c.file, c.device, hz) / ref);
      EXPECT_NEAR(db, 0.0, 0.5) << c.file << " -> " << c.device << " at " << hz << " Hz";
    }
  }
}

}  // namespace
}  // namespace pelorix
