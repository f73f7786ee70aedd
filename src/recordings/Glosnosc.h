#pragma once
// Loudness of a recording as ITU-R BS.1770-4 and EBU R128 define it,
// measured on the decoded audio that airs: integrated loudness (LUFS),
// loudness range (LU) and true peak (dBTP, 4x oversampled).
// Measuring takes a while (seconds for an hour of sound): it runs on a
// worker thread or a command, never on a tick or in the sound callback.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorix {

struct Glosnosc {
  double Zintegrowana = 0.0;       // LUFS; -inf for a recording that is silent throughout
  double Zakres = 0.0;             // LU
  double SzczytRzeczywisty = 0.0;  // dBTP; -inf for digital silence
};

// Measures a recording (a native path). Raises EAudioReadError when the file
// cannot be opened or decoded. A set stop flag ends the measurement early
// with std::runtime_error.
Glosnosc ZmierzGlosnosc(const std::string& path, const std::atomic<bool>* przerwij = nullptr);

// The true peak of interleaved float frames (full scale 1.0), per channel
// and 4x oversampled, fed in blocks of any size.
class SzczytRzeczywisty {
 public:
  explicit SzczytRzeczywisty(int channels);
  // frames interleaved, channels() wide.
  void Dodaj(const float* interleaved, size_t frames);
  // The highest level of every channel so far, as a linear value.
  double Szczyt();

 private:
  void Przetworz(int c, const float* blok, size_t n);
  int channels_;
  double peak_ = 0.0;
  // Per channel: the last samples of the previous block, then the block.
  std::vector<std::vector<float>> bufory_;
  bool zakonczony_ = false;
};

// The gain (dB) that brings a recording to the target loudness, held down
// so that a raised recording's true peak stays at or below -1 dBTP (a
// recording is never lowered for its peak alone). 0 for silence.
double WzmocnienieDoCelu(const Glosnosc& g, double celLufs);

}  // namespace pelorix
