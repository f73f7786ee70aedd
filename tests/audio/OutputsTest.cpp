/*
 * Tests the level arithmetic in LevelCurves and the Wyjscia outputs, using a simulated clock and a
 * virtual backend. Each Wyjscia test calls CreateOutputs with an EmisjaMix first. It then starts a
 * 3-second WAV on numbered outputs and checks channel state, mixer devices and what the backend
 * recorded. Time moves only when the test advances or runs the clock, so positions come out exact.
 */
#include "audio/Outputs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/LevelCurves.h"
#include "audio/VirtualDevice.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

TEST(LevelCurves, FadeInAndOutAreLinearInDecibelsAndLimited) {
  struct Case {
    Zanik kind;
    int64_t t, from, to;
    int32_t M, level;
  };
  // Each row reads: at time t in the span from-to, with M as the last argument, expect level. Rows
  // before from, at t == to, or with from == to expect M, capped at 0 when M is 300. Wygaszanie at
  // the midpoint gives M - 2500 (-3100). An M of -6000 hits the -10000 floor.
  const Case cases[] = {
      {Zanik::Narastanie, 1000, 1000, 3000, 0, -5001},
      {Zanik::Narastanie, 2000, 1000, 3000, 0, -2501},
      {Zanik::Narastanie, 2999, 1000, 3000, 0, -4},
      {Zanik::Narastanie, 3000, 1000, 3000, 0, 0},         // after the fade: M
      {Zanik::Narastanie, 999, 1000, 3000, -300, -300},    // before it: M
      {Zanik::Narastanie, 1000, 1000, 3000, -6000, -10000},
      {Zanik::Narastanie, 2000, 2000, 2000, -200, -200},   // an empty fade
      {Zanik::Wygaszanie, 0, 0, 1000, -600, -600},
      {Zanik::Wygaszanie, 500, 0, 1000, -600, -3100},      // trunc(-2500.05) = -2500
      {Zanik::Wygaszanie, 999, 0, 1000, -600, -5595},
      {Zanik::Wygaszanie, 1000, 0, 1000, -600, -600},
      {Zanik::Wygaszanie, 900, 0, 1000, -6000, -10000},
      {Zanik::Narastanie, 2999, 1000, 3000, 300, 0},       // never above full level
  };
  for (const Case& c : cases)
    EXPECT_EQ(PoziomZaniku(c.kind, c.t, c.from, c.to, c.M), c.level)
        << (c.kind == Zanik::Narastanie ? "in " : "out ") << c.t << " " << c.from << "-" << c.to << " M " << c.M;
}

TEST(LevelCurves, MusicLevelAndLimits) {
  EXPECT_EQ(PoziomMuzyki(-6), -600);
  EXPECT_EQ(PoziomMuzyki(0), 0);
  // -6 scales to -600, but -11 and 3 give 0, not -1100 or 300.
  EXPECT_EQ(PoziomMuzyki(-11), 0);
  EXPECT_EQ(PoziomMuzyki(3), 0);
  EXPECT_EQ(OgraniczPoziom(400), 0);
  EXPECT_EQ(OgraniczPoziom(-12000), -10000);
}

// Members are built in declaration order, so clock must precede backend and both must precede out.
// The WAV holds 3 s at 44.1 kHz, hence LengthMs 3000.
struct OutputsRig {
  SimulatedClock clock;
  VirtualBackend backend{clock, 3};
  Wyjscia out{clock, backend};
  test::TempDir dir;
  std::string file;
  OutputsRig() {
    file = (dir / "a.wav").string();
    test::WriteWav16(file, 44100, 2, test::RampSamples(44100 * 3, 2));
  }
};

