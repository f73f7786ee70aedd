/*
 * Measures the loudness of interleaved 16-bit audio. Dodaj runs each channel through two filter
 * sections whose state is kept per channel in stan_, and sums the squares until a 100 ms sub-block
 * is full. KoniecPodbloku then weights the channels into one energy and builds 400 ms and 3 s
 * energies from the latest sub-blocks. Zintegrowana and Zakres may be called at any time and read
 * only those lists, so a part-filled sub-block at the end is never counted.
 */
#include "recordings/MiernikR128.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelorix {
namespace {

// Zero or negative energy gives minus infinity, so a silent block fails every finite gate.
double Lufs(double energy) {
  return energy > 0.0 ? -0.691 + 10.0 * std::log10(energy) : -std::numeric_limits<double>::infinity();
}

// Energy of a loudness: the inverse of Lufs.
double Energia(double lufs) { return std::pow(10.0, (lufs + 0.691) / 10.0); }

// The mean energy of the blocks at or above the gate.
double Srednia(const std::vector<double>& bloki, double prog, size_t* ile = nullptr) {
  double s = 0.0;
  size_t n = 0;
  for (const double e : bloki)
    if (e >= prog) s += e, ++n;
  if (ile) *ile = n;
  return n > 0 ? s / static_cast<double>(n) : 0.0;
}

}  // namespace

// At least one channel is kept, and a rate that is not positive is taken as 48000. Both filters
// are derived for this rate from tan(π·f0/fs).
MiernikR128::MiernikR128(int channels, int sampleRate)
    : channels_(std::max(channels, 1)),
      waga_(static_cast<size_t>(channels_), 1.0),
      stan_(static_cast<size_t>(channels_)),
      suma_(static_cast<size_t>(channels_), 0.0) {
  const double fs = sampleRate > 0 ? sampleRate : 48000;
  // The high shelf of the head, then the high pass (RLB), for this rate.
  {
    const double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
    const double K = std::tan(M_PI * f0 / fs);
    const double Vh = std::pow(10.0, G / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
    const double a0 = 1.0 + K / Q + K * K;
    pre_ = {(Vh + Vb * K / Q + K * K) / a0, 2.0 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
            2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  }
  {
    const double f0 = 38.13547087602444, Q = 0.5003270373238773;
    const double K = std::tan(M_PI * f0 / fs);
    const double a0 = 1.0 + K / Q + K * K;
    rlb_ = {1.0, -2.0, 1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  }
  // Surround channels (4, 5) at +1.5 dB, LFE (the fourth of six) left out.
  if (channels_ == 1) waga_[0] = 2.0;
  if (channels_ >= 5) {
    waga_[channels_ >= 6 ? 4 : 3] = 1.41;
    waga_[channels_ >= 6 ? 5 : 4] = 1.41;
    if (channels_ >= 6) waga_[3] = 0.0;
  }
  // Frames in 100 ms, e.g. 4410 at 44100 Hz and 4800 at 48000 Hz.
  dlPodbloku_ = static_cast<size_t>(std::lround(fs / 10.0));
}

void MiernikR128::Dodaj(const int16_t* x, size_t frames) {
  const size_t ch = static_cast<size_t>(channels_);
  const Filtr p = pre_, r = rlb_;
  size_t i = 0;
  while (i < frames) {
    // Stops at the sub-block's end, so a call crossing a boundary is split. With 4000 of 4800
    // frames filled and 2000 given, 800 go first and then 1200.
    const size_t n = std::min(frames - i, dlPodbloku_ - wPodbloku_);
    for (size_t c = 0; c < ch; ++c) {
      // The state is worked on in a local copy and stored back after the run.
      Stan s = stan_[c];
      double suma = 0.0;
      const int16_t* in = x + i * ch + c;
      for (size_t k = 0; k < n; ++k) {
        const double v = in[k * ch] * (1.0 / 32768.0);
        // Direct form II, one section after the other.
        const double w = v - p.a1 * s.z1 - p.a2 * s.z2;
        const double y = p.b0 * w + p.b1 * s.z1 + p.b2 * s.z2;
        s.z2 = s.z1;
        s.z1 = w;
        const double u = y - r.a1 * s.w1 - r.a2 * s.w2;
        // The high-pass numerator 1, −2, 1 is applied directly, since it has no a0 scaling.
        const double out = u - 2.0 * s.w1 + s.w2;
        s.w2 = s.w1;
        s.w1 = u;
        suma += out * out;
      }
      stan_[c] = s;
      suma_[c] += suma;
    }
    i += n;
    wPodbloku_ += n;
    if (wPodbloku_ == dlPodbloku_) KoniecPodbloku();
  }
}

// The weighted channel sums divided by the frame count give the sub-block's mean square. The sums
// and counter are reset for the next one.
void MiernikR128::KoniecPodbloku() {
  double e = 0.0;
  for (size_t c = 0; c < suma_.size(); ++c) {
    e += waga_[c] * suma_[c];
    suma_[c] = 0.0;
  }
  wPodbloku_ = 0;
  podbloki_.push_back(e / static_cast<double>(dlPodbloku_));
  const size_t n = podbloki_.size();
  // Each 400 ms block is the mean of the last four sub-blocks, so a new block appears every 100 ms
  // from the fourth sub-block on.
  if (n >= 4) {
    double s = 0.0;
    for (size_t k = n - 4; k < n; ++k) s += podbloki_[k];
    bloki_.push_back(s / 4.0);
  }
  // This fires at 30, 40, 50… sub-blocks: one 3 s value per second.
  if (n >= 30 && (n - 30) % 10 == 0) {
    double s = 0.0;
    for (size_t k = n - 30; k < n; ++k) s += podbloki_[k];
    krotkie_.push_back(s / 30.0);
  }
}

// Blocks are gated first at −70 LUFS, then 10 LU below the mean of the survivors, never below −70.
double MiernikR128::Zintegrowana() const {
  const double absolutna = Energia(-70.0);
  const double srednia = Srednia(bloki_, absolutna);
  if (srednia <= 0.0) return -std::numeric_limits<double>::infinity();
  const double wzgledna = std::max(absolutna, Energia(Lufs(srednia) - 10.0));
  return Lufs(Srednia(bloki_, wzgledna));
}

double MiernikR128::Zakres() const {
  const double absolutna = Energia(-70.0);
  const double srednia = Srednia(krotkie_, absolutna);
  if (srednia <= 0.0) return 0.0;
  const double wzgledna = std::max(absolutna, Energia(Lufs(srednia) - 20.0));
  std::vector<double> e;
  for (const double v : krotkie_)
    if (v >= wzgledna) e.push_back(v);
  if (e.empty()) return 0.0;
  std::sort(e.begin(), e.end());
  const double n = static_cast<double>(e.size() - 1);
  // Indices come from rounding n·0.10 and n·0.95. With 11 blocks, n=10 and the indices are 1 and
  // 10; a single block gives 0 LU.
  const double lo = e[static_cast<size_t>(n * 0.10 + 0.5)], hi = e[static_cast<size_t>(n * 0.95 + 0.5)];
  return Lufs(hi) - Lufs(lo);
}

}  // namespace pelorix
