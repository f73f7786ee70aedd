/*
 * Tests of the playlist editing commands: inserting recordings or coded items, deleting,
 * replacing, moving, marking the next item and clearing. Each test builds a list with Set, queues
 * the operator's answers (Files for the file dialog, Say for prompts and confirmations, ItemCodes
 * for the item-kind choice), then runs one command. It checks the recomputed emission times and
 * that Biezaca, Nastepna and each player's PozycjaListy still point at the item they meant. It
 * also checks the refusal messages shown when an item is on air.
 */
#include <gtest/gtest.h>

#include "playlist/Edycja.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;
using test::TestWav;
using test::WriteBytes;

// Fixes the crossfade lengths so that derived mixes are known; the 3000 ms expected for an unset
// mix matches CzasCross.
struct Editing : ::testing::Test, test::PlaylistFixture {
  Editing() {
    auto& e = Prog.Konfiguracja.Emisja;
    e.CzasCross = 3000;
    e.CzasJCross = 2000;
    e.CzasSCross = 1000;
    e.CzasRCross = 0;
  }
  // Writes a test WAV of the given length and tags into Dir, and returns the logical name that the
  // file dialog answers with once it is passed through Cp1250ToUtf8.
  std::string Wav(const std::string& name, int32_t ms,
                  std::initializer_list<std::pair<std::string, std::string>> tags = {}) {
    WriteBytes(Dir / name, TestWav(ms, tags));
    return Logical(name);
  }
  // Emission times of items 1..Liczba in list order; list indices are 1-based.
  std::vector<int32_t> Times() {
    std::vector<int32_t> t;
    for (int n = 1; n <= L().Liczba; ++n) t.push_back(L()[n].Emi);
    return t;
  }
};

