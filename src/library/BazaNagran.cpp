#include "library/BazaNagran.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <map>
#include <set>

#include "core/CodePages.h"
#include "core/SafeFile.h"
#include "core/Text.h"

namespace pelorix {
namespace {


// A number of the file: invalid gives 0, the rest is kept within 0..65535.
uint16_t Licznik(std::string_view s) {
  const auto v = ParseInt(s);
  if (!v) {
    // Longer than 32 bits, but a plain decimal number: the top of the range.
    const bool digits = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? 65535 : 0;
  }
  return static_cast<uint16_t>(std::clamp(*v, 0, 65535));
}

// The value of a line: after the first "=", without surrounding spaces;
// empty for a comment line or a line without "=".
std::string_view Wartosc(std::string_view line) {
  if (!line.empty() && line.front() == ';') return {};
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return TrimSpaces(line.substr(eq + 1));
}

// A text value as the entry keeps it: a carriage return inside becomes a
// space, as the writer would make it, and it is cut to its field without
// surrounding spaces, so what is read is written and read back unchanged.
std::string Tekst(std::string_view value, size_t cap) {
  std::string t(value);
  for (char& c : t)
    if (c == '\r') c = ' ';
  return std::string(TrimSpaces(CutTo(TrimSpaces(t), cap)));
}

// True when a text holds CR or LF; eight bytes at a time.
bool ZlamanieWiersza(std::string_view s) {
  constexpr uint64_t kJedynki = 0x0101010101010101ull, kGorne = 0x8080808080808080ull;
  const auto holds = [](uint64_t w, uint8_t c) {
    const uint64_t x = w ^ (kJedynki * c);
    return ((x - kJedynki) & ~x & kGorne) != 0;
  };
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (holds(w, '\r') || holds(w, '\n')) return true;
  }
  for (; i < s.size(); ++i)
    if (s[i] == '\r' || s[i] == '\n') return true;
  return false;
}

// Writes lines straight into a buffer of its own and hands it on whenever
// the next entry might not fit, so the whole file is never held at once.
// The pieces are large: each costs the file system a write call.
class Pisarz {
 public:
  // The longest number a line holds (int32 with its sign).
  static constexpr size_t kCyfry = 11;
  static constexpr size_t kKawalek = 256 * 1024;

