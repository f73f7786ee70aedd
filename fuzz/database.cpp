// The BAZA.BAZ reader: every order visits every entry once, the texts fit
// their fields, and the file written from what was read reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Text.h"
#include "library/BazaNagran.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  BazaNagran b;
  b.Czytaj(std::string_view(reinterpret_cast<const char*>(data), size));
  if (b.Liczba() > kMaxBazy) std::abort();
  for (int order : {kWgWykonawcy, kWgTytulu, kWgCzasu}) {
    std::vector<bool> seen(static_cast<size_t>(b.Liczba()) + 1);
    for (int r = 1; r <= b.Liczba(); ++r) {
      const int e = b.WgRangi(order, r);
      if (e < 1 || e > b.Liczba() || seen[static_cast<size_t>(e)]) std::abort();
      seen[static_cast<size_t>(e)] = true;
    }
  }
  for (const auto& p : b.Pozycje)
    if (p.Tytul.size() > pojemnoscBazy::Tytul || p.Adres.size() > pojemnoscBazy::Adres ||
        p.Czas.size() > pojemnoscBazy::Czas || p.Typ.size() > pojemnoscBazy::Cecha)
      std::abort();
  const std::string written = b.Zapisz();
  BazaNagran back;
  back.Czytaj(written);
  if (back.Zapisz() != written) std::abort();
  // The walk and the search over whatever was read.
  b.PasmoWolne = false;
  for (int letter = 1; letter <= 27; ++letter) (void)b.PoliczWidoczne(2, kWgWykonawcy, letter);
  KryteriaSzukania k;
  k.Tytul = kDowolny;
  k.Wykonawca = "A";
  k.CzasOd = "03:00";
  (void)b.SzukajWBazie(k);
  // A page of every order is the slice of its walk.
  for (int order : {kWgWykonawcy, kWgTytulu, kWgCzasu, kWynikiSzukania}) {
    const std::vector<int> all = b.Widoczne(2, order, 1);
    const int n = static_cast<int>(all.size());
    const int first = n > 20 ? 15 : 1;
    int page[14] = {};
    if (b.Strona(2, order, 1, first, 14, page) != n) std::abort();
    for (int i = 0; i < 14 && first + i <= n; ++i)
      if (page[i] != all[static_cast<size_t>(first + i - 1)]) std::abort();
  }
  // The search's letter-case match is upper-casing and finding.
  if (!b.Pozycje.empty() && !b.Pozycje[0].Tytul.empty()) {
    const std::string& t = b.Pozycje[0].Tytul;
    KryteriaSzukania s;
    s.Tytul = UpperAscii(t.substr(t.size() / 2));
    s.Wykonawca = kDowolny;
    if (s.Tytul != kDowolny) {
      (void)b.SzukajWBazie(s);
      for (const auto& p : b.Pozycje)
        if ((p.Znaleziony == 1) != (UpperAscii(p.Tytul).find(s.Tytul) != std::string::npos)) std::abort();
    }
  }
  return 0;
}
