// pelorix render with loudness-normalised playout: three songs mastered
// 22 LU apart air at the target loudness, measured on the rendered WAV by
// ffmpeg's EBU R128 meter.
#include <gtest/gtest.h>

#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "support/LoudnessMeter.h"

namespace pelorix::test {
namespace {

TEST(RenderLoudness, ThreeSongsMasteredFarApartAirAtTheTarget) {
  EngineFixture f;
  f.StartWith("[System]\r\nGlosnoscJest=1\r\n");
  ASSERT_EQ(RunIn(f.Dir.Path(),
                  "sox -D -n -r 44100 -c 2 -b 16 A.WAV synth 8 sine 500 vol -12dB && "
                  "sox -D -n -r 44100 -c 2 -b 16 B.WAV synth 8 sine 1000 vol -23dB && "
                  "sox -D -n -r 44100 -c 2 -b 16 C.WAV synth 8 sine 600 vol -34dB"),
            0);
  const char* const names[3] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    PozycjaType p = Item(kTypSND, Hms(10, 0, 8 * i), 8000, names[i]);
    p.Adr = f.Logical(std::string(names[i]) + ".WAV");
    f.L()[++f.L().Liczba] = p;
  }
  f.L().Biezaca = f.L().Nastepna = 1;
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));

  ASSERT_EQ(RunIn(f.Dir.Path(), "XDG_CACHE_HOME=" + Quoted((f.Dir / "cache").string()) + " " +
                                    Quoted(PELORIX_BINARY) + " render LISTA.MIX -o OUT.WAV"),
            0);
  // The recordings as mastered: over 20 LU from the loudest to the softest.
  const FfmpegR128 loud = MeasureWithFfmpeg(f.Dir / "A.WAV"), soft = MeasureWithFfmpeg(f.Dir / "C.WAV");
  ASSERT_TRUE(loud.Ok && soft.Ok);
  EXPECT_GT(loud.I - soft.I, 20.0);
  // As aired: the middle of each song.
  for (int i = 0; i < 3; ++i) {
    const FfmpegR128 m = MeasureWithFfmpeg(f.Dir / "OUT.WAV", 8.0 * i + 1.0, 6.0);
    ASSERT_TRUE(m.Ok);
    EXPECT_NEAR(m.I, -23.0, 0.5) << names[i];
  }
}

}  // namespace
}  // namespace pelorix::test
