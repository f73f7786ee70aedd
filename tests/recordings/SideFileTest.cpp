/*
 * Tests the side file that holds a recording's description, a .DAT file beside the audio (S.MP3
 * gives S.DAT), through ReadDatLines, WriteDescription and ReadDescription. The fixture maps drive
 * D: to a temporary folder, so each test puts audio there and then reads the side file back.
 * Parsing checks cover trimming, case-free keys, repeated keys and the old "Mix=time letter" form.
 * The round trip checks line order and which fields survive a write and a read. The last two tests
 * cover a missing side file and a write that fails.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;

class SideFileTest : public RecordingTest {};

TEST(SideFileLines, KeysValuesAndOldMixLetters) {
  // Each case parses the text and gives the Tyt, Mix and Zak it must yield.
  struct Case {
    const char* name;
    const char* text;
    const char* tyt;
    const char* mix;
    const char* zak;
  } cases[] = {
      {"trimmed keys and values", " tyt = Tytuł z końcem \r\nmix = 03:12.500 F\r\n", "Tytuł z końcem", "03:12.500", "F"},
      {"Zak before old Mix", "Zak=C\r\nMix=00:05.000 F\r\n", "", "00:05.000", "F"},
      {"new Mix keeps Zak", "Mix=00:05.000\r\nZak=C\r\n", "", "00:05.000", "C"},
      {"lower-case letter", "MIX=00:07.250 c\n", "", "00:07.250", "c"},
      {"comments and junk", ";Tyt=Nie\r\n\r\nbez znaku\r\nLit=x\r\niobw=30\r\nTYT=Tak\r\n", "Tak", "", ""},
      {"later wins", "Tyt=A\r\nTyt=B\r\n", "B", "", ""},
  };
  // An old Mix line with a trailing letter overwrites an earlier Zak, while a Mix line without a
  // letter leaves Zak as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SygnalOpisType o;
    ReadDatLines(Utf8ToMazovia(c.text), o);
    EXPECT_EQ(o.Tyt, Utf8ToMazovia(c.tyt));
    EXPECT_EQ(o.Mix, c.mix);
    EXPECT_EQ(o.Zak, c.zak);
    // iobw stays empty even when the text has an "iobw=30" line, so these lines do not fill it.
    EXPECT_EQ(o.iobw, "");
  }
  SygnalOpisType o;
  // The short keys CRD, ENG, SFT and KEY fill the I-prefixed fields. The 80-character Wyk value is
  // cut to 50.
  ReadDatLines("CRD=2004-01-15\r\nENG=Jan\r\nSFT=Inny\r\nKEY=klucze\r\nWyk=" + std::string(80, 'w') + "\r\n", o);
  EXPECT_EQ(o.ICRD, "2004-01-15");
  EXPECT_EQ(o.IENG, "Jan");
  EXPECT_EQ(o.ISFT, "Inny");
  EXPECT_EQ(o.IKEY, "klucze");
  EXPECT_EQ(o.Wyk, std::string(50, 'w'));
}

TEST_F(SideFileTest, WrittenInOrderAndReadBackByteForByte) {
  Put("S.MP3", Repeat(Mp3Frame128(), 10));
  SygnalType s;
  s.Adres = "D:\\S.MP3";
  s.Rodzaj = kRodzajMp3;
  s.Tot = 61000;
  s.Mix = 2500;
  SygnalOpisType& o = Prog.SygnalOpis;
  ClearDescription(o);
  int i = 0;
  // Fills every keyed field with distinct text cut to its Max, so a value cut on writing cannot
  // spoil the byte-for-byte comparison.
  for (const auto& p : PolaOpisu()) {
    if (std::string_view(p.Klucz).empty()) continue;
    o.*(p.Tekst) = (Utf8ToMazovia("żółć") + std::to_string(i++) + std::string(80, 'q')).substr(0, p.Max);
  }
  // Tot is written from s.Tot (61000 ms), not from this text.
  o.Tot = "stary";  // the times come from the record
  const SygnalOpisType before = o;
  WriteDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  // Writing must leave the in-memory description unchanged.
  EXPECT_EQ(o, before);

  const std::string file = Get("S.DAT");
  // The file opens with an empty Lit line, then Tyt.
  EXPECT_EQ(file.substr(0, 6 + 4), "Lit=\r\nTyt=");
  EXPECT_NE(file.find("\r\nZak=" + o.Zak + "\r\nTmc="), std::string::npos);
  EXPECT_NE(file.find("\r\nTot=01:01.000\r\nInt=\r\nOut=\r\nMix=00:02.500\r\n"), std::string::npos);
  EXPECT_NE(file.find(Utf8ToMazovia("żółć")), std::string::npos);
  // CRD is not written to the side file, which is why the read-back loop skips CRD, ENG, SFT and
  // KEY.
  EXPECT_EQ(file.find("CRD="), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 6), "FrK=\r\n");

  SygnalType back;
  back.Adres = s.Adres;
  ReadDescription(Prog, back, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  // Fields named by a time marker are skipped, because reading fills them from the record and not
  // from the file's text.
  auto isTime = [](const char* name) {
    for (const auto& z : ZnacznikiCzasu())
      if (std::string_view(z.Nazwa) == name) return true;
    return false;
  };
  for (const auto& p : PolaOpisu()) {
    const std::string_view key = p.Klucz;
    if (key.empty() || key == "CRD" || key == "ENG" || key == "SFT" || key == "KEY") continue;
    if (isTime(p.Nazwa)) continue;
    EXPECT_EQ(Prog.SygnalOpis.*(p.Tekst), before.*(p.Tekst)) << p.Nazwa;
  }
  // The time lines come from the record's markers.
  EXPECT_EQ(Prog.SygnalOpis.Int, "");
  // 61000 ms becomes "01:01.000".
  EXPECT_EQ(Prog.SygnalOpis.Tot, "01:01.000");
  EXPECT_EQ(back.Tot, 61000);
  EXPECT_EQ(back.Mix, 2500);
  EXPECT_EQ(back.Tytul, before.Tyt);
}

// With no N.DAT the read still reports success. It marks the title "Nie ma opisu", clears the old
// text fields and leaves the record's markers as they were.
TEST_F(SideFileTest, MissingSideFileMeansNoDescription) {
  Put("N.MP2", Repeat(Mp2Frame(), 4));
  SygnalType s;
  s.Adres = "D:\\N.MP2";
  s.Int = 1234;
  Prog.SygnalOpis.Wyk = "stary";
  ReadDescription(Prog, s, true);
  EXPECT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.Tytul, "Nie ma opisu");
  EXPECT_EQ(Prog.SygnalOpis.Wyk, "");
  EXPECT_EQ(s.Int, 1234);
}

// The folder BRAK does not exist, so the write fails and exactly one message starting "Błąd: " is
// shown.
TEST_F(SideFileTest, FailedWriteKeepsTheOldFileAndIsShown) {
  Put("W.MP2", Repeat(Mp2Frame(), 4));
  SygnalType s;
  s.Adres = "D:\\BRAK\\W.MP2";
  s.Rodzaj = kRodzajMp2;
  WriteDescription(Prog, s);
  EXPECT_NE(Prog.LastIoResult, 0);
  ASSERT_EQ(Operator.Shown.size(), 1u);
  EXPECT_EQ(Operator.Shown[0].rfind("Błąd: ", 0), 0u);

  // A side file that cannot be replaced (a folder stands in its place).
  std::filesystem::create_directories(Dir / "W.DAT");
  s.Adres = "D:\\W.MP2";
  WriteDescription(Prog, s);
  EXPECT_NE(Prog.LastIoResult, 0);
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "W.DAT"));
}

}  // namespace
}  // namespace pelorix
