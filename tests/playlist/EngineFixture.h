#pragma once
// A started program with the playout engine on the simulated clock and one
// virtual device that captures what it mixes; tone recordings, one
// frequency per item, so the captured sound shows which item sounds when.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/Silnik.h"

namespace pelorix::test {

constexpr int kRate = 8000;

struct EngineFixture : ProgramFixture {
  VirtualBackend Backend{Clock, 1, kRate, 10};
  std::unique_ptr<Silnik> S;
  std::vector<ZdarzenieSilnika> Events;

  // Starts the program with the sections, makes the engine, its outputs and
  // timers, and keeps every event.
  void Begin(const std::string& sections = "", bool capture = false) {
    StartWith(sections);
    Backend.Record(0).Capture = capture;
    S = std::make_unique<Silnik>(Prog, Backend);
    S->UtworzWyjscia();
    S->WlaczTimery(true);
    S->Obserwator = [this](const ZdarzenieSilnika& z) { Events.push_back(z); };
  }
  Playlista& L() { return Prog.Lista; }

  // A mono 16-bit tone of ms at hz (amplitude 0.5) in the test folder; its
  // logical path.
  std::string Tone(const std::string& name, int ms, double hz) {
    WriteWav16(Dir / name, kRate, 1, SineSamples(int64_t{ms} * kRate / 1000, 1, kRate, hz, 0.5));
    return Logical(name);
  }
  // Appends an item with a tone recording of trw ms.
  PozycjaType& Add(uint8_t typ, int32_t emi, int32_t trw, double hz, const std::string& name) {
    PozycjaType p = Item(typ, emi, trw, name);
    p.Adr = Tone(name + ".WAV", trw, hz);
    p.Tyt = "T" + name;
    p.Utwor = "Utwor " + name;
    p.Wyk = "Wyk " + name;
    L()[++L().Liczba] = p;
    if (L().Biezaca == 0) L().Biezaca = L().Nastepna = 1;
    return L()[L().Liczba];
  }
  void Run(int64_t ms) { Clock.Advance(ms); }
  // Runs until pred holds or ms have passed; true when it held.
  template <typename Pred>
  bool RunUntil(int64_t ms, Pred pred) {
    for (int64_t t = 0; t < ms; t += 10) {
      if (pred()) return true;
      Clock.Advance(10);
    }
    return pred();
  }

  std::vector<ZdarzenieSilnika> Of(ZdarzenieSilnika::Rodzaj co, int player = 0) const {
    std::vector<ZdarzenieSilnika> r;
    for (const auto& z : Events)
      if (z.Co == co && (player == 0 || z.Odtwarzacz == player)) r.push_back(z);
    return r;
  }
  const ZdarzenieSilnika* StartOf(const std::string& ide) const {
    for (const auto& z : Events)
      if (z.Co == ZdarzenieSilnika::Rodzaj::Start && z.Ide == ide) return &z;
    return nullptr;
  }
  std::string History() const {
    const DataCzas d = Clock.Now();
    char name[32];
    std::snprintf(name, sizeof name, "%02d_%02d_%02d.HST", d.Rok % 100, d.Miesiac, d.Dzien);
    return ReadBytes(Dir / name);
  }
};

// Amplitude of a frequency in frames [from, from + n) of the captured
// stereo mix (left channel), as a peak value in [0, 1].
inline double ToneAmplitude(const std::vector<int16_t>& mix, int64_t from, int64_t n, double hz) {
  double re = 0, im = 0;
  for (int64_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>((from + i) * 2);
    if (k >= mix.size()) break;
    const double v = mix[k] / 32768.0;
    const double a = 2 * M_PI * hz * static_cast<double>(from + i) / kRate;
    re += v * std::cos(a);
    im += v * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

// The longest stretch, in ms, of the captured mix within [fromMs, toMs)
// (ms of the capture) where every sample is below -60 dB.
inline int64_t LongestSilenceMs(const std::vector<int16_t>& mix, int64_t fromMs, int64_t toMs) {
  int64_t longest = 0, run = 0;
  const int64_t frames = static_cast<int64_t>(mix.size() / 2);
  for (int64_t i = fromMs * kRate / 1000; i < std::min(frames, toMs * kRate / 1000); ++i) {
    const int v = mix[static_cast<size_t>(i * 2)];
    run = std::abs(v) < 33 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest * 1000 / kRate;
}

inline double Db(double amplitude, double reference) { return 20 * std::log10(amplitude / reference); }

}  // namespace pelorix::test
