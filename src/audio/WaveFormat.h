#pragma once
// The PCM format of decoded sound, as a wave header describes it.
#include <cstdint>

namespace pelorix {

struct WaveFormat {
  uint16_t FormatTag = 1;  // PCM
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
};

// Stream times are in units of 100 ns.
constexpr int64_t kJednostekNaSekunde = 10'000'000;
constexpr int64_t kJednostekNaMs = 10'000;

}  // namespace pelorix
