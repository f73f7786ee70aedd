// pelorix render: the list played in automat on the simulated clock into a
// WAV file, checked on the sound itself against the timeline and the fade
// formula.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "support/ShellQuote.h"

namespace pelorix::test {
namespace {

using test::Quoted;

int Pelorix(const TempDir& dir, const std::string& args) {
  const std::string line =
      "cd " + Quoted(dir.Path().string()) + " && " + Quoted(PELORIX_BINARY) + " " + args + " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Wav {
  int rate = 0, channels = 0;
  std::vector<int16_t> data;
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
};

Wav ReadWav(const std::filesystem::path& p) {
  Wav w;
  SF_INFO info{};
  SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
  if (!f) return w;
  w.rate = info.samplerate;
  w.channels = info.channels;
  w.data.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, w.data.data(), info.frames);
  sf_close(f);
  return w;
}

// Peak amplitude of hz in 20 ms of the left channel from ms on.
double Amplitude(const Wav& w, int64_t ms, double hz) {
  const int64_t from = ms * w.rate / 1000, n = w.rate / 50;
  double re = 0, im = 0;
  for (int64_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>((from + i) * w.channels);
    if (k >= w.data.size()) return 0;
    const double a = 2 * M_PI * hz * static_cast<double>(i) / w.rate;
    re += w.data[k] / 32768.0 * std::cos(a);
    im += w.data[k] / 32768.0 * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

TEST(RenderCommand, TheRenderedSoundAgreesWithTheTimelineAndTheFadeFormula) {
  EngineFixture f;
  f.StartWith("");
  f.Add(kTypSND, Hms(10, 0, 0), 4000, 500, "A");
  PozycjaType& b = f.Add(kTypSND, Hms(10, 0, 3), 5000, 1000, "B");
  b.FIn = 2000;
  f.Add(kTypJNG, Hms(10, 0, 8), 2000, 1500, "J");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));

  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT"), 0) << ReadBytes(f.Dir / "err.txt");
  const Wav w = ReadWav(f.Dir / "OUT.WAV");
  ASSERT_EQ(w.rate, 44100);
  ASSERT_EQ(w.channels, 2);
  // About ten seconds: the list, then the end of automat.
  EXPECT_NEAR(static_cast<double>(w.data.size()) / 2 / 44100, 10.0, 0.6);

  std::istringstream tl(ReadBytes(f.Dir / "TL.TXT"));
  std::string line;
  std::getline(tl, line);
  EXPECT_EQ(line, "wav_ms\twall\ton_air\tevent\tplayer\titem\ttype\tident\tplanned\tlevel");
  std::map<std::string, int64_t> start;
  std::map<std::string, std::string> planned, onAir;
  while (std::getline(tl, line)) {
    std::vector<std::string> c;
    std::istringstream ls(line);
    for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
    ASSERT_GE(c.size(), 9u) << line;
    if (c[3] == "start") {
      start[c[7]] = std::stoll(c[0]);
      planned[c[7]] = c[8];
      onAir[c[7]] = c[2];
    }
  }
  ASSERT_EQ(start.size(), 3u);
  EXPECT_EQ(planned["B"], "10:00:03.000");
  // The first start sets the on-air clock going at its planned time.
  EXPECT_EQ(onAir["A"], "10:00:00.000");
  EXPECT_EQ(onAir["B"].substr(0, 8), "10:00:03");
  const std::map<std::string, double> hz{{"A", 500}, {"B", 1000}, {"J", 1500}};
  for (const auto& [ide, ms] : start) {
    // Silent up to its start on the timeline, sounding right after it: the
    // device has mixed up to each tick before the tick runs.
    EXPECT_LT(Amplitude(w, ms - 21, hz.at(ide)), 0.001) << ide;
    EXPECT_GT(Amplitude(w, ms + 2, hz.at(ide)), 0.001) << ide;
  }
  EXPECT_NEAR(start["B"] - start["A"], 3000, 60);
  // B's fade-in: 1 s in, trunc(1000 x 5000.1 / 2000) - 5001 = -25 dB below
  // its steady level at 3 s.
  const double steady = Amplitude(w, start["B"] + 3000, 1000);
  EXPECT_GT(steady, 0.2);
  EXPECT_NEAR(20 * std::log10(Amplitude(w, start["B"] + 1010, 1000) / steady), -25.0, 0.6);
}

// Lists where the air could go silent by mistake: the first item missing,
// an item crossing midnight (its fade and its end after 00:05), a whisper
// following a DJ link on player 3, a last DJ link over music. Rendered,
// the sound has no silence longer than a tick from the first start to the
// last stop, and every item started has its stop line.
TEST(RenderCommand, ListsThatCouldFallSilentRenderWithoutDeadAir) {
  struct Lista {
    const char* name;
    std::function<void(EngineFixture&)> build;
  };
  const Lista lists[] = {
      {"first item missing",
       [](EngineFixture& f) {
         f.Add(kTypSND, Hms(10, 0, 0), 3000, 500, "X");
         std::filesystem::remove(f.Dir / "X.WAV");
         f.Add(kTypSND, Hms(10, 0, 3), 3000, 1000, "A");
         f.Add(kTypSND, Hms(10, 0, 6), 3000, 750, "B");
       }},
      {"crossing midnight",
       [](EngineFixture& f) {
         PozycjaType& a = f.Add(kTypSND, Hms(23, 59, 50), 340'000, 500, "A");
         a.NwK = 330'000;
         a.FOu = 320'000;
         f.Add(kTypSND, Hms(0, 5, 20), 3000, 1000, "B");
       }},
      {"DJ then whisper on player 3",
       [](EngineFixture& f) {
         f.Add(kTypSND, Hms(10, 0, 0), 10'000, 500, "A");
         f.Add(kTypDJ, Hms(10, 0, 2), 4000, 1000, "D");
         f.Add(kTypWHI, Hms(10, 0, 4), 2000, 1500, "W");
         f.Add(kTypSND, Hms(10, 0, 10), 2000, 750, "B");
       }},
      {"last DJ link over music",
       [](EngineFixture& f) {
         PozycjaType& a = f.Add(kTypSND, Hms(10, 0, 0), 8000, 500, "A");
         a.NwK = 6000;
         a.FOu = 5000;
         PozycjaType& d = f.Add(kTypDJ, Hms(10, 0, 2), 2000, 1000, "D");
         d.Kac = -1000;
         d.KFI = 500;
         d.KFO = 1500;
       }},
  };
  for (const Lista& lista : lists) {
    SCOPED_TRACE(lista.name);
    EngineFixture f;
    f.StartWith("");
    lista.build(f);
    WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
    ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT"), 0) << ReadBytes(f.Dir / "err.txt");
    std::istringstream tl(ReadBytes(f.Dir / "TL.TXT"));
    std::string line;
    std::getline(tl, line);
    std::map<std::string, int> open;
    int64_t first = -1, last = -1;
    while (std::getline(tl, line)) {
      std::vector<std::string> c;
      std::istringstream ls(line);
      for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
      if (c.size() < 8 || (c[3] != "start" && c[3] != "stop")) continue;
      const std::string key = c[4] + "/" + c[7];
      open[key] += c[3] == "start" ? 1 : -1;
      if (first < 0) first = std::stoll(c[0]);
      last = std::max<int64_t>(last, std::stoll(c[0]));
    }
    for (const auto& [key, n] : open) EXPECT_EQ(n, 0) << "start and stop lines of " << key;
    ASSERT_GE(first, 0);
    const Wav w = ReadWav(f.Dir / "OUT.WAV");
    int64_t run = 0, longest = 0, at = 0;
    for (int64_t i = first * w.rate / 1000; i < (last - 5) * w.rate / 1000; ++i) {
      run = std::abs(w.data[static_cast<size_t>(i * w.channels)]) < 33 ? run + 1 : 0;
      if (run > longest) {
        longest = run;
        at = i;
      }
    }
    EXPECT_LE(longest * 1000 / w.rate, 50) << "silence ending at " << at * 1000 / w.rate << " ms";
  }
}

// At full level a recording reaches the file sample for sample: the mixing
// in blocks, the conversion to 16 bits and the writing lose nothing and move
// nothing. Stereo and mono noise with the extremes of the range, lengths
// that are not whole blocks of four frames, played by DJ items on player 3
// (no music level below full).
TEST(RenderCommand, ARecordingAtFullLevelIsRenderedSampleForSample) {
  EngineFixture f;
  f.StartWith("");
  uint32_t seed = 12345;
  const auto noise = [&](int64_t frames, int channels) {
    std::vector<int16_t> v(static_cast<size_t>(frames * channels));
    for (auto& x : v) {
      seed = seed * 1664525u + 1013904223u;
      x = static_cast<int16_t>(seed >> 16);
    }
    v[0] = 32767;
    v[v.size() - 1] = -32768;
    if (channels == 2) v[1] = -32768;
    return v;
  };
  const struct {
    const char* ide;
    int channels;
    int32_t emi;
    int64_t frames;
  } items[] = {{"S", 2, Hms(10, 0, 0), 44100 * 2 + 4003}, {"M", 1, Hms(10, 0, 4), 44100 * 2 + 2001}};
  std::map<std::string, std::vector<int16_t>> sources;
  for (const auto& it : items) {
    sources[it.ide] = noise(it.frames, it.channels);
    PozycjaType& p = f.Add(kTypDJ, it.emi, static_cast<int32_t>(it.frames * 1000 / 44100 + 1), 500, it.ide);
    ASSERT_TRUE(WriteWav16(f.Dir / (std::string(it.ide) + ".WAV"), 44100, it.channels, sources[it.ide]));
    p.Wzm = 0;
  }
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT"), 0) << ReadBytes(f.Dir / "err.txt");
  const Wav w = ReadWav(f.Dir / "OUT.WAV");
  ASSERT_EQ(w.channels, 2);
  std::map<std::string, int64_t> start;
  std::istringstream tl(ReadBytes(f.Dir / "TL.TXT"));
  for (std::string line; std::getline(tl, line);) {
    std::vector<std::string> c;
    std::istringstream ls(line);
    for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
    if (c.size() >= 8 && c[3] == "start") start[c[7]] = std::stoll(c[0]);
  }
  for (const auto& it : items) {
    SCOPED_TRACE(it.ide);
    ASSERT_EQ(start.count(it.ide), 1u);
    const std::vector<int16_t>& src = sources[it.ide];
    const auto frameAt = [&](int64_t out, int64_t i, int ch) {
      return std::pair(w.data[static_cast<size_t>((out + i) * 2 + ch)],
                       src[static_cast<size_t>(i * it.channels + (it.channels == 2 ? ch : 0))]);
    };
    // Where the recording's first frames are, within 100 ms of its start on
    // the timeline (an item may follow the one before it back to back).
    int64_t at = std::max<int64_t>(0, (start[it.ide] - 100) * 44100 / 1000);
    const int64_t last = std::min<int64_t>(w.Frames() - it.frames, (start[it.ide] + 100) * 44100 / 1000);
    const auto startsHere = [&](int64_t out) {
      for (int64_t i = 0; i < 8; ++i)
        for (int ch = 0; ch < 2; ++ch)
          if (frameAt(out, i, ch).first != frameAt(out, i, ch).second) return false;
      return true;
    };
    while (at <= last && !startsHere(at)) ++at;
    ASSERT_LE(at, last) << "the recording's first frames are not in the file";
    int64_t differing = 0, first = -1;
    for (int64_t i = 0; i < it.frames; ++i)
      for (int ch = 0; ch < 2; ++ch)
        if (const auto [got, want] = frameAt(at, i, ch); got != want) {
          ++differing;
          if (first < 0) first = i;
        }
    EXPECT_EQ(differing, 0) << "first differing frame " << first;
  }
}

TEST(RenderCommand, BadArgumentsAndMissingLists) {
  TempDir dir;
  EXPECT_EQ(Pelorix(dir, "render"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --from 25:00:00"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --seconds abc"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV"), 1);
  EXPECT_NE(ReadBytes(dir / "err.txt").find("pelorix render: "), std::string::npos);
}

}  // namespace
}  // namespace pelorix::test
