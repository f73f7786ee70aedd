// The description dialog's logic: markers from the description, the views,
// dragging, the marker buttons, pre-listening on the PFL output measured on
// the virtual device, and what "Akceptuj" writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "audio/AudioFixtures.h"
#include "audio/LevelCurves.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "recordings/OpisNagr.h"
#include "recordings/RecordingFixture.h"
#include "recordings/TimeTexts.h"
#include "support/ListingWatch.h"

namespace pelorix {
namespace {

using namespace test;

constexpr int kRate = 44100;

// Left channel a constant 16000 (its level is the channel's gain), right
// channel rising with the frame number (right / left tells the frame).
std::vector<int16_t> MarkedSamples(int seconds) {
  const int64_t frames = int64_t{kRate} * seconds;
  std::vector<int16_t> s(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    s[i * 2] = 16000;
    s[i * 2 + 1] = static_cast<int16_t>(i * 16000 / frames);
  }
  return s;
}

struct Markers {
  std::string Int, Out, Mix, NwP, NwK, FIn, FOu;
};

class OpisNagrTest : public RecordingTest {
 protected:
  OpisNagrTest() : backend(Clock, 2, kRate, 10), wyjscia(Clock, backend) {}

  // A 16-bit stereo WAV of the given length with marker texts.
  std::string Make(const std::string& name, int seconds, const Markers& m = {}, const std::string& title = "Tytul") {
    EXPECT_TRUE(WriteWav16(Dir / name, kRate, 2, MarkedSamples(seconds)));
    const std::string path = "D:\\" + name;
    Describe(path, m, title);
    return path;
  }
  void Describe(const std::string& path, const Markers& m, const std::string& title) {
    SygnalType s;
    s.Adres = path;
    ReadDescription(Prog, s, true);
    SygnalOpisType& o = Prog.SygnalOpis;
    o.Tyt = title;
    o.Int = m.Int;
    o.Out = m.Out;
    o.Mix = m.Mix;
    o.NwP = m.NwP;
    o.NwK = m.NwK;
    o.FIn = m.FIn;
    o.FOu = m.FOu;
    TextsToTimes(o, s);
    WriteDescription(Prog, s);
    ASSERT_EQ(Prog.LastIoResult, 0);
  }
  SygnalType Record(const std::string& path) {
    SygnalType s;
    SetPlaceholder(s, 1);
    s.Adres = path;
    return s;
  }
  SygnalType Read(const std::string& path) {
    SygnalType s = Record(path);
    ReadDescription(Prog, s, true);
    return s;
  }
  // Runs the dialog's timers until pre-listening stops (at most ms).
  void RunUntilStopped(OpisNagr& d, int ms) {
    for (int t = 0; t < ms && d.Odsluch(); t += 10) Clock.Advance(10);
  }

