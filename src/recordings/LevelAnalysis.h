#pragma once
// Maximising a WAV recording: its 16-bit PCM data is scanned for the peak
// and, when there is headroom, every sample is multiplied in place by one
// gain so that the peak reaches full scale. The work runs behind the
// progress window and "Przerwij" interrupts it.
#include <cstdint>
#include <string>

#include "recordings/Description.h"

namespace pelorix {

class Program;

struct Szczyt {
  int32_t Najwyzsza = INT32_MIN;  // highest sample; starts at the smallest value
  int32_t Najnizsza = INT32_MAX;  // lowest sample; starts at the largest value
  bool Przerwano = false;         // interrupted by the operator, or the file could not be read
};

// Samples are 16-bit words from the start of the file; the range is cut to
// [DanePocz, DaneKon) of the record.
Szczyt FindPeak(Program& p, const SygnalType& s, int32_t from, int32_t to);
void ApplyGain(Program& p, const SygnalType& s, int32_t from, int32_t to, float gain);
// Measures, then amplifies or reports.
void MaximizeLevel(Program& p, const SygnalType& s, int32_t from, int32_t to);
// The entry point from the catalog's lists and from DJ recording.
void MaximizeFile(Program& p, const std::string& path);

// Level in dB of a peak: 20 x log10(P) - 90.31, 0 for a peak of 0.
double PeakLevel(int64_t peak);

}  // namespace pelorix
