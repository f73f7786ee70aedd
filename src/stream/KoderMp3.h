#pragma once
// MP3 encoding of the stream (libmp3lame): constant bit rate, stereo, at
// the rate of the mix.
#include <cstdint>
#include <vector>

struct lame_global_struct;

namespace pelorix {

class KoderMp3 {
 public:
  // Raises std::runtime_error when the encoder refuses the rate or the
  // bit rate.
  KoderMp3(int rate, int kbps);
  ~KoderMp3();
  KoderMp3(const KoderMp3&) = delete;
  KoderMp3& operator=(const KoderMp3&) = delete;

  // Stereo frames (interleaved, full scale 1) in; the MP3 bytes they
  // complete are appended to out.
  void Koduj(const float* stereo, int frames, std::vector<uint8_t>& out);
  int Czestotliwosc() const { return rate_; }

 private:
  lame_global_struct* lame_ = nullptr;
  int rate_;
};

}  // namespace pelorix