TEST_F(Editing, InsertRecordingIntoEmptyListAndAfterCursor) {
  const std::string a = Wav("UTWOR.WAV", 60'000,
                            {{"ICMT", "Tytul"}, {"iwyk", "Wyk"}, {"iktg", "jingiel"}, {"itin", "01:05.500"},
                             {"itmx", "00:04.000"}, {"ibpm", "128"}});
  // Each queued file answers one file dialog, in order.
  Operator.Files.push_back(Cp1250ToUtf8(a));
  WstawNagranie(Prog, false);
  ASSERT_EQ(L().Liczba, 1);
  EXPECT_EQ(Operator.LastRequest.Mask, ".WAV:.MP2:.MP3");
  const PozycjaType& p = L()[1];
  EXPECT_EQ(p.Typ, kTypJNG);  // category in lower case still counts
  EXPECT_EQ(p.Ide, "UTWOR");
  EXPECT_EQ(p.Emi, 0);
  EXPECT_EQ(p.Trw, 60'000);
  EXPECT_EQ(p.Tyt, "Tytul");
  EXPECT_EQ(p.Utwor, "Tytul");
  EXPECT_EQ(p.Int, 5000);
  EXPECT_EQ(p.Mix, 4000);
  EXPECT_EQ(p.Tempo, "128");
  EXPECT_EQ(L().Biezaca, 1);
  EXPECT_EQ(L().Nastepna, 1);

  // Before a commercial: no overlap, the commercial starts at the new end.
  const std::string b = Wav("B.WAV", 10'000);
  // A ends at 10:01:00 and its 5 s mix puts B at 10:00:55; the commercial gets no overlap, so it
  // starts at B's end, 10:00:55 + 10 s = 10:01:05.
  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A", 5000), Item(kTypREK, Hms(10, 0, 55), 30'000)});
  L().Nastepna = 2;
  // Player 1 points at the commercial, so after the insertion before it its index must move from 2
  // to 3.
  L().Odtwarzacz[1].PozycjaListy = 2;
  Operator.Files.push_back(Cp1250ToUtf8(b));
  WstawNagranie(Prog, true);
  EXPECT_EQ(Operator.Shown.back(), "Baza: Baza nagrań");
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[2].Ide, "B");
  EXPECT_EQ(L()[2].Mix, 3000);  // unset mix: the class default
  EXPECT_EQ(L()[2].Emi, Hms(10, 0, 55));  // A's end minus A's mix (5 s)
  EXPECT_EQ(L()[3].Emi, Hms(10, 1, 5));
  EXPECT_EQ(L().Biezaca, 2);
  EXPECT_EQ(L().Nastepna, 3);
  EXPECT_EQ(L().Odtwarzacz[1].PozycjaListy, 3);

  // Before music: the overlap, cut to half the new recording.
  const std::string c = Wav("C.WAV", 4000);
  // A has mix 0, so C starts at A's end, which wraps to 00:00:00; the 3 s overlap is longer than
  // half of C's 4 s, so it is cut to 2 s.
  Set({Item(kTypSND, Hms(23, 59, 0), 60'000, "A", 0), Item(kTypSND, Hms(0, 0, 0), 60'000)});
  Operator.Files.push_back(Cp1250ToUtf8(c));
  WstawNagranie(Prog, false);
  EXPECT_EQ(L()[2].Emi, Hms(0, 0, 0));
  EXPECT_EQ(L()[3].Emi, Hms(0, 0, 2));  // 00:00:00 + 4 s - 2 s, past midnight

  // An empty answer is a cancelled dialog: the list keeps 3 items.
  Operator.Files.push_back("");  // nothing chosen
  WstawNagranie(Prog, false);
  EXPECT_EQ(L().Liczba, 3);
  // A full list refuses the insert and names the limit in its message.
  L().Liczba = kMaxPozycji;
  WstawNagranie(Prog, false);
  EXPECT_EQ(Operator.Shown.back(), "Błąd: Brak pamięci |  (Dopuszczalna liczba pozycji: 6000)");
}

TEST_F(Editing, InsertByItemCode) {
  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A", 0), Item(kTypSND, Hms(10, 0, 57), 60'000, "B")});
  // Code 3 gives a break, whose title and length in seconds come from the two queued replies.
  Operator.ItemCodes = {3};
  Operator.Say(kKodAkceptuj, "Przerwa na");
  Operator.Say(kKodAkceptuj, "30");
  WstawWgKodu(Prog);
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[2].Typ, kTypBRK);
  EXPECT_EQ(L()[2].Tyt, "Przerwa na");
  EXPECT_EQ(L()[2].Trw, 30'000);
  // A has mix 0 and ends at 10:01:00; the 30 s break pushes B to 10:01:30.
  EXPECT_EQ(L()[2].Emi, Hms(10, 1, 0));  // no overlap with a break
  EXPECT_EQ(L()[3].Emi, Hms(10, 1, 30));
  EXPECT_EQ(L().Nastepna, 0);  // stays 0

  Operator.ItemCodes = {7};
  // Code 7 gives a commercial of length 0, and only the second reply, "12:15", appears in its
  // title.
  Operator.Say(kKodAkceptuj, "abc");
  Operator.Say(kKodAkceptuj, "12:15");
  WstawWgKodu(Prog);
  EXPECT_EQ(L()[3].Typ, kTypREK);
  EXPECT_EQ(L()[3].Trw, 0);
  EXPECT_EQ(L()[3].Tyt, "Reklama o 12:15");

  Operator.ItemCodes = {2};
  // No reply is queued, so the text prompt counts as cancelled.
  WstawWgKodu(Prog);  // the text input cancelled: a space
  EXPECT_EQ(L()[4].Tyt, " ");

  // The duck settings carry over: 6 dB becomes Kac -600 and the 200 ms ramp becomes KFI 200. KFO
  // is 7500, the 8 s recording minus the 500 ms ramp. The 40-character title is cut to 32.
  Prog.Konfiguracja.Wgrywanie.KaczkaPoziomdB = 6;
  Prog.Konfiguracja.Wgrywanie.KaczkaWejscieMS = 200;
  Prog.Konfiguracja.Wgrywanie.KaczkaWyjscieMS = 500;
  const std::string dj = Wav("DJ.WAV", 8000, {{"ICMT", std::string(40, 'T')}, {"iwyk", "W"}});
  Operator.ItemCodes = {6};
  Operator.Files.push_back(Cp1250ToUtf8(dj));
  WstawWgKodu(Prog);
  const PozycjaType& d = L()[5];
  EXPECT_EQ(d.Typ, kTypDJ);
  EXPECT_EQ(d.Tyt, std::string(32, 'T'));
  EXPECT_EQ(d.Utwor, "");
  EXPECT_EQ(d.Wyk, "W");
  EXPECT_EQ(d.Kac, -600);
  EXPECT_EQ(d.KFI, 200);
  EXPECT_EQ(d.KFO, 7500);

  // Code 0, and code 11 with a cancelled file dialog, add nothing.
  const int count = L().Liczba;
  Operator.ItemCodes = {0};
  WstawWgKodu(Prog);
  Operator.ItemCodes = {11};
  Operator.Files.push_back("");
  WstawWgKodu(Prog);
  EXPECT_EQ(L().Liczba, count);
}

TEST_F(Editing, Delete) {
  auto list = [&] {
    Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A"), Item(kTypDJ, Hms(10, 0, 30), 10'000, "D"),
         Item(kTypSND, Hms(10, 0, 57), 60'000, "B"), Item(kTypREK, Hms(10, 1, 57), 30'000, "R")});
  };
  list();
  L().Biezaca = 2;
  // Deleting the overlaid DJ link leaves the later times as they were.
  UsunPozycje(Prog);  // a DJ link: no time removed
  EXPECT_EQ(Times(), (std::vector<int32_t>{Hms(10, 0, 0), Hms(10, 0, 57), Hms(10, 1, 57)}));
  L().Biezaca = 2;
  Operator.Say(kKodNie);
  UsunPozycje(Prog);
  EXPECT_EQ(L().Liczba, 3);
  // The cursor is now on B; without B, the commercial starts at A's end, 10:01:00.
  UsunPozycje(Prog);  // before a commercial: it starts at the end of A
  EXPECT_EQ(Times(), (std::vector<int32_t>{Hms(10, 0, 0), Hms(10, 1, 0)}));

  list();
  L().Biezaca = 1;
  L().Nastepna = 3;
  L().Odtwarzacz[3].PozycjaListy = 4;
  // Items after the deleted one move down one index: Nastepna goes from 3 to 2 and player 3's
  // index from 4 to 3.
  UsunPozycje(Prog);
  EXPECT_EQ(Times(), (std::vector<int32_t>{Hms(10, 0, 0), Hms(10, 0, 27), Hms(10, 1, 27)}));
  EXPECT_EQ(L().Nastepna, 2);
  EXPECT_EQ(L().Odtwarzacz[3].PozycjaListy, 3);

  L().Biezaca = 3;
  UsunPozycje(Prog);  // the last item: cursor to the new last
  EXPECT_EQ(L().Biezaca, 2);
  L().Odtwarzacz[1].PozycjaListy = 2;
  // Player 1 is on air with item 2, the cursor's item, so deletion is refused.
  L().NaAntenie[1] = true;
  UsunPozycje(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można usunąć elementu - obecnie odtwarzany");
  L().NaAntenie[1] = false;
  // Deleting the only item leaves an empty list with the cursor at 0.
  Set({Item(kTypSND, 0, 1000)});
  UsunPozycje(Prog);
  EXPECT_EQ(L().Liczba, 0);
  EXPECT_EQ(L().Biezaca, 0);
}

