// Loudness-normalised playout and the silence watchdog on the simulated
// clock and the virtual device, judged on the captured sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "playlist/EngineFixture.h"
#include "playlist/PoziomAnteny.h"

namespace pelorix::test {
namespace {

using R = ZdarzenieSilnika::Rodzaj;

// Measurements are kept in the test's own folder, not the user's cache.
struct CacheIn {
  explicit CacheIn(const std::filesystem::path& dir) { setenv("XDG_CACHE_HOME", dir.c_str(), 1); }
  ~CacheIn() { unsetenv("XDG_CACHE_HOME"); }
};

std::string EventLogOf(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".LOG") return ReadBytes(e.path());
  return "";
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A tone item whose recording has the given amplitude.
PozycjaType& AddTone(EngineFixture& f, int32_t emi, int32_t trw, double hz, double amplitude, const std::string& name) {
  PozycjaType& p = f.Add(kTypSND, emi, trw, hz, name);
  WriteWav16(f.Dir / (name + ".WAV"), kRate, 1, SineSamples(int64_t{trw} * kRate / 1000, 1, kRate, hz, amplitude));
  return p;
}

// The amplitude of hz in consecutive 20 ms windows of the capture.
std::vector<double> Windows(const std::vector<int16_t>& mix, double hz) {
  std::vector<double> a;
  const int64_t n = kRate / 50;
  for (int64_t from = 0; (from + n) * 2 <= static_cast<int64_t>(mix.size()); from += n)
    a.push_back(ToneAmplitude(mix, from, n, hz));
  return a;
}

// A loud song cross-faded into one 40 dB softer: each plays at the target
// loudness from its first sample, so neither level jumps anywhere in the
// crossfade or when the loud one stops.
TEST(PoziomAnteny, CrossfadeFromALoudSongIntoASoftOneHasNoJump) {
  EngineFixture f;
  CacheIn cache(f.Dir / "cache");
  f.Begin("[System]\r\nGlosnoscJest=1\r\n", true);
  PozycjaType& a = AddTone(f, Hms(10, 0, 0), 10'000, 500, 0.9, "A");
  a.FOu = 7000;
  PozycjaType& b = AddTone(f, Hms(10, 0, 8), 10'000, 1000, 0.009, "B");
  b.FIn = 2000;
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(30'000, [&] { return !f.S->NaAntenie(1) && !f.S->NaAntenie(2); }));
  ASSERT_NE(f.StartOf("B"), nullptr);

  const auto& mix = f.Backend.Record(0).Captured;
  const std::vector<double> wa = Windows(mix, 500), wb = Windows(mix, 1000);
  for (const auto* w : {&wa, &wb}) {
    for (size_t k = 1; k < w->size(); ++k) {
      if ((*w)[k] < 1e-3 || (*w)[k - 1] < 1e-3) continue;
      ASSERT_LT(std::abs(Db((*w)[k], (*w)[k - 1])), 3.0) << "window " << k << (w == &wa ? " of A" : " of B");
    }
  }
  // Steady, both at the target: the 40 dB between the recordings are gone.
  const double steadyA = wa[2000 / 20], steadyB = wb[13'000 / 20];
  EXPECT_NEAR(Db(steadyA, steadyB), 0.0, 1.5);
  EXPECT_NEAR(Db(steadyB, 1.0), -23.0, 1.5);
}

// A recording not measured when it starts plays at its own level, and the
// event log says so once; measured meanwhile, its next start is normalised.
TEST(PoziomAnteny, AnItemNotMeasuredYetPlaysAtItsOwnLevelAndTheLogSaysSoOnce) {
  EngineFixture f;
  CacheIn cache(f.Dir / "cache");
  f.Begin("[System]\r\nGlosnoscJest=1\r\n");
  f.S->Antena().MierzPrzyStarcie = false;
  AddTone(f, Hms(10, 0, 0), 3000, 500, 0.9, "A");
  f.S->Play();
  EXPECT_EQ(f.S->Kanal(1).Trim, 1.0f);
  // Each start a tick after the one before: no two list items start on
  // the main players within one tick.
  f.S->Stop(1);
  f.L().Biezaca = 1;
  f.Run(100);
  f.S->Play();
  EXPECT_EQ(Count(EventLogOf(f.Dir.Path()), "nie jest jeszcze zmierzona"), 1);
  f.S->Antena().Normalizacja().CzekajNaKolejke();
  f.S->Stop(1);
  f.L().Biezaca = 1;
  f.Run(100);
  f.S->Play();
  EXPECT_NEAR(f.S->Antena().OstatnieWzmocnienieDb, -23.0 - (20 * std::log10(0.9) - 0.7), 1.5);
  EXPECT_LT(f.S->Kanal(1).Trim, 0.2f);
  EXPECT_EQ(Count(EventLogOf(f.Dir.Path()), "nie jest jeszcze zmierzona"), 1);
}

// Singles and the timelist start a prepared working item on a player of
// their own: the same gain, on every player.
TEST(PoziomAnteny, EveryPlayerStartIsNormalised) {
  EngineFixture f;
  CacheIn cache(f.Dir / "cache");
  f.Begin("[System]\r\nGlosnoscJest=1\r\nGlosnoscCelLUFS=-30\r\n");
  AddTone(f, Hms(10, 0, 0), 3000, 500, 0.9, "A");
  for (int n = 1; n <= 4; ++n) {
    f.L().Robocza = f.L()[1];
    f.L().Robocza.Emi = -1;  // a single: no emission time
    f.S->StartPozycji(n, kStartRoboczej);
    ASSERT_TRUE(f.S->Gra(n)) << n;
    EXPECT_NEAR(20 * std::log10(f.S->Kanal(n).Trim), f.S->Antena().OstatnieWzmocnienieDb, 0.01) << n;
    EXPECT_LT(f.S->Antena().OstatnieWzmocnienieDb, -25.0) << n;
  }
}

TEST(PoziomAnteny, SwitchedOffNothingIsMeasuredAndNoGainIsApplied) {
  EngineFixture f;
  CacheIn cache(f.Dir / "cache");
  f.Begin();
  AddTone(f, Hms(10, 0, 0), 3000, 500, 0.9, "A");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(2000);
  EXPECT_EQ(f.S->Kanal(1).Trim, 1.0f);
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "cache"));
}

// A 40 s recording of silence in automat: cut after 5 s of silent air, the
// next item follows within a tick, and the event log tells it.
TEST(StraznikCiszy, CutsASilentRecordingAfterTheSetSecondsAndTheNextFollows) {
  EngineFixture f;
  f.Begin("[System]\r\nCiszaSekund=5\r\n", true);
  f.Add(kTypSND, Hms(10, 0, 0), 40'000, 500, "S");
  WriteWav16(f.Dir / "S.WAV", kRate, 1, std::vector<int16_t>(40 * kRate, 0));
  f.Add(kTypSND, Hms(10, 0, 40), 5000, 1000, "B");
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(20'000, [&] { return f.StartOf("B") != nullptr; }));
  const int64_t gap = f.StartOf("B")->ZegarMs - f.StartOf("S")->ZegarMs;
  EXPECT_GE(gap, 5000);
  EXPECT_LE(gap, 5000 + kInterwalSilnika);
  f.Run(2000);
  EXPECT_LE(LongestSilenceMs(f.Backend.Record(0).Captured, 0, 7000), 5000 + kInterwalSilnika);
  const std::string log = EventLogOf(f.Dir.Path());
  EXPECT_EQ(Count(log, "Cisza na antenie"), 1) << log;
  EXPECT_NE(log.find("pozycja 1 (S)"), std::string::npos) << log;
}

// Neither a quiet passage above the silence level, nor silence outside
// automat, nor an idle engine with nothing on its players is cut.
TEST(StraznikCiszy, LeavesQuietSoundSilenceOutsideAutomatAndIdlePlayersAlone) {
  {
    EngineFixture f;
    f.Begin("[System]\r\nCiszaSekund=3\r\nCiszaPoziomdB=-50\r\n");
    AddTone(f, Hms(10, 0, 0), 12'000, 500, 0.01, "Q");  // -40 dBFS
    f.Add(kTypSND, Hms(10, 0, 12), 3000, 1000, "B");
    f.S->PrzelaczAutomat();
    f.S->Play();
    ASSERT_TRUE(f.RunUntil(20'000, [&] { return f.StartOf("B") != nullptr; }));
    EXPECT_GE(f.StartOf("B")->ZegarMs - f.StartOf("Q")->ZegarMs, 11'900);
    EXPECT_EQ(Count(EventLogOf(f.Dir.Path()), "Cisza na antenie"), 0);
  }
  {
    EngineFixture f;
    f.Begin("[System]\r\nCiszaSekund=3\r\n");
    f.Add(kTypSND, Hms(10, 0, 0), 10'000, 500, "S");
    WriteWav16(f.Dir / "S.WAV", kRate, 1, std::vector<int16_t>(10 * kRate, 0));
    f.S->Play();  // by hand, automat off
    f.Run(8000);
    EXPECT_TRUE(f.S->NaAntenie(1));
    EXPECT_EQ(Count(EventLogOf(f.Dir.Path()), "Cisza na antenie"), 0);
  }
  {
    EngineFixture f;
    f.Begin("[System]\r\nCiszaSekund=1\r\n");
    f.S->TrybAutomat = true;  // nothing due: an idle engine is no silence to fill
    f.Run(5000);
    EXPECT_TRUE(f.Of(R::Stop).empty());
    EXPECT_EQ(Count(EventLogOf(f.Dir.Path()), "Cisza na antenie"), 0);
  }
}

}  // namespace
}  // namespace pelorix::test
