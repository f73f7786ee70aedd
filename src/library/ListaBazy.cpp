/*
 * Keeps the state of the database window's 14-row list apart from drawing: the total count, the
 * 1-based current row Biezacy and the page start Pierwszy. Zrob asks the database for the count
 * and one page of entry numbers. UstawStrone then moves the page to follow the cursor, and Przesun
 * changes the cursor and reports whether the page moved. The mouse helpers turn points in the list
 * or strip into row numbers, and Suwak gives the thumb. The free functions map keys to commands
 * and compute row colours and letter-bar counts.
 */
#include "library/ListaBazy.h"

#include <algorithm>
#include <cmath>

#include "core/Text.h"

namespace pelorix {

const Prostokat ListaBazy::kZewn = ProstokatXY(20, 60, 562, 280);
const Prostokat ListaBazy::kLista = ProstokatXY(24, 76, 541, 276);
const Prostokat ListaBazy::kPasek = ProstokatXY(546, 76, 557, 276);

uint16_t KomendaKlawiszaBazy(uint16_t code) {
  switch (code) {
    case 0x011B: return kBazOpusc;
    case 0x1C0D: return kBazAkceptuj;
    case kKlawiszTab: return kBazNastepnyPorzadek;
    case 0x4B00: return kBazPoprzedniaLitera;
    case 0x4D00: return kBazNastepnaLitera;
    case 0x4800: return kBazWGore;
    case 0x5000: return kBazWDol;
    case 0x4900: return kBazStronaWGore;
    case 0x5100: return kBazStronaWDol;
    case 0x4700: return kBazPierwszy;
    case 0x4F00: return kBazOstatni;
    case 0x4E2B: return kBazSzukaj;
    case 0x5200: return kBazUtworz;
    case 0x5300: return kBazUsun;
    default: break;
  }
  const char c = static_cast<char>(code & 0xFF);
  const uint8_t scan = static_cast<uint8_t>(code >> 8);
  // Keypad digits carry their digit too; only the row of digits picks "_".
  if (c >= '0' && c <= '9' && scan >= 0x02 && scan <= 0x0B) return kBazLitera + 27;
  // Small and capital letters map to the same command, kBazLitera + 1 to 26.
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(kBazLitera + (c - 'a' + 1));
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kBazLitera + (c - 'A' + 1));
  return 0;
}

bool WierszCzerwony(uint16_t emisji) {
  std::string s = std::to_string(emisji);
  // The count is padded to at least two characters and its second character is tested: 1 gives "
  // 1" (red), 12 gives "12" (white), and 113 gives "113" (red).
  if (s.size() < 2) s.insert(0, 1, ' ');
  return s[1] == '1';
}

std::array<int, 28> LiczbyLiter(const BazaNagran& b) {
  std::array<int, 28> out{};
  for (const PozycjaBazy& p : b.Pozycje)
    if (b.Widoczna(p, kPoziomLiter)) ++out[static_cast<size_t>(LiteraBazy(p.Artysta))];
  return out;
}

// Zero or a negative count gives no bar; for example 35 gives 3 and 200 gives 8.
int WysokoscLitery(int count) { return count <= 0 ? 0 : std::clamp(count / 10, 1, 8); }

void ListaBazy::Zrob(const BazaNagran& b, int porzadek, int litera) {
  // The count comes first, the page position depends on it: the page is
  // collected in the same walk when the position stays, else in a second.
  const int before = Pierwszy;
  int page[kWierszyBazy] = {};
  Liczba = b.Strona(kPoziomListy, porzadek, litera, Pierwszy, kWierszyBazy, page);
  // The cursor is pulled back inside the count, and onto row 1 when the list is not empty; an
  // empty list leaves it at 0.
  if (Biezacy > Liczba) Biezacy = Liczba;
  if (Liczba > 0 && Biezacy < 1) Biezacy = 1;
  UstawStrone();
  // A second walk is needed only when UstawStrone moved the page, since the first walk collected
  // the old one.
  if (Pierwszy != before) b.Strona(kPoziomListy, porzadek, litera, Pierwszy, kWierszyBazy, page);
  // Only rows that exist are kept: with 30 entries and a page start of 29 the page holds 2
  // entries, and it never holds a negative number.
  strona_.assign(page, page + std::max(0, std::min(kWierszyBazy, Liczba - Pierwszy + 1)));
}

