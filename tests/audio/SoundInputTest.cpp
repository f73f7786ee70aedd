/*
 * Tests WejscieDzwieku, the sound input, fed by a VirtualInput that reads a WAV as the simulated
 * clock advances. Each full buffer is passed to PoBloku with OstatniSzczyt already updated.
 * Zamykaj waits for the in-flight buffers to come back before it calls PoZamknieciu. Device errors
 * go to the operator as messages.
 */
#include "audio/SoundInput.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/AudioFixtures.h"
#include "core/SimulatedClock.h"
#include "support/ScriptedOperator.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

// Copies the bytes as native int16 samples; an odd last byte is dropped.
std::vector<int16_t> Samples(const std::vector<uint8_t>& block) {
  std::vector<int16_t> s(block.size() / 2);
  std::memcpy(s.data(), block.data(), s.size() * 2);
  return s;
}

TEST(SoundInput, BlocksComeInOrderWithTheirPeakAndThreeStayQueued) {
  test::TempDir dir;
  auto ramp = test::RampSamples(44100 * 3, 1);
  // Within block 1, only samples 2 to 820 count toward the peak. So 3280 must win over 32000 and
  // 20000.
  ramp[8192] = 32000;        // sample 1 of block 2: not measured
  ramp[8192 + 1] = 3280;     // sample 2: measured
  ramp[8192 + 900] = 20000;  // beyond sample 820: not measured
  for (int i = 8192 + 2; i < 8192 + 820; ++i) ramp[i] = 100;
  ASSERT_TRUE(test::WriteWav16(dir / "mic.wav", 44100, 1, ramp));
  SimulatedClock clock;
  test::ScriptedOperator op;
  VirtualInput driver(clock, (dir / "mic.wav").string());
  WejscieDzwieku in(clock, op, driver);
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<int> peaks;
  in.PoBloku = [&](const std::vector<uint8_t>& b) {
    blocks.push_back(b);
    peaks.push_back(in.OstatniSzczyt);
  };
  in.Otworz();
  EXPECT_TRUE(op.Shown.empty());
  EXPECT_TRUE(in.UrzadzenieOtwarte);
  EXPECT_EQ(in.Kolejka, 3);
  // 44,100 samples fill five 8192-sample blocks (40,960). The queue stays at 3 because each
  // returned buffer is queued again.
  clock.Advance(1000);  // 44,100 samples: five whole blocks
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(in.Kolejka, 3);
  for (size_t k = 0; k < blocks.size(); ++k) {
    ASSERT_EQ(blocks[k].size(), 16384u);
    const std::vector<int16_t> want(ramp.begin() + k * 8192, ramp.begin() + (k + 1) * 8192);
    EXPECT_EQ(Samples(blocks[k]), want) << "block " << k;
  }
  EXPECT_EQ(peaks[1], 3280);
  // Silence maps to -60, full scale to 0, and 3280 (about a tenth of full scale) to -20.
  EXPECT_EQ(PoziomWskaznika(peaks[1]), -20);
  EXPECT_EQ(PoziomWskaznika(0), -60);
  EXPECT_EQ(PoziomWskaznika(32767), 0);

  // Closing: no buffer is queued again; the rest come back, then the device closes.
  bool closed = false;
  in.PoZamknieciu = [&] { closed = true; };
  // The three queued buffers still carry samples 5 × 8192 to 8 × 8192. They return over the next
  // second, and only then does the close complete.
  in.Zamykaj();
  EXPECT_FALSE(closed);
  clock.Advance(1000);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(in.UrzadzenieZamkniete);
  EXPECT_EQ(in.Kolejka, 0);
  EXPECT_EQ(blocks.size(), 8u);  // the three in flight came back
  const std::vector<int16_t> last(ramp.begin() + 7 * 8192, ramp.begin() + 8 * 8192);
  EXPECT_EQ(Samples(blocks[7]), last);
}

TEST(SoundInput, DeviceErrorsAreShownAndClosingStillCompletes) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteWav16(dir / "stereo.wav", 44100, 2, test::RampSamples(100, 2)));
  ASSERT_TRUE(test::WriteWav16(dir / "mono.wav", 44100, 1, test::RampSamples(100, 1)));
  SimulatedClock clock;
  {
    test::ScriptedOperator op;
    VirtualInput driver(clock, (dir / "stereo.wav").string());
    WejscieDzwieku in(clock, op, driver);
    in.Otworz();
    // A stereo file is refused: the format error is shown, then the handle error. With no device
    // open, Zamykaj completes at once.
    EXPECT_EQ(op.Shown, (std::vector<std::string>{"Komunikat: Record format not supported: Error",
                                                  "Komunikat: Problem creating record handle: Error"}));
    EXPECT_FALSE(in.UrzadzenieOtwarte);
    bool closed = false;
    in.PoZamknieciu = [&] { closed = true; };
    in.Zamykaj();
    EXPECT_TRUE(closed);
  }
  {
    test::ScriptedOperator op;
    VirtualInput driver(clock, (dir / "mono.wav").string());
    driver.FailOpen = true;
    WejscieDzwieku in(clock, op, driver);
    in.Otworz();
    EXPECT_EQ(op.Shown, (std::vector<std::string>{"Komunikat: Problem creating record handle: Error"}));
    clock.Advance(500);
    // The open failed, so no block arrives and the peak stays 0.
    EXPECT_EQ(in.OstatniSzczyt, 0);
  }
}

}  // namespace
}  // namespace pelorix
