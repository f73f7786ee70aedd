// The singles set (.SIN), timelist (.LST) and profile (.PRO) files: byte
// for byte round trips of what the program writes, and the reading edge
// cases (short files, too many elements, empty titles and addresses, line
// breaks inside texts, failed writes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "library/BazaNagran.h"
#include "library/BazaOperacje.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
#include "station/Profil.h"
#include "support/TempDir.h"

namespace pelorix::test {
namespace {

// Sets a title passed through T, a network address, and single 7 emptied as deleted. The other
// nine singles keep their defaults, so one write covers each kind of entry.
ZestawSingli SampleSet() {
  ZestawSingli z;
  z.Single[0].Tytul = T("DŻINGIEL 1");
  z.Single[0].Adres = "C:\\SINGLE\\DZ1.WAV";
  z.Single[5].Tytul = "POWITANIE";
  z.Single[5].Adres = "H:\\SIEC\\POW.MP2";
  z.Single[6].Oproznij(kSingielUsuniety);
  return z;
}

TEST(SinglesFile, WrittenSetsReadBackAndWriteTheSameBytes) {
  TempDir dir;
  const ZestawSingli z = SampleSet();
  // 0 means the write succeeded. These bytes are later compared with a second write.
  ASSERT_EQ(ZapiszPlikSingli(dir / "A.SIN", z), 0);
  const std::string bytes = ReadBytes(dir / "A.SIN");
  // Twelve pairs, CR LF, empty singles as their dashes and an empty line.
  EXPECT_EQ(bytes.substr(0, 40), T("DŻINGIEL 1\r\nC:\\SINGLE\\DZ1.WAV\r\n----------\r\n\r\n").substr(0, 40));
  // Counts CR LF pairs. Twelve singles of two lines each give 24, so default singles still take
  // both of their lines.
  size_t lines = 0;
  for (size_t i = 0; (i = bytes.find("\r\n", i)) != std::string::npos; i += 2) ++lines;
  EXPECT_EQ(lines, 24u);

  ZestawSingli back;
  int read = 0;
  // The optional int* receives how many singles were read. All 12 are read here, because default
  // singles are written as well.
  ASSERT_EQ(CzytajPlikSingli(dir / "A.SIN", back, &read), 0);
  EXPECT_EQ(read, 12);
  // The deleted marker reads back as kSingielUsuniety, not as an empty single.
  EXPECT_EQ(back.Single[6].Tytul, kSingielUsuniety);
  ASSERT_EQ(ZapiszPlikSingli(dir / "B.SIN", back), 0);
  // Writing what was read must reproduce the first file byte for byte.
  EXPECT_EQ(ReadBytes(dir / "B.SIN"), bytes);
}

TEST(SinglesFile, ShortAndOddFilesFillTheFirstSingles) {
  TempDir dir;
  struct Case {
    std::string bytes;
    int read;
    std::string title2, address2;
  } cases[] = {
      {"A\r\nC:\\A.WAV\r\nB\r\nC:\\B.WAV\r\n", 2, "B", "C:\\B.WAV"},
      {"A\nC:\\A.WAV\nB", 2, "B", ""},  // LF only, the last address missing
      {"", 0, "----------", ""},
  };
  // Each case starts from a fresh set, and pairs fill from single 1. A final title with no address
  // line still counts, with an empty address. An empty file reads nothing but still returns 0.
  // Single 12 stays kSingielPusty in every case.
  for (const Case& c : cases) {
    WriteBytes(dir / "S.SIN", c.bytes);
    ZestawSingli z;
    int read = -1;
    EXPECT_EQ(CzytajPlikSingli(dir / "S.SIN", z, &read), 0);
    EXPECT_EQ(read, c.read) << c.bytes;
    EXPECT_EQ(z.Single[1].Tytul, c.title2) << c.bytes;
    EXPECT_EQ(z.Single[1].Adres, c.address2) << c.bytes;
    EXPECT_EQ(z.Single[11].Tytul, kSingielPusty);
  }
  ZestawSingli z;
  // A missing file returns 2 and a folder returns 5. The count pointer is optional.
  EXPECT_EQ(CzytajPlikSingli(dir / "NIE.SIN", z), 2);
  EXPECT_EQ(CzytajPlikSingli(dir.Path(), z), 5);  // a folder
}

TEST(SinglesFile, ALineBreakInATextIsWrittenAsASpaceAndAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  ZestawSingli z;
  // Each of the two break characters is written as a space, so "A\r\nB" reads back as "A  B" and
  // the following lines do not shift.
  z.Single[0].Tytul = "A\r\nB";
  ASSERT_EQ(ZapiszPlikSingli(dir / "A.SIN", z), 0);
  ZestawSingli back;
  CzytajPlikSingli(dir / "A.SIN", back);
  EXPECT_EQ(back.Single[0].Tytul, "A  B");
  // Single 2 is still empty, which shows the break did not start a new pair.
  EXPECT_EQ(back.Single[1].Tytul, kSingielPusty);

  // A target that cannot be replaced (a folder of that name) is reported
  // and the folder stays.
  std::filesystem::create_directory(dir / "X.SIN");
  WriteBytes(dir / "X.SIN" / "keep", "1");
  // Saving over a folder returns nonzero and leaves the folder's contents in place.
  EXPECT_NE(ZapiszPlikSingli(dir / "X.SIN", z), 0);
  EXPECT_EQ(ReadBytes(dir / "X.SIN" / "keep"), "1");
}

TEST(TimelistFile, RoundTripAndReadingRules) {
  TempDir dir;
  // The three elements cover noon, no time (-1), and the last second of the day.
  std::vector<TElemTListy> el(3);
  el[0].Czas = 12 * 3600;
  el[0].Tytul = "SYGNAL";
  el[0].Adres = "C:\\T\\SYG.WAV";
  el[1].Czas = -1;
  el[1].Tytul = T("ŻÓŁW");
  el[1].Adres = "C:\\T\\Z.WAV";
  el[2].Czas = 23 * 3600 + 59 * 60 + 59;
  el[2].Tytul = "X";
  el[2].Adres = "C:\\T\\X.MP2";
  ASSERT_EQ(ZapiszPlikTListy(dir / "A.LST", el), 0);
  const std::string bytes = ReadBytes(dir / "A.LST");
  // Each element is "HH:MM:SS title" and then the address, each line ending in CR LF. A missing
  // time is written as dashes.
  EXPECT_EQ(bytes.substr(0, 37), "12:00:00 SYGNAL\r\nC:\\T\\SYG.WAV\r\n--:--:");

  const OdczytTListy o = CzytajPlikTListy(dir / "A.LST");
  ASSERT_EQ(o.Elementy.size(), 3u);
  EXPECT_EQ(o.Elementy[1].Czas, -1);
  // 23*3600 + 59*60 + 59 = 86399 seconds.
  EXPECT_EQ(o.Elementy[2].Czas, 86399);
  ASSERT_EQ(ZapiszPlikTListy(dir / "B.LST", o.Elementy), 0);
  EXPECT_EQ(ReadBytes(dir / "B.LST"), bytes);

  // An empty title or address reads as one space; the ninth character may
  // be anything; a time that is not one reads as none.
  WriteBytes(dir / "E.LST", "10:00:00\r\n\r\n10:00:00xTYT\r\nC:\\A.WAV\r\n99:99:99 Z\r\nC:\\Z.WAV");
  const OdczytTListy e = CzytajPlikTListy(dir / "E.LST");
  ASSERT_EQ(e.Elementy.size(), 3u);
  EXPECT_EQ(e.Elementy[0].Tytul, " ");
  EXPECT_EQ(e.Elementy[0].Adres, " ");
  EXPECT_EQ(e.Elementy[1].Tytul, "TYT");
  // With x as the separator, 10:00:00 still reads as 36000 seconds.
  EXPECT_EQ(e.Elementy[1].Czas, 36000);
  EXPECT_EQ(e.Elementy[2].Czas, -1);
  // A missing timelist is reported through Blad (here 2), not through a return code.
  EXPECT_EQ(CzytajPlikTListy(dir / "NIE.LST").Blad, 2);
}

TEST(TimelistFile, AFileOf1001ElementsKeepsTheFirst1000) {
  TempDir dir;
  std::string bytes;
  // Element i is at i seconds, so element 1000, the 1001st, is at 00:16:40 (16*60 + 40 = 1000).
  for (int i = 0; i < 1001; ++i) bytes += TekstCzasuTListy(i) + " E" + std::to_string(i) + "\r\nC:\\E.WAV\r\n";
  WriteBytes(dir / "L.LST", bytes);
  const OdczytTListy o = CzytajPlikTListy(dir / "L.LST");
  // Obcieta marks that elements past the first 1000 were dropped.
  EXPECT_TRUE(o.Obcieta);
  ASSERT_EQ(o.Elementy.size(), 1000u);
  EXPECT_EQ(o.Elementy.back().Tytul, "E999");
  // Cutting the file just before the 1001st element leaves exactly 1000 elements, which is not
  // marked as cut.
  WriteBytes(dir / "M.LST", bytes.substr(0, bytes.rfind("00:16:40")));
  EXPECT_FALSE(CzytajPlikTListy(dir / "M.LST").Obcieta);
}

TEST(ProfileFile, HasItsLayoutAndReadsBackTheSameState) {
  TempDir dir;
  Profil p;
  p.AutoStop = false;
  p.Single.Kaczka = true;
  p.Single.Zestawy[0].Nazwa = "PORANEK";
  p.Single.Zestawy[0].Zapytaj = true;
  p.Single.Zestawy[5].Kolejno = true;
  p.Single.Zestawy[5].Single[11].Tytul = "OSTATNI";
  p.Single.Zestawy[5].Single[11].Adres = "C:\\S\\O.WAV";
  ASSERT_EQ(ZapiszProfil(dir / "JAN.PRO", p), 0);
  const std::string bytes = ReadBytes(dir / "JAN.PRO");
  std::vector<std::string> lines;
  for (size_t i = 0, j; (j = bytes.find("\r\n", i)) != std::string::npos; i = j + 2) lines.push_back(bytes.substr(i, j - i));
  // 177 lines ending in CR LF: an empty first line, an 81-character banner, the [PROGRAM] keys,
  // then [SINGLE] with a comment and keys for each set, up to the last single's address.
  ASSERT_EQ(lines.size(), 177u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].substr(0, 30), "; ###  KONFIGURACJA PROGRAMU  ");
  EXPECT_EQ(lines[1].size(), 81u);
  EXPECT_EQ(lines[2], "[PROGRAM]");
  EXPECT_EQ(lines[3], "AutostopJest=0");
  EXPECT_EQ(lines[6], "[SINGLE]");
  EXPECT_EQ(lines[8], "SingleKaczkaJest=1");
  EXPECT_EQ(lines[9], "; Zestaw singli nr 1");
  EXPECT_EQ(lines[10], "Zestaw1Tytul=PORANEK");
  // Set and single numbers in keys are one-based, so Zestawy[5].Single[11] becomes
  // Zestaw6...Adres12.
  EXPECT_EQ(lines[176], "Zestaw6SingielAdres12=C:\\S\\O.WAV");