  explicit Pisarz(const std::function<void(std::string_view)>& oddaj) : oddaj_(oddaj), out_(kKawalek, '\0') {
    at_ = out_.data();
  }
  // Room for n more bytes: what is written so far is handed on first when
  // they would not fit, and the buffer grows only for a longer entry.
  void Miejsce(size_t n) {
    if (static_cast<size_t>(at_ - out_.data()) + n <= out_.size()) return;
    Oddaj();
    if (n > out_.size()) out_.resize(n);
    at_ = out_.data();
  }
  template <size_t N>
  void Linia(const char (&key)[N], std::string_view text) {
    std::memcpy(at_, key, N - 1);
    at_ += N - 1;
    char* const from = at_;
    Kopiuj(text.data(), text.size());
    // A line break inside a text would shift every following line.
    if (ZlamanieWiersza(text)) std::replace_if(from, at_, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    Koniec();
  }
  template <size_t N>
  void Liczba(const char (&key)[N], int64_t value) {
    std::memcpy(at_, key, N - 1);
    at_ += N - 1;
    at_ = std::to_chars(at_, at_ + kCyfry, value).ptr;
    Koniec();
  }
  // Hands on what is written and starts the buffer again.
  void Oddaj() {
    if (at_ != out_.data()) oddaj_(std::string_view(out_.data(), static_cast<size_t>(at_ - out_.data())));
    at_ = out_.data();
  }

 private:
  // The texts are short: copied in place with a few (overlapping) moves
  // rather than a call each.
  void Kopiuj(const char* s, size_t n) {
    char* const d = at_;
    at_ += n;
    if (n >= 16) {
      for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
      std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
      uint64_t a, b;
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
      std::memcpy(d, &a, 8);
      std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, s, 4);
      std::memcpy(&b, s + n - 4, 4);
      std::memcpy(d, &a, 4);
      std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
      d[0] = s[0];
      d[n / 2] = s[n / 2];
      d[n - 1] = s[n - 1];
    }
  }
  void Koniec() {
    at_[0] = '\r';
    at_[1] = '\n';
    at_ += 2;
  }
  const std::function<void(std::string_view)>& oddaj_;
  std::string out_;
  char* at_ = nullptr;
};

// The selection sort's order in O(n log n): keys by position; returns the
// original position of the entry that ends at each position. At step b the
// smallest key's first remaining position p is taken and exchanged with b.
template <typename Key>
std::vector<int> PorzadekWyboru(std::vector<Key> keys) {
  const int n = static_cast<int>(keys.size());
  std::map<Key, std::set<int>> groups;
  for (int i = 0; i < n; ++i) groups[keys[static_cast<size_t>(i)]].insert(i);
  std::vector<int> who(static_cast<size_t>(n));  // original entry now at a position
  for (int i = 0; i < n; ++i) who[static_cast<size_t>(i)] = i;
  std::vector<int> order(static_cast<size_t>(n));
  for (int b = 0; b < n; ++b) {
    auto g = groups.begin();
    const int p = *g->second.begin();
    g->second.erase(g->second.begin());
    order[static_cast<size_t>(b)] = who[static_cast<size_t>(p)];
    if (p != b) {
      // The entry at the front moves to where the smallest one was.
      auto& front = groups[keys[static_cast<size_t>(b)]];
      front.erase(b);
      front.insert(p);
      std::swap(keys[static_cast<size_t>(b)], keys[static_cast<size_t>(p)]);
      std::swap(who[static_cast<size_t>(b)], who[static_cast<size_t>(p)]);
    }
    if (g->second.empty()) groups.erase(g);
  }
  return order;
}

std::string KluczTekstu(std::string_view s) { return UpperAscii(s); }

char Wielka(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Eight bytes with a .. z upper-cased (other bytes, Polish letters too, as
// they are).
uint64_t WielkieSlowo(uint64_t w) {
  constexpr uint64_t kJedynki = 0x0101010101010101ull, kGorne = 0x8080808080808080ull;
  const uint64_t siedem = w & ~kGorne;
  const uint64_t odA = siedem + kJedynki * (0x80 - 'a');  // top bit: at least 'a'
  const uint64_t zaZ = siedem + kJedynki * (0x7F - 'z');  // top bit: above 'z'
  const uint64_t male = odA & ~zaZ & ~w & kGorne;
  return w - (male >> 2);
}

// A search text (upper case already, not empty) found in texts upper-cased
// (a..z) as they are read, without copying them. A text is read eight bytes
// at a time: the places of the text's first byte are found in each word and
// each is compared word by word.
class IglaWielka {
 public:
  explicit IglaWielka(std::string_view needle) : n_(needle) {
    if (!n_.empty()) pierwszy_ = kJedynki * static_cast<uint8_t>(n_.front());
    if (n_.size() >= 8) {
      poczatek_ = Slowo(n_.data());
      koniec_ = Slowo(n_.data() + n_.size() - 8);
    }
  }

  bool W(std::string_view text) const {
    const size_t n = text.size(), m = n_.size();
    if (m == 0 || m > n) return false;
    const char* const t = text.data();
    if (n < 8) {
      for (size_t p = 0; p + m <= n; ++p)
        if (Bajtami(t + p)) return true;
      return false;
    }
    // Words starting at 0, 8, 16 ... as long as the needle still fits after
    // their start; the one past the text's end is read back from its end.
    for (size_t at = 0; at <= n - m; at += 8) {
      const size_t w = std::min(at, n - 8);
      if (WSlowie(t, n, w, at - w)) return true;
    }
    return false;
  }

 private:
  static constexpr uint64_t kJedynki = 0x0101010101010101ull, kGorne = 0x8080808080808080ull;

  static uint64_t Slowo(const char* at) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
  }
  bool Bajtami(const char* at) const {
    for (size_t j = 0; j < n_.size(); ++j)
      if (Wielka(at[j]) != n_[j]) return false;
    return true;
  }
  bool Rowne(const char* at) const {
    const size_t m = n_.size();
    if (m < 8) return Bajtami(at);
    if (WielkieSlowo(Slowo(at)) != poczatek_) return false;
    for (size_t j = 8; j + 8 < m; j += 8)
      if (WielkieSlowo(Slowo(at + j)) != Slowo(n_.data() + j)) return false;
    return WielkieSlowo(Slowo(at + m - 8)) == koniec_;
  }
  // The word at w, its bytes from "od" on.
  bool WSlowie(const char* t, size_t n, size_t w, size_t od) const {
    const uint64_t x = WielkieSlowo(Slowo(t + w)) ^ pierwszy_;
    uint64_t hits = (x - kJedynki) & ~x & kGorne;  // may also mark a byte after a hit; compared anyway
    while (hits != 0) {
      const size_t b = static_cast<size_t>(std::countr_zero(hits)) / 8;
      hits &= hits - 1;
      if (b >= od && w + b + n_.size() <= n && Rowne(t + w + b)) return true;
    }
    return false;
  }

  std::string_view n_;
  uint64_t pierwszy_ = 0, poczatek_ = 0, koniec_ = 0;
};

uint16_t& Ranga(PozycjaBazy& p, KluczBazy k) {
  switch (k) {
    case KluczBazy::Tytul: return p.TytIndx;
    case KluczBazy::Wykonawca: return p.WykIndx;
    default: return p.CzsIndx;
  }
}

}  // namespace

std::string CzasBazy(int32_t ms) {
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
    return ec == std::errc() && end == t.data() + t.size() && v >= 0 ? v : 0;
  };
  const size_t colon = czas.find(':');
  if (colon == std::string_view::npos) return 0;
  const int32_t minutes = std::min(number(czas.substr(0, colon)), 99999);
  const int32_t seconds = number(czas.substr(colon + 1, 2));
  return minutes * 60 + seconds;
}