// Editing while the list plays must leave every index on the item it meant.
TEST_F(Editing, UnderAPlayingListKeepsTimesAndIndicesTrue) {
  // The first item deleted before a commercial: the commercial takes its
  // time (there is no item before it to end at).
  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A"), Item(kTypREK, Hms(10, 1, 0), 30'000, "R")});
  // The commercial takes over A's start time, 10:00:00.
  UsunPozycje(Prog);
  EXPECT_EQ(Times(), (std::vector<int32_t>{Hms(10, 0, 0)}));

  // The item player 3 plays cannot be deleted (nor changed), whatever
  // players 1 and 2 do.
  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A"), Item(kTypDJ, Hms(10, 0, 30), 10'000, "D"),
       Item(kTypSND, Hms(10, 0, 57), 60'000, "B")});
  // Player 3 plays item 2, the cursor's item.
  L().Odtwarzacz[3].PozycjaListy = 2;
  L().NaAntenie[3] = true;
  L().Nastepna = 3;
  L().Biezaca = 2;
  UsunPozycje(Prog);
  EXPECT_EQ(L().Liczba, 3);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można usunąć elementu - obecnie odtwarzany");
  ZmienPozycje(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można zmienić elementu - obecnie odtwarzany");
  L().NaAntenie[3] = false;
  L().Odtwarzacz[3].PozycjaListy = 0;

  // A recording inserted right after the item on air is the next one; one
  // inserted before another sound item waiting in between is not.
  struct Case {
    int cursor, nastepna, expected;
  };
  // Each case is the cursor, the marked next item and the expected Nastepna. The new item lands at
  // cursor+1. In {1,3,2} only the INF item lies between, so the new item becomes next. In {1,4,5}
  // item 2 is a sound item, so the old next item keeps its mark and shifts from 4 to 5.
  for (const Case c : {Case{1, 2, 2}, Case{1, 3, 2}, Case{2, 3, 3}, Case{1, 4, 5}}) {
    Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "A"), Item(kTypINF, Hms(10, 0, 57), 0, "I"),
         Item(kTypSND, Hms(10, 0, 57), 60'000, "B"), Item(kTypSND, Hms(10, 1, 57), 60'000, "C")});
    if (c.nastepna == 4) L()[2].Typ = kTypSND;  // a sound item between: the marked next one stays
    L().Odtwarzacz[1].PozycjaListy = 1;
    L().NaAntenie[1] = true;
    L().Nastepna = c.nastepna;
    L().Biezaca = c.cursor;
    Operator.Files.push_back(Cp1250ToUtf8(Wav("NEW.WAV", 30'000)));
    WstawNagranie(Prog, false);
    ASSERT_EQ(L().Liczba, 5);
    EXPECT_EQ(L().Nastepna, c.expected) << c.cursor << " " << c.nastepna;
    EXPECT_EQ(L()[c.cursor + 1].Ide, "NEW");
  }
  L().NaAntenie[1] = false;
}

TEST_F(Editing, MoveDownUpAndRefusals) {
  auto list = [&] {
    Set({Item(kTypSND, 0, 60'000, "A", 0), Item(kTypSND, 60'000, 60'000, "B", 0),
         Item(kTypSND, 120'000, 60'000, "C", 0), Item(kTypSND, 180'000, 60'000, "D", 0)});
  };
  list();
  L().Biezaca = 2;
  // Moving takes two steps: mark the cursor's item, move the cursor, then confirm.
  ZacznijPrzesuwanie(Prog);
  EXPECT_TRUE(L().Przesuwanie.Aktywny);
  EXPECT_EQ(L().Status, "Przesuwanie elementu");
  L().Biezaca = 4;
  PotwierdzPrzesuniecie(Prog);
  EXPECT_FALSE(L().Przesuwanie.Aktywny);
  EXPECT_EQ(L().Status, "");
  std::string order;
  for (int n = 1; n <= 4; ++n) order += L()[n].Ide;
  // B is taken out of position 2 and put in position 4, the target, giving ACDB; the cursor
  // follows it.
  EXPECT_EQ(order, "ACDB");
  EXPECT_EQ(L().Biezaca, 4);

  list();
  L().Biezaca = 3;
  ZacznijPrzesuwanie(Prog);
  L().Biezaca = 1;
  PotwierdzPrzesuniecie(Prog);
  order.clear();
  for (int n = 1; n <= 4; ++n) order += L()[n].Ide;
  EXPECT_EQ(order, "CABD");
  // Both C and A end up with Emi 0, as the list was built with 0 at the top.
  EXPECT_EQ(L()[1].Emi, 0);  // moved to the top: emission time 0, nothing else changes
  EXPECT_EQ(L()[2].Emi, 0);

  Set({Item(kTypSND, 0, 60'000, "A"), Item(kTypWHI, 20'000, 5'000, "W")});
  ZacznijPrzesuwanie(Prog);
  // W lies inside A's 60 s (20 s in), so A cannot be moved.
  EXPECT_EQ(Operator.Shown.back(),
            "Informacja: Nie można przesunąć elementu | (na nagraniu znajdują się inne dźwięki)");
  L().Biezaca = 2;
  ZacznijPrzesuwanie(Prog);
  // The overlay itself cannot be moved either.
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można przesunąć elementu | (należy usunąć i wstawić ponownie)");
  EXPECT_FALSE(L().Przesuwanie.Aktywny);
  L()[2].Emi = 40'000;
  L().Biezaca = 1;
  ZacznijPrzesuwanie(Prog);
  EXPECT_TRUE(L().Przesuwanie.Aktywny);
  // ZakonczPrzesuwanie leaves move mode without moving anything.
  ZakonczPrzesuwanie(Prog);  // Esc
  EXPECT_FALSE(L().Przesuwanie.Aktywny);
}

TEST_F(Editing, ChangeMarkNextAndClear) {
  const std::string n = Wav("NOWY.WAV", 9000, {{"ICMT", std::string(40, 'x')}, {"iwyk", "Wykonawca dlugi ponad"}});
  PozycjaType brk = Item(kTypBRK, Hms(10, 5, 0), 0, "B");
  brk.Tyt = "DJ link";
  PozycjaType inf = Item(kTypINF, Hms(10, 6, 0), 0, "I");
  inf.Tyt = "Stary";
  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "STARY"), brk, inf, Item(kTypBRK, 0, 0, "K")});
  Operator.Files.push_back(Cp1250ToUtf8(n));
  Operator.Say(kKodTak);
  ZmienPozycje(Prog);
  // The kKodTak reply answers this replace confirmation; the new item keeps the old Emi.
  EXPECT_EQ(Operator.Shown.back(), "Decyzja2: Czy zamienić nagranie ? | STARY na NOWY");
  EXPECT_EQ(L()[1].Ide, "NOWY");
  EXPECT_EQ(L()[1].Emi, Hms(10, 0, 0));
  // The 40-character title is cut to 35 characters plus '>', and the 21-character author to 18
  // plus '>'.
  EXPECT_EQ(L()[1].Utwor, std::string(35, 'x') + ">");
  EXPECT_EQ(L()[1].Wyk, "Wykonawca dlugi po>");
  EXPECT_EQ(L()[1].Trw, 9000);
  EXPECT_EQ(L()[1].Mix, -1);

  // A break whose title is "DJ link" takes the chosen file and becomes a DJ item.
  L().Biezaca = 2;  // a break standing for a DJ link swaps its recording
  Operator.Files.push_back(Cp1250ToUtf8(n));
  ZmienPozycje(Prog);
  EXPECT_EQ(L()[2].Typ, kTypDJ);

  L().Biezaca = 3;
  Operator.Say(kKodAkceptuj, "Nowy tekst");
  Operator.Say(kKodTak);
  ZmienPozycje(Prog);
  EXPECT_EQ(L()[3].Tyt, "Nowy tekst");
  // The text prompt offers the old text "Stary" and comes just before the confirmation.
  EXPECT_EQ(Operator.Shown[Operator.Shown.size() - 2], "Podaj: Tekst informacji | Stary");

  L().Biezaca = 4;
  Operator.Say(kKodAkceptuj, "Przerwa");
  Operator.Say(kKodAkceptuj, "45");
  Operator.Say(kKodTak);
  ZmienPozycje(Prog);
  EXPECT_EQ(L()[4].Tyt, "Przerwa");
  EXPECT_EQ(L()[4].Trw, 45'000);
  // With kKodOpusc the text prompt is closed, and the break keeps "Przerwa".
  Operator.Say(kKodOpusc);
  ZmienPozycje(Prog);  // closed without text: nothing altered
  EXPECT_EQ(L()[4].Tyt, "Przerwa");

  L().Odtwarzacz[3].PozycjaListy = 4;
  L().NaAntenie[2] = true;
  ZmienPozycje(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można zmienić elementu - obecnie odtwarzany");
  L().NaAntenie[2] = false;

  L().Nastepna = 0;
  // The cursor is still on the break at 4, which cannot be marked.
  OznaczNastepna(Prog);  // a break cannot be marked
  EXPECT_EQ(L().Nastepna, 0);
  L().Biezaca = 1;
  OznaczNastepna(Prog);
  EXPECT_EQ(L().Nastepna, 1);

  L().Nazwa = "LISTA";
  // kKodNie declines the clear. The second call gets no reply, and the list is emptied with its
  // name reset to "Nie_ma".
  Operator.Say(kKodNie);
  WyczyscListe(Prog);
  EXPECT_EQ(L().Liczba, 4);
  WyczyscListe(Prog);
  EXPECT_EQ(L().Liczba, 0);
  EXPECT_EQ(L().Nazwa, "Nie_ma");
  EXPECT_EQ(L().Biezaca, 0);
  EXPECT_EQ(L().Nastepna, 0);
}

}  // namespace
}  // namespace pelorix
