// pelorix render with a singles set, a timelist and pressed keys: checked on
// the rendered sound and the timeline.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <map>
#include <sstream>

#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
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

std::vector<int16_t> ReadLeft(const std::filesystem::path& p) {
  SF_INFO info{};
  SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<int16_t> all(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, all.data(), info.frames);
  sf_close(f);
  std::vector<int16_t> left;
  for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels)) left.push_back(all[i]);
  return left;
}

// Peak amplitude of hz in 20 ms of the 44,100 Hz render from ms on.
double Amplitude(const std::vector<int16_t>& w, int64_t ms, double hz) {
  const int64_t from = ms * 44100 / 1000, n = 44100 / 50;
  double re = 0, im = 0;
  for (int64_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(from + i);
    if (k >= w.size()) return 0;
    const double a = 2 * M_PI * hz * static_cast<double>(i) / 44100;
    re += w[k] / 32768.0 * std::cos(a);
    im += w[k] / 32768.0 * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

struct Start {
  int64_t wav = -1;
  std::string onAir;
  int player = 0;
};

std::map<std::string, Start> Starts(const std::string& timeline) {
  std::map<std::string, Start> r;
  std::istringstream tl(timeline);
  std::string line;
  std::getline(tl, line);
  while (std::getline(tl, line)) {
    std::vector<std::string> c;
    std::istringstream ls(line);
    for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
    if (c.size() >= 8 && c[3] == "start" && !r.count(c[7])) r[c[7]] = {std::stoll(c[0]), c[2], std::stoi(c[4])};
  }
  return r;
}

int64_t OnAirMs(const std::string& t) {
  return ((std::stoll(t.substr(0, 2)) * 60 + std::stoll(t.substr(3, 2))) * 60 + std::stoll(t.substr(6, 2))) * 1000 +
         std::stoll(t.substr(9, 3));
}

TEST(RenderSingles, AKeyedSingleAndATimelistGroupSoundAtTheirOnAirTimes) {
  EngineFixture f;
  f.StartWith("");
  f.Add(kTypSND, Hms(11, 59, 50), 30000, 500, "A");
  f.Add(kTypSND, Hms(12, 0, 20), 6000, 700, "B");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ZestawSingli z;
  z.Single[0].Tytul = "JIN";
  z.Single[0].Adres = f.Tone("JIN.WAV", 1000, 1500);
  ASSERT_EQ(ZapiszPlikSingli(f.Dir / "SET.SIN", z), 0);
  std::vector<TElemTListy> el(4);
  const char* names[] = {"SYG1", "BRAK", "SYG2", "SYG3"};
  const double hz[] = {1000, 0, 1200, 1300};
  for (int i = 0; i < 4; ++i) {
    el[i].Tytul = names[i];
    el[i].Czas = 12 * 3600;
    el[i].Adres = i == 1 ? f.Logical("BRAK.WAV") : f.Tone(std::string(names[i]) + ".WAV", 1000, hz[i]);
  }
  ASSERT_EQ(ZapiszPlikTListy(f.Dir / "T.LST", el), 0);

  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --singles SET.SIN --timelist T.LST "
                           "--press 11:59:55=F1"),
            0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  auto s = Starts(ReadBytes(f.Dir / "TL.TXT"));
  ASSERT_EQ(s.count("JIN"), 1u) << ReadBytes(f.Dir / "TL.TXT");
  EXPECT_NEAR(OnAirMs(s["JIN"].onAir), Hms(11, 59, 55), 60);
  EXPECT_LT(Amplitude(w, s["JIN"].wav - 25, 1500), 0.01);
  EXPECT_GT(Amplitude(w, s["JIN"].wav + 5, 1500), 0.1);
  // The group: at 12:00:00 on the on-air clock, back to back on one player,
  // the missing element skipped.
  ASSERT_EQ(s.count("SYG3"), 1u);
  EXPECT_EQ(s.count("BRAK"), 0u);
  const int64_t syg1 = OnAirMs(s["SYG1"].onAir);
  EXPECT_GE(syg1, Hms(12, 0, 0));
  EXPECT_LE(syg1, Hms(12, 0, 0) + 250);
  EXPECT_EQ(s["SYG2"].player, s["SYG1"].player);
  EXPECT_EQ(s["SYG3"].player, s["SYG1"].player);
  EXPECT_NEAR(s["SYG2"].wav - s["SYG1"].wav, 1000, 260);
  EXPECT_NEAR(s["SYG3"].wav - s["SYG2"].wav, 1000, 260);
  EXPECT_GT(Amplitude(w, s["SYG1"].wav + 100, 1000), 0.1);
  EXPECT_GT(Amplitude(w, s["SYG3"].wav + 100, 1300), 0.1);
  // A fades away under AutoStop; B follows once the group is over.
  EXPECT_GT(Amplitude(w, s["SYG1"].wav - 100, 500), 0.1);
  EXPECT_LT(Amplitude(w, s["SYG1"].wav + 2500, 500), 0.01);
  ASSERT_EQ(s.count("B"), 1u);
  EXPECT_NEAR(s["B"].wav - s["SYG3"].wav, 1000, 500);
  EXPECT_GT(Amplitude(w, s["B"].wav + 100, 700), 0.1) << ReadBytes(f.Dir / "TL.TXT");
  // B is the list's last item, started early into the silence after the
  // group: it sounds to its end although automat ends with it.
  for (int ms = 500; ms < 6000; ms += 500) EXPECT_GT(Amplitude(w, s["B"].wav + ms, 700), 0.1) << ms;
}

// Enter on the console with automat on: the next song starts on player 2
// at once and is heard to its end at its level, A fades away under
// AutoStop, and the history has B, not A, which was cut at a sixth.
TEST(RenderSingles, EnterStartsTheNextSongHeardAtOnceOnPlayerTwo) {
  EngineFixture f;
  f.StartWith("[Emisja MIX]\r\nAutoStop=1\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 60000, 500, "A");
  f.Add(kTypSND, Hms(10, 1, 0), 30000, 700, "B");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --history H --press 10:00:10=0x1C0D"), 0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  auto s = Starts(ReadBytes(f.Dir / "TL.TXT"));
  ASSERT_EQ(s.count("B"), 1u) << ReadBytes(f.Dir / "TL.TXT");
  EXPECT_EQ(s["B"].player, 2);
  EXPECT_NEAR(s["B"].wav, 10000, 60);
  EXPECT_NEAR(OnAirMs(s["B"].onAir), Hms(10, 1, 0), 60);
  for (int ms : {50, 1000, 15000, 29000}) EXPECT_GT(Amplitude(w, s["B"].wav + ms, 700), 0.3) << ms;
  EXPECT_LT(Amplitude(w, s["B"].wav + 2600, 500), 0.01);
  std::string history;
  for (const auto& e : std::filesystem::directory_iterator(f.Dir / "H"))
    if (e.path().extension() == ".HST") history += ReadBytes(e.path());
  EXPECT_TRUE(history.find("\\B.WAV; 99%;") != std::string::npos || history.find("\\B.WAV; 100%;") != std::string::npos)
      << history;
  EXPECT_EQ(history.find("\\A.WAV;"), std::string::npos) << history;
}

TEST(RenderSingles, KolejnoPlaysTheSetInOrderSkippingAMissingFile) {
  EngineFixture f;
  f.StartWith("");
  f.Add(kTypSND, Hms(12, 0, 0), 8000, 500, "A");
  f.Add(kTypSND, Hms(12, 0, 8), 2000, 600, "B");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ZestawSingli z;
  z.Single[0].Tytul = "S1";
  z.Single[0].Adres = f.Tone("S1.WAV", 800, 1000);
  z.Single[1].Tytul = "S2";
  z.Single[1].Adres = f.Logical("S2.WAV");
  z.Single[2].Tytul = "S3";
  z.Single[2].Adres = f.Tone("S3.WAV", 800, 1300);
  ASSERT_EQ(ZapiszPlikSingli(f.Dir / "SET.SIN", z), 0);
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --singles SET.SIN "
                           "--press 12:00:01=Ctrl+F12 --press 12:00:02=F1"),
            0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  auto s = Starts(ReadBytes(f.Dir / "TL.TXT"));
  ASSERT_EQ(s.count("S1"), 1u);
  ASSERT_EQ(s.count("S3"), 1u);
  EXPECT_EQ(s.count("S2"), 0u);
  EXPECT_NEAR(s["S3"].wav - s["S1"].wav, 800, 420);
  EXPECT_GT(Amplitude(w, s["S3"].wav + 100, 1300), 0.1);
  // In automat the list goes on under the singles: A is heard to its end.
  EXPECT_GT(Amplitude(w, 7500, 500), 0.1);
}

// Exact starts are judged on the rendered sound at 44,100 Hz: recordings
// at that rate (nothing resampled), the list's music low (100 to 300 Hz)
// and the keyed and timed recordings high (3 kHz and up), all whole
// multiples of 100 Hz, so that any 10 ms window measures one without the
// others and the first sample of a high tone stands out of the music.
constexpr int kWavRate = 44100;

std::string Tone44(EngineFixture& f, const std::string& name, int ms, double hz) {
  WriteWav16(f.Dir / name, kWavRate, 1, SineSamples(int64_t{ms} * kWavRate / 1000, 1, kWavRate, hz, 0.5));
  return f.Logical(name);
}

PozycjaType& AddTone(EngineFixture& f, int32_t emi, int32_t trw, double hz, const std::string& name) {
  PozycjaType p = Item(kTypSND, emi, trw, name);
  p.Adr = Tone44(f, name + ".WAV", trw, hz);
  f.L()[++f.L().Liczba] = p;
  if (f.L().Biezaca == 0) f.L().Biezaca = f.L().Nastepna = 1;
  return f.L()[f.L().Liczba];
}

// Where a high tone begins from fromMs on, in ms of the file: its first
// sample (phase 0, so 0) is the one before the first step of the wave
// larger than the low music can make. -1 if none before toMs.
double Onset(const std::vector<int16_t>& w, double fromMs, double toMs) {
  const auto from = static_cast<size_t>(std::max(1.0, fromMs * kWavRate / 1000));
  const auto to = std::min(w.size(), static_cast<size_t>(toMs * kWavRate / 1000));
  for (size_t i = from; i < to; ++i)
    if (std::abs(w[i] - w[i - 1]) > 0.1 * 32768) return static_cast<double>(i - 1) * 1000 / kWavRate;
  return -1;
}

// Amplitude of hz in the 10 ms from ms on.
double Amplitude10(const std::vector<int16_t>& w, double ms, double hz) {
  const auto from = static_cast<int64_t>(std::llround(ms * kWavRate / 1000));
  const int64_t n = kWavRate / 100;
  double re = 0, im = 0;
  for (int64_t i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(from + i);
    if (k >= w.size()) return 0;
    const double a = 2 * M_PI * hz * static_cast<double>(k) / kWavRate;
    re += w[k] / 32768.0 * std::cos(a);
    im += w[k] / 32768.0 * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

TElemTListy Element(EngineFixture& f, const std::string& name, int32_t at, int ms, double hz) {
  TElemTListy e;
  e.Tytul = name;
  e.Czas = at / 1000;
  e.Adres = Tone44(f, name + ".WAV", ms, hz);
  return e;
}

// Elements at whole seconds during a playing list: each sounds on the
// sample where the on-air clock reads its time, and the playing music's
// AutoStop fade takes its first step on that sample. The list keeps its
// plan (automat, back after each element, sets the music to its level
// again), so its on-air time is 10:00:00 + the file's time throughout.
TEST(RenderSingles, TimelistElementsSoundOnTheirSampleAndTheMusicFadesFromThere) {
  EngineFixture f;
  f.StartWith("");
  const double music[] = {100, 200, 300};
  for (int i = 0; i < 3; ++i)
    AddTone(f, Hms(10, 0, 20 * i), 20000, music[i], "M" + std::to_string(i + 1));
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  const int32_t at[] = {Hms(10, 0, 5), Hms(10, 0, 27), Hms(10, 0, 49)};
  std::vector<TElemTListy> el;
  for (int i = 0; i < 3; ++i) el.push_back(Element(f, "E" + std::to_string(i + 1), at[i], 1000, 3000 + 500 * i));
  ASSERT_EQ(ZapiszPlikTListy(f.Dir / "T.LST", el), 0);
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --timelist T.LST"), 0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  const std::string tl = ReadBytes(f.Dir / "TL.TXT");
  for (int i = 0; i < 3; ++i) {
    const double expected = at[i] - Hms(10, 0, 0);
    const double onset = Onset(w, expected - 1000, expected + 1000);
    ASSERT_GE(onset, 0) << i << "\n" << tl;
    EXPECT_NEAR(onset, expected, 2.0) << i << "\n" << tl;
    // The music at its level before, the first AutoStop step (0.75 dB)
    // after: the step lies within 2 ms of the element's first sample.
    const double before = Amplitude10(w, onset - 12, music[i]);
    const double after = Amplitude10(w, onset + 2, music[i]);
    EXPECT_NEAR(before, 0.5, 0.01) << i;
    EXPECT_NEAR(after / before, std::pow(10.0, -75.0 / 2000), 0.004) << i << "\n" << tl;
    // The element is heard over the fading music.
    EXPECT_GT(Amplitude10(w, onset + 500, 3000 + 500 * i), 0.4) << i;
    EXPECT_LT(Amplitude10(w, onset + 900, music[i]), 0.5 * std::pow(10.0, -10.0 / 20)) << i;
  }
}

// F1 pressed at an on-air time sounds on the next block mixed: at that time
// or at most one device step (10 ms) after it.
TEST(RenderSingles, AKeyedSingleSoundsWithinOneBlockOfItsOnAirTime) {
  EngineFixture f;
  f.StartWith("");
  AddTone(f, Hms(10, 0, 0), 30000, 100, "M");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ZestawSingli z;
  z.Single[0].Tytul = "JIN";
  z.Single[0].Adres = Tone44(f, "JIN.WAV", 500, 3000);
  ASSERT_EQ(ZapiszPlikSingli(f.Dir / "SET.SIN", z), 0);
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --singles SET.SIN --press 10:00:03=F1 --press 10:00:10=F1 "
                           "--press 10:00:17=F1"),
            0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  // M plays from the start of the file on: its on-air time is 10:00:00 + the
  // file's time.
  for (int s : {3, 10, 17}) {
    const double onset = Onset(w, s * 1000 - 500, s * 1000 + 500);
    EXPECT_GE(onset, s * 1000) << s;
    EXPECT_LE(onset, s * 1000 + 10) << s;
  }
}

// An element due while both players play (the list's crossfade) waits for
// the first player to be free and sounds there; the event log says how late.
TEST(RenderSingles, AnElementDueDuringACrossfadeSoundsWhenTheFirstPlayerFrees) {
  EngineFixture f;
  f.StartWith("");
  AddTone(f, Hms(10, 0, 0), 20000, 100, "M1");
  AddTone(f, Hms(10, 0, 15), 20000, 200, "M2");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ASSERT_EQ(ZapiszPlikTListy(f.Dir / "T.LST", {Element(f, "E", Hms(10, 0, 17), 1000, 3000)}), 0);
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --timelist T.LST --history H"), 0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  const std::string tl = ReadBytes(f.Dir / "TL.TXT");
  // Both music items sound from 15 s on; M1 ends at 20 s (within the tick
  // that sees it), and E follows on that sample.
  EXPECT_GT(Amplitude10(w, 16000, 100), 0.1);
  EXPECT_GT(Amplitude10(w, 16000, 200), 0.1);
  const double onset = Onset(w, 15000, 25000);
  ASSERT_GE(onset, 0) << tl;
  EXPECT_GE(onset, 20000) << tl;
  EXPECT_LE(onset, 20050) << tl;
  EXPECT_LT(Amplitude10(w, onset + 1, 100), 0.002) << tl;
  EXPECT_GT(Amplitude10(w, onset - 11, 100), 0.001) << tl;
  EXPECT_GT(Amplitude10(w, onset + 500, 3000), 0.4);
  std::string log;
  for (const auto& e : std::filesystem::directory_iterator(f.Dir / "H"))
    if (e.path().extension() == ".LOG") log += ReadBytes(e.path());
  const std::string spozniony = Utf8ToCp1250("start spóźniony o ");
  const size_t at = log.find(spozniony);
  ASSERT_NE(at, std::string::npos) << log;
  const int late = std::stoi(log.substr(at + spozniony.size()));
  EXPECT_NEAR(late, onset - 17000, 2) << log;
}

// A timelist switched on at 23:59:50 with an element at 00:00:10: the
// element belongs to the next day and sounds at 00:00:10, not at once.
TEST(RenderSingles, AnElementAfterMidnightSoundsAtItsTime) {
  EngineFixture f;
  f.StartWith("");
  AddTone(f, Hms(23, 59, 50), 40000, 100, "M");
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  ASSERT_EQ(ZapiszPlikTListy(f.Dir / "T.LST", {Element(f, "E", Hms(0, 0, 10), 1000, 3000)}), 0);
  ASSERT_EQ(Pelorix(f.Dir, "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --timelist T.LST --seconds 25"), 0)
      << ReadBytes(f.Dir / "err.txt");
  const auto w = ReadLeft(f.Dir / "OUT.WAV");
  const double onset = Onset(w, 0, 25000);
  EXPECT_NEAR(onset, 20000, 2.0) << ReadBytes(f.Dir / "TL.TXT");
}

TEST(RenderSingles, BadOptions) {
  TempDir dir;
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --press 12:00:00"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --press 12:00:00=Hyper+Q"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --singles"), 2);
}

}  // namespace
}  // namespace pelorix::test
