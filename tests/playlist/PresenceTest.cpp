/*
 * Checks what is done to a playlist before broadcast. Missing recordings are marked, counted and
 * written to a report. MPEG items get side description files. Drive letters map to network
 * counterparts, and recordings are copied from the network drive to the local one. Answers are
 * queued with Operator.Say before the call that asks for them, and every message shown lands in
 * Operator.Shown, where the tests count them by prefix. The Copies fixture extends Presence with
 * two temporary folders mapped to drives D and I, so the same list address resolves to a local
 * side and a network side.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileCopy.h"
#include "playlist/KopieLokalne.h"
#include "playlist/TestyNagran.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;
using test::Item;
using test::ReadBytes;
using test::TestWav;
using test::WriteBytes;

// The list is indexed from 1 through L(), so the item numbers in the expected messages match the
// order passed to Set.
struct Presence : ::testing::Test, test::PlaylistFixture {
  // An empty file name leaves Adr empty, giving an item with no recording address at all. A
  // non-empty name becomes a logical address inside the fixture folder.
  PozycjaType At(uint8_t typ, const std::string& ide, const std::string& file, int32_t trw = 0) {
    PozycjaType p = Item(typ, 0, trw, ide);
    p.Adr = file.empty() ? std::string() : Logical(file);
    return p;
  }
  // rfind(prefix, 0) == 0 is a starts-with test, so "Błąd" counts every error message whatever
  // text follows it.
  int Count(const std::string& prefix) {
    return static_cast<int>(std::count_if(Operator.Shown.begin(), Operator.Shown.end(),
                                          [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
};

// Of the seven items, 1 exists, 2 is a separator, 3 and 6 point to absent files, 4 is a
// commercial, 5 is an info item without a file, and 7 is sound with no address.
TEST_F(Presence, MissingRecordingsMarkedReportedAndCorrected) {
  WriteBytes(Dir / "OK.WAV", TestWav(3000));
  auto& e = Prog.Konfiguracja.Emisja;
  e.CzyTestRaport = true;
  e.KatTestRaport = Logical("RAPORT");
  fs::create_directories(Dir / "RAPORT");
  // The report file below is named after the list name, giving PL0105.TXT.
  L().Nazwa = "PL0105";
  Set({At(kTypSND, "OK", "OK.WAV", 2000), At(kTypSND, "--------", "NONE.WAV"), At(kTypSND, "BRAK3", "NONE3.WAV"),
       At(kTypREK, "R", "NOREK.WAV"), At(kTypINF, "I", ""), At(kTypJNG, "J", "NONE.WAV"), At(kTypSND, "BRAK7", "")});
  L().Nazwa = "PL0105";
  TestNagranListy(Prog, false);  // a .SEL list: commercials excluded
  // The three errors are items 3, 6 and 7. Item 2 is a separator, item 4 is a commercial excluded
  // from a .SEL list, and item 5 is an info item.
  EXPECT_EQ(Count("Błąd"), 3);
  EXPECT_EQ(Count("Błąd: Nie odnaleziono zbioru |  (Pozycja nr: 3 -> BRAK3)"), 1);
  EXPECT_EQ(L()[3].Tyt, "!!! Nie ma nagrania !!!");
  EXPECT_EQ(L()[3].Utwor, "!!! Nie ma nagrania !!!");
  EXPECT_EQ(L()[2].Tyt, "");  // "--------" is not tested
  EXPECT_EQ(L()[4].Tyt, "");
  // Status is held in CP1250 and is converted before comparing with the UTF-8 literal.
  EXPECT_EQ(Cp1250ToUtf8(L().Status), "Nie ma nagrań");
  // Item 1 was listed at 2000 ms, but its file holds 3000 ms, so the duration test rewrites Trw.
  EXPECT_EQ(L()[1].Trw, 3000);  // the duration test
  // Each report line is "number;ident;address" ending in CRLF. An item with no address leaves the
  // last field empty.
  EXPECT_EQ(ReadBytes(Dir / "RAPORT" / "PL0105.TXT"),
            "3;BRAK3;" + Logical("NONE3.WAV") + "\r\n6;J;" + Logical("NONE.WAV") + "\r\n7;BRAK7;\r\n");
  EXPECT_EQ(Prog.LastIoResult, 0);

  // With commercials; "Nie" at the third missing item stops there.
  Operator.Shown.clear();
  // With the report off, the duration test does not run here. Setting Trw to 1 makes any run of it
  // visible.
  e.CzyTestRaport = false;
  L()[1].Trw = 1;
  // With commercials included, the missing items are 3, 4, 6 and 7. The answers Tak, Tak, Nie go
  // to 3, 4 and 6, and the Nie at item 6 stops the tests before item 7.
  Operator.Say(kKodTak);
  Operator.Say(kKodTak);
  Operator.Say(kKodNie);
  // The tests start from Biezaca and leave it on the item where they stopped, here 6.
  L().Biezaca = 1;
  TestNagranListy(Prog, true);
  EXPECT_EQ(Count("Błąd: Nie odnaleziono zbioru |  (Pozycja nr: 4 -> Reklama)"), 1);
  EXPECT_EQ(Count("Błąd"), 3);
  EXPECT_EQ(L().Biezaca, 6);
  EXPECT_EQ(L().Status, "Testy przerwane");
  EXPECT_EQ(L()[1].Trw, 1);  // stopped, no report, no side files: no duration test
}

// Only A gets a new side file. B is a WAV, C already has a side file that must stay byte for byte,
// and D is an info item.
TEST_F(Presence, MissingSideFilesCreatedForMpegOnly) {
  Prog.Konfiguracja.Emisja.CzyDATZPlayListy = true;
  std::string frame("\xFF\xFD\xA4\x00", 4);  // MPEG-1 layer II, 48 kHz, 192 kbit/s
  // 576 bytes is 144 × 192000 / 48000, the length of one such frame, so the seven copies form a
  // continuous MPEG stream.
  frame.resize(576, '\0');
  std::string mp2;
  for (int i = 0; i < 7; ++i) mp2 += frame;
  WriteBytes(Dir / "A.MP2", mp2);
  WriteBytes(Dir / "B.WAV", TestWav(1000));
  // C.MP2 is ten zero bytes and not a valid stream. The check shows that an existing C.DAT is left
  // alone.
  WriteBytes(Dir / "C.MP2", std::string(10, '\0'));
  WriteBytes(Dir / "C.DAT", "Tyt=stary\r\n");
  PozycjaType a = At(kTypSND, "A", "A.MP2");
  a.Tyt = "Tytul A";
  a.Wyk = "Wyk A";
  Set({a, At(kTypSND, "B", "B.WAV"), At(kTypSND, "C", "C.MP2"), At(kTypINF, "D", "A.MP2")});
  TestNagranListy(Prog, false);
  const std::string dat = ReadBytes(Dir / "A.DAT");
  EXPECT_NE(dat.find("Tyt=Tytul A\r\n"), std::string::npos);
  EXPECT_NE(dat.find("Wyk=Wyk A\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir / "B.DAT"));
  EXPECT_EQ(ReadBytes(Dir / "C.DAT"), "Tyt=stary\r\n");
}

TEST(LocalCopies, NetworkCounterpartAndComparison) {
  // Drive C maps to the given start letter and D to the next letter. The mapping is
  // case-insensitive, and a path without a drive is returned unchanged.
  EXPECT_EQ(SieciowyOdpowiednik("D:\\MUZYKA\\A.MP2", 'H'), "I:\\MUZYKA\\A.MP2");
  EXPECT_EQ(SieciowyOdpowiednik("c:\\X.WAV", 'H'), "H:\\X.WAV");
  EXPECT_EQ(SieciowyOdpowiednik("X.WAV", 'H'), "X.WAV");
  test::TempDir d;
  DriveMap map;
  map.Set('D', d.Path().string());
  WriteBytes(d / "a", std::string(1000, 'a'));
  WriteBytes(d / "b", std::string(1020, 'b'));
  WriteBytes(d / "c", std::string(1030, 'c'));
  const auto t = fs::last_write_time(d / "a");
  fs::last_write_time(d / "b", t);
  fs::last_write_time(d / "c", t);
  // 1000 and 1020 bytes count as equal while 1030 does not. This is consistent with counting whole
  // 128-byte blocks (7, 7 and 8) and also requiring equal modification times.
  EXPECT_TRUE(PorownajZbiory(map, "D:\\a", "D:\\b"));  // both 7 whole blocks
  EXPECT_FALSE(PorownajZbiory(map, "D:\\a", "D:\\c"));
  // A four-second difference in modification time alone makes the files differ.
  fs::last_write_time(d / "b", t + std::chrono::seconds(4));
  EXPECT_FALSE(PorownajZbiory(map, "D:\\a", "D:\\b"));
  // A missing file never compares equal.
  EXPECT_FALSE(PorownajZbiory(map, "D:\\a", "D:\\none"));
}

// Local folder is drive D and network folder is drive I. With start letter H, SieciowyOdpowiednik
// turns D:\MUZYKA\x into I:\MUZYKA\x.
struct Copies : Presence {
  test::TempDir Local, Net;
  Copies() {
    Prog.Konfiguracja.System.Dyski.Set('D', Local.Path().string());
    Prog.Konfiguracja.System.Dyski.Set('I', Net.Path().string());
    Prog.Konfiguracja.Katalogi.KatSiecStart = 'H';
    Prog.Konfiguracja.Emisja.CzyKopiowac = true;
    fs::create_directories(Local / "MUZYKA");
  }
  // The address always points to the local drive. The copy source is derived from it.
  PozycjaType On(uint8_t typ, const std::string& name) {
    PozycjaType p = Item(typ, 0, 0, name);
    p.Adr = "D:\\MUZYKA\\" + name;
    return p;
  }
};

TEST_F(Copies, RecordingsAndSideFilesComeFromTheNetwork) {
  WriteBytes(Net / "MUZYKA" / "A.MP2", std::string(20'000, 'n'));
  WriteBytes(Net / "MUZYKA" / "A.DAT", "Tyt=siec\r\n");
  WriteBytes(Net / "MUZYKA" / "B.WAV", "nowe");
  WriteBytes(Local / "MUZYKA" / "B.WAV", "stare, inne");
  // Local B is made an hour older so that its time differs from the network copy.
  fs::last_write_time(Local / "MUZYKA" / "B.WAV", fs::file_time_type::clock::now() - std::chrono::hours(1));
  WriteBytes(Net / "MUZYKA" / "I.WAV", "info");
  Set({On(kTypSND, "A.MP2"), On(kTypJNG, "B.WAV"), On(kTypINF, "I.WAV"), On(kTypSND, "NONE.WAV")});
  // The single queued answer is used by the opening question that asks whether to copy at all.
  Operator.Say(kKodTak);  // copy?
  KopiujNagraniaNaDyskLokalny(Prog);
  EXPECT_EQ(Operator.Shown.front(), "Decyzja2: Czy skopiować nagrania na dysk lokalny ?");
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "A.MP2"), std::string(20'000, 'n'));
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "A.DAT"), "Tyt=siec\r\n");
  // The copy keeps the source's modification time, so a later comparison sees the files as equal.
  EXPECT_EQ(fs::last_write_time(Local / "MUZYKA" / "A.MP2"), fs::last_write_time(Net / "MUZYKA" / "A.MP2"));
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "B.WAV"), "stare, inne");  // differs, CzyPytacKopia off: skipped
  // Info items are not copied, and NONE.WAV is absent on the network, so it is skipped.
  EXPECT_FALSE(fs::exists(Local / "MUZYKA" / "I.WAV"));
  EXPECT_EQ(Count("Stan: Kopiowanie zbioru A.MP2 - proszę czekać"), 1);
  EXPECT_EQ(Count("Stan: Sprawdzanie nagrania B"), 1);

  // Asking about differing files: "Tak Wsz." copies the rest without asking.
  Prog.Konfiguracja.Emisja.CzyPytacKopia = true;
  // With CzyPytac off, the opening question is not asked. The only prompt is the Decyzja4 question
  // for A.
  Prog.Konfiguracja.Emisja.CzyPytac = false;
  WriteBytes(Net / "MUZYKA" / "A.MP2", std::string(30'000, 'm'));
  Operator.Shown.clear();
  Operator.Say(kKodTakWszystkie);
  KopiujNagraniaNaDyskLokalny(Prog);
  // One "Tak Wsz." answer to A covers B as well, so Decyzja4 appears exactly once.
  EXPECT_EQ(Count("Decyzja4: Zbiór A już jest na dysku lokalnym | Czy zastąpić go nowym ?"), 1);
  EXPECT_EQ(Count("Decyzja4"), 1);
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "A.MP2"), std::string(30'000, 'm'));
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "B.WAV"), "nowe");

  // "Opuść" skips the file and ends the copying.
  WriteBytes(Net / "MUZYKA" / "A.MP2", std::string(40'000, 'o'));
  WriteBytes(Net / "MUZYKA" / "B.WAV", "najnowsze");
  // Opuść skips A and ends the run, so B is not copied either even though it changed.
  Operator.Say(kKodOpusc);
  KopiujNagraniaNaDyskLokalny(Prog);
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "A.MP2"), std::string(30'000, 'm'));
  EXPECT_EQ(ReadBytes(Local / "MUZYKA" / "B.WAV"), "nowe");

  // The timelist's elements are copied the same way, without texts.
  WriteBytes(Net / "T" / "X.WAV", "x");
  fs::create_directories(Local / "T");
  Operator.Shown.clear();
  KopiujTimelisteNaDyskLokalny(Prog, {"D:\\T\\X.WAV"});
  EXPECT_EQ(ReadBytes(Local / "T" / "X.WAV"), "x");
  // Timelist elements have no texts to check, so no "Sprawdzanie" status appears.
  EXPECT_EQ(Count("Stan: Sprawdzanie"), 0);
}

// The interruption comes in the middle of the 100,000-byte copy of A. No partial file may remain,
// and B is not copied because the interruption ends all copying.
TEST_F(Copies, InterruptedCopyLeavesNoPartialFile) {
  WriteBytes(Net / "MUZYKA" / "A.MP2", std::string(100'000, 'n'));
  WriteBytes(Net / "MUZYKA" / "B.MP2", std::string(100, 'n'));
  Set({On(kTypSND, "A.MP2"), On(kTypSND, "B.MP2")});
  Prog.Konfiguracja.Emisja.CzyPytac = false;
  Operator.InterruptAfter = 3;
  KopiujNagraniaNaDyskLokalny(Prog);
  EXPECT_FALSE(fs::exists(Local / "MUZYKA" / "A.MP2"));
  EXPECT_FALSE(fs::exists(Local / "MUZYKA" / "B.MP2"));  // the copying ended
  size_t files = 0;
  // Counts regular files, which would include any temporary file left by the broken copy.
  for (const auto& f : fs::directory_iterator(Local / "MUZYKA")) files += f.is_regular_file();
  EXPECT_EQ(files, 0u);
}

// Each case records the progress gauge values and compares them. A zero-length file shows no
// progress, and one full 8192-byte block shows only 100.
TEST(FileCopy, BlocksProgressAndErrors) {
  test::TempDir d;
  test::ScriptedOperator op;
  Zdarzenie z;
  Dialogi dlg(op, z);
  DriveMap map;
  map.Set('D', d.Path().string());
  const struct {
    size_t size;
    std::vector<int> gauge;
  } cases[] = {{0, {}}, {8192, {100}}, {3 * 8192 + 5, {50, 75, 100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    op.Gauge1.clear();
    WriteBytes(d / "src.bin", std::string(c.size, 'q'));
    // The source is made 30 hours old so that the target's copied timestamp can be told apart from
    // the current time.
    fs::last_write_time(d / "src.bin", fs::file_time_type::clock::now() - std::chrono::hours(30));
    const WynikKopiowania w = KopiujZbior(dlg, map, "D:\\src.bin", "D:\\dst.bin", 0);
    EXPECT_EQ(w.Kod, 0);
    EXPECT_FALSE(w.Przerwane);
    EXPECT_EQ(ReadBytes(d / "dst.bin"), std::string(c.size, 'q'));
    EXPECT_EQ(fs::last_write_time(d / "dst.bin"), fs::last_write_time(d / "src.bin"));
    EXPECT_EQ(op.Gauge1, c.gauge);
  }
  // The status message shows the file name in upper case. The progress window is hidden again
  // after copying.
  EXPECT_EQ(op.Shown.back(), "Stan: Kopiowanie zbioru SRC.BIN - proszę czekać");
  EXPECT_FALSE(op.ProgressVisible);
  // Interrupted: the old target stays as it was.
  WriteBytes(d / "src.bin", std::string(100'000, 'z'));
  op.InterruptAfter = 2;
  // The target still holds the last case's 3 × 8192 + 5 bytes, which must survive the interrupted
  // copy.
  const WynikKopiowania w = KopiujZbior(dlg, map, "D:\\src.bin", "D:\\dst.bin", 1);
  EXPECT_TRUE(w.Przerwane);
  EXPECT_EQ(ReadBytes(d / "dst.bin"), std::string(3 * 8192 + 5, 'q'));
  // A missing source gives code 2. A target in an absent folder gives a non-zero code and creates
  // no file elsewhere.
  EXPECT_EQ(KopiujZbior(dlg, map, "D:\\none", "D:\\x", 0).Kod, 2);
  EXPECT_NE(KopiujZbior(dlg, map, "D:\\src.bin", "D:\\no\\folder\\x", 0).Kod, 0);
  EXPECT_FALSE(fs::exists(d / "x"));
}

}  // namespace
}  // namespace pelorix
