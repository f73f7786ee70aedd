// Gaps in a block of commercials started by hand (outside automat): ten
// spots of lengths that are not whole ticks, one tone each, on the
// simulated clock and a virtual device that keeps what it mixes. For each
// change of spot: the silence heard between the end of one and the start
// of the next.
#include <cstdio>

#include "BenchSupport.h"
#include "EngineBench.h"
#include "audio/VirtualDevice.h"
#include "playlist/Silnik.h"
#include "station/CyklProgramu.h"

using namespace pelorix;
using namespace pelorix::bench;

int main() {
  Studio st;
  VirtualBackend backend(st.Clock, 1, kRate, 10);
  backend.Record(0).Capture = true;
  Silnik s(st.Prog, backend);
  PrzygotujProgram(st.Prog, s);
  constexpr int kSpots = 10;
  int32_t emi = 10 * 3'600'000;
  for (int k = 0; k < kSpots; ++k) {
    const int32_t trw = 3000 + 13 * k + (k % 3) * 17;
    st.Add(kTypREK, emi, trw, Ident('R', k + 1), st.Tone(Ident('R', k + 1) + ".WAV", trw, 400 + 100 * ((k * 7) % 20)));
    emi += trw;
  }
  st.L().Biezaca = st.L().Nastepna = 1;
  std::vector<int64_t> startMs;
  s.Obserwator = [&](const ZdarzenieSilnika& z) {
    if (z.Co == ZdarzenieSilnika::Rodzaj::Start) startMs.push_back(backend.ElapsedMs() + std::llround(z.OpoznienieMs));
  };
  s.WlaczTimery(true);
  const int64_t origin = backend.ElapsedMs();
  s.Play();
  for (int i = 0; i < 600 && (s.NaAntenie(1) || s.BlokReklam); ++i) st.Clock.Advance(100);
  s.WlaczTimery(false);
  const auto& mix = backend.Record(0).Captured;

  // The longest run of silent samples (below -60 dB) within 200 ms of each
  // start after the first, in ms.
  std::vector<double> gaps;
  for (size_t k = 1; k < startMs.size(); ++k) {
    const int64_t at = (startMs[k] - origin) * kRate / 1000;
    int64_t run = 0, longest = 0;
    for (int64_t f = std::max<int64_t>(0, at - kRate / 5); f < at + kRate / 5 && f * 2 < static_cast<int64_t>(mix.size()); ++f) {
      run = std::abs(mix[static_cast<size_t>(f * 2)]) < 33 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    // A tone passes zero: a run of a sample or two is not a gap.
    gaps.push_back(longest <= 2 ? 0.0 : static_cast<double>(longest) * 1000.0 / kRate);
  }
  const double median = Percentile(gaps, 0.5);
  const double worst = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  std::printf("commercial_block: %d spots started by hand, %zu changes of spot measured on the sound\n", kSpots,
              gaps.size());
  if (static_cast<int>(startMs.size()) != kSpots) std::printf("  spots started: %zu of %d  MISSED\n", startMs.size(), kSpots);
  std::printf("  gap between spots         : median %.2f ms, max %.2f ms\n", median, worst);
  std::printf("  median / goal 1 ms        : %.2f %s\n", median, median <= 1 ? "ok" : "MISSED");
  std::printf("  max / goal 1 ms           : %.2f %s\n", worst, worst <= 1 ? "ok" : "MISSED");
  std::printf("  max / one tick (50 ms)    : %.2f %s\n", worst / 50, worst <= 50 ? "ok" : "MISSED");
  return 0;
}
