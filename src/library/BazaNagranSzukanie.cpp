// Searching the database: a text found in the entries' texts upper-cased as
// they are read, and the search by criteria.
#include "library/BazaNagran.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Text.h"

namespace pelorix {
namespace {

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

}  // namespace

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

}  // namespace pelorix
