#pragma once
#include <array>

namespace pelorix::codepage {

// Unicode code points of the bytes 0x80-0xFF; the lower half is ASCII.
extern const std::array<char32_t, 128> kCp1250High;
extern const std::array<char32_t, 128> kCp852High;
extern const std::array<char32_t, 128> kMazoviaHigh;

}  // namespace pelorix::codepage
