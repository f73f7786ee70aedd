// `pelorix render` of twenty minutes of MP3 songs (crossfading over 2 s)
// with loudness-normalised playout on against off. The measurements are
// made once before (the user's cache, here a scratch folder), as a station
// has them before its items air.
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "EngineBench.h"

using namespace pelorix;
using namespace pelorix::bench;

int main() {
  Studio st;
  setenv("XDG_CACHE_HOME", (st.Dir / "cache").c_str(), 1);
  const struct {
    const char* file;
    int32_t ms;
    double hz;
    double amplitude;
  } kinds[] = {{"SONG1.MP3", 180'000, 440, 0.8}, {"SONG2.MP3", 150'000, 660, 0.1}, {"SONG3.MP3", 200'000, 550, 0.3}};
  std::vector<std::pair<std::string, int32_t>> recs;
  for (const auto& k : kinds) {
    const auto samples = test::SineSamples(int64_t{k.ms} * kRate / 1000, 2, kRate, k.hz, k.amplitude);
    if (!test::WriteMp3(st.Dir / k.file, kRate, 2, samples)) {
      std::fprintf(stderr, "cannot encode MP3 with libsndfile\n");
      return 1;
    }
    recs.emplace_back(st.Logical(k.file), k.ms);
  }
  const int32_t begin = 10 * 3'600'000;
  int32_t emi = begin;
  for (int i = 0; emi < begin + 20 * 60'000; ++i) {
    const auto& r = recs[static_cast<size_t>(i % 3)];
    PozycjaType& p = st.Add(kTypSND, emi, r.second, Ident('I', i + 1), r.first);
    p.FOu = r.second - 2000;
    emi += r.second - 2000;
  }
  st.WriteList("LIST.MIX");
  test::WriteBytes(st.Dir / "ON.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nGlosnoscJest=1\r\n");

  std::string errors;
  // The measurements, made once.
  if (Render(st.Dir.Path(), {"LIST.MIX", "-o", "OUT.WAV", "--config", "ON.INI", "--seconds", "1"}, &errors) != 0) {
    std::fprintf(stderr, "render failed: %s\n", errors.c_str());
    return 1;
  }
  int failed = 0;
  const auto [off, on] = FastestInTurn(
      2, 1, [&] { failed += Render(st.Dir.Path(), {"LIST.MIX", "-o", "OUT.WAV"}, &errors); },
      [&] { failed += Render(st.Dir.Path(), {"LIST.MIX", "-o", "OUT.WAV", "--config", "ON.INI"}, &errors); });
  if (failed != 0) {
    std::fprintf(stderr, "render failed: %s\n", errors.c_str());
    return 1;
  }
  std::printf("loudness_render: 20 min of MP3 songs rendered, normalisation off %.2f s CPU, on %.2f s CPU\n", off, on);
  return Report("render: normalisation on / off", on, off, 1, 1.1) ? 0 : 1;
}
