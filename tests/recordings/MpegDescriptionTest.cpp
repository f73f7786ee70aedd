#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "recordings/Descriptions.h"
#include "recordings/MpegFormatAhead.h"
#include "recordings/MpegHeader.h"
#include "recordings/TimeTexts.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;

class MpegDescriptionTest : public RecordingTest {
 protected:
  SygnalType Describe(const std::string& name, const std::string& bytes) {
    SygnalType s;
    s.Adres = Put(name, bytes);
    s.FormatWAV = 77;
    s.RozmiarFmt = 78;
    s.Bity = 79;
    ReadDescription(Prog, s, true);
    return s;
  }
};

// A format measured ahead (as the engine's opening worker does) describes
// the file only as it was measured: a file written again since is measured
// anew, never described with the old length.
TEST_F(MpegDescriptionTest, AFormatMeasuredAheadStandsOnlyForTheFileAsItWas) {
  const SygnalType plain = Describe("AHEAD.MP2", Repeat(Mp2Frame(), 1000));
  MeasureMpegFormatAhead((Dir / "AHEAD.MP2").string());
  SygnalType ahead;
  ahead.Adres = "D:\\AHEAD.MP2";
  ReadDescription(Prog, ahead, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(ahead.DaneDlug, plain.DaneDlug);
  EXPECT_EQ(ahead.Bitrate, plain.Bitrate);
  MpegFormat f;
  EXPECT_TRUE(MpegFormatMeasuredAhead((Dir / "AHEAD.MP2").string(), f));
  const SygnalType longer = Describe("AHEAD.MP2", Repeat(Mp2Frame(), 3000));
  EXPECT_FALSE(MpegFormatMeasuredAhead((Dir / "AHEAD.MP2").string(), f));
  EXPECT_NEAR(longer.DaneDlug, 3.0 * plain.DaneDlug, 2.0);
}

TEST_F(MpegDescriptionTest, Layer2ExampleKeepsTheFormulaExactly) {
  std::string bytes = Repeat(Mp2Frame(), 4800000 / 576 + 1);
  bytes.resize(4800000);
  const SygnalType s = Describe("A.MP2", bytes);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.Rodzaj, kRodzajMp2);
  EXPECT_EQ(s.CzestProbk, 48000);
  EXPECT_EQ(s.CzestOdtw, 48000);
  EXPECT_EQ(s.Krotnosc, 1);
  EXPECT_EQ(s.Kanaly, 2);
  EXPECT_EQ(s.Bitrate, 192);
  EXPECT_EQ(s.DanePocz, 0);
  EXPECT_EQ(s.DaneDlug, 2400000);
  EXPECT_EQ(s.DaneKon, 2400000);
  EXPECT_EQ(RecordingDuration(s), 200000);
  EXPECT_EQ(s.Tytul, "Nie ma opisu");
  // Fields an MPEG header does not give keep their values.
  EXPECT_EQ(s.FormatWAV, 77);
  EXPECT_EQ(s.RozmiarFmt, 78u);
  EXPECT_EQ(s.Bity, 79);
}

TEST_F(MpegDescriptionTest, HeaderFieldsByBits) {
  struct Case {
    uint32_t header;
    int layer;
    uint16_t rate, channels, bitrate;
  } cases[] = {
      {0xFFFDA400, 2, 48000, 2, 192}, {0xFFFB90C0, 3, 44100, 1, 128}, {0xFFFF9800, 1, 32000, 2, 288},
      {0xFFFBEC40, 3, 32000, 2, 320} /* rate index 3 */, {0xFFF3F000, 3, 44100, 2, 0} /* index 15 */,
      {0xFFF98000, 0, 44100, 2, 0} /* reserved layer */,
  };
  for (const auto& c : cases) {
    MpegFormat f;
    DecodeMpegHeader(c.header, f);
    EXPECT_EQ(f.Layer, c.layer) << std::hex << c.header;
    EXPECT_EQ(f.TableRate, c.rate) << std::hex << c.header;
    EXPECT_EQ(f.Channels, c.channels) << std::hex << c.header;
    EXPECT_EQ(f.Bitrate, c.bitrate) << std::hex << c.header;
  }
}

TEST_F(MpegDescriptionTest, FirstFrameAfterByte760) {
  const SygnalType s = Describe("B.MP3", std::string(760, '\0') + Repeat(Mp3Frame128(), 20));
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.Bitrate, 128);
  EXPECT_EQ(s.CzestProbk, 44100);
}

