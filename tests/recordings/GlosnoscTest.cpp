// Loudness measurement (integrated loudness, range, true peak) against
// signals of known loudness made with sox and against ffmpeg's EBU R128
// meter; the cache of measurements; the gain to the target; the command.
#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "recordings/PamiecGlosnosci.h"
#include "support/LoudnessMeter.h"

namespace pelorix::test {
namespace {

// libebur128's reading of a WAV file: integrated loudness and range.
std::pair<double, double> MeasureWithLibebur128(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return {NAN, NAN};
  ebur128_state* st = ebur128_init(static_cast<unsigned>(info.channels), static_cast<unsigned long>(info.samplerate),
                                   EBUR128_MODE_I | EBUR128_MODE_LRA);
  std::vector<short> buf(static_cast<size_t>(8192 * info.channels));
  for (sf_count_t n; (n = sf_readf_short(f, buf.data(), 8192)) > 0;)
    ebur128_add_frames_short(st, buf.data(), static_cast<size_t>(n));
  double i = NAN, lra = NAN;
  ebur128_loudness_global(st, &i);
  ebur128_loudness_range(st, &lra);
  ebur128_destroy(&st);
  sf_close(f);
  return {i, lra};
}

struct Case {
  const char* name;
  const char* command;
  double lufs;      // expected integrated loudness
  double range;     // expected loudness range, LU
  double truePeak;  // expected true peak, dBTP
};

// sox without dither (-D), so every run meets the same files. The level of
// a 1 kHz sine on both channels is its loudness (EBU Tech 3341, cases 1, 2
// and the gating case 3, whose range is the 13 LU between its passages); a
// mono recording airs on both channels; a sine at
// a quarter of the rate, 45 degrees off, peaks 3 dB above its samples.
const Case kCases[] = {
    {"S23.WAV", "sox -D -n -r 48000 -c 2 -b 16 S23.WAV synth 20 sine 1000 vol -23dB", -23.0, 0.0, -23.0},
    {"S33.WAV", "sox -D -n -r 48000 -c 2 -b 16 S33.WAV synth 20 sine 1000 vol -33dB", -33.0, 0.0, -33.0},
    {"M23.WAV", "sox -D -n -r 44100 -c 1 -b 16 M23.WAV synth 20 sine 1000 vol -23dB", -23.0, 0.0, -23.0},
    {"GATE.WAV",
     "sox -D -n -r 44100 -c 2 -b 16 Q.WAV synth 10 sine 1000 vol -36dB && "
     "sox -D -n -r 44100 -c 2 -b 16 L.WAV synth 60 sine 1000 vol -23dB && sox Q.WAV L.WAV Q.WAV GATE.WAV",
     -23.0, 13.0, -23.0},
    {"TP.WAV", "sox -D -n -r 44100 -c 2 -b 16 TP.WAV synth 10 sine 11025 0 12.5 vol 0.5", NAN, NAN, -6.02},
};

TEST(Glosnosc, KnownSignalsReadTheirLoudnessAndTruePeak) {
  TempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunIn(dir.Path(), c.command), 0);
    const Glosnosc g = ZmierzGlosnosc((dir / c.name).string());
    if (!std::isnan(c.lufs)) {
      EXPECT_NEAR(g.Zintegrowana, c.lufs, 0.1);
      EXPECT_NEAR(g.Zakres, c.range, 0.1);
    }
    EXPECT_NEAR(g.SzczytRzeczywisty, c.truePeak, 0.2);
  }
}

TEST(Glosnosc, SilenceHasNoLoudnessAndGetsNoGain) {
  TempDir dir;
  ASSERT_EQ(RunIn(dir.Path(), "sox -D -n -r 44100 -c 2 -b 16 Z.WAV trim 0 5"), 0);
  const Glosnosc g = ZmierzGlosnosc((dir / "Z.WAV").string());
  EXPECT_TRUE(std::isinf(g.Zintegrowana) && g.Zintegrowana < 0);
  EXPECT_TRUE(std::isinf(g.SzczytRzeczywisty) && g.SzczytRzeczywisty < 0);
  EXPECT_EQ(WzmocnienieDoCelu(g, -23), 0.0);
}

