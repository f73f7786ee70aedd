/*
 * Exercises TAudioFileReader against sound files written at test time. It checks the reported
 * format and duration, block-by-block delivery with a time span per block, start time, length and
 * seek clamping, conversion of deeper PCM and float to 16-bit, MPEG layer 3 and 2 decoding, and
 * the error codes and messages for missing, unrecognised, truncated and corrupt files. Each test
 * writes into its own TempDir, opens a reader on the path and calls Read until it returns zero,
 * which marks the end of the delivered part. Times are in the reader's units, ten million per
 * second, as the 15'000'000 duration of a 1.5 s file shows.
 */
#include "audio/AudioFileReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/AudioFixtures.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::TempDir;

// One second in the reader's units; SetStartTime, SetLength, Seek, Position and Duration all take
// or return these units.
constexpr int64_t kSec = kJednostekNaSekunde;

// Reads the delivered part whole, block by block.
std::vector<int16_t> ReadAll(TAudioFileReader& r, uint32_t block, std::vector<std::pair<int64_t, int64_t>>* times) {
  std::vector<int16_t> all;
  // block counts bytes, so buf holds block / 2 samples of 16-bit audio.
  std::vector<int16_t> buf(block / 2);
  for (;;) {
    // Read returns the number of bytes it delivered, which may be less than block on the last
    // piece of the part.
    const uint32_t n = r.Read(buf.data(), block);
    if (n == 0) break;
    // Only the n / 2 samples actually filled are kept, so a short last block adds nothing stale
    // from earlier reads.
    all.insert(all.end(), buf.begin(), buf.begin() + n / 2);
    // SampleStart and SampleEnd describe the block just read; times is optional and collects them
    // in order.
    if (times) times->push_back({r.SampleStart, r.SampleEnd});
  }
  return all;
}

TEST(AudioFileReader, DeliversWav16WithFormatDurationAndBlockTimes) {
  TempDir dir;
  const auto path = dir / "a.wav";
  // 1.5 s of stereo ramp is 66150 frames, or 264600 bytes at 4 bytes a frame.
  ASSERT_TRUE(test::WriteWav16(path, 44100, 2, test::RampSamples(44100 * 3 / 2, 2)));
  TAudioFileReader r(path.string());
  EXPECT_EQ(r.Format().FormatTag, 1);
  EXPECT_EQ(r.Format().Channels, 2);
  EXPECT_EQ(r.Format().SamplesPerSec, 44100u);
  EXPECT_EQ(r.Format().BitsPerSample, 16);
  EXPECT_EQ(r.Format().BlockAlign, 4);
  // AvgBytesPerSec is the rate times BlockAlign: 44100 × 4 = 176400.
  EXPECT_EQ(r.Format().AvgBytesPerSec, 176400u);
  // 66150 frames at 44100 Hz is 1.5 s, which is 15'000'000 units.
  EXPECT_EQ(r.Duration(), 15'000'000);

  std::vector<std::pair<int64_t, int64_t>> times;
  // 44100 × 4 / 10 = 17640 frames × 4 bytes = 70560 bytes. The 1.5 s file therefore fills three
  // whole 0.4 s blocks and a 0.3 s fourth.
  const auto all = ReadAll(r, 44100 * 4 / 10 * 4, &times);  // 400 ms blocks
  ASSERT_EQ(all, test::RampSamples(44100 * 3 / 2, 2));
  ASSERT_EQ(times.size(), 4u);
  EXPECT_EQ(times[0].first, 0);
  EXPECT_EQ(times[0].second, 4'000'000);
  // Blocks are contiguous: each one starts where the previous one ended.
  EXPECT_EQ(times[1].first, times[0].second);
  EXPECT_EQ(times[3].first, 12'000'000);  // the short last block
  EXPECT_EQ(times[3].second, 15'000'000);
  // After the last block the position sits at the end, and a further Read returns zero rather than
  // throwing.
  EXPECT_EQ(r.Position(), 15'000'000);
  EXPECT_EQ(r.Read(std::vector<char>(64).data(), 64), 0u);
}