  Profil back;
  // This title is replaced on reading, because the written file carries a title key for every
  // single.
  back.Single.Zestawy[2].Single[0].Tytul = "ZNIKNIE";
  ASSERT_EQ(CzytajProfil(dir / "JAN.PRO", back), 0);
  EXPECT_FALSE(back.AutoStop);
  EXPECT_TRUE(back.Single.Kaczka);
  EXPECT_FALSE(back.Single.Autostop);
  EXPECT_TRUE(back.Single.Zestawy[0].Zapytaj);
  EXPECT_TRUE(back.Single.Zestawy[5].Kolejno);
  EXPECT_EQ(back.Single.Zestawy[0].Nazwa, "PORANEK");
  EXPECT_EQ(back.Single.Zestawy[2].Single[0].Tytul, kSingielPusty);
  ASSERT_EQ(ZapiszProfil(dir / "B.PRO", back), 0);
  EXPECT_EQ(ReadBytes(dir / "B.PRO"), bytes);
}

TEST(ProfileFile, MissingKeysLeaveModesAndEmptyTexts) {
  TempDir dir;
  WriteBytes(dir / "K.PRO", "[PROGRAM]\r\nAutostopJest=\r\n[SINGLE]\r\nSingleKaczkaJest=1\r\nZestaw2Kolejno=yes\r\n");
  Profil p;
  p.AutoStop = true;
  p.Single.Autostop = true;
  p.Single.Zestawy[1].Kolejno = true;
  ASSERT_EQ(CzytajProfil(dir / "K.PRO", p), 0);
  EXPECT_TRUE(p.AutoStop);          // empty value: unchanged
  EXPECT_TRUE(p.Single.Autostop);   // missing: unchanged
  EXPECT_TRUE(p.Single.Kaczka);
  EXPECT_FALSE(p.Single.Zestawy[1].Kolejno);  // on only for the number 1
  // Without a title key in the file, the title reads as an empty string.
  EXPECT_EQ(p.Single.Zestawy[0].Single[0].Tytul, "");
  EXPECT_EQ(CzytajProfil(dir / "NIE.PRO", p), 2);
  // A 13-character name is cut to its first 10 characters.
  EXPECT_EQ(NazwaProfilu("NAZWA_14_ZNAK"), "NAZWA_14_Z");
}

TEST(ProfileFile, AFileWithoutTheProfilesKeysIsRefusedAndChangesNothing) {
  TempDir dir;
  Profil p;
  p.AutoStop = false;
  p.Single.Zestawy[0].Nazwa = "RANO";
  p.Single.Zestawy[1].Single[3].Tytul = "JINGIEL";
  const Profil before = p;
  const auto same = [&](const Profil& a) {
    return a.AutoStop == before.AutoStop && a.Single.Zestawy[0].Nazwa == "RANO" &&
           a.Single.Zestawy[1].Single[3].Tytul == "JINGIEL";
  };
  // None of these contents has the profile's keys: empty, blank lines, another section, a key
  // before its section header, and a short binary string. Its length of 7 keeps the zero byte.
  // Each is refused with 215 and leaves p unchanged.
  for (const std::string& bytes : {std::string(), std::string("\r\n\r\n"), std::string("[Nazwa programu]\r\nNazwa=Pelorix\r\n"),
                                   std::string("AutostopJest=1\r\n[PROGRAM]\r\n"), std::string("\x7F" "ELF\0\x01\x02", 7)}) {
    WriteBytes(dir / "X.PRO", bytes);
    EXPECT_EQ(CzytajProfil(dir / "X.PRO", p), 215) << bytes;
    EXPECT_TRUE(same(p)) << bytes;
  }
}

TEST(ProfileFile, MissingSetModesLeaveThemAsTheyWere) {
  TempDir dir;
  WriteBytes(dir / "M.PRO", "[SINGLE]\r\nZestaw1Zapytaj=0\r\nZestaw2Kolejno=1\r\n");
  Profil p;
  // Every mode is switched on first, then set 2's Kolejno off, so each check shows whether a key
  // changed the value or left it alone.
  for (auto& z : p.Single.Zestawy) z.Zapytaj = z.Kolejno = true;
  p.Single.Zestawy[1].Kolejno = false;
  ASSERT_EQ(CzytajProfil(dir / "M.PRO", p), 0);
  EXPECT_FALSE(p.Single.Zestawy[0].Zapytaj);  // given: off
  EXPECT_TRUE(p.Single.Zestawy[0].Kolejno);   // missing: as it was
  EXPECT_TRUE(p.Single.Zestawy[1].Kolejno);   // given: on
  EXPECT_TRUE(p.Single.Zestawy[5].Zapytaj);
  EXPECT_TRUE(p.Single.Zestawy[5].Kolejno);
}

// Blank lines an editor leaves at the end of a file are no entries, and the
// files the program writes still come back byte for byte.
TEST(StationFiles, EmptyLinesAtTheEndAreNoEntries) {
  TempDir dir;
  // Two empty lines after one pair are not counted as a second single.
  WriteBytes(dir / "S.SIN", "A\r\nC:\\A.WAV\r\n\r\n\r\n");
  ZestawSingli z;
  int read = 0;
  ASSERT_EQ(CzytajPlikSingli(dir / "S.SIN", z, &read), 0);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(z.Single[1].Tytul, kSingielPusty);
  // An empty line between singles is read as it stands.
  WriteBytes(dir / "T.SIN", "A\r\n\r\n\r\nC:\\B.WAV\r\n");
  ASSERT_EQ(CzytajPlikSingli(dir / "T.SIN", z, &read), 0);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(z.Single[1].Adres, "C:\\B.WAV");
  // A set whose last singles are empty (dashes and an empty address line).
  ZestawSingli full;
  full.Single[0].Tytul = "A";
  full.Single[0].Adres = "C:\\A.WAV";
  // Only the first single is set. The eleven defaults are written and read back, so 12 are
  // counted.
  ASSERT_EQ(ZapiszPlikSingli(dir / "F.SIN", full), 0);
  ZestawSingli back;
  ASSERT_EQ(CzytajPlikSingli(dir / "F.SIN", back, &read), 0);
  EXPECT_EQ(read, 12);
  ASSERT_EQ(ZapiszPlikSingli(dir / "G.SIN", back), 0);
  EXPECT_EQ(ReadBytes(dir / "G.SIN"), ReadBytes(dir / "F.SIN"));

  // Exactly 1000 elements and a blank line: all of them, no overflow.
  std::vector<TElemTListy> el(1000);
  for (int i = 0; i < 1000; ++i) el[static_cast<size_t>(i)].Tytul = "E" + std::to_string(i);
  // An empty last address followed by blank lines must neither drop element 1000 nor set Obcieta.
  el[999].Adres = "";  // the last address line is empty
  const std::string lst = TekstPlikuTListy(el);
  // Adds CR LF, a lone LF and another CR LF after the 1000 elements.
  WriteBytes(dir / "L.LST", lst + "\r\n\n\r\n");
  const OdczytTListy o = CzytajPlikTListy(dir / "L.LST");
  EXPECT_FALSE(o.Obcieta);
  ASSERT_EQ(o.Elementy.size(), 1000u);
  EXPECT_EQ(o.Elementy.back().Tytul, "E999");
  ASSERT_EQ(ZapiszPlikTListy(dir / "M.LST", o.Elementy), 0);
  // Rereading the file written from the parsed elements and writing it again must give identical
  // bytes.
  WriteBytes(dir / "L.LST", ReadBytes(dir / "M.LST"));
  ASSERT_EQ(ZapiszPlikTListy(dir / "N.LST", CzytajPlikTListy(dir / "L.LST").Elementy), 0);
  EXPECT_EQ(ReadBytes(dir / "N.LST"), ReadBytes(dir / "M.LST"));

  BazaNagran b;
  b.Pozycje.resize(2);
  b.Pozycje[0].Tytul = "A";
  b.Pozycje[1].Tytul = "B";
  // Sorted and rebuilt before saving. The saved text, with two extra empty lines, reads back as
  // two entries and saves to the same text.
  b.SortujWszystko();
  b.OdbudujPozycje();
  const std::string baz = b.Zapisz();
  BazaNagran back2;
  back2.Czytaj(baz + "\r\n\r\n");
  ASSERT_EQ(back2.Liczba(), 2);
  EXPECT_EQ(back2.Zapisz(), baz);
}

// A read that fails (here /proc/self/mem, whose first page is not mapped)
// is an error, never a short or empty file that a save would then write.
TEST(StationFiles, ReadErrorsAreErrorsNotShortFiles) {
  // An existing file whose read fails. The singles, timelist and profile readers each return 100
  // and keep their targets as they were.
  const std::filesystem::path mem = "/proc/self/mem";
  ZestawSingli z;
  z.Single[0].Tytul = "ZOSTAJE";
  EXPECT_EQ(CzytajPlikSingli(mem, z), 100);
  EXPECT_EQ(z.Single[0].Tytul, "ZOSTAJE");
  const OdczytTListy o = CzytajPlikTListy(mem);
  EXPECT_EQ(o.Blad, 100);
  EXPECT_TRUE(o.Elementy.empty());
  Profil p;
  p.Single.Zestawy[0].Nazwa = "ZOSTAJE";
  EXPECT_EQ(CzytajProfil(mem, p), 100);
  EXPECT_EQ(p.Single.Zestawy[0].Nazwa, "ZOSTAJE");
  // PlikKluczy reports the same failure through Blad().
  EXPECT_TRUE(PlikKluczy(mem).Blad());
  std::string bytes = "x";
  std::error_code why;
  EXPECT_FALSE(CzytajBajtyBazy(mem.string(), bytes, &why));
  // CzytajBajtyBazy returns false, sets io_error and empties the buffer that held "x".
  EXPECT_EQ(why, std::errc::io_error);
  EXPECT_TRUE(bytes.empty());
}

TEST(StationFiles, UnreadableFilesAndFoldersSayWhy) {
  TempDir dir;
  ZestawSingli z;
  EXPECT_EQ(CzytajPlikSingli(dir / "NIE.SIN", z), 2);
  EXPECT_EQ(CzytajPlikTListy(dir.Path()).Blad, 5);
  Profil p;
  EXPECT_EQ(CzytajProfil(dir / "NIE" / "A.PRO", p), 2);
  // Root is not stopped by missing permission bits, so the remaining checks are skipped.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without permission";
  WriteBytes(dir / "Z.PRO", "[PROGRAM]\r\nAutostopJest=1\r\n");
  // With every permission bit cleared, the profile and singles readers return 5, the same code a
  // folder gives.
  std::filesystem::permissions(dir / "Z.PRO", std::filesystem::perms::none);
  EXPECT_EQ(CzytajProfil(dir / "Z.PRO", p), 5);
  WriteBytes(dir / "Z.SIN", "A\r\nB\r\n");
  std::filesystem::permissions(dir / "Z.SIN", std::filesystem::perms::none);
  EXPECT_EQ(CzytajPlikSingli(dir / "Z.SIN", z), 5);
}

}  // namespace
}  // namespace pelorix::test