int LiteraBazy(std::string_view text) {
  const char c = text.empty() ? ' ' : text.front();
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  return 27;
}

bool ObliczPasmo(const PasmaBazy& b, int h, int dzien) {
  const auto w = [h](int start, int end) { return start <= h && h <= end; };
  return w(b.Pasmo1Poczatek, b.Pasmo1Koniec) || w(b.Pasmo2Poczatek, b.Pasmo2Koniec) ||
         (b.Dzien1 != 0 && b.Dzien1 == dzien && w(b.Dzien1Poczatek, b.Dzien1Koniec)) ||
         (b.Dzien2 != 0 && b.Dzien2 == dzien && w(b.Dzien2Poczatek, b.Dzien2Koniec));
}

void BazaNagran::Wyczysc() {
  Pozycje.clear();
  tytPoz_.assign(1, 0);
  wykPoz_.assign(1, 0);
  czsPoz_.assign(1, 0);
}

int BazaNagran::WgRangi(int porzadek, int ranga) const {
  const auto& t = porzadek == kWgTytulu ? tytPoz_ : porzadek == kWgCzasu ? czsPoz_ : wykPoz_;
  return ranga >= 1 && ranga < static_cast<int>(t.size()) ? t[static_cast<size_t>(ranga)] : 0;
}

std::vector<int> BazaNagran::RangiWgKlucza(KluczBazy klucz) const {
  std::vector<int> order;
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
    sorted.push_back(std::move(Pozycje[static_cast<size_t>(order[b])]));
    Ranga(sorted.back(), klucz) = static_cast<uint16_t>(b + 1);
  }
  Pozycje = std::move(sorted);
}

void BazaNagran::SortujWszystko() {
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
      if (r < 1 || r > n || table[r] != 0) valid = false;
      else table[r] = static_cast<uint16_t>(e + 1);
    }
    if (valid) return;
    ++computed;
    const std::vector<int> order = RangiWgKlucza(k);
    table.assign(n + 1, 0);
    for (size_t b = 0; b < order.size(); ++b) {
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
  if (porzadek == kWynikiSzukania) return nullptr;
  return porzadek == kWgTytulu ? &tytPoz_ : porzadek == kWgCzasu ? &czsPoz_ : &wykPoz_;
}

bool BazaNagran::Zachowana(const PozycjaBazy& p, int poziom, int porzadek, int litera) const {
  if (!Widoczna(p, poziom)) return false;
  switch (porzadek) {
    case kWynikiSzukania: return p.Znaleziony == 1;
    case kWgTytulu: return LiteraBazy(p.Tytul) == litera;
    case kWgCzasu: return true;
    default: return LiteraBazy(p.Artysta) == litera;
  }
}

