/*
 * Checks how recordings' descriptions are read, created and judged. ReadDescription picks a reader
 * by extension, NewDescription fills a fresh description, placeholders are never written,
 * CheckPlayable explains each rejection to the operator, and ResolveAddress normalises list
 * addresses or finds them on disk. All files are written with Put under the fixture's D: drive,
 * and messages are compared through Operator.Shown.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;

class DescriptionsTest : public RecordingTest {};

TEST_F(DescriptionsTest, ReadByExtensionOnly) {
  Put("a.wav", CanonicalWav(Audio(400)));
  Put("B.MP3", Repeat(Mp3Frame128(), 3));
  Put("C.TXT", CanonicalWav(Audio(400)));
  Put("D.WAV", Repeat(Mp3Frame128(), 3));

  SygnalType s;
  // The extension is matched without regard to case, so D:\A.WAV finds the file written as a.wav.
  s.Adres = "D:\\A.WAV";
  Prog.SygnalOpis.Wyk = "stary";
  ReadDescription(Prog, s, false);
  EXPECT_EQ(s.Rodzaj, kRodzajWav);
  // The shared description is reset on every read, even when the file holds no texts.
  EXPECT_EQ(Prog.SygnalOpis.Wyk, "");  // cleared even without texts

  s.Adres = "D:\\b.mp3";
  ReadDescription(Prog, s, false);
  EXPECT_EQ(s.Rodzaj, kRodzajMp3);

  SetPlaceholder(s, 1);
  s.Adres = "D:\\C.TXT";
  SygnalType before = s;
  ReadDescription(Prog, s, true);
  // An unknown extension leaves the signal exactly as it was.
  EXPECT_EQ(s, before);

  // A side file beside a WAV file is never read.
  Put("A.DAT", "Tyt=Z boku\r\n");
  s.Adres = "D:\\A.WAV";
  // WAV texts come only from the file itself, so the title stays empty.
  ReadDescription(Prog, s, true);
  EXPECT_EQ(s.Tytul, "");
}

TEST_F(DescriptionsTest, NewDescriptionNamesTodayTheUserAndTheProgram) {
  Prog.SygnalOpis.Wyk = "stary";
  Prog.Konfiguracja.Nastawy.Id = Utf8ToCp1250("Łukasz Świątek z długim nazwiskiem");
  // The date comes from the fixture's clock. IENG is the user's identifier converted from CP1250
  // to Mazovia and cut to 20 bytes.
  NewDescription(Prog);
  SygnalOpisType expected;
  expected.Tyt = "Bez opisu";
  expected.ICRD = "2004-03-07";
  expected.IENG = Utf8ToMazovia("Łukasz Świątek z długim nazwiskiem").substr(0, 20);
  expected.ISFT = "Pelorix";
  EXPECT_EQ(Prog.SygnalOpis, expected);
}

TEST_F(DescriptionsTest, PlaceholdersAreNotWritten) {
  for (int variant : {1, 2}) {
    SygnalType s;
    SetPlaceholder(s, variant);
    Prog.LastIoResult = 0;
    // Even with Rodzaj cleared, variant 2 writes nothing and reports no I/O error.
    if (variant == 2) s.Rodzaj = 0;
    WriteDescription(Prog, s);
    EXPECT_EQ(Prog.LastIoResult, 0);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path()));
  }
  SygnalType s;
  SetPlaceholder(s, 2);
  // Variant 2 is an empty WAV whose data starts and ends at byte 22. Variant 1 is a SIG
  // placeholder positioned at 512.
  EXPECT_EQ(s.Adres, "Nie_ma.WAV");
  EXPECT_EQ(s.DanePocz, 22);
  EXPECT_EQ(s.DaneKon, 22);
  EXPECT_EQ(s.Tot, -1);
  SetPlaceholder(s, 1);
  EXPECT_EQ(s.Adres, "Nie_ma.SIG");
  EXPECT_EQ(s.Rodzaj, kRodzajSig);
  EXPECT_EQ(s.Pozycja, 512);
}

TEST_F(DescriptionsTest, CheckPlayableShowsTheReason) {
  struct Case {
    const char* name;
    std::string bytes;
    bool playable;
    std::vector<std::string> shown;
  } cases[] = {
      {"OK.WAV", CanonicalWav(Audio(100)), true, {}},
      {"OK.MP2", Repeat(Mp2Frame(), 3), true, {}},
      {"EIGHT.WAV", CanonicalWav(Audio(160), 8), false,
       {"Informacja: Zbiór 8-śladowy | (odtwarzany tylko z katalogu)"}},
      // What the decoder plays is playable: 8 to 32 bits, floats.
      {"B24.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 24)) + Chunk("data", Audio(60))), true, {}},
      {"B8.WAV", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 8)) + Chunk("data", Audio(60))), true, {}},
      {"FLOAT.WAV", Riff(Chunk("fmt ", FmtBody(3, 2, 44100, 32)) + Chunk("data", Audio(64))), true, {}},
      {"B12.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 12)) + Chunk("data", Audio(64))), false,
       {"Błąd: Program obsługuje tylko zbiory 16 bitowe"}},
      {"ADPCM.WAV", Riff(Chunk("fmt ", FmtBody(2, 2, 44100, 4)) + Chunk("data", Audio(64))), false,
       {"Błąd: Program obsługuje tylko zbiory w formacie PCM", "Błąd: Program obsługuje tylko zbiory 16 bitowe"}},
      {"SIX.WAV", Riff(Chunk("fmt ", FmtBody(1, 6, 44100, 16)) + Chunk("data", Audio(120))), false,
       {"Błąd: Nieprawidłowy format zbioru |  (D:\\SIX.WAV)"}},
      {"SHORT.WAV", "RIFF", false, {"Błąd: Nieprawidłowy format zbioru |  (D:\\SHORT.WAV)"}},
      {"GARBAGE.MP3", std::string(3000, 'g'), false, {"Błąd: Nieprawidłowy format zbioru |  (D:\\GARBAGE.MP3)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Operator.Shown.clear();
    EXPECT_EQ(CheckPlayable(Prog, Put(c.name, c.bytes)), c.playable);
    EXPECT_EQ(Operator.Shown, c.shown);
  }
  Operator.Shown.clear();
  // A missing file is reported with its full address.
  EXPECT_FALSE(CheckPlayable(Prog, "D:\\BRAK.WAV"));
  EXPECT_EQ(Operator.Shown, std::vector<std::string>{"Błąd: Nie odnaleziono zbioru |  (D:\\BRAK.WAV)"});
}

TEST_F(DescriptionsTest, SummaryLineAndPlayingTime) {
  // 44100 × 4 bytes per second for 16-bit stereo gives 125 s. The extra 400 bytes are 100 frames,
  // about 2.27 ms, so DurationOfFile gives 125002 ms.
  Put("S.WAV", CanonicalWav(Audio(44100 * 4 * 125 + 400), 2, 44100));  // 125 s and a bit
  Put("M.WAV", CanonicalWav(Audio(22050 * 2 * 3), 1, 22050));
  Put("E.WAV", CanonicalWav(Audio(320), 8));
  EXPECT_EQ(FileInfoLine(Prog, "D:\\S.WAV"), "    44100 Hz    stereo       2m05s");
  EXPECT_EQ(FileInfoLine(Prog, "D:\\M.WAV"), "    22050 Hz      mono       0m03s");
  // Eight channels print "?" in place of mono or stereo.
  EXPECT_EQ(FileInfoLine(Prog, "D:\\E.WAV"), "    44100 Hz    ?       0m00s");
  EXPECT_EQ(FileInfoLine(Prog, "D:\\S.TXT"), "");
  EXPECT_EQ(DurationOfFile(Prog, "D:\\S.WAV"), 125002);
  // A missing file gives 0.
  EXPECT_EQ(DurationOfFile(Prog, "D:\\BRAK.WAV"), 0);
}

TEST_F(DescriptionsTest, ResolveAddress) {
  Put("MUZ/A_B.MP2", "x");
  Put("MUZ/A_B.WAV", "x");
  Put("MUZ/C.01", "x");
  Put("MUZ/E.WAV", "x");
  struct Case {
    const char* address;
    int format;
    // Format 1 only normalises the address: trailing spaces are cut from the name, the extension
    // is upper-cased, and no extension is left as it is. Format 2 changes "-" to "_" and, for a
    // name without an extension, looks for a matching file on disk. Here the MP2 is chosen over
    // the WAV, and the result is empty when nothing matches. A name that already has an extension
    // is only rewritten.
    const char* result;
  } cases[] = {
      {"D:\\MUZ\\Utwor  .mp3", 1, "D:\\MUZ\\Utwor.MP3"},
      {"D:\\x.wav", 1, "D:\\x.WAV"},
      {"D:x.wav", 1, "D:x.WAV"},
      {"D:\\MUZ\\BEZ", 1, "D:\\MUZ\\BEZ"},
      {"D:\\MUZ\\A-B", 2, "D:\\MUZ\\A_B.MP2"},
      {"D:\\MUZ\\C", 2, "D:\\MUZ\\C.01"},
      {"D:\\MUZ\\E", 2, "D:\\MUZ\\E.WAV"},
      {"D:\\MUZ\\F", 2, ""},
      {"D:\\MUZ\\G-H.WAV", 2, "D:\\MUZ\\G_H.WAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveAddress(Prog, c.address, c.format), c.result) << c.address;
}

}  // namespace
}  // namespace pelorix
