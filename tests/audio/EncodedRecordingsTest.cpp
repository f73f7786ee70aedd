// Recordings as real encoders write them (lame, twolame, sox, ffmpeg), made
// at test time: the length the program uses (the description's playing time)
// against the frames the reader decodes, and a render of each playing to
// its end.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "audio/AudioFileReader.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"
#include "support/ShellQuote.h"

namespace pelorix::test {
namespace {

using test::Quoted;

// Runs command in a subshell inside dir with all output discarded. Returns the exit status, or −1
// if the shell did not exit normally.
int Shell(const std::filesystem::path& dir, const std::string& command) {
  const std::string line = "cd " + Quoted(dir.string()) + " && ( " + command + " ) >/dev/null 2>&1";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// True when the shell finds tool on PATH.
bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Fixture {
  const char* name;     // the file the commands leave
  const char* command;  // shell commands that make it from the sources
  double seconds;       // the sound the encoder was given
};

// Sources: S44.WAV (stereo, 44.1 kHz), S22.WAV (mono, 22.05 kHz), 3 s each;
// sox without dither (-D), so every run meets the same files.
constexpr const char* kSources =
    "sox -D -n -r 44100 -c 2 -b 16 S44.WAV synth 3 sine 440 vol 0.5 && "
    "sox -D -n -r 22050 -c 1 -b 16 S22.WAV synth 3 sine 440 vol 0.5";

// Every row is built from S44.WAV or S22.WAV. The -t rows are written without lame's info tag,
// JUNK and P760 put non-audio bytes before the first frame, and JOINED concatenates a VBR and a
// CBR file into 6 s. The WAV rows cover unsigned 8-bit, other sample rates, 24-bit and ffmpeg's
// extensible header.
const Fixture kFixtures[] = {
    {"CBR.MP3", "lame --quiet -b 128 S44.WAV CBR.MP3", 3},
    {"CBRNOX.MP3", "lame --quiet -b 128 -t S44.WAV CBRNOX.MP3", 3},
    {"VBR.MP3", "lame --quiet -V2 S44.WAV VBR.MP3", 3},
    {"VBRNOX.MP3", "lame --quiet -V2 -t S44.WAV VBRNOX.MP3", 3},
    {"TAGS.MP3", "lame --quiet -b 160 --add-id3v2 --pad-id3v2-size 6000 --tt Tytul --ta Wyk S44.WAV TAGS.MP3", 3},
    {"JUNK.MP3", "lame --quiet -b 128 S44.WAV J.MP3 && (yes 'junk before the frames' | head -c 1000; cat J.MP3) > JUNK.MP3",
     3},
    {"P760.MP3", "lame --quiet -b 128 -t S44.WAV P.MP3 && (head -c 760 /dev/zero; cat P.MP3) > P760.MP3", 3},
    {"JOINED.MP3", "lame --quiet -V2 S44.WAV A.MP3 && lame --quiet -b 128 S44.WAV B.MP3 && cat A.MP3 B.MP3 > JOINED.MP3",
     6},
    {"MPEG2.MP3", "lame --quiet -b 64 S22.WAV MPEG2.MP3", 3},
    {"MPEG2VBR.MP3", "lame --quiet -V5 -t S22.WAV MPEG2VBR.MP3", 3},
    {"L2.MP2", "twolame --quiet -b 192 S44.WAV L2.MP2", 3},
    {"L2PAD.MP2", "twolame --quiet -b 192 --padding S44.WAV L2PAD.MP2", 3},
    {"L2MONO.MP2", "twolame --quiet -b 64 S22.WAV L2MONO.MP2", 3},
    {"U8.WAV", "sox -D S22.WAV -b 8 -e unsigned U8.WAV", 3},
    {"S16R378.WAV", "sox -D S44.WAV -b 16 -r 37800 S16R378.WAV", 3},
    {"S16R48.WAV", "sox -D S44.WAV -b 16 -r 48000 S16R48.WAV", 3},
    {"S24R96.WAV", "sox -D S44.WAV -b 24 -r 96000 S24R96.WAV", 3},
    {"S24R44.WAV", "sox -D S44.WAV -b 24 S24R44.WAV", 3},
    {"EXT.WAV", "ffmpeg -v quiet -i S44.WAV -c:a pcm_s24le EXT.WAV", 3},
    {"EXT16.WAV", "ffmpeg -v quiet -i S22.WAV -c:a pcm_s16le -rf64 never -ar 96000 EXT16.WAV", 3},
};

class EncodedRecordings : public ::testing::Test {
 protected:
  // Builds every fixture once per suite. A missing tool leaves dir_ null and makes each test skip
  // in SetUp.
  static void SetUpTestSuite() {
    for (const char* tool : {"sox", "lame", "twolame", "ffmpeg"})
      if (!HaveTool(tool)) missing_ += std::string(" ") + tool;
    if (!missing_.empty()) return;
    dir_ = new TempDir();
    made_ = Shell(dir_->Path(), kSources) == 0;
    // Once the sources have failed no encoder runs, so failed_ names only encoders that were
    // actually run and failed.
    for (const Fixture& f : kFixtures)
      if (made_ && Shell(dir_->Path(), f.command) != 0) failed_ += std::string(" ") + f.name;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // The skip must come before the asserts, because made_ and failed_ are never set when tools are
  // missing.
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << "fixture tools missing (scripts/setup installs them):" << missing_;
    ASSERT_TRUE(made_) << "sox could not make the sources";
    ASSERT_TRUE(failed_.empty()) << "encoders failed for:" << failed_;
  }
  static inline TempDir* dir_ = nullptr;
  static inline bool made_ = false;
  static inline std::string missing_, failed_;
};

// What the reader gives for one file: frames decoded, sample rate, and its own Duration converted
// to ms.
struct Decoded {
  int64_t frames = 0;
  uint32_t rate = 0;
  int64_t durationMs = 0;
};

// Counts frames as bytes / BlockAlign over every Read until zero, so the count is what playback
// would actually get.
Decoded DecodeAll(const std::filesystem::path& p) {
  TAudioFileReader r(p.string());
  Decoded d;
  d.rate = r.Format().SamplesPerSec;
  d.durationMs = r.Duration() / kJednostekNaMs;
  std::vector<char> buf(65536);
  for (uint32_t n; (n = r.Read(buf.data(), static_cast<uint32_t>(buf.size()))) > 0;) d.frames += n / r.Format().BlockAlign;
  return d;
}

TEST_F(EncodedRecordings, TheLengthUsedIsTheDecodedSound) {
  SimulatedClock clock(DataCzas{2004, 3, 7, 12, 0, 0, 0, 1});
  ScriptedOperator op;
  Program prog(clock, op);
  // Maps drive letter D to the fixture directory, so D:\NAME resolves to each file.
  prog.Konfiguracja.System.Dyski.Set('D', dir_->Path().string());
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const std::string logical = std::string("D:\\") + f.name;
    SygnalType s;
    SetPlaceholder(s, 1);
    s.Adres = logical;
    // Fills s from the file; a LastIoResult of 0 means the description was read.
    ReadDescription(prog, s, true);
    ASSERT_EQ(prog.LastIoResult, 0);
    EXPECT_TRUE(JestNagraniem(prog, logical));
    EXPECT_TRUE(CheckPlayable(prog, logical));
    // czas is the playing time in ms taken from the description, and DurationOfFile must agree
    // with it exactly.
    const int32_t czas = RecordingDuration(s);
    EXPECT_EQ(DurationOfFile(prog, logical), czas);

    const Decoded d = DecodeAll(dir_->Path() / f.name);
    ASSERT_GT(d.rate, 0u);
    // frames × 1000 / rate; for example, 132300 frames at 44100 Hz give 3000 ms.
    const double decodedMs = d.frames * 1000.0 / d.rate;
    // Within one frame (26 ms) of the sound the decoder gives ...
    EXPECT_NEAR(czas, decodedMs, 26.0);
    // The reader's Duration must match its own decoded frames to within 1 ms.
    EXPECT_NEAR(static_cast<double>(d.durationMs), decodedMs, 1.0);
    // ... which is the sound the encoder was given, its delay and padding
    // aside when no header names them.
    EXPECT_NEAR(decodedMs, f.seconds * 1000, 60.0);
  }
  // The extensible header really is the one the table is about.
  EXPECT_EQ(ReadBytes(dir_->Path() / "EXT.WAV").substr(20, 2), std::string("\xFE\xFF", 2));
}

TEST_F(EncodedRecordings, SeekingLandsOnTheSameSamplesAsReadingThrough) {
  for (const char* name : {"VBRNOX.MP3", "JUNK.MP3", "L2.MP2", "JOINED.MP3", "MPEG2VBR.MP3"}) {
    SCOPED_TRACE(name);
    TAudioFileReader whole((dir_->Path() / name).string());
    const int ch = whole.Format().Channels;
    std::vector<int16_t> all;
    // Room for 8192 frames per read; Read counts bytes, hence buf.size() * 2.
    std::vector<int16_t> buf(8192 * ch);
    for (uint32_t n; (n = whole.Read(buf.data(), static_cast<uint32_t>(buf.size() * 2))) > 0;)
      all.insert(all.end(), buf.begin(), buf.begin() + n / 2);
    TAudioFileReader r((dir_->Path() / name).string());
    const uint32_t rate = r.Format().SamplesPerSec;
    for (int64_t ms : {2345, 617, 1, 2900}) {
      r.Seek(ms * kJednostekNaMs);
      std::vector<int16_t> got(64 * ch);
      ASSERT_EQ(r.Read(got.data(), static_cast<uint32_t>(got.size() * 2)), got.size() * 2) << ms;
      // The expected sample index is ms × rate rounded to the nearest frame, times the channel
      // count. For example, 617 ms at 44100 Hz gives (27209700 + 500) / 1000 = 27210.
      const size_t at = static_cast<size_t>((ms * rate + 500) / 1000) * ch;
      ASSERT_LE(at + got.size(), all.size());
      // 64 frames after each seek must equal the straight-through decode exactly, including in
      // VBR, joined and MPEG-2 streams.
      EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + at)) << ms << " ms";
    }
  }
}

