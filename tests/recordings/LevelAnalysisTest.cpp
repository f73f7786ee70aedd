/*
 * Tests the level maximiser on WAV files built in memory. MaximizeFile first searches the data for
 * its peak, then amplifies the samples in place so the peak reaches 32766, talking to the user
 * through a scripted operator. The fixture maps drives D and M to one temporary folder. The
 * operator subclass picks its interrupt point from the progress title, so a test can stop either
 * phase after some blocks. Checks compare exact sample values read back, the bytes around the
 * data, and the messages shown once status lines are filtered out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/CodePages.h"
#include "recordings/LevelAnalysis.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Interrupts the search or the amplification after a number of blocks.
class LevelOperator : public ScriptedOperator {
 public:
  int SearchInterrupt = -1;
  int GainInterrupt = -1;
  void ProgressShow(const std::string& text, bool a, bool b, bool c) override {
    // The progress title arrives in code page 1250. Comparing its UTF-8 form selects GainInterrupt
    // for the amplifying phase and SearchInterrupt for any other title, so each phase has its own
    // stopping point.
    InterruptAfter = Cp1250ToUtf8(text) == "Wzmacnianie nagrania" ? GainInterrupt : SearchInterrupt;
    ScriptedOperator::ProgressShow(text, a, b, c);
  }
};

std::string Samples(const std::vector<int16_t>& v) {
  std::string s;
  // Each sample passes through uint16_t so Le16s writes its two's-complement bytes, low byte
  // first, as WAV data stores them.
  for (int16_t x : v) s += Le16s(static_cast<uint16_t>(x));
  return s;
}

// n samples rising and falling within [-peak, peak].
std::vector<int16_t> Wave(size_t n, int peak) {
  std::vector<int16_t> v(n);
  // Stepping by 37 modulo 2*peak+1 scatters values over the range. For example, peak 16383 gives
  // modulus 32767, so i=0 yields -16383 and i=1 yields -16346. Tests that need both extremes
  // present set them explicitly.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(static_cast<int>((i * 37) % (2 * peak + 1)) - peak);
  return v;
}

class LevelAnalysisTest : public ::testing::Test {
 protected:
  LevelAnalysisTest() : Clock(DataCzas{2004, 3, 7, 12, 0, 0, 0, 1}), Prog(Clock, Operator) {
    // Both letters point at the same folder. The same file can then be reached through local drive
    // D, or through M, which lies beyond the local drives once DyskOstatni is 'H'.
    Prog.Konfiguracja.System.Dyski.Set('D', Dir.Path().string());
    Prog.Konfiguracja.System.Dyski.Set('M', Dir.Path().string());
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& s : Operator.Shown)
      if (s.rfind("Stan: ", 0) != 0) m.push_back(s);
    return m;
  }
  std::vector<int16_t> Read(const std::string& name, size_t at, size_t n) {
    const std::string bytes = ReadBytes(Dir / name);
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
      v[i] = static_cast<int16_t>(static_cast<unsigned char>(bytes[at + 2 * i]) |
                                  static_cast<unsigned char>(bytes[at + 2 * i + 1]) << 8);
    return v;
  }

  TempDir Dir;
  SimulatedClock Clock;
  LevelOperator Operator;
  Program Prog;
};

TEST_F(LevelAnalysisTest, HalfLevelIsDoubledExactly) {
  // The data is longer than three times 8192 samples and ends off any multiple of it. Both
  // extremes are forced so the peak is exactly 16383 whatever the wave holds.
  auto wave = Wave(8192 * 3 + 100, 16383);
  wave[5000] = -16383;
  wave[6000] = 16383;
  const std::string info = Chunk("LIST", "INFO" + Chunk("ICMT", std::string("T\0", 2)));
  const std::string original = Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", Samples(wave)) + info);
  WriteBytes(Dir / "H.WAV", original);
  MaximizeFile(Prog, "D:\\H.WAV");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Operator.Shown.front(), "Stan: Szukanie maksymalnego poziomu nagrania");
  EXPECT_EQ(Operator.Shown.back(), "Stan: Wzmacnianie nagrania");
  const auto after = Read("H.WAV", 44, wave.size());
  // 32766 / 16383 = 2, so every sample must be exactly doubled, with no rounding drift anywhere.
  for (size_t i = 0; i < wave.size(); ++i) ASSERT_EQ(after[i], wave[i] * 2) << i;
  const std::string file = ReadBytes(Dir / "H.WAV");
  // The first 44 bytes are the header: 12 for RIFF, 24 for fmt and 8 for the data chunk header.
  // The header and the INFO list after the data must stay byte for byte.
  EXPECT_EQ(file.substr(0, 44), original.substr(0, 44));
  EXPECT_EQ(file.substr(44 + wave.size() * 2), info);
  // The target peak is 32766, not 32767, which is 16383 doubled.
  EXPECT_EQ(*std::max_element(after.begin(), after.end()), 32766);
}

TEST_F(LevelAnalysisTest, ReportsWithoutChanging) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    const char* message;
  } cases[] = {
      {"full", Wave(1000, 32767), "Informacja: Nagranie jest w pełni wysterowane"},
      {"lowest", {0, 100, -32768, 5}, "Informacja: Nagranie jest w pełni wysterowane"},
      {"silent", std::vector<int16_t>(20000, 0), "Informacja: Nie ma nagrania - cisza"},
      {"empty data", {}, "Informacja: Nie ma nagrania - cisza"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Operator.Shown.clear();
    const std::string original = Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 16)) + Chunk("data", Samples(c.samples)) +
                                      Chunk("LIST", "INFO" + Chunk("ICMT", std::string("T\0", 2))));
    WriteBytes(Dir / "R.WAV", original);
    MaximizeFile(Prog, "D:\\R.WAV");
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // A report only: every case leaves the file byte for byte.
    EXPECT_EQ(ReadBytes(Dir / "R.WAV"), original);
  }
}

TEST_F(LevelAnalysisTest, ReadOnlyFileIsMeasuredNotChanged) {
  const std::string original = CanonicalWav(Samples(Wave(3000, 16383)), 1);
  WriteBytes(Dir / "RO.WAV", original);
  fs::permissions(Dir / "RO.WAV", fs::perms::owner_read);
  MaximizeFile(Prog, "D:\\RO.WAV");
  // A peak of 16383 reads as -6.0 dB. The level is still reported before the write is refused.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Informacja: Maksymalny poziom nagrania:  -6.0 dB | Nie można "
                                                 "wzmocnić - zbiór tylko do odczytu."});
  EXPECT_EQ(ReadBytes(Dir / "RO.WAV"), original);
}

TEST_F(LevelAnalysisTest, InterruptedSearchLeavesTheFileAndSaysNothing) {
  const std::string original = CanonicalWav(Samples(Wave(8192 * 4, 1000)), 1);
  WriteBytes(Dir / "I.WAV", original);
  Operator.SearchInterrupt = 1;
  MaximizeFile(Prog, "D:\\I.WAV");
  // A stop during the search shows nothing, not even the level found so far.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(Dir / "I.WAV"), original);
}

TEST_F(LevelAnalysisTest, InterruptedAmplification) {
  const auto wave = Wave(8192 * 5 + 10, 8000);
  // The expected gain, kept in float, maps the peak 8000 to 32766. amplified() rounds each product
  // to the nearest integer.
  const float gain = 32766.0f / 8000.0f;
  auto amplified = [&](int16_t v) { return static_cast<int16_t>(std::nearbyint(double{gain} * v)); };

  // "Tak" stops: the blocks written stay amplified, the rest unchanged.
  WriteBytes(Dir / "A.WAV", CanonicalWav(Samples(wave), 1));
  Operator.GainInterrupt = 1;  // pressed during the second block
  // Queues "Tak" as the answer to the stop question.
  Operator.Say(kKodTak);
  MaximizeFile(Prog, "D:\\A.WAV");
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Sygnał", "Sygnał",
                            "Decyzja2: Przerwanie spowoduje, że część nagrania będzie głośniejsza ! | Czy na pewno "
                            "przerwać wzmacnianie ?"}));
  auto after = Read("A.WAV", 44, wave.size());
  for (size_t i = 0; i < wave.size(); ++i)
    ASSERT_EQ(after[i], i < 2 * 8192 ? amplified(wave[i]) : wave[i]) << i;

  // "Nie" goes on to the end; without the speaker no signal sounds.
  Operator.Shown.clear();
  Prog.Konfiguracja.Nastawy.CzyGlosnik = false;
  WriteBytes(Dir / "A.WAV", CanonicalWav(Samples(wave), 1));
  // Ten "Nie" answers are queued so every stop question the run asks finds a refusal.
  for (int i = 0; i < 10; ++i) Operator.Say(kKodNie);
  MaximizeFile(Prog, "D:\\A.WAV");
  EXPECT_GE(Messages().size(), 2u);
  // With the speaker off no "Sygnał" entry appears, so every message left is the stop question.
  for (const auto& m : Messages()) EXPECT_EQ(m.rfind("Decyzja2: ", 0), 0u) << m;
  after = Read("A.WAV", 44, wave.size());
  for (size_t i = 0; i < wave.size(); ++i) ASSERT_EQ(after[i], amplified(wave[i])) << i;
}

TEST_F(LevelAnalysisTest, OnlyLocalPlayableWavFiles) {
  const std::string half = CanonicalWav(Samples(Wave(100, 16383)), 1);
  WriteBytes(Dir / "N.WAV", half);
  // With 'H' as the last local drive, M lies beyond it, so the maximiser refuses the file.
  Prog.Konfiguracja.Katalogi.DyskOstatni = 'H';
  MaximizeFile(Prog, "M:\\N.WAV");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Błąd: Można maksymalizować nagrania tylko z dysku lokalnego (do H:)"});
  EXPECT_EQ(ReadBytes(Dir / "N.WAV"), half);

  Operator.Shown.clear();
  // Allowing network playback lets the same M path through, and the file is amplified.
  Prog.Konfiguracja.Katalogi.CzyGranieSiec = true;
  MaximizeFile(Prog, "M:\\N.WAV");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_NE(ReadBytes(Dir / "N.WAV"), half);

  Operator.Shown.clear();
  const std::string deep = Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 24)) + Chunk("data", Audio(300)));
  WriteBytes(Dir / "P.WAV", deep);
  MaximizeFile(Prog, "D:\\P.WAV");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Błąd: Program obsługuje tylko zbiory 16 bitowe"});
  EXPECT_EQ(ReadBytes(Dir / "P.WAV"), deep);

  Operator.Shown.clear();
  WriteBytes(Dir / "Q.MP3", Repeat(Mp3Frame128(), 4));
  MaximizeFile(Prog, "D:\\Q.MP3");
  // An MP3 is passed over with no output at all, not even status lines.
  EXPECT_EQ(Operator.Shown, std::vector<std::string>{});
}

TEST(PeakLevel, Decibels) {
  EXPECT_NEAR(PeakLevel(16383), -6.02, 0.005);
  EXPECT_GT(PeakLevel(32767), -0.01);
  // A zero peak gives 0.0 rather than minus infinity.
  EXPECT_EQ(PeakLevel(0), 0.0);
}

}  // namespace
}  // namespace pelorix