// A recording opened ahead (on a worker thread) is taken by the start of
// that file; a file written since it was opened is opened again.
TEST(Outputs, ARecordingOpenedAheadIsTakenByItsStartUnlessTheFileChanged) {
  OutputsRig r;
  r.out.CreateOutputs(EmisjaMix{});
  // Polls up to 2500 times at 2 ms each, about 5 s. RunPending runs work queued on the simulated
  // clock, which never runs by itself.
  const auto ready = [&] {
    for (int i = 0; i < 2500 && r.out.OtwarteZawczasu() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      r.clock.RunPending();
    }
    return r.out.OtwarteZawczasu();
  };
  r.out.OtworzZawczasu(r.file);
  ASSERT_EQ(ready(), 1u);
  r.out.OtworzZawczasu(r.file);  // asked again: the one reader stays
  r.clock.RunPending();
  EXPECT_EQ(r.out.OtwarteZawczasu(), 1u);
  r.out.StartOnOutput(1, r.file, 500, 0);
  EXPECT_EQ(r.out.OtwarteZawczasu(), 0u) << "the start took the reader opened ahead";
  EXPECT_EQ(r.out.Kanal(1).LengthMs, 3000);
  EXPECT_EQ(r.out.Kanal(1).Playing, 1);
  EXPECT_EQ(r.out.Kanal(1).Position(), 500);

  r.out.OtworzZawczasu(r.file);
  ASSERT_EQ(ready(), 1u);
  // The file is rewritten to 1 s after the reader opened. The start must reopen it (1000), and the
  // stale reader still leaves the count.
  test::WriteWav16(r.file, 44100, 2, test::RampSamples(44100, 2));
  r.out.StartOnOutput(2, r.file, 0, 0);
  EXPECT_EQ(r.out.Kanal(2).LengthMs, 1000) << "the reader of the old file was used";
  EXPECT_EQ(r.out.OtwarteZawczasu(), 0u);
}

TEST(Outputs, PlayersTakeTheMusicLevelExceptPlayerThree) {
  OutputsRig r;
  EmisjaMix e;
  e.Poziom0 = -6;
  e.Kanal = {1, 2, 1, 0};
  r.out.CreateOutputs(e);
  EXPECT_EQ(r.out.Mikser(1).DeviceIndex(), 1);
  EXPECT_EQ(r.out.Mikser(2).DeviceIndex(), 2);
  EXPECT_EQ(r.out.Mikser(4).DeviceIndex(), 0);
  EXPECT_FALSE(r.out.Mikser(1).IsOpen());

  // Output 1 adds the music level to the start's -300: -300 + -600 = -900. Output 3 keeps -300.
  // Kanal maps outputs 1 to 4 onto devices 1, 2, 1 and 0.
  r.out.StartOnOutput(1, r.file, 1000, -300);
  r.out.StartOnOutput(3, r.file, 0, -300);
  EXPECT_EQ(r.out.Kanal(1).Volume, -900);
  EXPECT_EQ(r.out.Kanal(3).Volume, -300);
  EXPECT_EQ(r.out.Kanal(1).Playing, 1);
  r.clock.Advance(500);
  EXPECT_EQ(r.out.Kanal(1).Position(), 1500);
  // Both sound on device 1, traced under their outputs' names.
  const auto& v = r.backend.Record(1).Volumes;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].Label, "Kanal1");
  EXPECT_EQ(v[0].Volume, -900);
  EXPECT_EQ(v[1].Label, "Kanal3");
  EXPECT_EQ(v[1].Volume, -300);

  e.Poziom0 = 0;
  r.out.CreateOutputs(e);
  r.out.StartOnOutput(2, r.file, 0, 400);
  EXPECT_EQ(r.out.Kanal(2).Volume, 0);
  r.out.StartOnOutput(2, r.file, 0, -12000);
  EXPECT_EQ(r.out.Kanal(2).Volume, -10000);
}

TEST(Outputs, ConfiguredNumbersOutsideTheListUseTheDefaultDevice) {
  OutputsRig r;
  EmisjaMix e;
  e.Kanal = {7, 7, 7, 7};
  e.KanalPFL = 2;
  r.out.CreateOutputs(e);
  // 7 is not a backend device, so each output falls back to index 0. The PFL number 2 is kept, and
  // that output stays closed until used.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(r.out.Mikser(n).DeviceIndex(), 0);
  const auto pfl = r.out.OpenPflOutput();
  EXPECT_EQ(pfl->DeviceIndex(), 2);
  EXPECT_FALSE(pfl->IsOpen());
}

TEST(Outputs, CardResetReopensTheDeviceForEveryStart) {
  for (bool reset : {false, true}) {
    OutputsRig r;
    EmisjaMix e;
    e.KartaZerujJest = reset;
    r.out.CreateOutputs(e);
    r.out.StartOnOutput(1, r.file, 0, 0);
    r.clock.Advance(200);
    r.out.StartOnOutput(1, r.file, 0, 0);  // replaces the playing channel
    r.clock.Advance(200);
    r.out.StartOnOutput(1, r.file, 0, 0);
    // With KartaZerujJest, each of the three starts reopens device 1. In both modes a start
    // replaces the channel instead of adding one.
    EXPECT_EQ(r.backend.Record(1).OpenCount, reset ? 3 : 1);
    EXPECT_EQ(r.out.Mikser(1).Channels().size(), 1u);
    EXPECT_EQ(r.out.Kanal(1).Playing, 1);
  }
}

}  // namespace
}  // namespace pelorix
