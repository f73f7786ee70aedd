/*
 * Tests reading two older playlist text forms through CzytajDowolnaListe, and merging commercial
 * lists into marker items through WczytajListyReklam. Form A opens with WERSJA and POZYCJI lines
 * followed by blocks led by TYP; form B has no header and its blocks are led by ME. The OlderLists
 * fixture writes the raw bytes into the test folder and reads them back under their logical name,
 * so every case goes through the real file path. The tests check field mapping, the 852 to 1250
 * conversion, defaults for empty or unreadable values, the 6000-item cap, garbage input and
 * missing files. CommercialMerge adds two list folders, L1 and L2, for the merge tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CodePages.h"
#include "playlist/ListyReklam.h"
#include "playlist/StareListy.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;
using test::PlaylistFixture;
using test::WriteBytes;

// PlaylistFixture's constructor has already started the program, so Prog, Dir and Operator are
// ready before each test body runs.
struct OlderLists : ::testing::Test, PlaylistFixture {
  // Returns the reader's code. The tests see 0 after a read and 2 for a missing file. first is
  // passed straight through; the append case at the end sets Liczba to 5999 and passes 5999.
  int Read(const std::string& name, const std::string& text, int first = 0) {
    WriteBytes(Dir / name, text);
    return CzytajDowolnaListe(Prog, Logical(name), first);
  }
};

TEST_F(OlderLists, FormAEveryType) {
  // Ducking settings for the DJ item below: 6 dB is expected as Kac -600. KFI takes the 300 ms
  // entry time. KFO is the item's 20000 ms duration minus the 700 ms exit time, giving 19300.
  Prog.Konfiguracja.Wgrywanie.KaczkaPoziomdB = 6;
  Prog.Konfiguracja.Wgrywanie.KaczkaWejscieMS = 300;
  Prog.Konfiguracja.Wgrywanie.KaczkaWyjscieMS = 700;
  // "\x86" and "\xA4" are ć and Ą in code page 852.
  const std::string text =
      "; lista\r\nWERSJA=1\r\nPOZYCJI=9\r\n"
      "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nID=UTWOR\r\nTYTUL=Tytul\r\nARTYSTA=Art\r\n"
      "ADRES=C:\\M\\UTWOR.MP2\r\n"
      "TYP=SND\r\nTEMISJA=--:--:--\r\nTTRWA=00:00.000\r\nID=SZEPT\r\nTYTUL=\r\nARTYSTA=x\r\nADRES=C:\\W.WAV\r\n"
      "TYP=REK\r\nTEMISJA=10:05:00\r\nTTRWA=00:30.000\r\nID=R1\r\nINFO=Spot\r\nADRES=C:\\R.WAV\r\n"
      "TYP=REK 15\r\nTEMISJA=12:00:00\r\nTTRWA=01:00.000\r\nINFO=blok\r\n"
      "TYP=INF\r\nTEMISJA=xx\r\nINFO=Wiadomosc\r\n"
      "TYP=BRK\r\nTEMISJA=12:30:00\r\nTTRWA=00:10.000\r\nINFO=reklama tu\r\n"
      "TYP=ALR\r\nTEMISJA=13:00:00\r\nINFO=Alarm\r\n"
      "TYP=DJ_\r\nTEMISJA=13:00:00\r\nTTRWA=00:20.000\r\nID=DJ1\r\nTYTUL=\x86\xA4\r\nADRES=C:\\DJ.WAV\r\n"
      "TYP=AUD\r\nTEMISJA=14:00:00\r\nTTRWA=00:20.000\r\nID=AU\r\nTYTUL=T\r\nARTYSTA=\x86\r\nADRES=C:\\A.WAV\r\n"
      "TYP=XXX\r\nTEMISJA=15:00:00\r\n";
  // The text has ten TYP blocks and POZYCJI=9. Nine items are read, and the trailing XXX block is
  // not among them.
  ASSERT_EQ(Read("LISTA.PRG", text), 0);
  ASSERT_EQ(L().Liczba, 9);
  EXPECT_EQ(L().Biezaca, 1);
  // After a fresh read the cursor is on item 1 and no next item is set.
  EXPECT_EQ(L().Nastepna, 0);
  const PozycjaType& snd = L()[1];
  EXPECT_EQ(snd.Typ, kTypSND);
  EXPECT_EQ(snd.Emi, Hms(10, 0, 0));
  // TTRWA in mm:ss.mmm, here 03:00.000, converts to 180000 ms.
  EXPECT_EQ(snd.Trw, 180'000);
  EXPECT_EQ(snd.Ide, "UTWOR");
  EXPECT_EQ(snd.Tyt, "Tytul");
  EXPECT_EQ(snd.Utwor, "Tytul");
  EXPECT_EQ(snd.Wyk, "Art");
  EXPECT_EQ(snd.Adr, "C:\\M\\UTWOR.MP2");
  // The second SND block, whose TEMISJA is --:--:--, is expected as kTypWHI with emission time -1.
  EXPECT_EQ(L()[2].Typ, kTypWHI);
  EXPECT_EQ(L()[2].Emi, -1);
  EXPECT_EQ(L()[2].Tyt, " ");  // present but empty reads as a space
  EXPECT_EQ(L()[3].Typ, kTypREK);
  EXPECT_EQ(L()[3].Tyt, "Spot");
  EXPECT_EQ(L()[3].Ide, "R1");
  // REK 15 with no ID or ADRES gets a generated title and an empty address; its INFO text is not
  // used as the title.
  EXPECT_EQ(L()[4].Tyt, "Reklama o 12:15");
  EXPECT_EQ(L()[4].Adr, "");
  EXPECT_EQ(L()[5].Typ, kTypINF);
  // An unreadable TEMISJA such as xx gives -1, the same as --:--:--.
  EXPECT_EQ(L()[5].Emi, -1);
  // BRK is read as a commercial slot with a fixed title, and its INFO text is ignored.
  EXPECT_EQ(L()[6].Typ, kTypREK);
  EXPECT_EQ(L()[6].Tyt, "Miejsce na REKLAME");
  EXPECT_EQ(L()[7].Typ, kTypALR);
  EXPECT_EQ(L()[8].Typ, kTypDJ);
  EXPECT_EQ(L()[8].Tyt, "\xE6\xA5");  // ć Ą in code page 1250, as item texts are
  EXPECT_EQ(L()[8].Kac, -600);
  EXPECT_EQ(L()[8].KFI, 300);
  EXPECT_EQ(L()[8].KFO, 19'300);
  EXPECT_EQ(L()[9].Typ, kTypAUD);
  EXPECT_EQ(L()[9].Wyk, "\xE6");
}

// Form A needs both header keys before any items are read. A key missing inside a block ends the
// read at that block.
TEST_F(OlderLists, FormAMissingKeysAndSearchByName) {
  // Without WERSJA (or POZYCJI) the forward search runs to the end:
  // nothing is read.
  ASSERT_EQ(Read("A.SEL", "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nPOZYCJI=1\r\n"), 0);
  EXPECT_EQ(L().Liczba, 0);
  ASSERT_EQ(Read("A.SEL", "WERSJA=1\r\nTYP=INF\r\nTEMISJA=10:00:00\r\nINFO=a\r\n"), 0);
  EXPECT_EQ(L().Liczba, 0);
  // A missing key swallows what follows; the items before it stay.
  Read("B.SEL",
       "WERSJA=1\r\nPOZYCJI=3\r\nTYP=INF\r\nTEMISJA=10:00:00\r\nINFO=a\r\n"
       "TYP=SND\r\nTEMISJA=10:00:00\r\nID=X\r\nTYP=INF\r\nTEMISJA=11:00:00\r\nINFO=b\r\n");
  EXPECT_EQ(L().Liczba, 2);
  // The incomplete SND block still becomes item 2, but the INF block after it is lost.
  EXPECT_EQ(L()[2].Typ, kTypSND);

  // With CzySzukacNagran on, an empty ADRES is filled from the ID plus .MP3 in a configured
  // folder. Music goes to KatMuzyka1, Jingiel goes to KatJingle and also becomes kTypJNG, and Xyz
  // goes to KatKopiaProgram.
  auto& e = Prog.Konfiguracja.Emisja;
  e.CzySzukacNagran = true;
  e.KatMuzyka1 = "D:\\M1";
  e.KatJingle = "D:\\JNG";
  e.KatKopiaProgram = "D:\\KOPIA";
  e.CzyOpisyZListy = true;
  Read("C.SEL",
       "WERSJA=1\r\nPOZYCJI=x\r\n"
       "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nTINTRO=01:05.500\r\nTMIX=12\r\nKONIEC=F\r\nID=abc\r\n"
       "TYTUL=t\r\nARTYSTA=a\r\nADRES=\r\n"
       "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nTINTRO=x\r\nTMIX=5\r\nKONIEC=C\r\nID=Jingiel\r\n"
       "TYTUL=t\r\nARTYSTA=a\r\nADRES=\r\n"
       "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nTINTRO=\r\nTMIX=ab\r\nKONIEC=\r\nID=Xyz\r\n"
       "TYTUL=t\r\nARTYSTA=a\r\nADRES=\r\n");
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[1].Adr, "D:\\M1\\abc.MP3");
  // TINTRO 01:05.500 is expected as 5000 ms. TMIX is whole seconds, so 12 gives 12000 ms.
  EXPECT_EQ(L()[1].Int, 5000);
  EXPECT_EQ(L()[1].Mix, 12'000);
  EXPECT_EQ(L()[1].Zak, "F");
  EXPECT_EQ(L()[2].Adr, "D:\\JNG\\Jingiel.MP3");
  EXPECT_EQ(L()[2].Typ, kTypJNG);
  // An unreadable TINTRO leaves Int at 0.
  EXPECT_EQ(L()[2].Int, 0);
  EXPECT_EQ(L()[2].Mix, 3000);  // one character: the default mix of music
  EXPECT_EQ(L()[3].Adr, "D:\\KOPIA\\Xyz.MP3");
  EXPECT_EQ(L()[3].Mix, -1);  // not a number: unchanged
}

// Form B keys: ME is the type, AH the time, RT the duration, I3 the intro in seconds, TI the
// title, AR the artist, ID the address, BL the block time and RX the text.
TEST_F(OlderLists, FormBEntries) {
  const std::string text =
      "ME=SND\r\nAH=10:00:00\r\nRT=03:00.000\r\nI3=7\r\nTI=Tyt\x86\r\nAR=Ar\x86\r\nID=C:\\S.WAV\r\n"
      "ME=REK\r\nAH=--:--:--\r\nRT=00:30.000\r\nTI=Spot\r\nBL=12:15\r\nID=C:\\REKLAMA1.WAV\r\n"
      "ME=REK\r\nAH=--:--:--\r\nRT=00:30.000\r\nTI=Spot\r\nBL=12:15:00\r\nID=\r\n"
      "ME=INF\r\nAH=11:00:00\r\nRX=Info\r\n"
      "ME=BRK\r\nAH=11:00:00\r\nRT=00:10.000\r\nTI=Przerwa\r\nID=C:\\B.WAV\r\n"
      "ME=DJ_\r\nAH=11:00:00\r\nRT=00:10.000\r\nTI=Ma\x88y\r\nID=C:\\D.WAV\r\n"
      "ME=SPO\r\nAH=11:00:00\r\nRT=00:10.000\r\nTI=Sponsor\r\nID=C:\\P.WAV\r\n"
      "ME=SNDX\r\nAH=11:00:00\r\n"
      "ME=ALR\r\nAH=11:00:00\r\nRX=Al\r\n";
  ASSERT_EQ(Read("B.SEL", text), 0);
  // Nine ME blocks give eight items; the SNDX block is not read as an item.
  ASSERT_EQ(L().Liczba, 8);
  EXPECT_EQ(L()[1].Ide, "Tyt\x86");      // as read
  EXPECT_EQ(L()[1].Tyt, "Tyt\xE6");      // converted
  EXPECT_EQ(L()[1].Utwor, "Tyt\xE6");
  EXPECT_EQ(L()[1].Wyk, "Ar\xE6");
  // I3=7 seconds gives 7000 ms.
  EXPECT_EQ(L()[1].Int, 7000);
  EXPECT_EQ(L()[2].Kompozytor, "00:12:15");  // BL shorter than 6: RT's first three characters before it
  EXPECT_EQ(L()[2].Emi, Hms(0, 12, 15));
  EXPECT_EQ(L()[2].Adr, "C:\\REKLAMA1.WAV");
  // A full BL of 12:15:00 becomes the emission time. With an empty ID, the title is the fixed
  // commercial-slot text.
  EXPECT_EQ(L()[3].Emi, Hms(12, 15, 0));
  EXPECT_EQ(L()[3].Tyt, "Miejsce na REKLAME");
  EXPECT_EQ(L()[3].Adr, "");
  EXPECT_EQ(L()[4].Tyt, "Info");
  EXPECT_EQ(L()[5].Ide, "Przerwa");
  EXPECT_EQ(L()[6].Typ, kTypDJ);
  // A DJ item's ID is the placeholder --------, not its title.
  EXPECT_EQ(L()[6].Ide, "--------");
  EXPECT_EQ(L()[6].Tyt, "Ma\xB3y");  // "Mały": ł is 0x88 in code page 852, 0xB3 in 1250
  EXPECT_EQ(L()[7].Typ, kTypSPO);
  EXPECT_EQ(L()[8].Typ, kTypALR);
}

// Second counts are multiplied by 1000 into int32 milliseconds.
TEST_F(OlderLists, SecondCountsAMillisecondTimeCannotHoldAreNotNumbers) {
  Prog.Konfiguracja.Emisja.CzyOpisyZListy = true;
  auto snd = [](const std::string& tmix) {
    return "TYP=SND\r\nTEMISJA=10:00:00\r\nTTRWA=03:00.000\r\nTINTRO=\r\nTMIX=" + tmix +
           "\r\nKONIEC=\r\nID=A\r\nTYTUL=t\r\nARTYSTA=a\r\nADRES=C:\\A.WAV\r\n";
  };
  // 99999999 seconds overflows int32 and -5 is negative, so both leave Mix at -1. 2147483 seconds
  // becomes 2147483000, which still fits.
  Read("A.PRG", "WERSJA=1\r\nPOZYCJI=3\r\n" + snd("99999999") + snd("-5") + snd("2147483"));
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[1].Mix, -1);
  EXPECT_EQ(L()[2].Mix, -1);
  EXPECT_EQ(L()[3].Mix, 2'147'483'000);
  auto b = [](const std::string& i3) {
    return "ME=SND\r\nAH=10:00:00\r\nRT=03:00.000\r\nI3=" + i3 + "\r\nTI=t\r\nAR=a\r\nID=C:\\S.WAV\r\n";
  };
  // In form B the same rejected values leave Int at its default of 0.
  Read("B.SEL", b("99999999") + b("-3") + b("65"));
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[1].Int, 0);
  EXPECT_EQ(L()[2].Int, 0);
  EXPECT_EQ(L()[3].Int, 65'000);
}

TEST_F(OlderLists, OverflowAndGarbage) {
  std::string big;
  // 7000 entries exceed the 6000-item cap. The list stops at 6000 and the operator sees one
  // message.
  for (int i = 0; i < 7000; ++i) big += "ME=INF\r\nAH=10:00:00\r\nRX=x\r\n";
  Read("BIG.SEL", big);
  EXPECT_EQ(L().Liczba, 6000);
  EXPECT_NE(std::find(Operator.Shown.begin(), Operator.Shown.end(),
                      "Informacja: Brak pamięci na wczytanie całej listy ! | (Maksymalnie 6000 pozycji)"),
            Operator.Shown.end());
  // Form A overflows the same way; unreadable durations are -1.
  Operator.Shown.clear();
  std::string formA = "WERSJA=1\r\nPOZYCJI=100000\r\n";
  // Hour 25 and minute 99 are out of range, so Emi and Trw both become -1 rather than failing the
  // read.
  for (int i = 0; i < 100'000; ++i) formA += "TYP=BRK\r\nTEMISJA=25:00:00\r\nTTRWA=99:99.999\r\nINFO=b\r\n";
  Read("BIG.PRG", formA);
  ASSERT_EQ(L().Liczba, 6000);
  EXPECT_EQ(L()[6000].Emi, -1);
  EXPECT_EQ(L()[6000].Trw, -1);
  // The overflow message is shown exactly once, even though 94000 blocks are dropped.
  EXPECT_EQ(std::count(Operator.Shown.begin(), Operator.Shown.end(),
                       "Informacja: Brak pamięci na wczytanie całej listy ! | (Maksymalnie 6000 pozycji)"),
            1);
  // Appending stops at 6000 as well.
  L().Liczba = 5999;
  // Appending after 5999 items adds one and then stops at the cap.
  Read("BIG.SEL", big, 5999);
  EXPECT_EQ(L().Liczba, 6000);
  // 100000 bytes of control characters with one = and one newline still return 0 and read no
  // items.
  std::string binary(100'000, '\x01');
  binary[500] = '=';
  binary[70'000] = '\n';
  EXPECT_EQ(Read("BIN.PRG", binary), 0);
  EXPECT_EQ(L().Liczba, 0);
  EXPECT_EQ(Read("LONG.SEL", "ME=INF\r\nAH=10:00:00\r\nRX=" + std::string(1 << 20, 'y') + "\r\n"), 0);
  // A 1 MiB text line is cut to 32 characters for the title.
  EXPECT_EQ(L()[1].Tyt, std::string(32, 'y'));
  EXPECT_EQ(CzytajDowolnaListe(Prog, Logical("NONE.SEL"), 0), 2);
}

// Creates L1 and L2 in the test folder and points the first and second list folders at them.
struct CommercialMerge : OlderLists {
  CommercialMerge() {
    std::filesystem::create_directories(Dir / "L1");
    std::filesystem::create_directories(Dir / "L2");
    Prog.Konfiguracja.Emisja.KatLista1 = Logical("L1");
    Prog.Konfiguracja.Emisja.KatLista2 = Logical("L2");
  }
  // A marker is a commercial item whose ID is -------- and whose title is "Reklama o" plus the
  // time. These are the slots the merge fills.
  PozycjaType Marker(const std::string& hhmm, int32_t emi) {
    PozycjaType p = Item(kTypREK, emi, 0, "--------");
    p.Tyt = "Reklama o " + hhmm;
    return p;
  }
};

TEST_F(CommercialMerge, EntriesFillTheirBlocksInFileOrder) {
  Set({Item(kTypSND, Hms(12, 10, 0), 300'000, "M1"), Marker("12:15", Hms(12, 15, 0)),
       Item(kTypSND, Hms(12, 16, 0), 300'000, "M2"), Marker("12:30", Hms(12, 30, 0)),
       Marker("12:31", Hms(12, 31, 0)), Item(kTypSND, Hms(12, 32, 0), 300'000, "M3"),
       Marker("13:00", Hms(13, 0, 0))});
  // The list is named from the mix file: pl0105.mix is looked up as PL0105.LST in L1. Each entry
  // is a line "time id" followed by an address line.
  WriteBytes(Dir / "L1" / "PL0105.LST",
             "12:15:00 R1\r\nC:\\R1.WAV\r\n"
             "12:15:30 LATE\r\nC:\\LATE.WAV\r\n"
             "12:15:00 R2" + std::string(30, 'Z') + "\r\nC:\\R2.WAV\r\n"
             "12:15:00 R3\r\nC:\\R3.WAV\r\n"
             "13:00:00 END\r\nC:\\END.WAV\r\n"
             "--:--:-- NONE\r\nC:\\NONE.WAV\r\n"
             "\r\n");
  WczytajListyReklam(Prog, Logical("pl0105.mix"));
  ASSERT_EQ(L().Liczba, 7);
  // R1, R2 and R3 fill the 12:15 marker in file order. The R2 ID is cut to 20 characters. LATE and
  // NONE match no marker and are dropped. The unfilled 12:30 and 12:31 markers are removed, and
  // END fills 13:00.
  const char* ides[] = {"M1", "R1", "R2ZZZZZZZZZZZZZZZZZZ", "R3", "M2", "M3", "END"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(L()[i + 1].Ide, ides[i]) << i;
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(L()[i].Tyt, "Reklama o 12:15");
    EXPECT_EQ(L()[i].Emi, Hms(12, 15, 0));
    EXPECT_EQ(L()[i].Typ, kTypREK);
  }
  EXPECT_EQ(L()[7].Adr, "C:\\END.WAV");  // a marker at the end of the list
}

TEST_F(CommercialMerge, SecondListAndMessages) {
  Set({Marker("12:15", Hms(12, 15, 0))});
  WczytajListyReklam(Prog, Logical("X.MIX"));
  // If L1 has no X.LST, an error names the expected path and the list stays unchanged.
  EXPECT_EQ(Operator.Shown.back(), "Błąd: Nie odnaleziono drugiej listy |  (" + Cp1250ToUtf8(Logical("L1")) + "\\X.LST)");
  EXPECT_EQ(L().Liczba, 1);

  // When the first list folder is the program folder, the merge reports an error beginning "Błąd:
  // Druga lista zgodna z pierwszą".
  Prog.Konfiguracja.Emisja.KatLista1 = Prog.KatalogProgramu;
  WriteBytes(Dir / "Y.LST", "");
  WczytajListyReklam(Prog, Logical("Y.LST"));
  EXPECT_EQ(Operator.Shown.back().rfind("Błąd: Druga lista zgodna z pierwszą", 0), 0u);
  Prog.Konfiguracja.Emisja.KatLista1 = Logical("L1");

  // Second list: its entry fills a marker with an empty address only; an
  // odd last line leaves a one-space address.
  Prog.Konfiguracja.Emisja.CzyLista2LST = true;
  Set({Marker("12:15", Hms(12, 15, 0)), Item(kTypSND, 0, 0, "M"), Marker("12:20", Hms(12, 20, 0))});
  WriteBytes(Dir / "L1" / "Z.LST", "12:15:00 A\r\n \r\n");
  WriteBytes(Dir / "L2" / "Z.LST", "12:15:00 B\r\nC:\\B.WAV\r\n12:20:00 C");
  WczytajListyReklam(Prog, Logical("Z.SEL"));
  // A (address " ") filled 12:15; B could not take it as unfilled and
  // follows it; C keeps a one-space address; markers with short addresses go.
  ASSERT_EQ(L().Liczba, 2);
  EXPECT_EQ(L()[1].Ide, "B");
  EXPECT_EQ(L()[2].Ide, "M");
}

}  // namespace
}  // namespace pelorix
