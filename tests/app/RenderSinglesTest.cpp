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

TEST(RenderSingles, BadOptions) {
  TempDir dir;
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --press 12:00:00"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --press 12:00:00=Hyper+Q"), 2);
  EXPECT_EQ(Pelorix(dir, "render X.MIX -o OUT.WAV --singles"), 2);
}

}  // namespace
}  // namespace pelorix::test