template <typename Fn>
void BazaNagran::Przejdz(int poziom, int porzadek, int litera, Fn&& keep) const {
  const int n = Liczba();
  const std::vector<uint16_t>* table = Tabela(porzadek);
  const int last = table ? std::min(n, static_cast<int>(table->size()) - 1) : n;
  for (int r = 1; r <= last; ++r) {
    const int e = table ? (*table)[static_cast<size_t>(r)] : r;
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
  const int end = std::min(count, pierwszy + ile - 1);
  if (end < pierwszy) return count;
  const auto at = [table](int r) { return table ? (*table)[static_cast<size_t>(r)] : r; };
  if (count == n) {
    // Every entry is kept: the k-th kept one is the one of rank k.
    for (int k = std::max(pierwszy, 1); k <= end; ++k) strona[k - pierwszy] = at(k);
    return count;
  }
  int seen = 0;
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
  return k >= 1 && Strona(poziom, porzadek, litera, k, 1, &e) >= k ? e : 0;
}

bool BazaNagran::SzukajWBazie(const KryteriaSzukania& k) {
  const std::string tytul = UpperAscii(k.Tytul), wykonawca = UpperAscii(k.Wykonawca);
  const int32_t od = SekundyBazy(k.CzasOd), doCzasu = SekundyBazy(k.CzasDo);
  // An empty text never matches; "<<< DOWOLNY >>>" always does.
  const auto test = [](const std::string& what) { return what == kDowolny ? 1 : what.empty() ? 0 : 2; };
  const int testT = test(tytul), testW = test(wykonawca);
  const IglaWielka igT(tytul), igW(wykonawca);
  const auto occurs = [](int how, const IglaWielka& what, const std::string& in) {
    return how == 1 || (how == 2 && what.W(in));
  };
  const auto first = [](const std::string& a, const std::string& b) { return !b.empty() && a.front() == b.front(); };
  bool any = false;
  for (PozycjaBazy& p : Pozycje) {
    bool m = occurs(testW, igW, p.Artysta) && occurs(testT, igT, p.Tytul);
    if (m && (od != 0 || doCzasu != 0)) {
      const int32_t t = SekundyBazy(p.Czas);
      m = t >= od && (doCzasu < od || t <= doCzasu);
    }
    if (m && !k.Gender.empty()) m = first(k.Gender, p.Gender);
    if (m && !k.Typ.empty()) m = p.Typ.find(k.Typ.front()) != std::string::npos;
    if (m && !k.Nastroj.empty()) m = first(k.Nastroj, p.Nastroj);
    if (m && !k.Narodowosc.empty()) m = std::string_view(k.Narodowosc).substr(0, 3) == p.Narodowosc;
    if (m && !k.Jakosc.empty()) m = std::string_view(k.Jakosc).substr(0, 2) == std::string_view(p.Jakosc).substr(0, 2);
    // Stored only when it changes: a search repeated over the same entries
    // leaves their memory clean.
    if (p.Znaleziony != static_cast<uint8_t>(m)) p.Znaleziony = m ? 1 : 0;
    any = any || m;
  }
  return any;
}

void BazaNagran::UsunPozycje(int e) {
  if (e < 1 || e > Liczba()) return;
  const PozycjaBazy gone = (*this)[e];
  Pozycje.erase(Pozycje.begin() + (e - 1));
  for (PozycjaBazy& p : Pozycje) {
    if (p.TytIndx > gone.TytIndx) --p.TytIndx;
    if (p.WykIndx > gone.WykIndx) --p.WykIndx;
    if (p.CzsIndx > gone.CzsIndx) --p.CzsIndx;
  }
  OdbudujPozycje();
  BazaZmieniona = true;
}

void BazaNagran::ZerujEmisje(int e) {
  if (e < 1 || e > Liczba()) return;
  (*this)[e].Emisji = 0;
  BazaZmieniona = true;
}

std::string BazaNagran::Zapisz() const {
  std::string out;
  Zapisz([&](std::string_view kawalek) { out += kawalek; });
  return out;
}

std::error_code BazaNagran::ZapiszPlik(const std::filesystem::path& plik) const {
  SafeFileWriter w(plik);
  Zapisz([&](std::string_view kawalek) { w.Write(kawalek); });
  return w.Finish();
}

void BazaNagran::Zapisz(const std::function<void(std::string_view)>& oddaj) const {
  const std::string naglowek1 = T("; Baza nagrań Brenhall"), naglowek3 = T("; Liczba nagrań w bazie danych");
  // The keys, line ends and numbers at their longest of one entry.
  constexpr size_t kWpis = sizeof("; -------------------------") + sizeof("Tytul=") + sizeof("Artysta=") +
                           sizeof("Czas=") + sizeof("Adres=") + sizeof("Nastroj=") + sizeof("Narodowosc=") +
                           sizeof("Jakosc=") + sizeof("Gender=") + sizeof("Typ=") + sizeof("TytIndx=") +
                           sizeof("WykIndx=") + sizeof("CzsIndx=") + sizeof("Emisji=") + 14 + 4 * Pisarz::kCyfry;
  Pisarz w(oddaj);
  w.Miejsce(naglowek1.size() + naglowek3.size() + 256);
  w.Linia("", naglowek1);
  w.Linia("", "WERSJA=1");
  w.Linia("", naglowek3);
  w.Liczba("POZYCJI=", Liczba());
  w.Linia("", ";");
  w.Linia("", "; Nagrania:");
  w.Liczba("PoczTytIndx=", PoczTytIndx);
  w.Liczba("PoczWykIndx=", PoczWykIndx);
  w.Liczba("PoczCzsIndx=", PoczCzsIndx);
  // After sorting, the entries' longer texts lie on the heap in the order
  // they were made, not in the entries' order: each is fetched a few
  // entries ahead, so writing does not wait for memory at every entry.
  constexpr size_t kNaprzod = 6;
  const size_t n = Pozycje.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kNaprzod < n) {
      const PozycjaBazy& q = Pozycje[i + kNaprzod];
      for (const std::string* t : {&q.Tytul, &q.Artysta, &q.Adres, &q.Nastroj, &q.Narodowosc, &q.Jakosc, &q.Gender, &q.Typ})
        __builtin_prefetch(t->data());
    }
    const PozycjaBazy& p = Pozycje[i];
    w.Miejsce(kWpis + p.Tytul.size() + p.Artysta.size() + p.Czas.size() + p.Adres.size() + p.Nastroj.size() +
              p.Narodowosc.size() + p.Jakosc.size() + p.Gender.size() + p.Typ.size());
    w.Linia("; -------------------------", "");
    w.Linia("Tytul=", p.Tytul);
    w.Linia("Artysta=", p.Artysta);
    w.Linia("Czas=", p.Czas);
    w.Linia("Adres=", p.Adres);
    w.Linia("Nastroj=", p.Nastroj);
    w.Linia("Narodowosc=", p.Narodowosc);
    w.Linia("Jakosc=", p.Jakosc);
    w.Linia("Gender=", p.Gender);
    w.Linia("Typ=", p.Typ);
    w.Liczba("TytIndx=", p.TytIndx);
    w.Liczba("WykIndx=", p.WykIndx);
    w.Liczba("CzsIndx=", p.CzsIndx);
    w.Liczba("Emisji=", p.Emisji);
  }
  w.Oddaj();
}