void ListaBazy::UstawStrone() {
  const int c = Biezacy;
  // When the cursor has moved up one row above the page top, the page scrolls by one row, so it
  // can start off the 14-row grid.
  if (Pierwszy == c + 1) {
    Pierwszy = c;
  } else if (Pierwszy >= c + 2 || c > Pierwszy + kWierszyBazy - 1) {
    // A cursor that is further away snaps the page to its aligned position: cursor 33 gives 14 * 2
    // + 1 = 29. Moving down one row past the bottom also snaps, so Pierwszy 1 with cursor 15 gives
    // 15.
    Pierwszy = kWierszyBazy * ((std::max(c, 1) - 1) / kWierszyBazy) + 1;
  }
  // The page start stays between 1 and the count, or 1 when the list is empty.
  Pierwszy = std::clamp(Pierwszy, 1, std::max(Liczba, 1));
}

bool ListaBazy::Przesun(uint16_t command) {
  const int first = Pierwszy;
  int c = Biezacy;
  switch (command) {
    case kBazWGore: c -= 1; break;
    case kBazWDol: c += 1; break;
    case kBazStronaWGore: c -= kWierszyBazy; break;
    case kBazStronaWDol: c += kWierszyBazy; break;
    case kBazPierwszy: c = 1; break;
    case kBazOstatni: c = Liczba; break;
    // Other commands leave the list alone and report no page change.
    default: return false;
  }
  // An empty list leaves the cursor at 0; otherwise the cursor is clamped, so paging past the end
  // stops on the last row.
  Biezacy = Liczba == 0 ? 0 : std::clamp(c, 1, Liczba);
  UstawStrone();
  return first != Pierwszy;
}

int ListaBazy::Pozycja(int wiersz) const {
  const int i = wiersz - Pierwszy;
  // wiersz is an absolute row number; rows off the current page give 0.
  return i >= 0 && i < static_cast<int>(strona_.size()) ? strona_[static_cast<size_t>(i)] : 0;
}

int ListaBazy::WierszPod(int x, int y) const {
  if (x < kLista.Left + 1 || x > kLista.Right - 1) return 0;
  for (int i = 0; i < kWierszyBazy; ++i) {
    // Rows are kWierszyBazy pixels apart and each row's band is 14 pixels high, starting 2 below
    // the row's top.
    const int top = kLista.Top + i * kWierszyBazy + 2;
    // A band past the last entry gives 0, so clicks below a short list are ignored.
    if (y >= top && y <= top + 13) return Pierwszy + i <= Liczba ? Pierwszy + i : 0;
  }
  return 0;
}

int ListaBazy::WierszPaska(int y) const {
  const int h = kPasek.Bottom - kPasek.Top;
  // For example, with 50 entries and a 200-pixel strip, a press 100 pixels down gives row 25.
  const int row = h == 0 ? 0 : static_cast<int>(std::nearbyint(static_cast<double>(y - kPasek.Top) * Liczba / h));
  // The lower bound falls to 0 for an empty list, so the result is then 0 instead of 1.
  return std::clamp(row, std::min(1, Liczba), Liczba);
}

void ListaBazy::Suwak(int& top, int& bottom) const {
  const int h = kPasek.Bottom - kPasek.Top;
  const int n = Liczba;
  int g = 0, k = h;
  if (n > 0) {
    // The products are taken in 64 bits so a large count times the strip height cannot overflow an
    // int.
    g = static_cast<int>(static_cast<int64_t>(Pierwszy - 1) * h / n);
    // The thumb runs from the page start to 14 rows on; with 140 entries, a 200-pixel strip and a
    // page start of 15 it covers 20 to 40. It reaches the bottom when the page includes the end.
    k = Pierwszy + 13 < n ? static_cast<int>(static_cast<int64_t>(h) * (Pierwszy + 13) / n) : h;
  }
  k = std::clamp(k, 0, h);
  // A thumb shorter than 6 pixels is lengthened upwards, but its top never goes above the strip.
  if (k - g < 6) g = k - 6;
  top = kPasek.Top + std::max(g, 0);
  bottom = kPasek.Top + k;
}

Prostokat ListaBazy::Ramka() const {
  const int top = YWiersza(Biezacy - Pierwszy);
  return {kLista.Left + 1, top, kLista.Right - 1, top + 13};
}

std::string ListaBazy::Licznik() const {
  // The current row is cut to 5 characters and the count to 4.
  return CutTo(std::to_string(Biezacy), 5) + "/" + CutTo(std::to_string(Liczba), 4);
}

}  // namespace pelorix
