#pragma once
// What the tests of DJ recording read in the file it writes: the canonical
// mono 44.1 kHz 16-bit header in whole blocks, and a tone's power.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pelorix::test {

inline uint32_t Le32At(const std::string& bytes, size_t p) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + p, 4);
  return v;
}
inline uint16_t Le16At(const std::string& bytes, size_t p) {
  uint16_t v;
  std::memcpy(&v, bytes.data() + p, 2);
  return v;
}

// The header and the data length of a DJ file (16 KiB blocks).
inline void ExpectDjHeader(const std::string& bytes) {
  ASSERT_GT(bytes.size(), 44u + 16384u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32At(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32At(bytes, 16), 16u);
  EXPECT_EQ(Le16At(bytes, 20), 1);
  EXPECT_EQ(Le16At(bytes, 22), 1);
  EXPECT_EQ(Le32At(bytes, 24), 44100u);
  EXPECT_EQ(Le16At(bytes, 34), 16);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Le32At(bytes, 40), bytes.size() - 44);
  EXPECT_EQ((bytes.size() - 44) % 16384, 0u);  // whole blocks
}

// The power of hz in 44.1 kHz samples (Goertzel).
inline double Power(const std::vector<int16_t>& s, double hz) {
  const double w = 2 * M_PI * hz / 44100;
  double a = 0, b = 0;
  for (int16_t x : s) {
    const double c = x + 2 * std::cos(w) * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - 2 * std::cos(w) * a * b;
}

}  // namespace pelorix::test
