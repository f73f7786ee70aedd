// Waveform overviews: computed from the audio, read from .OBW files, kept in
// memory, computed off the user-interface thread, and written by
// `pelorix overview`.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "audio/AudioFixtures.h"
#include "core/SimulatedClock.h"
#include "recordings/Przeglad.h"
#include "support/ListingWatch.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The reference: span k covers frames [k x rate / 100, (k + 1) x rate / 100),
// its byte the largest absolute sample of any channel, 131 at full scale.
std::vector<uint8_t> Reference(const std::vector<int16_t>& s, int channels, int rate) {
  const int64_t frames = static_cast<int64_t>(s.size()) / channels;
  std::vector<uint8_t> out;
  for (int64_t k = 0; k * rate / 100 < frames; ++k) {
    const int64_t from = k * rate / 100, to = std::min(frames, (k + 1) * rate / 100);
    int peak = 0;
    for (int64_t f = from; f < to; ++f)
      for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(int{s[f * channels + c]}));
    out.push_back(static_cast<uint8_t>((peak * 131 + 16384) / 32768));
  }
  return out;
}

// Quiet noise with known peaks: full scale negative, a peak in one channel
// only, one on the last sample of a span and one on the first of the next.
std::vector<int16_t> KnownPeaks(int64_t frames, int channels, int rate) {
  std::vector<int16_t> s(static_cast<size_t>(frames * channels));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i * 7919) % 401) - 200;
  const auto at = [&](double seconds, int channel, int16_t v) {
    s[static_cast<size_t>(static_cast<int64_t>(seconds * rate) * channels + channel)] = v;
  };
  at(0.25, 0, -32768);
  at(0.50, channels - 1, 16000);
  const int64_t edge = 70 * rate / 100;  // first frame of span 70
  s[static_cast<size_t>((edge - 1) * channels)] = 30000;
  s[static_cast<size_t>(edge * channels)] = -8000;
  return s;
}

struct Case {
  int Rate, Channels;
  int64_t Frames;
};

class ComputedOverview : public ::testing::TestWithParam<Case> {};

TEST_P(ComputedOverview, MatchesTheReferenceByteForByte) {
  const Case c = GetParam();
  test::TempDir dir;
  const auto samples = KnownPeaks(c.Frames, c.Channels, c.Rate);
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", c.Rate, c.Channels, samples));
  const auto computed = ObliczPrzeglad((dir / "A.WAV").string());
  const auto expected = Reference(samples, c.Channels, c.Rate);
  ASSERT_EQ(computed.size(), expected.size());
  EXPECT_EQ(computed, expected);
  EXPECT_EQ(computed[25], 131);  // -32768 reaches the full value
  EXPECT_EQ(computed[69], WartoscPrzegladu(30000));
  EXPECT_EQ(computed[70], WartoscPrzegladu(8000));
}

// 22050 Hz: spans of 220 and 221 frames; a last span shorter than 10 ms.
INSTANTIATE_TEST_SUITE_P(Rates, ComputedOverview,
                         ::testing::Values(Case{44100, 2, 44100 + 100}, Case{22050, 1, 22050 * 2 + 7},
                                           Case{48000, 2, 48000}));

TEST(Overview, Mp3PeaksStandWhereTheSoundIs) {
  test::TempDir dir;
  const int rate = 44100;
  std::vector<int16_t> s(static_cast<size_t>(rate * 3 * 2), 0);
  // A loud tone from 1.0 s to 1.5 s in silence.
  const auto tone = test::SineSamples(rate / 2, 2, rate, 1000.0, 0.8);
  std::copy(tone.begin(), tone.end(), s.begin() + rate * 2);
  ASSERT_TRUE(test::WriteMp3(dir / "A.MP3", rate, 2, s));
  const auto o = ObliczPrzeglad((dir / "A.MP3").string());
  // The decoder's own length, at 10 ms a byte.
  ASSERT_GE(o.size(), 299u);
  ASSERT_LE(o.size(), 310u);
  for (size_t k = 105; k < 145; ++k) EXPECT_GE(o[k], 90) << k;
  for (size_t k = 0; k < 95; ++k) EXPECT_LE(o[k], 3) << k;
  for (size_t k = 160; k < 290; ++k) EXPECT_LE(o[k], 3) << k;
}

TEST(Overview, UnreadableAudioRaises) {
  test::TempDir dir;
  test::WriteBytes(dir / "A.WAV", "RIFF junk");
  EXPECT_ANY_THROW(ObliczPrzeglad((dir / "A.WAV").string()));
  EXPECT_ANY_THROW(ObliczPrzeglad((dir / "NONE.WAV").string()));
}

TEST(Overview, ObwFileSkipsItsHeaderAndIsCapped) {
  test::TempDir dir;
  std::string big(150000, '\x05');
  big[128] = '\x07';
  test::WriteBytes(dir / "a.obw", big);
  test::WriteBytes(dir / "A.WAV", "x");
  const auto found = PlikObw(dir / "A.WAV");
  ASSERT_TRUE(found);
  const auto bytes = CzytajObw(*found);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kMaksBajtowObw - kNaglowekObw);
  EXPECT_EQ((*bytes)[0], 7);
  test::WriteBytes(dir / "B.OBW", std::string(100, 'h'));  // a header alone
  EXPECT_TRUE(CzytajObw(dir / "B.OBW")->empty());
  EXPECT_FALSE(PlikObw(dir / "C.WAV"));
}