void BazaNagran::Czytaj(std::string_view bytes) {
  Wyczysc();
  PoczTytIndx = PoczWykIndx = PoczCzsIndx = 0;
  // Empty lines at the end of the file are no entry (nor part of one).
  const size_t last = bytes.find_last_not_of("\r\n");
  if (last == std::string_view::npos) {
    bytes = {};
  } else if (const size_t end = bytes.find('\n', last); end != std::string_view::npos) {
    bytes = bytes.substr(0, end + 1);
  }
  size_t pos = 0;
  int line = 0;
  const auto next = [&](std::string_view& out) {
    if (pos >= bytes.size()) return false;
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    out = bytes.substr(pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos = end + 1;
    ++line;
    return true;
  };
  std::string_view l;
  while (line < 6 && next(l)) {
  }
  const auto carried = [](std::string_view v) {
    const auto n = ParseInt(v);
    return n ? *n : 0;
  };
  if (next(l)) PoczTytIndx = carried(Wartosc(l));
  if (next(l)) PoczWykIndx = carried(Wartosc(l));
  if (next(l)) PoczCzsIndx = carried(Wartosc(l));
  while (Liczba() < kMaxBazy && next(l)) {
    PozycjaBazy p;
    std::string* texts[] = {&p.Tytul, &p.Artysta, &p.Czas, &p.Adres, &p.Nastroj, &p.Narodowosc, &p.Jakosc, &p.Gender,
                            &p.Typ};
    const size_t caps[] = {pojemnoscBazy::Tytul, pojemnoscBazy::Artysta, pojemnoscBazy::Czas, pojemnoscBazy::Adres,
                           pojemnoscBazy::Cecha, pojemnoscBazy::Cecha,   pojemnoscBazy::Cecha, pojemnoscBazy::Cecha,
                           pojemnoscBazy::Cecha};
    uint16_t* numbers[] = {&p.TytIndx, &p.WykIndx, &p.CzsIndx, &p.Emisji};
    bool more = true;
    for (size_t i = 0; i < 9 && more; ++i) {
      more = next(l);
      if (more) *texts[i] = Tekst(Wartosc(l), caps[i]);
    }
    for (size_t i = 0; i < 4 && more; ++i) {
      more = next(l);
      if (more) *numbers[i] = Licznik(Wartosc(l));
    }
    // The reader drops the space the writer puts before one-digit minutes;
    // it goes back, so a file read and written again stays byte for byte.
    if (p.Czas.size() == 4 && p.Czas[1] == ':') p.Czas.insert(0, 1, ' ');
    Pozycje.push_back(std::move(p));
  }
  OdbudujPozycje();
  BazaWczytana = true;
}

}  // namespace pelorix