TEST(AudioFileReader, StartTimeAndLengthDeliverExactlyThatPart) {
  TempDir dir;
  const auto path = dir / "a.wav";
  // A 4 s mono ramp, so sample i holds i & 0x7FFF.
  ASSERT_TRUE(test::WriteWav16(path, 44100, 1, test::RampSamples(44100 * 4, 1)));
  TAudioFileReader r(path.string());
  // A start of 2 s and a length of 1 s select frames 88200 to 132299.
  r.SetStartTime(2 * kSec);
  r.SetLength(1 * kSec);
  // Setting the start moves the position there without a Seek.
  EXPECT_EQ(r.Position(), 2 * kSec);
  std::vector<std::pair<int64_t, int64_t>> times;
  // 30000 bytes is 15000 samples, so the 44100-sample part arrives as two full blocks and a
  // partial one of 14100 samples.
  const auto all = ReadAll(r, 30000, &times);  // blocks that do not divide the part
  ASSERT_EQ(all.size(), 44100u);
  // The first delivered sample is frame 88200, masked the way RampSamples masks it.
  EXPECT_EQ(all.front(), (88200 & 0x7FFF));
  EXPECT_EQ(all.back(), ((88200 + 44099) & 0x7FFF));
  EXPECT_EQ(times.front().first, 2 * kSec);
  EXPECT_EQ(times.back().second, 3 * kSec);
  EXPECT_EQ(r.Read(std::vector<char>(64).data(), 64), 0u);
  // Seeking back before the start lands on the start.
  r.Seek(0);
  EXPECT_EQ(r.Position(), 2 * kSec);
}

TEST(AudioFileReader, SeekClampsAndLengthLimits) {
  TempDir dir;
  const auto path = dir / "a.wav";
  // One second of 8000 Hz mono, so frame i lies at i / 8000 s.
  ASSERT_TRUE(test::WriteWav16(path, 8000, 1, test::RampSamples(8000, 1)));
  TAudioFileReader r(path.string());
  // Seeking past the end clamps to the 1 s duration, where Read has nothing left to give.
  r.Seek(5 * kSec);
  EXPECT_EQ(r.Position(), 1 * kSec);
  std::vector<char> buf(100);
  EXPECT_EQ(r.Read(buf.data(), 100), 0u);

  r.Seek(kSec / 2);
  int16_t s = 0;
  ASSERT_EQ(r.Read(&s, 2), 2u);
  // Half a second at 8000 Hz is frame 4000, and the ramp value there is 4000.
  EXPECT_EQ(s, 4000);
  // SampleStart reports the time of the first frame delivered after the seek.
  EXPECT_EQ(r.SampleStart, kSec / 2);

  r.SetLength(1);  // at least 10 ms
  // The length is raised to 100000 units (10 ms), which at 8000 Hz is the 80 frames read below.
  EXPECT_EQ(r.Length(), 100000);
  r.Seek(0);
  EXPECT_EQ(ReadAll(r, 1000, nullptr).size(), 80u);
  r.SetLength(0);  // no limit
  r.Seek(0);
  EXPECT_EQ(ReadAll(r, 1000, nullptr).size(), 8000u);
  r.SetLength(INT64_MAX);  // at most 10^15, and still the whole file
  // 10^15 units is 10^8 s, far past the 1 s file, so the whole file is still read.
  EXPECT_EQ(r.Length(), 1'000'000'000'000'000);
  r.Seek(0);
  EXPECT_EQ(ReadAll(r, 1000, nullptr).size(), 8000u);
}

TEST(AudioFileReader, EightBitStaysEightBitAndDeeperBecomesSixteen) {
  TempDir dir;
  // Multiples of 256 make the unsigned 8-bit encoding exact: v / 256 + 128 gives 128, 129, 127,
  // 255 and 0.
  const std::vector<int16_t> src = {0, 256, -256, 32512, -32768};
  ASSERT_TRUE(test::WriteSound(dir / "u8.wav", 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, src));
  TAudioFileReader r8((dir / "u8.wav").string());
  EXPECT_EQ(r8.Format().BitsPerSample, 8);
  EXPECT_EQ(r8.Format().BlockAlign, 1);
  uint8_t b[8] = {};
  // The file holds only 5 one-byte frames, so Read returns 5 although 8 bytes were offered.
  ASSERT_EQ(r8.Read(b, 8), 5u);
  EXPECT_EQ(std::vector<int>(b, b + 5), (std::vector<int>{128, 129, 127, 255, 0}));

  // 24-bit, 32-bit and float sources are all delivered as 16-bit, so BlockAlign is 2 channels × 2
  // bytes.
  for (int sub : {SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT}) {
    ASSERT_TRUE(test::WriteSound(dir / "deep.wav", 48000, 2, SF_FORMAT_WAV | sub, test::RampSamples(100, 2)));
    TAudioFileReader r((dir / "deep.wav").string());
    EXPECT_EQ(r.Format().BitsPerSample, 16);
    EXPECT_EQ(r.Format().BlockAlign, 4);
    std::vector<int16_t> s(200);
    // 400 bytes are the file's 100 stereo frames at 4 bytes each.
    ASSERT_EQ(r.Read(s.data(), 400), 400u);
    // The ramp must come back exactly through each deeper encoding.
    EXPECT_EQ(s, test::RampSamples(100, 2)) << sub;
  }
}

TEST(AudioFileReader, ReadsMp3AndMp2) {
  TempDir dir;
  const auto mp3 = dir / "a.mp3";
  // Two seconds of a 440 Hz tone at half scale, encoded as layer 3.
  ASSERT_TRUE(test::WriteMp3(mp3, 44100, 2, test::SineSamples(44100 * 2, 2, 44100, 440, 0.5)));
  TAudioFileReader r(mp3.string());
  EXPECT_EQ(r.Format().Channels, 2);
  EXPECT_EQ(r.Format().BitsPerSample, 16);
  // The decoded duration only has to be within 30 ms of the 2 s given to the encoder.
  EXPECT_NEAR(static_cast<double>(r.Duration()), 2.0 * kSec, 0.03 * kSec);
  r.Seek(1 * kSec);
  std::vector<int16_t> s(4410 * 2);
  // 4410 stereo frames (0.1 s) must all arrive after the seek.
  ASSERT_EQ(r.Read(s.data(), 4410 * 4), 4410u * 4);
  int peak = 0;
  // Half scale is 0.5 × 32767 ≈ 16383, which is the peak the check expects; the 2500 tolerance
  // absorbs lossy coding.
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(peak, 16383, 2500);  // the tone is there after the seek

  const auto mp2 = dir / "a.mp2";
  // Forty hand-written frames of silence, each of which decodes to 1152 sample frames.
  test::WriteMp2Silence(mp2, 40);
  TAudioFileReader r2(mp2.string());
  EXPECT_EQ(r2.Format().SamplesPerSec, 44100u);
  EXPECT_EQ(r2.Format().Channels, 2);
  // 40 × 1152 / 44100 ≈ 1.045 s, accepted within 60 ms.
  EXPECT_NEAR(static_cast<double>(r2.Duration()), 40 * 1152 * kSec / 44100.0, 0.06 * kSec);
  const auto all = ReadAll(r2, 8192, nullptr);
  // More than 30 frames' worth of stereo samples must come out, and every one of them must be
  // zero.
  EXPECT_GT(all.size(), 30u * 1152 * 2);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](int16_t v) { return v == 0; }));
}

