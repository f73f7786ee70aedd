#pragma once
// The loudness meter of ITU-R BS.1770-4 and EBU R128 (Tech 3341, 3342):
// K-weighting, 400 ms blocks every 100 ms gated at -70 LUFS and 10 LU
// below their mean (integrated loudness), 3 s blocks every second gated at
// -70 LUFS and 20 LU below their mean, from the 10th to the 95th
// percentile (loudness range). Channels: left, right, centre at weight 1;
// a single channel counts twice (a mono recording airs on both sides).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorix {

class MiernikR128 {
 public:
  MiernikR128(int channels, int sampleRate);
  // frames interleaved, channels wide, full scale 32768.
  void Dodaj(const int16_t* interleaved, size_t frames);
  // LUFS; -inf when no block passes the gates.
  double Zintegrowana() const;
  // LU; 0 when too short.
  double Zakres() const;

 private:
  struct Filtr {
    double b0, b1, b2, a1, a2;
  };
  struct Stan {
    double z1 = 0, z2 = 0, w1 = 0, w2 = 0;
  };
  void KoniecPodbloku();

  int channels_;
  std::vector<double> waga_;
  Filtr pre_{}, rlb_{};
  std::vector<Stan> stan_;
  std::vector<double> suma_;  // per channel: squares of this 100 ms
  size_t wPodbloku_ = 0;      // frames in this 100 ms so far
  size_t dlPodbloku_ = 0;     // frames in 100 ms
  std::vector<double> podbloki_;  // mean square energy of each 100 ms
  std::vector<double> bloki_;     // 400 ms energies
  std::vector<double> krotkie_;   // 3 s energies
};

}  // namespace pelorix
