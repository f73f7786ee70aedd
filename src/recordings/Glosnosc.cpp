#include "recordings/Glosnosc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "audio/AudioFileReader.h"
#include "recordings/MiernikR128.h"

namespace pelorix {
namespace {

// The interpolation filter: a windowed sinc, 12 taps per phase. Phase k
// gives the sound at a quarter k between samples; phase 0 is the sample
// itself. The taps of one output reach 5 samples back and 6 ahead.
constexpr int kTaps = 12;
constexpr int kBack = 5;
constexpr int kHistory = kTaps - 1;

typedef float V4 __attribute__((vector_size(16)));

struct Filtr {
  std::array<V4, kTaps> h{};  // h[j]: the four phases' weights of sample m - kBack + j
  float bound = 1.0f;         // the largest sum of |weights| of a phase
  Filtr() {
    std::array<float, 4> sums{};
    for (int j = 0; j < kTaps; ++j) {
      const int d = j - kBack;
      for (int k = 0; k < 4; ++k) {
        const double u = k / 4.0 - d;
        double w = 0.0;
        if (u == 0.0) {
          w = 1.0;
        } else if (std::abs(u) < 6.5) {
          const double x = M_PI * u;
          const double okno = std::cos(M_PI * u / 13.0);
          w = std::sin(x) / x * okno * okno;
        }
        h[static_cast<size_t>(j)][k] = static_cast<float>(w);
        sums[static_cast<size_t>(k)] += static_cast<float>(std::abs(w));
      }
    }
    bound = *std::max_element(sums.begin(), sums.end());
  }
};

const Filtr& FiltrInterpolacji() {
  static const Filtr f;
  return f;
}

double Decybele(double linear) {
  return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

SzczytRzeczywisty::SzczytRzeczywisty(int channels)
    : channels_(channels), bufory_(static_cast<size_t>(std::max(channels, 1)), std::vector<float>(kHistory, 0.0f)) {}

// One channel's block after the history: a block that cannot reach the
// peak found so far (its largest sample times the filter's largest gain)
// is passed over.
void SzczytRzeczywisty::Przetworz(int c, const float* blok, size_t n) {
  std::vector<float>& b = bufory_[static_cast<size_t>(c)];
  b.resize(kHistory + n);
  std::copy(blok, blok + n, b.begin() + kHistory);
  const Filtr& f = FiltrInterpolacji();
  float najwiekszy = 0.0f;
  for (const float x : b) najwiekszy = std::max(najwiekszy, std::abs(x));
  if (static_cast<double>(najwiekszy) * f.bound > peak_) {
    V4 gora = {0, 0, 0, 0};
    V4 dol = {0, 0, 0, 0};
    const float* x = b.data();
    for (size_t m = 0; m < n; ++m) {
      V4 acc = f.h[0] * x[m];
      for (int j = 1; j < kTaps; ++j) acc += f.h[static_cast<size_t>(j)] * x[m + static_cast<size_t>(j)];
      gora = acc > gora ? acc : gora;
      dol = acc < dol ? acc : dol;
    }
    for (int k = 0; k < 4; ++k) peak_ = std::max({peak_, static_cast<double>(gora[k]), -static_cast<double>(dol[k])});
  }
  std::copy(b.end() - kHistory, b.end(), b.begin());
  b.resize(kHistory);
}

void SzczytRzeczywisty::Dodaj(const float* interleaved, size_t frames) {
  std::vector<float> kanal(frames);
  for (int c = 0; c < channels_; ++c) {
    for (size_t i = 0; i < frames; ++i) kanal[i] = interleaved[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
    Przetworz(c, kanal.data(), frames);
  }
}

double SzczytRzeczywisty::Szczyt() {
  // The last samples are still ahead of the filter's centre: silence after
  // them brings them through.
  if (!zakonczony_) {
    zakonczony_ = true;
    const std::vector<float> cisza(kTaps - kBack, 0.0f);
    for (int c = 0; c < channels_; ++c) Przetworz(c, cisza.data(), cisza.size());
  }
  return peak_;
}

Glosnosc ZmierzGlosnosc(const std::string& path, const std::atomic<bool>* przerwij) {
  TAudioFileReader reader(path);
  const WaveFormat& f = reader.Format();
  const int channels = std::max<int>(f.Channels, 1);
  if (f.SamplesPerSec == 0 || f.BlockAlign == 0) throw std::runtime_error("recording without a sound format");
  MiernikR128 miernik(channels, static_cast<int>(f.SamplesPerSec));
  SzczytRzeczywisty szczyt(channels);
  const bool osmiobitowy = f.BitsPerSample == 8;
  // About a third of a second a block.
  const uint32_t bajtow = std::max<uint32_t>(f.BlockAlign, (f.AvgBytesPerSec / 3) / f.BlockAlign * f.BlockAlign);
  std::vector<uint8_t> surowe(bajtow);
  std::vector<int16_t> probki;
  std::vector<float> zmienne;
  for (;;) {
    if (przerwij && przerwij->load(std::memory_order_relaxed)) throw std::runtime_error("measurement interrupted");
    const uint32_t b = reader.Read(surowe.data(), bajtow);
    if (b == 0) break;
    const size_t ramek = b / f.BlockAlign;
    const size_t n = ramek * static_cast<size_t>(channels);
    probki.resize(n);
    if (osmiobitowy) {
      for (size_t i = 0; i < n; ++i) probki[i] = static_cast<int16_t>((static_cast<int>(surowe[i]) - 128) * 256);
    } else {
      std::copy_n(reinterpret_cast<const int16_t*>(surowe.data()), n, probki.begin());
    }
    miernik.Dodaj(probki.data(), ramek);
    zmienne.resize(n);
    for (size_t i = 0; i < n; ++i) zmienne[i] = probki[i] * (1.0f / 32768.0f);
    szczyt.Dodaj(zmienne.data(), ramek);
  }
  Glosnosc g;
  g.Zintegrowana = miernik.Zintegrowana();
  g.Zakres = miernik.Zakres();
  g.SzczytRzeczywisty = Decybele(szczyt.Szczyt());
  return g;
}

double WzmocnienieDoCelu(const Glosnosc& g, double celLufs) {
  if (!std::isfinite(g.Zintegrowana)) return 0.0;
  double wzm = celLufs - g.Zintegrowana;
  if (wzm > 0.0 && std::isfinite(g.SzczytRzeczywisty)) wzm = std::min(wzm, std::max(0.0, -1.0 - g.SzczytRzeczywisty));
  return wzm;
}

}  // namespace pelorix