// Music-like sound (pink noise in passages of different levels, one of them
// swelling and falling), as MP3 and as WAV: the program's reading of the
// decoded audio agrees with ffmpeg's meter.
TEST(Glosnosc, AgreesWithAnIndependentMeter) {
  TempDir dir;
  ASSERT_EQ(RunIn(dir.Path(),
                  "sox -R -D -n -r 44100 -c 2 -b 16 P1.WAV synth 15 pinknoise vol 0.3 && "
                  "sox -R -D -n -r 44100 -c 2 -b 16 P2.WAV synth 15 pinknoise vol 0.08 && "
                  "sox -R -D -n -r 44100 -c 2 -b 16 P3.WAV synth 15 pinknoise vol 0.15 tremolo 0.7 40 && "
                  "sox P1.WAV P2.WAV P3.WAV P1.WAV N.WAV && lame --quiet -b 192 N.WAV N.MP3"),
            0);
  for (const char* name : {"N.WAV", "N.MP3"}) {
    SCOPED_TRACE(name);
    const FfmpegR128 ref = MeasureWithFfmpeg(dir / name);
    ASSERT_TRUE(ref.Ok);
    const Glosnosc g = ZmierzGlosnosc((dir / name).string());
    EXPECT_NEAR(g.Zintegrowana, ref.I, 0.3);
    EXPECT_NEAR(g.Zakres, ref.LRA, 0.3);
    EXPECT_NEAR(g.SzczytRzeczywisty, ref.TruePeak, 0.3);
  }
  const auto [i, lra] = MeasureWithLibebur128(dir / "N.WAV");
  const Glosnosc g = ZmierzGlosnosc((dir / "N.WAV").string());
  EXPECT_NEAR(g.Zintegrowana, i, 0.05);
  EXPECT_NEAR(g.Zakres, lra, 0.1);
}

TEST(Glosnosc, GainBringsToTheTargetAndRaisesNoPeakAboveMinusOne) {
  struct {
    double i, tp, cel, gain;
  } const cases[] = {
      {-10.0, -0.5, -23, -13.0},  // lowered: the peak is no limit
      {-35.0, -20.0, -23, 12.0},  // raised to the target, peak -8 dBTP
      {-35.0, -6.0, -23, 5.0},    // raised only until the peak is at -1 dBTP
      {-35.0, 0.5, -23, 0.0},     // a peak above -1 already: never lowered for it
      {-16.0, -3.0, -16, 0.0},    // on target
  };
  for (const auto& c : cases) EXPECT_NEAR(WzmocnienieDoCelu(Glosnosc{c.i, 5.0, c.tp}, c.cel), c.gain, 1e-9);
}

TEST(PamiecGlosnosci, MeasuresOnceAndAgainOnlyWhenTheFileChanges) {
  TempDir dir;
  ASSERT_EQ(RunIn(dir.Path(), "sox -D -n -r 44100 -c 2 -b 16 A.WAV synth 5 sine 1000 vol -20dB"), 0);
  const PamiecGlosnosci cache(dir / "cache");
  const std::string a = (dir / "A.WAV").string();
  bool cached = true;
  const Glosnosc first = cache.Pobierz(a, nullptr, &cached);
  EXPECT_FALSE(cached);
  EXPECT_NEAR(first.Zintegrowana, -20.0, 0.1);
  EXPECT_TRUE(std::filesystem::exists(cache.PlikWpisu(a)));
  // Only the cache folder holds the measurement; nothing beside the recording.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);

  const Glosnosc second = cache.Pobierz(a, nullptr, &cached);
  EXPECT_TRUE(cached);
  EXPECT_EQ(second.Zintegrowana, first.Zintegrowana);
  EXPECT_EQ(second.SzczytRzeczywisty, first.SzczytRzeczywisty);

  // The same name with other sound (same size, later time): measured anew.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(RunIn(dir.Path(), "sox -D -n -r 44100 -c 2 -b 16 A.WAV synth 5 sine 1000 vol -30dB"), 0);
  const Glosnosc third = cache.Pobierz(a, nullptr, &cached);
  EXPECT_FALSE(cached);
  EXPECT_NEAR(third.Zintegrowana, -30.0, 0.1);
  EXPECT_TRUE(cache.Pobierz(a, nullptr, &cached).Zintegrowana == third.Zintegrowana && cached);

  // A damaged cache entry is measured again, not trusted.
  WriteBytes(cache.PlikWpisu(a), "1\tnonsense\n");
  EXPECT_NEAR(cache.Pobierz(a, nullptr, &cached).Zintegrowana, -30.0, 0.1);
  EXPECT_FALSE(cached);
}

TEST(LoudnessCommand, PrintsOneLinePerRecordingAndFailsForOneThatCannotBeRead) {
  TempDir dir;
  ASSERT_EQ(RunIn(dir.Path(),
                  "sox -D -n -r 44100 -c 2 -b 16 A.WAV synth 5 sine 1000 vol -13dB && "
                  "sox -D -n -r 44100 -c 2 -b 16 B.WAV synth 5 sine 1000 vol -33dB"),
            0);
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  std::ostringstream out, err;
  const int status = LoudnessCommand({(dir / "A.WAV").string(), (dir / "MISSING.WAV").string(),
                                      (dir / "B.WAV").string(), "--tsv"},
                                     out, err);
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find("MISSING.WAV"), std::string::npos);
  EXPECT_EQ(out.str(), (dir / "A.WAV").string() + "\t-13.0\t0.0\t-13.0\t-10.0\n" + (dir / "B.WAV").string() +
                           "\t-33.0\t0.0\t-33.0\t+10.0\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "cache" / "pelorix" / "glosnosc"));

  std::ostringstream out2, err2;
  EXPECT_EQ(LoudnessCommand({"--target", "loud"}, out2, err2), 2);
  EXPECT_EQ(LoudnessCommand({}, out2, err2), 2);
}

}  // namespace
}  // namespace pelorix::test