// Runs the binary inside dir with its path quoted, leaving out.txt and err.txt there. Returns the
// exit status or −1.
int Pelorix(const std::filesystem::path& dir, const std::string& args) {
  const std::string line =
      "cd " + Quoted(dir.string()) + " && " + Quoted(PELORIX_BINARY) + " " + args + " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Amplitude of 440 Hz in 20 ms of the left channel of a 16-bit WAV from ms on.
double Amplitude440(const std::vector<int16_t>& data, int channels, int rate, int64_t ms) {
  // A 20 ms window of rate / 50 frames starting at ms; at 44100 Hz that is 882 frames.
  const int64_t from = ms * rate / 1000, n = rate / 50;
  double re = 0, im = 0;
  for (int64_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>((from + i) * channels);
    // A window running past the data gives 0, which the caller's 0.1 threshold treats as silence.
    if (k >= data.size()) return 0;
    const double a = 2 * M_PI * 440 * static_cast<double>(i) / rate;
    re += data[k] / 32768.0 * std::cos(a);
    im += data[k] / 32768.0 * std::sin(a);
  }
  // Correlates the window with a 440 Hz cosine and sine; twice the magnitude over n is roughly the
  // tone's amplitude as a fraction of full scale, about 0.5 for these sources.
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

TEST_F(EncodedRecordings, EachPlaysToItsEndInARender) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    EngineFixture e;
    e.StartWith("");
    PozycjaType it = Item(kTypSND, Hms(10, 0, 0), 1000, "A");
    it.Adr = e.Logical(f.name);
    std::filesystem::copy_file(dir_->Path() / f.name, e.Dir / f.name);
    e.L()[++e.L().Liczba] = it;
    WriteBytes(e.Dir / "LISTA.MIX", TekstListyMix(e.Prog));
    // Renders two seconds longer than the encoder's input, so the file's end falls inside the
    // output.
    ASSERT_EQ(Pelorix(e.Dir.Path(), "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --seconds " + std::to_string(int(f.seconds) + 2)), 0)
        << ReadBytes(e.Dir / "err.txt");

    int64_t start = -1, stop = -1;
    std::istringstream tl(ReadBytes(e.Dir / "TL.TXT"));
    // Timeline lines are tab-separated, with the time in ms in column 0 and the event in column 3.
    // Only the first stop is kept.
    for (std::string line; std::getline(tl, line);) {
      std::vector<std::string> c;
      std::istringstream ls(line);
      for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
      if (c.size() > 3 && c[3] == "start") start = std::stoll(c[0]);
      if (c.size() > 3 && c[3] == "stop" && stop < 0) stop = std::stoll(c[0]);
    }
    ASSERT_GE(start, 0);
    SF_INFO info{};
    SNDFILE* w = sf_open((e.Dir / "OUT.WAV").c_str(), SFM_READ, &info);
    ASSERT_NE(w, nullptr);
    std::vector<int16_t> data(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(w, data.data(), info.frames);
    sf_close(w);

    const Decoded d = DecodeAll(dir_->Path() / f.name);
    const double ms = d.frames * 1000.0 / d.rate;
    // Still sounding shortly before its decoded end, whatever the list said.
    EXPECT_GT(Amplitude440(data, info.channels, info.samplerate, start + static_cast<int64_t>(ms) - 150), 0.1);
    if (stop >= 0) {
      // If a stop was logged, it comes no more than 60 ms before the decoded end.
      EXPECT_GE(stop - start, static_cast<int64_t>(ms) - 60);
    }
  }
}

}  // namespace
}  // namespace pelorix::test
