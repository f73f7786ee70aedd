#pragma once
// A sound device whose mixing pass a benchmark calls itself, and a looping
// 16-bit stereo buffer of a sine playing on it, as the callback benchmarks
// use them.
#include <cmath>
#include <cstdint>
#include <memory>

#include "audio/OutputDevice.h"

namespace pelorix::bench {

class BenchDevice : public OutputDevice {
 public:
  BenchDevice() : OutputDevice("bench", 44100, 2) {}
  using OutputDevice::Mix;
};

// Four seconds of a sine at rate, playing at volume (hundredths of a dB).
inline std::unique_ptr<SoundBuffer> MakeBuffer(const std::shared_ptr<OutputDevice>& dev, int rate, int32_t volume) {
  WaveFormat f;
  f.Channels = 2;
  f.SamplesPerSec = static_cast<uint32_t>(rate);
  f.BitsPerSample = 16;
  f.BlockAlign = 4;
  f.AvgBytesPerSec = f.SamplesPerSec * 4;
  auto b = std::make_unique<SoundBuffer>(dev, f, f.AvgBytesPerSec * 4);
  auto* s = reinterpret_cast<int16_t*>(b->Data());
  for (uint32_t i = 0; i < b->Size() / 2; ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.01));
  b->Publish();
  if (volume != 0) b->SetVolume(volume);
  b->Play();
  return b;
}

}  // namespace pelorix::bench
