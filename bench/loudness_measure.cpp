// Measuring the loudness of a 60-minute MP3 (integrated loudness, range and
// true peak, as the normalised playout does) against decoding it alone
// through the audio file reader; and, for comparison, the plain libebur128
// call with its own true-peak mode. The MP3 is made by sox and lame: five
// minutes of swelling pink noise, twelve times over.
#include <ebur128.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "audio/AudioFileReader.h"
#include "recordings/Glosnosc.h"

using namespace pelorix;

namespace {

int64_t DecodeAlone(const std::string& f) {
  TAudioFileReader r(f);
  std::vector<char> buf(65536);
  int64_t bytes = 0;
  for (uint32_t n; (n = r.Read(buf.data(), static_cast<uint32_t>(buf.size()))) > 0;) bytes += n;
  return bytes;
}

double PlainLibrary(const std::string& f) {
  TAudioFileReader r(f);
  const WaveFormat& w = r.Format();
  ebur128_state* st = ebur128_init(w.Channels, w.SamplesPerSec, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
  std::vector<int16_t> buf(32768);
  for (uint32_t n; (n = r.Read(buf.data(), static_cast<uint32_t>(buf.size() * 2))) > 0;)
    ebur128_add_frames_short(st, buf.data(), n / w.BlockAlign);
  double i = 0, tp = 0;
  ebur128_loudness_global(st, &i);
  ebur128_true_peak(st, 0, &tp);
  ebur128_destroy(&st);
  return i;
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  const std::string d = dir.Path().string();
  const std::string make =
      "cd '" + d +
      "' && sox -R -n -r 44100 -c 2 -b 16 S.WAV synth 300 pinknoise vol 0.4 tremolo 0.05 90 2>/dev/null && "
      "lame --quiet -b 192 -t S.WAV P.MP3 && for i in 1 2 3 4 5 6 7 8 9 10 11 12; do cat P.MP3; done > H.MP3 && "
      "rm S.WAV P.MP3";
  if (std::system(make.c_str()) != 0) {
    std::printf("loudness_measure: sox and lame are needed to make the file (scripts/setup installs them)\n");
    return 1;
  }
  const std::string file = d + "/H.MP3";
  int64_t bytes = 0;
  Glosnosc g;
  const auto [decode, measure] = bench::FastestInTurn(
      2, 1, [&] { bytes = DecodeAlone(file); }, [&] { g = ZmierzGlosnosc(file); });
  std::printf("loudness_measure: %.1f min of MP3, %.2f LUFS, %.2f LU, %.2f dBTP\n",
              static_cast<double>(bytes) / 4 / 44100 / 60, g.Zintegrowana, g.Zakres, g.SzczytRzeczywisty);
  std::printf("  decoding alone           : %.2f s CPU\n", decode);
  std::printf("  measuring (decode incl.) : %.2f s CPU\n", measure);
  const bool met = bench::Report("loudness: measure / decode", measure, decode, 1, 3.0);
  double plainI = 0;
  const double plain = bench::Fastest(1, [&] { plainI = PlainLibrary(file); });
  std::printf("  plain libebur128 (I, LRA, true peak): %.2f s CPU, %.2fx decoding, %.2f LUFS\n", plain,
              plain / decode, plainI);
  return met ? 0 : 1;
}