TEST(AudioFileReader, BadFilesRaiseWithCodeAndMessage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int32_t code;
  };
  // The missing case writes no file, so it must fail with FileNotFound. The other three exist but
  // are empty, plain text, or a header cut off, and each must be rejected as UnknownFileType.
  const std::vector<Case> cases = {
      {"missing.wav", "", kodyodczytu::FileNotFound},
      {"empty.wav", "", kodyodczytu::UnknownFileType},
      {"text.mp3", "This is not sound at all, only words.\n", kodyodczytu::UnknownFileType},
      {"header.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16), kodyodczytu::UnknownFileType},
  };
  for (const auto& c : cases) {
    if (std::string(c.name) != "missing.wav") test::WriteBytes(dir / c.name, c.bytes);
    try {
      TAudioFileReader r((dir / c.name).string());
      // The constructor must throw for each case; reaching this line means a bad file was
      // accepted.
      ADD_FAILURE() << c.name << " opened";
    } catch (const EAudioReadError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.name;
      // Every error must carry a non-empty message.
      EXPECT_NE(std::string(e.what()), "") << c.name;
    }
  }
  // A zero-size read is refused with its own code and text.
  test::WriteWav16(dir / "ok.wav", 8000, 1, test::RampSamples(10, 1));
  TAudioFileReader r((dir / "ok.wav").string());
  try {
    // A zero-byte buffer is refused with an exception, unlike a read at the end of the part, which
    // returns zero.
    r.Read(nullptr, 0);
    ADD_FAILURE();
  } catch (const EAudioReadError& e) {
    EXPECT_EQ(e.ErrorCode, 0x08000001);
    EXPECT_STREQ(e.what(), "Invalid buffer size.");
  }
}

