/*
 * Converts timelist times between seconds and "hh:mm:ss" text, and builds, writes and reads the
 * two-line-per-element .LST file. The reader fills only times, titles and addresses; durations
 * come later from PoliczTrwaniaTListy, which looks at each recording.
 */
#include "singles/ElementyTListy.h"

#include <cstdio>

#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "playlist/OpisNagrania.h"
#include "singles/ZestawSingli.h"

namespace pelorix {

std::string TekstCzasuTListy(int32_t s) {
  if (s < 0) return "--:--:--";
  char t[16];
  // Hours are taken modulo 100, so the text always has two digits per field; for example, 3725 s
  // gives "01:02:05".
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", s / 3600 % 100, s / 60 % 60, s % 60);
  return t;
}

int32_t CzasZTekstuTListy(std::string_view t) {
  // Only the first eight characters are checked, so any title after them is ignored. Fields are
  // read at offsets 0, 3 and 6.
  if (t.size() < 8 || t[2] != ':' || t[5] != ':') return -1;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const char a = t[static_cast<size_t>(i * 3)], b = t[static_cast<size_t>(i * 3 + 1)];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    v[i] = (a - '0') * 10 + (b - '0');
  }
  // Out-of-range fields are refused rather than wrapped, so "24:00:00" gives -1.
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return -1;
  return v[0] * 3600 + v[1] * 60 + v[2];
}

std::string TekstPlikuTListy(const std::vector<TElemTListy>& elementy) {
  std::string t;
  for (const TElemTListy& e : elementy) {
    t += TekstCzasuTListy(e.Czas) + " " + JednaLinia(e.Tytul) + "\r\n";
    t += JednaLinia(e.Adres) + "\r\n";
  }
  return t;
}

int ZapiszPlikTListy(const std::filesystem::path& plik, const std::vector<TElemTListy>& elementy) {
  return KodBleduZbioru(WriteFileSafely(plik, TekstPlikuTListy(elementy)), true);
}

OdczytTListy CzytajPlikTListy(const std::filesystem::path& plik) {
  OdczytTListy o;
  TextLineReader r(plik);
  if (!r.IsOpen()) {
    o.Blad = KodBleduZbioru(r.Error(), false);
    return o;
  }
  // A file line longer than this cap is handled by the reader as it sees fit.
  r.SetMaxLine(4096);
  r.SkipTrailingEmptyLines();
  std::string l1, l2;
  while (r.ReadLine(l1)) {
    // The check comes before the element is added: exactly 1000 elements read cleanly, and only a
    // further line marks the list as cut.
    if (static_cast<int>(o.Elementy.size()) == kMaxElementowTListy) {
      o.Obcieta = true;
      break;
    }
    // A file with an odd number of lines gives its last element an empty address, which becomes "
    // " below.
    if (!r.ReadLine(l2)) l2.clear();
    TElemTListy e;
    e.Czas = CzasZTekstuTListy(l1);
    // "hh:mm:ss " takes nine characters, so the title starts at index 9. A line that ends at the
    // time gets the one-space title.
    e.Tytul = l1.size() > 9 ? l1.substr(9) : std::string(" ");
    e.Adres = l2.empty() ? std::string(" ") : l2;
    o.Elementy.push_back(std::move(e));
  }
  // A read error is no short file: nothing of it is taken.
  if (r.Error()) {
    o.Elementy.clear();
    o.Obcieta = false;
    o.Blad = KodBleduZbioru(r.Error(), false);
  }
  return o;
}

void PoliczTrwaniaTListy(Program& p, std::vector<TElemTListy>& elementy) {
  for (TElemTListy& e : elementy)
    e.Trwanie = e.Adres == " " || e.Adres.empty() ? 0 : DziesiateSekundy(CzasTrwaniaZbioru(p, e.Adres));
}

}  // namespace pelorix