  VirtualBackend backend;
  Wyjscia wyjscia;
};

TEST_F(OpisNagrTest, WithoutMarkerTextsTheMarkersTakeTheirDefaults) {
  const std::string path = Make("A.WAV", 10);
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  EXPECT_TRUE(d.FileFound());
  EXPECT_EQ(d.Total(), 10000);
  EXPECT_EQ(d.Czasy(), (Znaczniki{0, 10000, 0, 10000, 0, 10000}));
  EXPECT_EQ(d.Etykiety_().Calosc, "00:10.000");
  EXPECT_EQ(d.Etykiety_().Intro, "00:00.0");
  EXPECT_EQ(d.Etykiety_().Outro, "00:00.0");
  // The whole view holds the recording in its middle.
  const WidokFali& w = d.Widok(kWidokCalosc);
  EXPECT_GE(w.X(0), 9);
  EXPECT_NEAR(w.X(0) + w.X(10000), w.Width, 2);
  EXPECT_TRUE(d.KolorNiebieski());
}

struct Correction {
  const char* Name;
  Markers Stored;
  Znaczniki Expected;
};

class StoredMarkers : public OpisNagrTest, public ::testing::WithParamInterface<Correction> {};

TEST_P(StoredMarkers, AreCorrectedAtOpening) {
  const std::string path = Make("A.WAV", 10, GetParam().Stored);
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  EXPECT_EQ(d.Czasy(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMarkers,
    ::testing::Values(
        // A new start after the new end: the new end goes to the end.
        Correction{"NewStartAfterNewEnd", {"", "", "", "00:06.000", "00:04.000", "", ""}, {0, 10000, 6000, 10000, 6000, 10000}},
        Correction{"FadeInBeforeNewStart", {"", "", "", "00:02.000", "", "00:01.000", ""}, {0, 10000, 2000, 10000, 2000, 10000}},
        Correction{"FadeOutAfterNewEnd", {"", "", "", "", "00:08.000", "", "00:09.000"}, {0, 10000, 0, 8000, 0, 8000}},
        // Zero ends, outros and fade-outs mean the end.
        Correction{"ZeroEnds", {"00:01.000", "00:00.000", "", "", "00:00.000", "", "00:00.000"}, {1000, 10000, 0, 10000, 0, 10000}},
        Correction{"AsStored", {"00:01.500", "00:08.500", "", "00:00.500", "00:09.500", "00:01.000", "00:09.000"}, {1500, 8500, 500, 9500, 1000, 9000}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpisNagrTest, MissingFileHasNoWaveformAndPlaysNothing) {
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record("D:\\NONE.WAV"), true);
  EXPECT_FALSE(d.FileFound());
  EXPECT_EQ(d.Total(), 0);
  EXPECT_FALSE(d.KolorNiebieski());
  d.StartOdsluchu();
  Clock.Advance(300);
  EXPECT_EQ(d.Kanal()->Playing, 0);
  // Nothing is written to a file that does not exist.
  EXPECT_FALSE(d.Akceptuj());
  EXPECT_FALSE(std::filesystem::exists(Dir / "NONE.WAV"));
  ASSERT_FALSE(Operator.Shown.empty());
  EXPECT_EQ(Operator.Shown.back().rfind("Błąd", 0), 0u) << Operator.Shown.back();
}

TEST_F(OpisNagrTest, IntroWhileStoppedCountsInAndSoundStartsAtTheNewBeginning) {
  const std::string path = Make("A.WAV", 10, {"00:02.000", "", "", "00:00.500", "", "00:00.500", ""});
  backend.Record(1).Capture = true;
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  d.PrzyciskZnacznika(Znacznik::Intro);
  EXPECT_TRUE(d.Odsluch());
  EXPECT_EQ(d.Cursor(), -1000);
  // Silent count-in: nothing plays while the cursor is before the new beginning.
  int64_t firstCursor = -1;
  for (int t = 0; t < 2000 && firstCursor < 0; t += 10) {
    Clock.Advance(10);
    if (d.Kanal()->Playing) firstCursor = d.Cursor();
    else EXPECT_LT(d.Cursor(), 500);
  }
  EXPECT_EQ(firstCursor, 500);
  Clock.Advance(200);
  // The first sound heard is the frame at 500 ms.
  const auto& c = backend.Record(1).Captured;
  size_t i = 0;
  while (i + 1 < c.size() && c[i] == 0) i += 2;
  ASSERT_LT(i + 1, c.size());
  const double frame = double(c[i + 1]) / c[i] * kRate * 10;
  EXPECT_NEAR(frame / kRate * 1000, 500, 2);
  EXPECT_NEAR(c[i], 16000, 20);  // no fade-in: full level at once
}

TEST_F(OpisNagrTest, PreListeningFollowsTheFadeCurves) {
  const std::string path = Make("A.WAV", 10, {"", "", "", "00:01.000", "00:09.000", "00:04.000", "00:06.000"});
  backend.Record(1).Capture = true;
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  d.PrzyciskZnacznika(Znacznik::NPocz);  // from 3 s before the new beginning
  EXPECT_EQ(d.Cursor(), -2000);
  RunUntilStopped(d, 15000);
  EXPECT_FALSE(d.Odsluch());
  EXPECT_EQ(d.Kanal()->Playing, 0);
  const auto& c = backend.Record(1).Captured;
  size_t i0 = 0;
  while (i0 + 1 < c.size() && c[i0] == 0) i0 += 2;
  ASSERT_LT(i0 + 1, c.size());
  const size_t first = i0 / 2;
  const size_t frames = c.size() / 2;
  // Started at the new beginning: 3.5 s of sound later the file is at 4.5 s.
  const size_t later = (first + static_cast<size_t>(3.5 * kRate)) * 2;
  ASSERT_LT(later + 1, c.size());
  EXPECT_NEAR(double(c[later + 1]) / c[later] * 10 * 1000, 4500, 2);
  int compared = 0;
  for (size_t b = first; b + 441 <= frames; b += 441) {
    const double t = 1000 + double(b - first) / kRate * 1000;  // ms of the file
    const double mid = t + 5;
    // Skip the blocks that straddle a bend of the curve.
    if (std::fabs(t - 4000) < 40 || std::fabs(t - 6000) < 40 || t > 8960) continue;
    double sum = 0;
    for (size_t k = b; k < b + 441; ++k) sum += std::abs(c[k * 2]);
    const double level = 20 * std::log10(sum / 441 / 16000.0);
    int32_t expected = 0;
    if (mid < 4000) expected = PoziomZaniku(Zanik::Narastanie, static_cast<int64_t>(mid), 1000, 4000, 0);
    else if (mid >= 6000) expected = PoziomZaniku(Zanik::Wygaszanie, static_cast<int64_t>(mid), 6000, 9000, 0);
    EXPECT_NEAR(level, expected / 100.0, 0.5) << "at " << t << " ms";
    ++compared;
  }
  EXPECT_GT(compared, 700);
  // Silence after the new end.
  const size_t end = first + static_cast<size_t>(8.05 * kRate);
  for (size_t k = end; k < frames; ++k) ASSERT_EQ(c[k * 2], 0) << k;
}

TEST_F(OpisNagrTest, DraggingTheNewBeginningPushesTheFadeIn) {
  const std::string path = Make("A.WAV", 10, {"", "", "", "00:01.000", "", "00:02.000", "00:08.000"});
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  // Beginning view: 10 ms a pixel from 0.
  const WidokFali& v = d.Widok(kWidokPoczatek);
  ASSERT_EQ(v.Offset, 0);
  ASSERT_EQ(v.Step, 1);
  EXPECT_EQ(d.Trafiony(kWidokPoczatek, 103, v.Height - 3), Znacznik::NPocz);
  EXPECT_EQ(d.Trafiony(kWidokPoczatek, 203, 3), Znacznik::FadeIn);
  d.ZacznijPrzeciaganie(kWidokPoczatek, Znacznik::NPocz, 103);
  d.Przeciagaj(103 + 150);
  EXPECT_EQ(d.Czasy().NewStart, 2500);
  EXPECT_EQ(d.Czasy().FadeIn, 2500);
  d.Przeciagaj(53);  // back: the fade-in stays where it was pushed
  EXPECT_EQ(d.Czasy().NewStart, 500);
  EXPECT_EQ(d.Czasy().FadeIn, 2500);
  d.Przeciagaj(-500);  // not before the recording's start
  EXPECT_EQ(d.Czasy().NewStart, 0);
  d.KoniecPrzeciagania();
  // The fade-in is held before the fade-out.
  d.ZacznijPrzeciaganie(kWidokPoczatek, Znacznik::FadeIn, 250);
  d.Przeciagaj(250 + 2000);  // not past the fade-out
  EXPECT_EQ(d.Czasy().FadeIn, 8000);
  d.KoniecPrzeciagania();
  // The new end dragged before the fade-out pushes it back, not before the fade-in.
  const WidokFali& w = d.Widok(kWidokCalosc);
  d.ZacznijPrzeciaganie(kWidokCalosc, Znacznik::NKon, w.X(10000));
  d.Przeciagaj(w.X(10000) - 5000);
  EXPECT_EQ(d.Czasy().NewEnd, d.Czasy().FadeOut);
  EXPECT_GE(d.Czasy().NewEnd, 8000);
  EXPECT_LT(d.Czasy().NewEnd, 8000 + 10 * w.Step);
}

TEST_F(OpisNagrTest, MarkerButtonsWhilePreListeningTakeTheCursor) {
  const std::string path = Make("A.WAV", 10, {"", "", "", "00:01.000", "00:09.000", "00:02.000", "00:08.000"});
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  d.KlikniecieWidoku(kWidokPoczatek, 150, true);  // right press at 1.5 s: pre-listen from there
  ASSERT_TRUE(d.Odsluch());
  Clock.Advance(300);
  const int64_t at = d.Cursor();
  EXPECT_GE(at, 1700);
  d.PrzyciskZnacznika(Znacznik::NPocz);  // before the fade-in: taken, and it stops
  EXPECT_FALSE(d.Odsluch());
  EXPECT_EQ(d.Czasy().NewStart, at);
  EXPECT_EQ(d.Czasy().FadeIn, 2000);
  // "FadeOut" outside [fade-in, new end] is ignored; "NKon" before the fade-in too.
  d.KlikniecieWidoku(kWidokPoczatek, 150, true);
  Clock.Advance(100);
  d.PrzyciskZnacznika(Znacznik::FadeOut);
  EXPECT_TRUE(d.Odsluch());
  EXPECT_EQ(d.Czasy().FadeOut, 8000);
  d.PrzyciskZnacznika(Znacznik::NKon);
  EXPECT_EQ(d.Czasy().NewEnd, 9000);
  d.PrzyciskZnacznika(Znacznik::Outro);  // always taken
  EXPECT_FALSE(d.Odsluch());
  EXPECT_LT(d.Czasy().Outro, 2000);
}

TEST_F(OpisNagrTest, ViewsZoomWithinTheirLimitsAndScroll) {
  const std::string path = Make("A.WAV", 20);
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  for (int i = 0; i < 10; ++i) d.ZoomMinus(kWidokPoczatek);
  EXPECT_EQ(d.Widok(kWidokPoczatek).Step, 128);
  for (int i = 0; i < 10; ++i) d.ZoomPlus(kWidokPoczatek);
  EXPECT_EQ(d.Widok(kWidokPoczatek).Step, 1);
  // The end view ends 100 ms after the recording at its starting position.
  const WidokFali& e = d.Widok(kWidokKoniec);
  EXPECT_EQ(e.Offset + e.Span(), 20000 + 100);
  d.ScrollKoniec = 0;
  d.RozlozWidoki();
  EXPECT_EQ(d.Widok(kWidokKoniec).Offset, 20000 - e.Span() + 100 - 10000);
  d.ScrollPoczatek = OpisNagr::kScrollMax;
  d.RozlozWidoki();
  EXPECT_EQ(d.Widok(kWidokPoczatek).Offset, 10000);
}

TEST_F(OpisNagrTest, IntroAndOutroEditsDoNotLastButMixDoes) {
  const std::string path = Make("A.WAV", 10, {"00:03.000", "00:08.000", "01:05.250", "", "", "", ""});
  {
    OpisNagr d(Prog, &wyjscia);
    d.Otworz(Record(path), true);
    EXPECT_EQ(d.Tekst(kIntroEdit), "03");
    EXPECT_EQ(d.Tekst(kMixEdit), "05");
    ASSERT_TRUE(d.Akceptuj());  // unchanged: the whole Mix text stays
  }
  EXPECT_EQ(Read(path).Mix, 65250);
  {
    OpisNagr d(Prog, &wyjscia);
    d.Otworz(Record(path), true);
    d.UstawTekst(kIntroEdit, "09");
    d.UstawTekst(kOutroEdit, "01");
    d.UstawTekst(kMixEdit, "07");
    d.UstawTekst(kUtworEdit, std::string(70, 'x') + Utf8ToMazovia("ą"));
    ASSERT_TRUE(d.Akceptuj());
  }
  const SygnalType s = Read(path);
  EXPECT_EQ(s.Int, 3000);
  EXPECT_EQ(s.Out, 8000);
  EXPECT_EQ(s.Mix, 7000);
  EXPECT_EQ(Prog.SygnalOpis.Tyt, std::string(62, 'x'));
}

TEST_F(OpisNagrTest, ComboTextsAreCutToTheirFields) {
  WriteMp2Silence(Dir / "A.MP2", 200);
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record("D:\\A.MP2"), true);
  const std::string female = Utf8ToMazovia(KontrolkiOpisu()[kGenderComboBox].Lista[1]);
  d.UstawTekst(kGenderComboBox, female);
  d.UstawTekst(kNarodowoscComboBox1, Utf8ToMazovia("POL - polski"));
  d.UstawTekst(kNastrojComboBox, Utf8ToMazovia("Ż – żywy"));
  ASSERT_TRUE(d.Akceptuj());
  Read("D:\\A.MP2");
  EXPECT_EQ(Prog.SygnalOpis.Gen, female.substr(0, 20));
  EXPECT_EQ(Prog.SygnalOpis.Nar, "POL");
  EXPECT_EQ(MazoviaToUtf8(Prog.SygnalOpis.Nas.substr(0, 1)), "Ż");
}

TEST_F(OpisNagrTest, ReadOnlyWritesNothing) {
  const std::string path = Make("A.WAV", 5);
  const std::string before = Get("A.WAV");
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), false);
  d.UstawTekst(kUtworEdit, "Nowy");
  EXPECT_FALSE(d.Czysc(true));
  EXPECT_FALSE(d.Czysc(false));
  EXPECT_FALSE(d.Akceptuj());
  EXPECT_TRUE(Operator.Shown.empty());
  EXPECT_FALSE(d.ArchiwumDostepne());
  EXPECT_EQ(Get("A.WAV"), before);
}

TEST_F(OpisNagrTest, ClearAndRestore) {
  const std::string path = Make("A.WAV", 10, {"00:01.000", "00:08.000", "", "00:00.500", "00:09.000", "", ""}, "Stary");
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  const Znaczniki opened = d.Czasy();
  Operator.Say(kKodNie);
  EXPECT_FALSE(d.Czysc(true));  // not confirmed
  EXPECT_EQ(d.Czasy(), opened);
  ASSERT_TRUE(d.Czysc(true));
  EXPECT_EQ(d.Czasy(), (Znaczniki{0, 10000, 0, 10000, 0, 10000}));
  ASSERT_TRUE(d.Poczatkowe(true));
  EXPECT_EQ(d.Czasy(), opened);
  ASSERT_TRUE(d.Czysc(false));
  EXPECT_EQ(d.Tekst(kUtworEdit), "");
  ASSERT_TRUE(d.Poczatkowe(false));
  EXPECT_EQ(d.Tekst(kUtworEdit), "Stary");
  EXPECT_EQ(Operator.Shown[0], "Decyzja2: Czy zerować ustawienia?");
}

TEST_F(OpisNagrTest, AcceptWritesTheDialogsOwnTextsAndReportsErrors) {
  const std::string path = Make("A.WAV", 5, {}, "Moj");
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  // The engine read another recording's description meanwhile.
  Prog.SygnalOpis.Tyt = "Cudzy";
  Operator.Say(kKodNie);
  EXPECT_FALSE(d.Akceptuj());  // not confirmed: nothing written
  ASSERT_TRUE(d.Akceptuj());
  Read(path);
  EXPECT_EQ(Prog.SygnalOpis.Tyt, "Moj");
  // The file went away while the dialog was open: the error, and the dialog stays.
  d.Otworz(Record(path), true);
  std::filesystem::remove(Dir / "A.WAV");
  Operator.Shown.clear();
  EXPECT_FALSE(d.Akceptuj());
  ASSERT_EQ(Operator.Shown.size(), 2u);
  EXPECT_EQ(Operator.Shown[1].rfind("Błąd", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(Dir / "A.WAV"));
}

std::string DescribeText(const std::filesystem::path& file) {
  std::ostringstream out, err;
  EXPECT_EQ(DescribeCommand({file.string()}, out, err), 0) << err.str();
  return out.str();
}

TEST_F(OpisNagrTest, AcceptingUnchangedKeepsTheDescriptionAndTheAudio) {
  Make("FULL.WAV", 6, {"00:01.000", "00:05.000", "00:02.000", "00:00.200", "00:05.800", "00:00.500", "00:05.500"},
       Utf8ToMazovia("Zażółć"));
  Make("BARE.WAV", 6);
  WriteMp2Silence(Dir / "A.MP2", 100);
  for (const char* name : {"FULL.WAV", "BARE.WAV", "A.MP2"}) {
    SCOPED_TRACE(name);
    const std::string before = DescribeText(Dir / name);
    const std::string bytes = Get(name);
    OpisNagr d(Prog, &wyjscia);
    d.Otworz(Record(std::string("D:\\") + name), true);
    ASSERT_TRUE(d.Akceptuj());
    EXPECT_EQ(DescribeText(Dir / name), before);
    const std::string after = Get(name);
    if (std::string(name).find(".WAV") != std::string::npos) {
      // The audio data bytes: from the data chunk on, as long as it is.
      const size_t at = bytes.find("data");
      ASSERT_NE(at, std::string::npos);
      const size_t n = Le32At(bytes, at + 4);
      EXPECT_EQ(after.substr(after.find("data"), n + 8), bytes.substr(at, n + 8));
    } else {
      EXPECT_EQ(after, bytes);
    }
  }
}

TEST_F(OpisNagrTest, OverviewArrivesAfterOpening) {
  const std::string path = Make("A.WAV", 3);
  int changes = 0;
  OpisNagr d(Prog, &wyjscia);
  d.PoZmianie = [&] { ++changes; };
  d.Otworz(Record(path), true);
  EXPECT_EQ(d.Przeglad_(), nullptr);  // the envelope fill until then
  for (int i = 0; i < 2000 && d.Przeglad_() == nullptr; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock.RunPending();
  }
  ASSERT_NE(d.Przeglad_(), nullptr);
  EXPECT_EQ(d.Przeglad_()->size(), 300u);
  EXPECT_EQ((*d.Przeglad_())[10], WartoscPrzegladu(16000));
  EXPECT_GT(changes, 0);
}

// Opening lists no folder: the .OBW (here in another letter case) is looked
// for on the overview worker, and the views get it when the worker answers.
TEST_F(OpisNagrTest, OverviewFileIsLookedForOffTheOpeningThread) {
  const std::string path = Make("A.WAV", 3);
  WriteBytes(Dir / "a.obw", std::string(128, '\0') + "\x01\x02\x03");
  ListingWatch watch;
  OpisNagr d(Prog, &wyjscia);
  d.Otworz(Record(path), true);
  EXPECT_EQ(d.Przeglad_(), nullptr);
  EXPECT_TRUE(d.PrzegladOczekuje());
  for (int i = 0; i < 2000 && d.Przeglad_() == nullptr; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock.RunPending();
  }
  ASSERT_NE(d.Przeglad_(), nullptr);
  EXPECT_EQ(*d.Przeglad_(), (std::vector<uint8_t>{1, 2, 3}));
  const auto listings = watch.Listings();
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_NE(listings[0].Thread, std::this_thread::get_id());
}

TEST(WidokFali, BarsOnlyWhereTheOverviewHasBytes) {
  WidokFali v{-100, 2, 50, 100};  // 20 ms a pixel, time 0 at pixel 5
  const Obwiednia o{0, 0, 1000, 1000};
  const std::vector<uint8_t> overview(20, 131);  // 200 ms of overview for a 1 s recording
  const auto cols = KolumnyFali(v, o, 1000, &overview);
  ASSERT_EQ(cols.front().X, 5);
  ASSERT_EQ(cols.back().X, 49);  // clipped by the view
  for (const auto& c : cols) {
    const int column = c.X - 5 + 1;  // counted from 1 at the paint box's edge
    EXPECT_EQ(c.Obwiednia, column * 2 > 20) << c.X;
    if (!c.Obwiednia) {
      EXPECT_EQ(c.Wysokosc, 50) << c.X;  // 100 / 262 x 131
    }
  }
  // Without an overview: the envelope fill, rising from the new beginning.
  const auto fill = KolumnyFali(v, Obwiednia{0, 400, 1000, 1000}, 1000, nullptr);
  EXPECT_EQ(fill[0].Wysokosc, 0);
  EXPECT_EQ(fill[10].Wysokosc, 50);
  EXPECT_EQ(fill[30].Wysokosc, 100);
}

TEST(WidokFali, MappingAndZoomLimits) {
  WidokFali v{-105, 3, 100, 50};
  EXPECT_EQ(v.X(-105), 0);
  EXPECT_EQ(v.X(0), 3);  // 105 / 30, toward zero
  EXPECT_EQ(v.X(-200), -3);
  EXPECT_EQ(v.T(4), 15);
  EXPECT_EQ(v.Span(), 3001);
  v.ZoomPlus();
  EXPECT_EQ(v.Step, 1);
  v.ZoomPlus();
  EXPECT_EQ(v.Step, 1);
  v.Step = 100;
  v.ZoomMinus();
  EXPECT_EQ(v.Step, 128);
}

TEST_F(OpisNagrTest, EntryPoints) {
  const std::string path = Make("A.WAV", 2);
  std::vector<std::pair<SygnalType, bool>> shown;
  const PokazOpis show = [&](const SygnalType& s, bool e) {
    shown.push_back({s, e});
    return true;
  };
  EXPECT_TRUE(EditFileDescription(Prog, "A.WAV", path, show));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].second);
  EXPECT_EQ(shown[0].first.Adres, path);
  EXPECT_EQ(shown[0].first.Nazwa, "A.WAV");
  EXPECT_EQ(shown[0].first.Rodzaj, kRodzajSig);
  // Eight tracks are refused with their message; other files are not recordings.
  WriteBytes(Dir / "E.WAV", CanonicalWav(Audio(1600), 8));
  EXPECT_FALSE(EditFileDescription(Prog, "E.WAV", "D:\\E.WAV", show));
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Zbiór 8-śladowy | (odtwarzany tylko z katalogu)");
  EXPECT_FALSE(EditFileDescription(Prog, "A.TXT", "D:\\A.TXT", show));
  EXPECT_EQ(shown.size(), 1u);

  // The main window's "~Info": read only, from a WAV placeholder of the item.
  InfoPozycji(Prog, show);
  EXPECT_EQ(shown.size(), 1u);  // empty list
  PozycjaType item;
  item.Ide = "UTWOR";
  item.Adr = path;
  Prog.Lista.WstawPozycje(1, item);
  Prog.Lista.Biezaca = 1;
  InfoPozycji(Prog, show);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[1].second);
  EXPECT_EQ(shown[1].first.Nazwa, "UTWOR");
  EXPECT_EQ(shown[1].first.Adres, path);
  EXPECT_EQ(shown[1].first.Rodzaj, kRodzajWav);
}

}  // namespace
}  // namespace pelorix
