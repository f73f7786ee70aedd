/*
 * Tests for a table of recording entries (BazaNagran) and the list view that pages through it
 * (ListaBazy). The helper E makes one entry and Zbuduj sorts a table and rebuilds its lookups.
 * Every test that reads ranks or walks an order starts from a table made by Zbuduj or by Czytaj.
 * KazdyPorzadekRaz is the shared check that each rank order stays a permutation of the entry
 * numbers. The other tests cover the sort, time texts, hour bands, filtered walks and pages,
 * search, the file text, removal, and the list's keys, paging and scroll bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/CodePages.h"
#include "core/Text.h"
#include "library/BazaNagran.h"
#include "library/ListaBazy.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

// Derives the address from performer and title, so E("Abba", "Mamma") gets "D:\Abba_Mamma.WAV".
// Time defaults to " 3:00" and the emission count to 0.
PozycjaBazy E(std::string wyk, std::string tyt, std::string czas = " 3:00", uint16_t emisji = 0) {
  PozycjaBazy p;
  p.Artysta = std::move(wyk);
  p.Tytul = std::move(tyt);
  p.Czas = std::move(czas);
  p.Adres = "D:\\" + p.Artysta + "_" + p.Tytul + ".WAV";
  p.Emisji = emisji;
  return p;
}

// Sorts first and rebuilds second, so the lookups built by OdbudujPozycje describe the sorted
// positions that WgRangi and the walks read.
BazaNagran Zbuduj(std::vector<PozycjaBazy> entries) {
  BazaNagran b;
  b.Pozycje = std::move(entries);
  b.SortujWszystko();
  b.OdbudujPozycje();
  return b;
}

// Every order visits every entry exactly once.
void KazdyPorzadekRaz(const BazaNagran& b) {
  // A set of Liczba() distinct numbers whose least is 1 and greatest is Liczba() is exactly
  // 1..Liczba(). With four entries, ranks giving {2,1,4,3} pass, while {2,2,4,3} fail because the
  // set holds three. An empty table passes both checks.
  for (int order : {kWgWykonawcy, kWgTytulu, kWgCzasu}) {
    std::set<int> seen;
    for (int r = 1; r <= b.Liczba(); ++r) seen.insert(b.WgRangi(order, r));
    EXPECT_EQ(static_cast<int>(seen.size()), b.Liczba()) << "order " << order;
    EXPECT_TRUE(seen.empty() || (*seen.begin() == 1 && *seen.rbegin() == b.Liczba())) << "order " << order;
  }
}

TEST(BazaNagran, SortGivesTheSelectionSortsOrderWithEqualKeys) {
  // Equal keys are where an exchanging selection sort differs from a stable
  // one: the tags after the key tell the entries apart.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<PozycjaBazy> entries;
    std::vector<std::string> tagged;
    // Tables hold 1 to 60 entries; four possible one-letter keys make ties common.
    const int n = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      const std::string key(1, static_cast<char>('a' + rng() % 4));
      entries.push_back(E(key, std::to_string(i)));
    }
    BazaNagran b;
    b.Pozycje = entries;
    b.SortujBaze(KluczBazy::Wykonawca);
    // The reference sorts the same keys with the entry number riding along.
    std::vector<std::pair<std::string, int>> ref;
    for (int i = 0; i < n; ++i) ref.push_back({UpperAscii(entries[static_cast<size_t>(i)].Artysta), i});
    // The reference uses strict <, so the earliest minimum wins and the swap can reorder equal
    // keys. Keys b(0), b(1), a(2) become a(2), b(1), b(0).
    for (size_t s = 0; s < ref.size(); ++s) {
      size_t m = s;
      for (size_t i = s + 1; i < ref.size(); ++i)
        if (ref[i].first < ref[m].first) m = i;
      std::swap(ref[s], ref[m]);
    }
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(b.Pozycje[static_cast<size_t>(i)].Tytul, std::to_string(ref[static_cast<size_t>(i)].second))
          << "round " << round << " position " << i;
      // After the performer sort, each entry's WykIndx is its 1-based position.
      EXPECT_EQ(b.Pozycje[static_cast<size_t>(i)].WykIndx, i + 1);
    }
  }
}

// Titles and times are chosen so that each of the three orders differs from the performer order.
TEST(BazaNagran, ThreeSortsLeavePerformerOrderAndThreeRanks) {
  const BazaNagran b = Zbuduj({E("zed", "Alpha", " 4:10"), E("Abba", "mama", "123:45"), E("beta", "Zulu", " 0:05"),
                               E("ABBA", "Waterloo", "12:00")});
  std::vector<std::string> performers;
  for (const auto& p : b.Pozycje) performers.push_back(p.Artysta);
  // "Abba" and "ABBA" compare equal once upper-cased; the exchanges decide.
  EXPECT_EQ(performers, (std::vector<std::string>{"Abba", "ABBA", "beta", "zed"}));
  std::vector<std::string> byTime, byTitle;
  for (int r = 1; r <= 4; ++r) {
    // b[...] takes a 1-based entry number, which is what WgRangi returns.
    byTime.push_back(b[b.WgRangi(kWgCzasu, r)].Czas);
    byTitle.push_back(b[b.WgRangi(kWgTytulu, r)].Tytul);
  }
  // 100 minutes and more are read before the ":", not from fixed places.
  EXPECT_EQ(byTime, (std::vector<std::string>{" 0:05", " 4:10", "12:00", "123:45"}));
  // The title order ignores case: "mama" falls between "Alpha" and "Waterloo".
  EXPECT_EQ(byTitle, (std::vector<std::string>{"Alpha", "mama", "Waterloo", "Zulu"}));
  KazdyPorzadekRaz(b);
}

// CzasBazy takes milliseconds and drops the remainder of a second: 65'999 ms is 65 s, shown as "
// 1:05". 7'425'000 ms is 123 minutes 45 seconds, so the minutes field widens past two characters.
// SekundyBazy accepts a leading space or zero and gives 0 for unreadable or empty text.
TEST(BazaNagran, TimeTexts) {
  EXPECT_EQ(CzasBazy(0), " 0:00");
  EXPECT_EQ(CzasBazy(65'999), " 1:05");
  EXPECT_EQ(CzasBazy(600'000), "10:00");
  EXPECT_EQ(CzasBazy(7'425'000), "123:45");
  EXPECT_EQ(SekundyBazy(" 3:00"), 180);
  EXPECT_EQ(SekundyBazy("03:00"), 180);
  EXPECT_EQ(SekundyBazy("123:45"), 123 * 60 + 45);
  EXPECT_EQ(SekundyBazy("xx:yy"), 0);
  EXPECT_EQ(SekundyBazy(""), 0);
}

// ObliczPasmo says whether the hour on the given day falls in a free band, daily (Pasmo1) or for
// one weekday (Dzien1).
TEST(BazaNagran, BandTest) {
  struct Case {
    PasmaBazy Pasma;
    int Godzina, Dzien;
    bool Wolne;
  };
  PasmaBazy zero;
  PasmaBazy noc;
  noc.Pasmo1Poczatek = 22;
  noc.Pasmo1Koniec = 24;
  PasmaBazy sobota;  // 7: Saturday, numbered as the keys' comment says
  sobota.Dzien1 = 7;
  sobota.Dzien1Poczatek = 8;
  sobota.Dzien1Koniec = 12;
  const Case cases[] = {
      {zero, 0, 3, true},  // all keys 0: 00:00 .. 00:59
      {zero, 10, 3, false}, {noc, 23, 3, true}, {noc, 21, 3, false},
      {sobota, 10, 7, true}, {sobota, 10, 6, false}, {sobota, 13, 7, false},
  };
  // The day band 8..12 on day 7 covers hour 10 but not hour 13, and not day 6.
  for (const auto& c : cases)
    EXPECT_EQ(ObliczPasmo(c.Pasma, c.Godzina, c.Dzien), c.Wolne) << c.Godzina << "h day " << c.Dzien;
}

// Widoczne(level, order, letter) gives the visible entry numbers. Letters 1..26 are A..Z, so title
// letter 24 is X and 13 is M.
TEST(BazaNagran, WalkByOrderLetterAndFilter) {
  BazaNagran b = Zbuduj({E("Abba", "Mamma", " 3:00", 0), E("abc", "Xenon", " 2:00", 2), E("", "Bez", " 1:00"),
                         E("2Pac", "Changes", " 4:00"), E("\x8f" "bba", "Polish", " 5:00"), E(" Lead", "Space")});
  b.PasmoWolne = false;
  // The lambda maps visible entry numbers to titles.
  const auto names = [&](int order, int letter, int level) {
    std::vector<std::string> out;
    for (int e : b.Widoczne(level, order, letter)) out.push_back(b[e].Tytul);
    return out;
  };
  // Level 2 hides the entry emitted twice outside the free hours.
  EXPECT_EQ(names(kWgWykonawcy, 1, 2), (std::vector<std::string>{"Mamma"}));
  // PasmoWolne stands for being inside free hours; then the entry emitted twice shows at level 2.
  b.PasmoWolne = true;
  EXPECT_EQ(names(kWgWykonawcy, 1, 2), (std::vector<std::string>{"Mamma", "Xenon"}));
  b.PasmoWolne = false;
  // Letter 27: a digit, a space, a Polish letter and no performer at all.
  auto other = names(kWgWykonawcy, 27, 2);
  // Letter 27 has no defined order among its entries, so the titles are sorted before comparing.
  std::sort(other.begin(), other.end());
  EXPECT_EQ(other, (std::vector<std::string>{"Bez", "Changes", "Polish", "Space"}));
  EXPECT_EQ(names(kWgTytulu, 24, 2), std::vector<std::string>{});  // "Xenon" is hidden
  EXPECT_EQ(names(kWgTytulu, 13, 2), (std::vector<std::string>{"Mamma"}));
  // Five of the six entries remain visible once "Xenon" is hidden. WidocznaPozycja(n, ...) gives
  // the n-th of them, and 0 past the count. "Bez" leads the time order at 1:00.
  EXPECT_EQ(b.PoliczWidoczne(2, kWgCzasu, 5), 5);  // time order ignores the letter
  EXPECT_EQ(b[b.WidocznaPozycja(1, 2, kWgCzasu, 1)].Tytul, "Bez");
  EXPECT_EQ(b.WidocznaPozycja(6, 2, kWgCzasu, 1), 0);
  // Search results are listed in entry-number order.
  b.Pozycje[3].Znaleziony = 1;
  b.Pozycje[0].Znaleziony = 1;
  // Pozycje is 0-based, so Pozycje[0] and Pozycje[3] are entries 1 and 4.
  EXPECT_EQ(b.Widoczne(2, kWynikiSzukania, 1), (std::vector<int>{1, 4}));
}

// The page of a walk (one pass for the count, the order walked only as far
// as the page, every entry kept or not) is the slice of the plain walk.
TEST(BazaNagran, PageIsTheSliceOfTheWalk) {
  // Each combination of hours, order, letter and level compares Strona and PoliczWidoczne with
  // Widoczne over 300 random entries.
  std::mt19937 rng(7);
  std::vector<PozycjaBazy> entries;
  const char* const starts[] = {"Abba", "abc", "Budka", "2Pac", "", ("\x8f" "bba"), "Queen"};
  // About a quarter of the entries get Emisji 2, so level 2 outside free hours hides some of them.
  for (int i = 0; i < 300; ++i)
    entries.push_back(E(std::string(starts[rng() % 7]) + std::to_string(rng() % 50), "T" + std::to_string(rng() % 90),
                        " " + std::to_string(rng() % 9) + ":" + std::to_string(10 + rng() % 50),
                        static_cast<uint16_t>(rng() % 4 == 0 ? 2 : 0)));
  BazaNagran b = Zbuduj(entries);
  // Marks entries 1, 4, 7, ... as found, for the search-results order.
  for (int e = 1; e <= b.Liczba(); e += 3) b[e].Znaleziony = 1;
  for (bool wolne : {false, true}) {
    b.PasmoWolne = wolne;
    for (int order : {kWgWykonawcy, kWgTytulu, kWgCzasu, kWynikiSzukania})
      for (int letter : {1, 2, 20, 27})
        for (int level : {1, 2}) {
          const std::vector<int> all = b.Widoczne(level, order, letter);
          const int n = static_cast<int>(all.size());
          EXPECT_EQ(b.PoliczWidoczne(level, order, letter), n);
          // Page starts cover the first page, the second row, the last full page (n-13), the last
          // row and one past the end. Starts below 1 are skipped when the walk is short.
          for (int first : {1, 2, 14, n - 13, n, n + 1}) {
            if (first < 1) continue;
            int page[14] = {};
            // Strona returns the whole walk's length, fills up to 14 slots and leaves 0 in the
            // slots past the end.
            ASSERT_EQ(b.Strona(level, order, letter, first, 14, page), n);
            for (int i = 0; i < 14; ++i)
              EXPECT_EQ(page[i], first + i <= n ? all[static_cast<size_t>(first + i - 1)] : 0)
                  << "order " << order << " letter " << letter << " level " << level << " first " << first;
          }
          // The n-th visible entry is the last one, or 0 when nothing is visible.
          EXPECT_EQ(b.WidocznaPozycja(n, level, order, letter), n ? all.back() : 0);
        }
  }
  // Entries added without the lookups rebuilt: the walk stays within them.
  b.Pozycje.push_back(E("Abba", "Nowy"));
  int page[14] = {};
  EXPECT_EQ(b.Strona(1, kWgWykonawcy, 1, 1, 14, page), static_cast<int>(b.Widoczne(1, kWgWykonawcy, 1).size()));
}

// The search's letter-case match against upper-casing and finding plainly:
// texts of every length around the eight-byte words, Polish (Mazovia)
// bytes that stay as they are, needles across the words' borders.
TEST(BazaNagran, SearchTextMatchesUpperCasedFind) {
  // 400 titles of 0 to 39 bytes are drawn from letters, the ASCII neighbours of the letter ranges
  // ('{', '`', '@', '['), a space, digits and high bytes.
  std::mt19937 rng(11);
  const std::string alphabet = "aAbBnNzZ{`@[ 19\x86\x8d\xa4\xe1\xc1\xff";
  BazaNagran b;
  for (int i = 0; i < 400; ++i) {
    std::string t;
    const size_t len = rng() % 40;
    for (size_t j = 0; j < len; ++j) t += alphabet[rng() % alphabet.size()];
    PozycjaBazy p;
    p.Tytul = t;
    b.Pozycje.push_back(p);
  }
  for (int round = 0; round < 300; ++round) {
    std::string needle;
    const std::string& from = b.Pozycje[rng() % b.Pozycje.size()].Tytul;
    // Two rounds in three take the needle from an existing title; the rest use 1 to 4 random
    // bytes.
    if (round % 3 != 0 && !from.empty()) {
      const size_t at = rng() % from.size();
      // The needle runs from a random start for at most 17 bytes and never past the title's end. A
      // start of 5 in a 10-byte title allows 1 to 5 bytes.
      needle = from.substr(at, 1 + rng() % std::min<size_t>(from.size() - at, 17));
    } else {
      for (size_t j = 0, len = 1 + rng() % 4; j < len; ++j) needle += alphabet[rng() % alphabet.size()];
    }
    needle = UpperAscii(needle);
    // kDowolny acts as "any" in the criteria, so a needle equal to it would not be a text
    // condition.
    if (needle == kDowolny) continue;
    KryteriaSzukania k;
    k.Tytul = needle;
    k.Wykonawca = kDowolny;
    b.SzukajWBazie(k);
    // A title counts as found exactly when its upper-cased text contains the upper-cased needle.
    for (const auto& p : b.Pozycje)
      ASSERT_EQ(p.Znaleziony == 1, UpperAscii(p.Tytul).find(needle) != std::string::npos)
          << "text '" << p.Tytul << "' needle '" << needle << "'";
  }
}

TEST(BazaNagran, Search) {
  BazaNagran b;
  b.Pozycje = {E("Abba", "Dancing Queen", " 3:00"), E("Abba", "Waterloo", " 2:59"), E("Queen", "Bohemian", " 5:55"),
               E("Perfect", "Autobiografia", "12:00")};
  b.Pozycje[0].Narodowosc = "POL";
  b.Pozycje[1].Narodowosc = "POLX";
  b.Pozycje[0].Gender = "M";
  b.Pozycje[0].Typ = "RP";
  b.Pozycje[0].Nastroj = "3";
  b.Pozycje[0].Jakosc = "A1 dobra";
  // SzukajWBazie's result is checked first: when it reports nothing found, the list is empty
  // without reading Znaleziony.
  const auto found = [&](KryteriaSzukania k) {
    std::vector<std::string> out;
    if (!b.SzukajWBazie(k)) return out;
    for (const auto& p : b.Pozycje)
      if (p.Znaleziony) out.push_back(p.Tytul);
    return out;
  };
  // Time limits default to "00:00" for both ends.
  const auto K = [](std::string t, std::string w, std::string od = "00:00", std::string doC = "00:00") {
    KryteriaSzukania k;
    k.Tytul = std::move(t);
    k.Wykonawca = std::move(w);
    k.CzasOd = std::move(od);
    k.CzasDo = std::move(doC);
    return k;
  };
  EXPECT_EQ(found(K("queen", kDowolny)), (std::vector<std::string>{"Dancing Queen"}));
  EXPECT_EQ(found(K("queen", "")), std::vector<std::string>{});  // an empty text never matches
  EXPECT_EQ(found(K(kDowolny, "abb")), (std::vector<std::string>{"Dancing Queen", "Waterloo"}));
  // A maximum below the minimum means no upper limit.
  EXPECT_EQ(found(K(kDowolny, kDowolny, "03:00", "00:00")),
            (std::vector<std::string>{"Dancing Queen", "Bohemian", "Autobiografia"}));
  // Minimum 03:00 drops Waterloo at 2:59. With an equal maximum, only the entry at exactly 3:00 is
  // left.
  EXPECT_EQ(found(K(kDowolny, kDowolny, "03:00", "03:00")), (std::vector<std::string>{"Dancing Queen"}));
  auto k = K(kDowolny, kDowolny);
  // The criterion "POL - polski" selects the entry with Narodowosc "POL" but not the one with
  // "POLX".
  k.Narodowosc = "POL - polski";
  EXPECT_EQ(found(k), (std::vector<std::string>{"Dancing Queen"}));
  for (auto field : {&KryteriaSzukania::Gender, &KryteriaSzukania::Typ, &KryteriaSzukania::Nastroj,
                     &KryteriaSzukania::Jakosc}) {
    k = K(kDowolny, kDowolny);
    // Each criterion carries a code and a description. Typ "P - pop" selects Typ "RP", and Jakosc
    // "A1" selects "A1 dobra".
    k.*field = field == &KryteriaSzukania::Gender   ? "M - Male (wokalista)"
               : field == &KryteriaSzukania::Typ    ? "P - pop"
               : field == &KryteriaSzukania::Nastroj ? "3 - wesoły"
                                                     : "A1";
    EXPECT_EQ(found(k), (std::vector<std::string>{"Dancing Queen"}));
  }
  k = K(kDowolny, kDowolny);
  k.Jakosc = "A2";
  // No entry has quality "A2": the search reports failure and every Znaleziony, including earlier
  // hits, is 0.
  EXPECT_FALSE(b.SzukajWBazie(k));
  for (const auto& p : b.Pozycje) EXPECT_EQ(p.Znaleziony, 0);
}

TEST(BazaNagran, FileWrittenReadsBackByteForByte) {
  // Emisji 65535 checks that the largest 16-bit counter survives writing and reading.
  BazaNagran b = Zbuduj({E("Abba", "Mamma", " 3:00", 11), E("Budka", "Jolka", "123:45", 65535), E("", "", " 0:00")});
  b.Pozycje[0].Nastroj = "3";
  b.Pozycje[0].Narodowosc = "POL";
  b.Pozycje[0].Jakosc = "A1";
  b.Pozycje[0].Gender = "M";
  b.Pozycje[0].Typ = "RP";
  b.PoczTytIndx = 7;
  // Zapisz gives the file text with CR LF line ends: a heading, the POZYCJI count, the start
  // indexes, then one block per entry.
  const std::string bytes = b.Zapisz();
  EXPECT_EQ(bytes.substr(0, 24), T("; Baza nagrań Brenhall") + "\r\n");
  EXPECT_NE(bytes.find("\r\nPOZYCJI=3\r\n;\r\n; Nagrania:\r\nPoczTytIndx=7\r\nPoczWykIndx=0\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("; -------------------------\r\nTytul=Mamma\r\nArtysta=Abba\r\nCzas= 3:00\r\n"),
            std::string::npos);
  BazaNagran c;
  c.Czytaj(bytes);
  EXPECT_EQ(c.Pozycje, b.Pozycje);
  EXPECT_EQ(c.PoczTytIndx, 7);
  // Writing what was read gives the same bytes again.
  EXPECT_EQ(c.Zapisz(), bytes);
}

// The file is written in pieces: a full table with the longest texts (well
// over a megabyte) gives the same bytes as the whole text, and a disk that
// fills up part-way keeps the old file and leaves no temporary behind.
TEST(BazaNagran, FileWrittenInPiecesIsTheWholeTextAndAFailureKeepsTheOldFile) {
  // kMaxBazy entries, each with the longest texts, make a file over a megabyte.
  std::vector<PozycjaBazy> entries;
  for (int i = 0; i < kMaxBazy; ++i) {
    const std::string n = std::to_string(i);
    // Padding keeps every name 25 characters long; i = 7 gives 24 'W's then "7".
    PozycjaBazy e = E(std::string(25 - n.size(), 'W') + n, std::string(25 - n.size(), 'T') + n, "123:45",
                      static_cast<uint16_t>(i));
    e.Adres = "D:\\" + std::string(75 - n.size(), 'a') + n + ".WAV";
    e.Nastroj = e.Narodowosc = e.Jakosc = e.Gender = e.Typ = std::string(20, 'c');
    entries.push_back(std::move(e));
  }
  const BazaNagran b = Zbuduj(std::move(entries));
  const std::string bytes = b.Zapisz();
  ASSERT_GT(bytes.size(), size_t{1} << 20);
  test::TempDir dir;
  // ZapiszPlik returns an error code that is false on success.
  ASSERT_FALSE(b.ZapiszPlik(dir / "BAZA.BAZ"));
  EXPECT_EQ(test::ReadBytes(dir / "BAZA.BAZ"), bytes);

  test::FullDisk disk;
  const BazaNagran old = Zbuduj({E("Abba", "Mamma")});
  ASSERT_FALSE(old.ZapiszPlik(disk / "BAZA.BAZ"));
  // When FullDisk is not already a full device, Fill takes its free space after the old file is
  // written.
  if (!disk.Real()) disk.Fill();
  const std::error_code ec = b.ZapiszPlik(disk / "BAZA.BAZ");
  disk.Empty();
  // The failure reported must be the disk's own write error.
  EXPECT_EQ(ec.value(), disk.WriteError());
  EXPECT_EQ(test::ReadBytes(disk / "BAZA.BAZ"), old.Zapisz());
  std::vector<std::string> left;
  // Only BAZA.BAZ may be left in the folder.
  for (const auto& f : std::filesystem::directory_iterator(disk.Path())) left.push_back(f.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"BAZA.BAZ"});
}

TEST(BazaNagran, LineBreakInsideATextIsWrittenAsASpace) {
  // Each CR and each LF becomes one space, so "A\r\nB" reads back as "A  B" and "T\nU" as "T U".
  BazaNagran b = Zbuduj({E("A\r\nB", "T\nU")});
  BazaNagran c;
  c.Czytaj(b.Zapisz());
  ASSERT_EQ(c.Liczba(), 1);
  EXPECT_EQ(c[1].Artysta, "A  B");
  EXPECT_EQ(c[1].Tytul, "T U");
  EXPECT_EQ(c[1].Emisji, 0);
}

TEST(BazaNagran, HostileFileReadsWithEveryOrderWhole) {
  // The index header holds a non-number and a number beyond 32 bits.
  std::string s = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nPoczTytIndx=abc\r\nPoczWykIndx=1\r\nPoczCzsIndx=99999999999\r\n";
  // Each row gives one entry's title, performer and time ranks: zero, negative, too large,
  // repeated or not a number.
  const char* ranks[][3] = {{"0", "1", "1"}, {"3", "99999", "2"}, {"3", "-4", "70000"}, {"2", "x", "1"}};
  for (auto& r : ranks) {
    // Surrounding spaces are cut from the title, the 40-letter performer is cut to 25, and a value
    // with "=" keeps the text after the first "=".
    s += "; --\r\nTytul=  Hit  \r\nArtysta=" + std::string(40, 'Q') + "\r\nCzas=\x01\xff:\r\nAdres=x\r\n";
    s += "Nastroj=a=b\r\nNarodowosc\r\nJakosc=;\r\nGender=G\r\nTyp=T\r\n";
    s += std::string("TytIndx=") + r[0] + "\r\nWykIndx=" + r[1] + "\r\nCzsIndx=" + r[2] + "\r\nEmisji=123456\r\n";
  }
  s += std::string("; --\r\nTytul=cut\0off\r\nArtysta=", 29);  // the last entry is cut off
  BazaNagran b;
  b.Czytaj(s);
  // Four full entries and the cut-off fifth make five; the fifth keeps the NUL inside its title.
  ASSERT_EQ(b.Liczba(), 5);
  EXPECT_EQ(b[1].Tytul, "Hit");
  EXPECT_EQ(b[1].Artysta, std::string(25, 'Q'));
  EXPECT_EQ(b[1].Nastroj, "a=b");
  EXPECT_EQ(b[1].Narodowosc, "");
  EXPECT_EQ(b[1].Emisji, 65535);  // counters are kept within 16 bits
  EXPECT_EQ(b[5].Tytul, std::string("cut\0off", 7));
  // "abc" and the 11-digit number both read as 0.
  EXPECT_EQ(b.PoczTytIndx, 0);
  EXPECT_EQ(b.PoczCzsIndx, 0);
  KazdyPorzadekRaz(b);

  // More than 8000 entries: the rest is ignored.
  std::string big = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
  // 8001 entries, one more than kMaxBazy according to the count check below.
  for (int i = 0; i < 8001; ++i)
    big += "; -\r\nTytul=t\r\nArtysta=a\r\nCzas= 1:00\r\nAdres=x\r\nN=\r\nN=\r\nJ=\r\nG=\r\nT=\r\nTytIndx=1\r\n"
           "WykIndx=1\r\nCzsIndx=1\r\nEmisji=0\r\n";
  b.Czytaj(big);
  EXPECT_EQ(b.Liczba(), kMaxBazy);
  KazdyPorzadekRaz(b);

  // Binary bytes without line ends.
  std::string junk;
  std::mt19937 rng(3);
  // 5000 random bytes with no line structure; only the orders' integrity is checked.
  for (int i = 0; i < 5000; ++i) junk += static_cast<char>(rng());
  b.Czytaj(junk);
  KazdyPorzadekRaz(b);
}

TEST(BazaNagran, RemovalKeepsEveryOrderGaplessAndCountersCount) {
  BazaNagran b = Zbuduj({E("d", "a", " 1:00"), E("c", "b", " 4:00"), E("b", "c", " 2:00"), E("a", "d", " 3:00")});
  // Removes entry 2, then entry 1, then entry 2 again, leaving one entry. Each removal must mark
  // the table changed and keep every order gapless.
  for (int e : {2, 1, 2}) {
    b.BazaZmieniona = false;
    b.UsunPozycje(e);
    EXPECT_TRUE(b.BazaZmieniona);
    KazdyPorzadekRaz(b);
  }
  ASSERT_EQ(b.Liczba(), 1);
  EXPECT_EQ(b[1].TytIndx, 1);
  b[1].Emisji = 3;
  b.BazaZmieniona = false;
  // ZerujEmisje clears the counter and marks the table changed.
  b.ZerujEmisje(1);
  EXPECT_EQ(b[1].Emisji, 0);
  EXPECT_TRUE(b.BazaZmieniona);
}

TEST(ListaBazy, KeysRowsColoursAndPaging) {
  struct Key {
    uint16_t Code, Command;
  };
  // Key codes carry the scan code in the high byte and the character in the low byte. 0x1E61 and
  // 0x1E41 ('a' and 'A') both give letter 1, and 0x0B30 and 0x0231 (digits) give 27.
  const Key keys[] = {{0x011B, kBazOpusc},  {0x1C0D, kBazAkceptuj}, {kKlawiszTab, kBazNastepnyPorzadek},
                      {0x1E61, kBazLitera + 1}, {0x1E41, kBazLitera + 1}, {0x2C7A, kBazLitera + 26},
                      {0x0B30, kBazLitera + 27}, {0x0231, kBazLitera + 27}, {0x4737, 0},
                      {0x4B00, kBazPoprzedniaLitera}, {0x4900, kBazStronaWGore}, {0x4F00, kBazOstatni},
                      {0x4E2B, kBazSzukaj}, {0x5200, kBazUtworz}, {0x5300, kBazUsun}};
  for (const auto& k : keys) EXPECT_EQ(KomendaKlawiszaBazy(k.Code), k.Command) << std::hex << k.Code;
  // Each value lists whether a row is shown red by WierszCzerwony.
  for (uint16_t red : {1, 11, 21, 91, 111}) EXPECT_TRUE(WierszCzerwony(red)) << red;
  for (uint16_t white : {0, 2, 10, 12, 101}) EXPECT_FALSE(WierszCzerwony(white)) << white;
  // WysokoscLitery grows with the count it is given: 3 gives 1, 57 gives 5 and 500 gives 8.
  EXPECT_EQ(WysokoscLitery(0), 0);
  EXPECT_EQ(WysokoscLitery(3), 1);
  EXPECT_EQ(WysokoscLitery(57), 5);
  EXPECT_EQ(WysokoscLitery(500), 8);

  std::vector<PozycjaBazy> entries;
  // Thirty entries A100..A129; the page holds 14 rows.
  for (int i = 0; i < 30; ++i) entries.push_back(E("A" + std::to_string(100 + i), "t"));
  const BazaNagran b = Zbuduj(entries);
  ListaBazy l;
  l.Zrob(b, kWgWykonawcy, 1);
  EXPECT_EQ(l.Liczba, 30);
  EXPECT_EQ(l.Licznik(), "1/30");
  // Moving up on the first entry stays on it.
  l.Przesun(kBazWGore);
  EXPECT_EQ(l.Biezacy, 1);
  for (int i = 0; i < 14; ++i) l.Przesun(kBazWDol);
  EXPECT_EQ(l.Biezacy, 15);
  EXPECT_EQ(l.Pierwszy, 15);  // the cursor below the page turns it
  l.Przesun(kBazWGore);
  EXPECT_EQ(l.Pierwszy, 14);  // one row above the page scrolls by one
  // After moving to the last entry, Zrob rebuilds the list and keeps entry A129 current.
  l.Przesun(kBazOstatni);
  l.Zrob(b, kWgWykonawcy, 1);
  EXPECT_EQ(l.Pierwszy, 29);
  EXPECT_EQ(b[l.BiezacaPozycja()].Artysta, "A129");
  // Mouse: the row under the pointer, nothing past the count.
  EXPECT_EQ(l.WierszPod(30, ListaBazy::kLista.Top + 2), 29);
  // Row 15 lies below the 14-row page, so the pointer there gives 0.
  EXPECT_EQ(l.WierszPod(30, ListaBazy::kLista.Top + 2 * 14 + 2), 0);
  EXPECT_EQ(l.WierszPaska(ListaBazy::kPasek.Top), 1);
  EXPECT_EQ(l.WierszPaska(ListaBazy::kPasek.Bottom), 30);
  // On the 30-entry bar, Top + 10 maps to 1.5, which rounds to 2.
  EXPECT_EQ(l.WierszPaska(ListaBazy::kPasek.Top + 10), 2);  // 1.5 rounds to even
  int top = 0, bottom = 0;
  l.Suwak(top, bottom);
  EXPECT_EQ(bottom, ListaBazy::kPasek.Bottom);
  EXPECT_EQ(top, ListaBazy::kPasek.Top + 186);
  // An empty table leaves no current entry, and the slider sits at the bar's top.
  l.Zrob(BazaNagran{}, kWgWykonawcy, 1);
  EXPECT_EQ(l.Biezacy, 0);
  l.Suwak(top, bottom);
  EXPECT_EQ(top, ListaBazy::kPasek.Top);
}

}  // namespace
}  // namespace pelorix