TEST(Overview, MemoryIsBoundedAndKeyedByFileState) {
  test::TempDir dir;
  PamiecPrzegladow pamiec(250);
  for (const char* n : {"A.WAV", "B.WAV", "C.WAV"}) test::WriteBytes(dir / n, n);
  const auto bytes = [](size_t n) { return std::make_shared<const std::vector<uint8_t>>(n, 1); };
  pamiec.Dodaj(dir / "A.WAV", bytes(100));
  pamiec.Dodaj(dir / "B.WAV", bytes(100));
  ASSERT_TRUE(pamiec.Znajdz(dir / "A.WAV"));  // A is now the most recently used
  pamiec.Dodaj(dir / "C.WAV", bytes(100));
  EXPECT_TRUE(pamiec.Znajdz(dir / "A.WAV"));
  EXPECT_FALSE(pamiec.Znajdz(dir / "B.WAV"));
  EXPECT_LE(pamiec.Bajtow(), 250u);
  // A file changed since (another size) is not the one remembered.
  test::WriteBytes(dir / "A.WAV", "changed");
  EXPECT_FALSE(pamiec.Znajdz(dir / "A.WAV"));
}

struct Answers {
  int Count = 0;
  std::shared_ptr<const std::vector<uint8_t>> Last;
  PrzegladyNagran::Odbiorca Take() {
    return [this](std::shared_ptr<const std::vector<uint8_t>> b) {
      ++Count;
      Last = std::move(b);
    };
  }
};

void WaitFor(const PrzegladyNagran& p) {
  for (int i = 0; i < 2000 && p.Oczekuje(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(p.Oczekuje());
}

TEST(Overview, ComputedOffTheInterfaceThreadAndRemembered) {
  test::TempDir dir;
  const auto samples = test::SineSamples(44100, 2, 44100, 440, 0.5);
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", 44100, 2, samples));
  const auto before = Listing(dir.Path());
  SimulatedClock clock;
  PamiecPrzegladow pamiec;
  Answers a;
  {
    PrzegladyNagran p(clock, pamiec);
    p.Zadaj(dir / "A.WAV", a.Take());
    WaitFor(p);
    EXPECT_EQ(a.Count, 0);  // handed over on the interface thread only
    clock.RunPending();
    ASSERT_EQ(a.Count, 1);
    ASSERT_TRUE(a.Last);
    EXPECT_EQ(*a.Last, Reference(samples, 2, 44100));
    // The second time from memory: the very bytes computed the first time.
    const auto first = a.Last;
    p.Zadaj(dir / "A.WAV", a.Take());
    WaitFor(p);
    clock.RunPending();
    ASSERT_EQ(a.Count, 2);
    EXPECT_EQ(a.Last, first);
  }
  // Nothing was written into the recording's folder.
  EXPECT_EQ(Listing(dir.Path()), before);
}

// The .OBW (here in another letter case, so its folder is listed) is looked
// for on the worker, never on the thread that asks, and wins over an
// overview remembered for the recording.
TEST(Overview, ObwIsLookedForOnTheWorkerAndComesFirst) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", 44100, 1, test::SineSamples(4410, 1, 44100, 440, 0.5)));
  test::WriteBytes(dir / "a.obw", std::string(128, '\0') + "\x01\x02\x03");
  SimulatedClock clock;
  PamiecPrzegladow pamiec;
  pamiec.Dodaj(dir / "A.WAV", std::make_shared<const std::vector<uint8_t>>(5, 9));
  test::ListingWatch watch;
  PrzegladyNagran p(clock, pamiec);
  Answers a;
  p.Zadaj(dir / "A.WAV", a.Take());
  EXPECT_EQ(a.Count, 0);
  WaitFor(p);
  clock.RunPending();
  ASSERT_EQ(a.Count, 1);
  ASSERT_TRUE(a.Last);
  EXPECT_EQ(*a.Last, (std::vector<uint8_t>{1, 2, 3}));
  const auto listings = watch.Listings();
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_NE(listings[0].Thread, std::this_thread::get_id());
}

// Lookups in the folders A (x.obw, Y.Obw, Z.WAV, note.txt) and B (Q.OBW) and
// in a missing folder C; a step without a name changes its folder (a file
// w.obw added, the folder's time moved on).
struct Krok {
  char Folder;
  const char* Szukane;     // upper case; nullptr: change the folder
  const char* Znaleziony;  // the file found; "" when none
};
struct Sesja {
  const char* Nazwa;
  std::vector<Krok> Kroki;
  int Listowania;
};

TEST(Overview, EachFolderIsListedOnceWhileItIsUnchanged) {
  const std::vector<Sesja> sesje = {
      {"eight tracks in one folder",
       {{'A', "X.OBW", "x.obw"}, {'A', "Y.OBW", "Y.Obw"}, {'A', "Z.OBW", ""}, {'A', "X.OBW", "x.obw"},
        {'A', "NOTE.OBW", ""}, {'A', "Y.OBW", "Y.Obw"}, {'A', "W.OBW", ""}, {'A', "X.OBW", "x.obw"}},
       1},
      {"two folders in turn", {{'A', "X.OBW", "x.obw"}, {'B', "Q.OBW", "Q.OBW"}, {'A', "Y.OBW", "Y.Obw"},
                               {'B', "Q.OBW", "Q.OBW"}}, 2},
      {"a changed folder is listed again",
       {{'A', "W.OBW", ""}, {'A', nullptr, ""}, {'A', "W.OBW", "w.obw"}, {'A', "X.OBW", "x.obw"}}, 2},
      {"a change elsewhere keeps the listing", {{'A', "X.OBW", "x.obw"}, {'B', nullptr, ""}, {'A', "Y.OBW", "Y.Obw"}}, 1},
      {"a missing folder", {{'C', "X.OBW", ""}, {'C', "X.OBW", ""}}, 0},
  };
  for (const Sesja& sesja : sesje) {
    SCOPED_TRACE(sesja.Nazwa);
    test::TempDir dir;
    fs::create_directory(dir / "A");
    fs::create_directory(dir / "B");
    for (const char* n : {"A/x.obw", "A/Y.Obw", "A/Z.WAV", "A/note.txt", "B/Q.OBW"}) test::WriteBytes(dir / n, "");
    int listowania = 0;
    ObwyFolderow foldery([&](const fs::path& folder) {
      ++listowania;
      return ObwyFolderow::ListaFolderu(folder);
    });
    for (const Krok& k : sesja.Kroki) {
      const fs::path folder = dir / std::string(1, k.Folder);
      if (!k.Szukane) {
        test::WriteBytes(folder / "w.obw", "");
        fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(10));
        continue;
      }
      const auto found = foldery.Znajdz(folder, k.Szukane);
      EXPECT_EQ(found ? found->filename().string() : "", k.Znaleziony) << k.Folder << ' ' << k.Szukane;
      if (found) {
        EXPECT_EQ(found->parent_path(), folder);
      }
    }
    EXPECT_EQ(listowania, sesja.Listowania);
    // The exact name needs no listing at all.
    const int before = listowania;
    EXPECT_EQ(PlikObw(dir / "B" / "Q.WAV", foldery), dir / "B" / "Q.OBW");
    EXPECT_EQ(listowania, before);
  }
}