TEST(AudioFileReader, TruncatedFilesEndEarlyWithoutError) {
  TempDir dir;
  ASSERT_TRUE(test::WriteWav16(dir / "full.wav", 44100, 2, test::RampSamples(44100, 2)));
  std::string bytes = test::ReadBytes(dir / "full.wav");
  // Keeps the first 44 bytes, 1000 whole stereo frames and 3 stray bytes; the reader must give
  // exactly those 1000 frames and drop the partial one.
  test::WriteBytes(dir / "cut.wav", bytes.substr(0, 44 + 1000 * 4 + 3));
  TAudioFileReader r((dir / "cut.wav").string());
  const auto all = ReadAll(r, 8192, nullptr);
  EXPECT_EQ(all.size(), 2000u);
  EXPECT_EQ(r.Read(std::vector<char>(8).data(), 8), 0u);

  ASSERT_TRUE(test::WriteMp3(dir / "full.mp3", 44100, 2, test::SineSamples(44100 * 2, 2, 44100, 440, 0.5)));
  bytes = test::ReadBytes(dir / "full.mp3");
  test::WriteBytes(dir / "cut.mp3", bytes.substr(0, bytes.size() / 2));
  std::string corrupt = bytes;  // garbage in the middle of a stream
  // Overwrites 2000 bytes starting a third of the way into the stream with a repeating pattern.
  for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 2000; ++i) corrupt[i] = static_cast<char>(i * 7);
  test::WriteBytes(dir / "corrupt.mp3", corrupt);
  test::WriteMp2Silence(dir / "full.mp2", 30);
  bytes = test::ReadBytes(dir / "full.mp2");
  // Keeps ten 417-byte frames and 200 bytes of the eleventh.
  test::WriteBytes(dir / "cut.mp2", bytes.substr(0, 417 * 10 + 200));
  corrupt = bytes;
  // Frames 5 to 7 of the thirty are overwritten.
  for (size_t i = 417 * 5; i < 417 * 8; ++i) corrupt[i] = static_cast<char>(0xFF - i % 3);
  test::WriteBytes(dir / "corrupt.mp2", corrupt);
  // Each damaged stream must either be refused at opening or end within 1000 reads of 16384 bytes.
  // The cap keeps a reader that never returns zero from hanging the test.
  for (const char* name : {"cut.mp3", "corrupt.mp3", "cut.mp2", "corrupt.mp2"}) {
    try {
      TAudioFileReader m((dir / name).string());
      std::vector<char> buf(16384);
      int blocks = 0;
      while (m.Read(buf.data(), 16384) > 0 && blocks < 1000) ++blocks;
      EXPECT_LT(blocks, 1000) << name;
    } catch (const EAudioReadError&) {
      // refusing the file is as good as reading what is there
    }
  }
}

// An MP3 cut short plays what it holds; one cut before its first whole
// frame (or empty) holds no MPEG audio, which is what the message says: not
// a failed read, not a pipe.
TEST(AudioFileReader, AnMp3CutShortSaysWhatIsWrongWithIt) {
  TempDir dir;
  ASSERT_TRUE(test::WriteMp3(dir / "full.mp3", 44100, 2, test::SineSamples(44100 * 2, 2, 44100, 440, 0.5)));
  const std::string bytes = test::ReadBytes(dir / "full.mp3");
  ASSERT_GT(bytes.size(), 2000u);
  // The first half of the bytes of a 2 s stereo file should decode to roughly one second.
  test::WriteBytes(dir / "half.mp3", bytes.substr(0, bytes.size() / 2));
  TAudioFileReader half((dir / "half.mp3").string());
  const auto all = ReadAll(half, 16384, nullptr);
  EXPECT_GT(all.size(), 44100u * 2 / 2);  // more than half a second of it
  EXPECT_LT(all.size(), 44100u * 2 * 3 / 2);

  // 0, 3 and 40 bytes hold no whole frame, so opening each must throw UnknownFileType with the "no
  // MPEG audio" wording.
  for (const size_t cut : {size_t{0}, size_t{3}, size_t{40}}) {
    const auto path = dir / ("cut" + std::to_string(cut) + ".mp3");
    test::WriteBytes(path, bytes.substr(0, cut));
    try {
      TAudioFileReader r(path.string());
      ADD_FAILURE() << cut << " bytes opened";
    } catch (const EAudioReadError& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.ErrorCode, kodyodczytu::UnknownFileType) << cut;
      EXPECT_NE(what.find("no MPEG audio"), std::string::npos) << cut << ": " << what;
      EXPECT_EQ(what.find("pipe"), std::string::npos) << cut << ": " << what;
      EXPECT_EQ(what.find("reading"), std::string::npos) << cut << ": " << what;
    }
  }
}

}  // namespace
}  // namespace pelorix
