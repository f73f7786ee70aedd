/*
 * Keeps the recording database's three orders consistent. SortujBaze stores ranks in the entries.
 * OdbudujPozycje turns those ranks into rank-to-entry lookups, first recomputing any order whose
 * ranks are not a permutation of 1..n. The walks Przejdz and Strona read the lookups to list the
 * entries that pass the emission level and letter. Removal renumbers the ranks above the removed
 * entry and rebuilds the lookups, so both stay permutations of the new count.
 */
#include "library/BazaNagran.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "core/Text.h"

namespace pelorix {
namespace {

// The selection sort's order in O(n log n): keys by position; returns the
// original position of the entry that ends at each position. At step b the
// smallest key's first remaining position p is taken and exchanged with b.
template <typename Key>
std::vector<int> PorzadekWyboru(std::vector<Key> keys) {
  const int n = static_cast<int>(keys.size());
  // groups maps each key to the positions currently holding it. The smallest key's first position
  // is then the front of the first set, found in logarithmic time instead of by a scan.
  std::map<Key, std::set<int>> groups;
  for (int i = 0; i < n; ++i) groups[keys[static_cast<size_t>(i)]].insert(i);
  std::vector<int> who(static_cast<size_t>(n));  // original entry now at a position
  for (int i = 0; i < n; ++i) who[static_cast<size_t>(i)] = i;
  std::vector<int> order(static_cast<size_t>(n));
  for (int b = 0; b < n; ++b) {
    auto g = groups.begin();
    // Positions below b have already been removed from the sets, so p is the lowest position at or
    // after b that holds the smallest key.
    const int p = *g->second.begin();
    g->second.erase(g->second.begin());
    // who follows the exchanges, so who[p] is the original entry now sitting at p.
    order[static_cast<size_t>(b)] = who[static_cast<size_t>(p)];
    // This exchange makes the sort unstable, which the emulation keeps: keys [2,2,1] give order
    // [2,1,0], so the two equal keys come out reversed.
    if (p != b) {
      // The entry at the front moves to where the smallest one was.
      auto& front = groups[keys[static_cast<size_t>(b)]];
      // p differs from b only when the key at b is larger than the smallest, so this group is
      // never g itself and g stays valid.
      front.erase(b);
      front.insert(p);
      std::swap(keys[static_cast<size_t>(b)], keys[static_cast<size_t>(p)]);
      std::swap(who[static_cast<size_t>(b)], who[static_cast<size_t>(p)]);
    }
    // An emptied group is dropped so that the first group always has positions left.
    if (g->second.empty()) groups.erase(g);
  }
  return order;
}

// Text keys compare after UpperAscii, so ASCII letters order without regard to case.
std::string KluczTekstu(std::string_view s) { return UpperAscii(s); }

uint16_t& Ranga(PozycjaBazy& p, KluczBazy k) {
  switch (k) {
    case KluczBazy::Tytul: return p.TytIndx;
    case KluczBazy::Wykonawca: return p.WykIndx;
    // Any key other than title or performer maps to the time rank.
    default: return p.CzsIndx;
  }
}

}  // namespace

std::string CzasBazy(int32_t ms) {
  // A negative time counts as 0. 754000 ms gives "12:34", and 65000 gives " 1:05".
  const int32_t s = std::max(ms, 0) / 1000;
  const int32_t m = s / 60;
  std::string out = std::to_string(m);
  if (out.size() < 2) out.insert(0, 1, ' ');
  out += ':';
  const int32_t sec = s % 60;
  if (sec < 10) out += '0';
  out += std::to_string(sec);
  return CutTo(out, pojemnoscBazy::Czas);
}

int32_t SekundyBazy(std::string_view czas) {
  const auto number = [](std::string_view t) -> int32_t {
    t = TrimSpaces(t);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Trailing characters that are not digits, a minus sign, or a value out of range all give 0.
    return ec == std::errc() && end == t.data() + t.size() && v >= 0 ? v : 0;
  };
  const size_t colon = czas.find(':');
  if (colon == std::string_view::npos) return 0;
  // Minutes are capped at 99999, so minutes * 60 plus the seconds stays well within int32.
  const int32_t minutes = std::min(number(czas.substr(0, colon)), 99999);
  // Only two characters after the colon are read, so "3:075" gives 3 * 60 + 7 = 187.
  const int32_t seconds = number(czas.substr(colon + 1, 2));
  return minutes * 60 + seconds;
}

int LiteraBazy(std::string_view text) {
  const char c = text.empty() ? ' ' : text.front();
  // Only ASCII letters give 1..26, the same for either case; empty text is taken as a space and
  // gives 27.
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  return 27;
}

bool ObliczPasmo(const PasmaBazy& b, int h, int dzien) {
  const auto w = [h](int start, int end) { return start <= h && h <= end; };
  // Bands include both ends, so 6..9 covers hours 6, 7, 8 and 9. A day of 0 turns its special band
  // off.
  return w(b.Pasmo1Poczatek, b.Pasmo1Koniec) || w(b.Pasmo2Poczatek, b.Pasmo2Koniec) ||
         (b.Dzien1 != 0 && b.Dzien1 == dzien && w(b.Dzien1Poczatek, b.Dzien1Koniec)) ||
         (b.Dzien2 != 0 && b.Dzien2 == dzien && w(b.Dzien2Poczatek, b.Dzien2Koniec));
}

void BazaNagran::Wyczysc() {
  Pozycje.clear();
  // Each lookup keeps slot 0 unused, so a rank indexes it directly.
  tytPoz_.assign(1, 0);
  wykPoz_.assign(1, 0);
  czsPoz_.assign(1, 0);
}

int BazaNagran::WgRangi(int porzadek, int ranga) const {
  // Any order other than title or time, search results included, reads the performer lookup. A
  // rank out of range gives 0.
  const auto& t = porzadek == kWgTytulu ? tytPoz_ : porzadek == kWgCzasu ? czsPoz_ : wykPoz_;
  return ranga >= 1 && ranga < static_cast<int>(t.size()) ? t[static_cast<size_t>(ranga)] : 0;
}

std::vector<int> BazaNagran::RangiWgKlucza(KluczBazy klucz) const {
  std::vector<int> order;
  // Time keys are seconds, compared as numbers rather than as the time text.
  if (klucz == KluczBazy::Czas) {
    std::vector<int32_t> keys;
    keys.reserve(Pozycje.size());
    for (const auto& p : Pozycje) keys.push_back(SekundyBazy(p.Czas));
    order = PorzadekWyboru(std::move(keys));
  } else {
    std::vector<std::string> keys;
    keys.reserve(Pozycje.size());
    for (const auto& p : Pozycje) keys.push_back(KluczTekstu(klucz == KluczBazy::Tytul ? p.Tytul : p.Artysta));
    order = PorzadekWyboru(std::move(keys));
  }
  return order;
}

void BazaNagran::SortujBaze(KluczBazy klucz) {
  const std::vector<int> order = RangiWgKlucza(klucz);
  std::vector<PozycjaBazy> sorted;
  sorted.reserve(Pozycje.size());
  for (size_t b = 0; b < order.size(); ++b) {
    // order[b] is the original index of the entry that goes to place b. It moves there with rank b
    // + 1 in this key, and its ranks in the other keys move with it.
    sorted.push_back(std::move(Pozycje[static_cast<size_t>(order[b])]));
    Ranga(sorted.back(), klucz) = static_cast<uint16_t>(b + 1);
  }
  Pozycje = std::move(sorted);
}

void BazaNagran::SortujWszystko() {
  // Each sort reorders the entries physically, and ties are not kept stable. The order of ties in
  // each later sort therefore depends on the order the earlier sorts left, which is why this
  // sequence is fixed.
  SortujBaze(KluczBazy::Czas);
  SortujBaze(KluczBazy::Tytul);
  SortujBaze(KluczBazy::Wykonawca);
}

int BazaNagran::OdbudujPozycje() {
  const size_t n = Pozycje.size();
  int computed = 0;
  const auto build = [&](KluczBazy k, std::vector<uint16_t>& table) {
    table.assign(n + 1, 0);
    bool valid = true;
    for (size_t e = 0; e < n && valid; ++e) {
      const uint16_t r = Ranga(Pozycje[e], k);
      // A rank outside 1..n, or one already taken, marks the order invalid; ranks 1, 3, 3 fail at
      // the second 3.
      if (r < 1 || r > n || table[r] != 0) valid = false;
      else table[r] = static_cast<uint16_t>(e + 1);
    }
    if (valid) return;
    // Only orders recomputed from their keys are counted.
    ++computed;
    const std::vector<int> order = RangiWgKlucza(k);
    table.assign(n + 1, 0);
    for (size_t b = 0; b < order.size(); ++b) {
      // Recomputed ranks are written back to the entries, so the next rebuild finds a permutation.
      Ranga(Pozycje[static_cast<size_t>(order[b])], k) = static_cast<uint16_t>(b + 1);
      table[b + 1] = static_cast<uint16_t>(order[b] + 1);
    }
  };
  build(KluczBazy::Tytul, tytPoz_);
  build(KluczBazy::Wykonawca, wykPoz_);
  build(KluczBazy::Czas, czsPoz_);
  return computed;
}

const std::vector<uint16_t>* BazaNagran::Tabela(int porzadek) const {
  // Search results have no lookup; their walk goes by entry number.
  if (porzadek == kWynikiSzukania) return nullptr;
  return porzadek == kWgTytulu ? &tytPoz_ : porzadek == kWgCzasu ? &czsPoz_ : &wykPoz_;
}

bool BazaNagran::Zachowana(const PozycjaBazy& p, int poziom, int porzadek, int litera) const {
  if (!Widoczna(p, poziom)) return false;
  switch (porzadek) {
    // Only entries marked 1 by the last search are kept.
    case kWynikiSzukania: return p.Znaleziony == 1;
    case kWgTytulu: return LiteraBazy(p.Tytul) == litera;
    // The time order keeps every visible entry, whatever the letter.
    case kWgCzasu: return true;
    default: return LiteraBazy(p.Artysta) == litera;
  }
}

template <typename Fn>
void BazaNagran::Przejdz(int poziom, int porzadek, int litera, Fn&& keep) const {
  const int n = Liczba();
  const std::vector<uint16_t>* table = Tabela(porzadek);
  // A lookup shorter than n + 1 limits the walk to the ranks it holds.
  const int last = table ? std::min(n, static_cast<int>(table->size()) - 1) : n;
  for (int r = 1; r <= last; ++r) {
    const int e = table ? (*table)[static_cast<size_t>(r)] : r;
    // Slots holding 0 or a number past n are skipped.
    if (e < 1 || e > n) continue;
    if (Zachowana(Pozycje[static_cast<size_t>(e - 1)], poziom, porzadek, litera)) keep(e);
  }
}

std::vector<int> BazaNagran::Widoczne(int poziom, int porzadek, int litera) const {
  std::vector<int> out;
  Przejdz(poziom, porzadek, litera, [&out](int e) { out.push_back(e); });
  return out;
}

int BazaNagran::Strona(int poziom, int porzadek, int litera, int pierwszy, int ile, int* strona) const {
  const int n = Liczba();
  const std::vector<uint16_t>* table = Tabela(porzadek);
  int count = 0;
  // A lookup sized for a different count is out of date, so the rank-by-rank walk fills the same
  // places pierwszy..pierwszy + ile - 1.
  if (table && table->size() != static_cast<size_t>(n) + 1) {
    // Lookups not rebuilt after a change of the entries: the plain walk.
    Przejdz(poziom, porzadek, litera, [&](int e) {
      ++count;
      if (count >= pierwszy && count < pierwszy + ile) strona[count - pierwszy] = e;
    });
    return count;
  }
  // Which entries the walk keeps does not depend on their ranks: they are
  // tested in one pass in entry order, and the walk of the order then only
  // goes as far as the page.
  std::vector<uint8_t> kept(static_cast<size_t>(n) + 1, 0);
  for (int e = 1; e <= n; ++e) {
    const bool k = Zachowana(Pozycje[static_cast<size_t>(e - 1)], poziom, porzadek, litera);
    kept[static_cast<size_t>(e)] = k;
    count += k;
  }
  // end is the last place to fill; with count 50, pierwszy 41 and ile 20, end is 50 and the page
  // holds ten entries.
  const int end = std::min(count, pierwszy + ile - 1);
  // With ile 0, as PoliczWidoczne passes, end is below pierwszy. Only the count is returned and
  // strona is never touched, which is why nullptr is accepted there.
  if (end < pierwszy) return count;
  const auto at = [table](int r) { return table ? (*table)[static_cast<size_t>(r)] : r; };
  if (count == n) {
    // Every entry is kept: the k-th kept one is the one of rank k.
    for (int k = std::max(pierwszy, 1); k <= end; ++k) strona[k - pierwszy] = at(k);
    return count;
  }
  int seen = 0;
  // The walk stops once the page's last place is filled instead of running on to n.
  for (int r = 1; r <= n && seen < end; ++r) {
    const int e = at(r);
    if (!kept[static_cast<size_t>(e)]) continue;
    ++seen;
    if (seen >= pierwszy) strona[seen - pierwszy] = e;
  }
  return count;
}

int BazaNagran::PoliczWidoczne(int poziom, int porzadek, int litera) const {
  return Strona(poziom, porzadek, litera, 1, 0, nullptr);
}

int BazaNagran::WidocznaPozycja(int k, int poziom, int porzadek, int litera) const {
  int e = 0;
  // e holds a written entry only when the count reaches k; 3 kept entries and k = 5 give 0.
  return k >= 1 && Strona(poziom, porzadek, litera, k, 1, &e) >= k ? e : 0;
}

void BazaNagran::UsunPozycje(int e) {
  if (e < 1 || e > Liczba()) return;
  // The removed entry is copied because erase would invalidate a reference, and its three ranks
  // are needed for the renumbering.
  const PozycjaBazy gone = (*this)[e];
  Pozycje.erase(Pozycje.begin() + (e - 1));
  for (PozycjaBazy& p : Pozycje) {
    // Every rank above the removed one drops by one; removing rank 3 of 5 turns ranks 4 and 5 into
    // 3 and 4, so each order stays a permutation of 1..n-1.
    if (p.TytIndx > gone.TytIndx) --p.TytIndx;
    if (p.WykIndx > gone.WykIndx) --p.WykIndx;
    if (p.CzsIndx > gone.CzsIndx) --p.CzsIndx;
  }
  // The lookups are rebuilt for the new count, since Strona uses the fast walk only when their
  // size is n + 1.
  OdbudujPozycje();
  BazaZmieniona = true;
}

void BazaNagran::ZerujEmisje(int e) {
  // An entry number out of range is ignored, and BazaZmieniona stays as it was.
  if (e < 1 || e > Liczba()) return;
  (*this)[e].Emisji = 0;
  BazaZmieniona = true;
}

}  // namespace pelorix