TEST(Overview, CancelledOrUnreadableRequests) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", 44100, 1, test::SineSamples(44100 * 5, 1, 44100, 440, 0.5)));
  test::WriteBytes(dir / "BAD.WAV", "RIFF....WAVEjunk");
  SimulatedClock clock;
  PamiecPrzegladow pamiec;
  Answers a, bad;
  PrzegladyNagran p(clock, pamiec);
  p.Zadaj(dir / "A.WAV", a.Take());
  p.Anuluj();
  p.Zadaj(dir / "BAD.WAV", bad.Take());
  WaitFor(p);
  clock.RunPending();
  EXPECT_EQ(a.Count, 0);
  ASSERT_EQ(bad.Count, 1);
  EXPECT_FALSE(bad.Last);  // no overview: the views keep the envelope fill
  // Dropping the object with a request pending: no answer afterwards. (A
  // memory of its own: the cancelled A may have been finished and kept.)
  Answers late;
  PamiecPrzegladow pusta;
  {
    PrzegladyNagran q(clock, pusta);
    q.Zadaj(dir / "A.WAV", late.Take());
  }
  clock.RunPending();
  EXPECT_EQ(late.Count, 0);
}

TEST(Overview, CommandWritesTheObwLayout) {
  test::TempDir dir;
  const auto samples = KnownPeaks(44100, 2, 44100);
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", 44100, 2, samples));
  std::ostringstream out, err;
  const std::string target = (dir / "A.OBW").string();
  ASSERT_EQ(OverviewCommand({(dir / "A.WAV").string(), "-o", target}, out, err), 0) << err.str();
  const std::string written = test::ReadBytes(dir / "A.OBW");
  ASSERT_EQ(written.size(), 128 + 100u);
  EXPECT_EQ(written.substr(0, 3), "OBW");
  const auto back = CzytajObw(dir / "A.OBW");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Reference(samples, 2, 44100));
  // Errors: no output, an unreadable recording, the recording itself as output.
  EXPECT_EQ(OverviewCommand({(dir / "A.WAV").string()}, out, err), 2);
  EXPECT_EQ(OverviewCommand({(dir / "NONE.WAV").string(), "-o", (dir / "N.OBW").string()}, out, err), 1);
  EXPECT_FALSE(fs::exists(dir / "N.OBW"));
  EXPECT_EQ(OverviewCommand({(dir / "A.WAV").string(), "-o", (dir / "A.WAV").string()}, out, err), 2);
  EXPECT_EQ(ObliczPrzeglad((dir / "A.WAV").string()), Reference(samples, 2, 44100));
}

}  // namespace
}  // namespace pelorix