TEST_F(MpegDescriptionTest, TagsAtBothEndsAreLeftOutOfTheData) {
  const std::string audio = Repeat(Mp3Frame128(), 2000);
  const std::string ape = "APETAGEX" + Le32s(2000) + Le32s(32 + 100) + Le32s(1) + Le32s(0) + std::string(8, '\0');
  const std::string bytes = Id3v2(300000) + audio + std::string(100, 'a') + ape + Id3v1();
  const SygnalType s = Describe("C.MP3", bytes);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.Bitrate, 128);
  // 2000 frames without padding play 2000 x 1152 samples, longer than the
  // formula's bytes at 128 kbit/s.
  EXPECT_NEAR(RecordingDuration(s), 2000 * 1152 * 1000.0 / 44100, 1);
}

TEST_F(MpegDescriptionTest, VariableBitRateGivesTheTruePlayingTime) {
  const int frames = 1000;
  const int64_t trueMs = int64_t{frames} * 1152 * 1000 / 44100;
  std::string mixed;
  for (int i = 0; i < frames; ++i) mixed += i % 3 ? Mp3Frame128() : Mp3Frame192();

  // Xing header in a first frame that carries no audio.
  const std::string xing = std::string(32, '\0') + "Xing" + std::string{0, 0, 0, 1} +
                           std::string{0, 0, char(frames >> 8), char(frames & 0xFF)};
  const std::string withXing = MpegFrame(0xFB, 0x90, 0x00, 417, xing) + mixed;
  // A VBRI header 32 bytes after the frame header.
  const std::string vbri = std::string(32, '\0') + "VBRI" + std::string(10, '\0') +
                           std::string{0, 0, char(frames >> 8), char(frames & 0xFF)};
  const std::string withVbri = MpegFrame(0xFB, 0x90, 0x00, 417, vbri) + mixed;
  // A forged Xing header claiming 2^31 - 1 frames, more than the file can
  // hold: the frames found count, and the length is never negative.
  const std::string forged = std::string(32, '\0') + "Xing" + std::string{0, 0, 0, 1} + "\x7F\xFF\xFF\xFF";
  const std::string withForged = MpegFrame(0xFB, 0x90, 0x00, 417, forged) + mixed;

  for (const auto& [name, bytes, ms] : {std::tuple{"X.MP3", withXing, trueMs}, std::tuple{"V.MP3", withVbri, trueMs},
                                        std::tuple{"N.MP3", mixed, trueMs}, std::tuple{"F.MP3", withForged, trueMs}}) {
    SCOPED_TRACE(name);
    const SygnalType s = Describe(name, bytes);
    ASSERT_EQ(Prog.LastIoResult, 0);
    EXPECT_NEAR(RecordingDuration(s), ms, 1);
    EXPECT_NEAR(s.Bitrate, 149, 3);
  }

  // An "Info" header marks a constant bit rate: the formula stands.
  const std::string info = std::string(32, '\0') + "Info" + std::string{0, 0, 0, 1} + std::string{0, 0, 0, 9};
  const std::string cbr = MpegFrame(0xFB, 0x90, 0x00, 417, info) + Repeat(Mp3Frame128(), 500);
  const SygnalType s = Describe("I.MP3", cbr);
  EXPECT_EQ(s.Bitrate, 128);
  EXPECT_EQ(s.DaneDlug, static_cast<int32_t>(cbr.size() / 2));
}

TEST_F(MpegDescriptionTest, Mpeg2RateIsDescribedWithTheMpeg1RateOfItsIndex) {
  // MPEG-2 layer III, 22050 Hz, 64 kbit/s, mono: 208-byte frames.
  const std::string bytes = Repeat(MpegFrame(0xF3, 0x80, 0xC0, 208), 300);
  const SygnalType s = Describe("M.MP3", bytes);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.CzestProbk, 44100);
  EXPECT_EQ(s.Kanaly, 1);
  // The bit rate from the MPEG-2 table; 300 frames of 576 samples at 22050 Hz.
  EXPECT_EQ(s.Bitrate, 64);
  EXPECT_NEAR(RecordingDuration(s), 300 * 576 * 1000.0 / 22050, 1);
}

TEST_F(MpegDescriptionTest, GarbageIsAFormatErrorNotACrash) {
  std::string garbage(200000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  for (const auto& [name, bytes] : {std::pair{"G1.MP3", garbage}, std::pair{"G2.MP3", std::string()},
                                    std::pair{"G3.MP2", std::string("\xFF\xFB")},
                                    std::pair{"G4.MP3", std::string("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10)}}) {
    SCOPED_TRACE(name);
    SygnalType s = Describe(name, bytes);
    EXPECT_EQ(Prog.LastIoResult, kBladFormatu);
  }
  SygnalType s;
  s.Adres = "D:\\BRAK.MP3";
  Put("BRAK.DAT", "Tyt=Opis\r\n");
  ReadDescription(Prog, s, true);
  EXPECT_EQ(Prog.LastIoResult, 2);
  EXPECT_EQ(s.Tytul, "Opis");
}

}  // namespace
}  // namespace pelorix
