// Render speed: `pelorix render` of a one-hour list of MP3 recordings
// (music crossfading over 2 s, a jingle after every third song), on one
// processor core. Figures: rendered time / wall time against the goal of
// 100x, and the render's time against decoding the same hour of MP3s alone
// with libsndfile (the floor of any render).
#include <sched.h>
#include <sndfile.h>

#include <chrono>
#include <cstdio>

#include "BenchSupport.h"
#include "EngineBench.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

double Wall() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Decodes files in full, as many times as they are listed; seconds of wall time.
double DecodeAlone(const std::vector<std::string>& files) {
  const double t0 = Wall();
  std::vector<float> buf(8192 * 2);
  for (const auto& f : files) {
    SF_INFO info{};
    SNDFILE* s = sf_open(f.c_str(), SFM_READ, &info);
    if (!s) continue;
    while (sf_readf_float(s, buf.data(), 8192) > 0) {
    }
    sf_close(s);
  }
  return Wall() - t0;
}

}  // namespace

int main() {
  // One core: the render runs on the program's one thread.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
  sched_setaffinity(0, sizeof one, &one);

  Studio st;
  struct Recording {
    std::string adr, native;
    int32_t ms;
    uint8_t typ;
  };
  std::vector<Recording> recs;
  const struct {
    const char* file;
    int32_t ms;
    double hz;
    uint8_t typ;
  } kinds[] = {{"SONG1.MP3", 180'000, 440, kTypSND}, {"SONG2.MP3", 150'000, 660, kTypSND},
               {"SONG3.MP3", 200'000, 550, kTypSND}, {"JINGLE.MP3", 15'000, 880, kTypJNG}};
  for (const auto& k : kinds) {
    const auto samples = test::SineSamples(int64_t{k.ms} * kRate / 1000, 2, kRate, k.hz, kToneAmplitude);
    if (!test::WriteMp3(st.Dir / k.file, kRate, 2, samples)) {
      std::fprintf(stderr, "cannot encode MP3 with libsndfile\n");
      return 1;
    }
    recs.push_back({st.Logical(k.file), (st.Dir / k.file).string(), k.ms, k.typ});
  }

  // An hour from 10:00:00: song, song, song, jingle, ...; songs crossfade
  // over their last 2 s, the jingle follows back to back.
  const int32_t begin = 10 * 3'600'000, hour = 3'600'000;
  int32_t emi = begin;
  std::vector<std::string> decoded;
  int items = 0;
  for (int i = 0; emi < begin + hour; ++i) {
    const Recording& r = recs[static_cast<size_t>(i % 4 == 3 ? 3 : i % 3)];
    PozycjaType& p = st.Add(r.typ, emi, r.ms, Ident('I', i + 1), r.adr);
    const bool song = r.typ == kTypSND;
    if (song) p.FOu = r.ms - 2000;
    decoded.push_back(r.native);
    ++items;
    const bool nextIsSong = (i + 1) % 4 != 3;
    emi += song && nextIsSong ? r.ms - 2000 : r.ms;
  }
  st.WriteList("HOUR.MIX");
  const int32_t listMs = emi - begin;

  std::string errors;
  const double w0 = Wall(), c0 = ThreadSeconds();
  const int status = Render(st.Dir.Path(), {"HOUR.MIX", "-o", "OUT.WAV"}, &errors);
  const double wall = Wall() - w0, cpu = ThreadSeconds() - c0;
  if (status != 0) {
    std::fprintf(stderr, "render failed: %s\n", errors.c_str());
    return 1;
  }
  SF_INFO info{};
  SNDFILE* out = sf_open((st.Dir / "OUT.WAV").c_str(), SFM_READ, &info);
  const double rendered = out ? static_cast<double>(info.frames) / info.samplerate : 0;
  if (out) sf_close(out);
  std::filesystem::remove(st.Dir / "OUT.WAV");

  double decode = 1e99;
  for (int run = 0; run < 2; ++run) decode = std::min(decode, DecodeAlone(decoded));

  const double speed = rendered / wall;
  std::printf("render_speed: %d MP3 items, %.1f min planned, %.1f min rendered to a 16-bit WAV, one core\n", items,
              listMs / 60000.0, rendered / 60);
  std::printf("  render            : %.2f s wall, %.2f s CPU\n", wall, cpu);
  std::printf("  rendered / wall   : %.0fx\n", speed);
  std::printf("  ratio to goal 100x: %.2f (goal >= 1.00) %s\n", speed / 100, speed >= 100 ? "ok" : "MISSED");
  std::printf("  decoding alone    : %.2f s wall for the same MP3s\n", decode);
  std::printf("  render / decoding : %.2fx\n", wall / decode);
  return 0;
}
