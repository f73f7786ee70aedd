#pragma once
// The database window's list without the window: its commands and key
// table, the 14-row page over the ordered walk, the cursor, the page
// position, the scroll strip, the mouse on rows and strip, the row colours
// and the per-letter counts of the letter bars.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "library/BazaNagran.h"
#include "ui/KitGeometry.h"

namespace pelorix {

enum KomendaBazy : uint16_t {
  kBazOpusc = 10,
  kBazAkceptuj = 20,
  kBazUtworz = 8001,
  kBazUsun = 8002,
  kBazZeruj = 8003,
  kBazCzytaj = 8004,
  kBazZapisz = 8005,
  kBazNastepnyPorzadek = 8010,
  kBazWykonawca = 8011,
  kBazTytul = 8012,
  kBazCzas = 8013,
  kBazSzukaj = 8021,
  kBazInfo = 8022,
  kBazPlay = 8023,
  kBazKasuj = 8024,
  kBazDodaj = 8025,
  kBazWGore = 8031,
  kBazWDol = 8032,
  kBazStronaWGore = 8033,
  kBazStronaWDol = 8034,
  kBazPierwszy = 8035,
  kBazOstatni = 8036,
  kBazPoprzedniaLitera = 8041,
  kBazNastepnaLitera = 8042,
  kBazLitera = 8100,  // + 1..27
};

// Tab has no code in the key table of the drawn windows; the database
// window gives it the PC code.
inline constexpr uint16_t kKlawiszTab = 0x0F09;

// The command of a key in the database window, 0 for none.
uint16_t KomendaKlawiszaBazy(uint16_t code);

// The filter level of the window's list, and of the letter bars.
inline constexpr int kPoziomListy = 2;
inline constexpr int kPoziomLiter = 1;
inline constexpr int kWierszyBazy = 14;

// Red rows: the counter written right-aligned in two places has "1" as its
// second character (1, 11, 21 ... 91).
bool WierszCzerwony(uint16_t emisji);

// Entries never emitted (level 1) per performer letter, [1..27].
std::array<int, 28> LiczbyLiter(const BazaNagran& b);
// The bar height of a letter's count: count / 10, at least 1, at most 8.
int WysokoscLitery(int count);

class ListaBazy {
 public:
  static const Prostokat kZewn;   // the panel's outer rectangle
  static const Prostokat kLista;  // the list area
  static const Prostokat kPasek;  // the scroll strip

  int Biezacy = 1;  // current row, 0 when the list is empty
  int Liczba = 0;
  int Pierwszy = 1;

  // Makes the list: the count of the walk (level 2), the current row kept
  // within it, the page position, the page's entries. One walk.
  void Zrob(const BazaNagran& b, int porzadek, int litera);
  // The page position for the current row.
  void UstawStrone();
  // 8031 .. 8036; true when the page changed.
  bool Przesun(uint16_t command);

  // The entry of a row on the page (0 when none).
  int Pozycja(int wiersz) const;
  int BiezacaPozycja() const { return Pozycja(Biezacy); }
  // The page row under a point (its row number), 0 when none.
  int WierszPod(int x, int y) const;
  // The row a press in the scroll strip at y chooses.
  int WierszPaska(int y) const;
  // The thumb's top and bottom (absolute y).
  void Suwak(int& top, int& bottom) const;
  // The cursor frame's rectangle for the current row.
  Prostokat Ramka() const;
  // "current/count".
  std::string Licznik() const;
  // The y of a page row's text.
  static int YWiersza(int offset) { return kLista.Top + offset * kWierszyBazy + 5; }

 private:
  std::vector<int> strona_;  // entries of rows Pierwszy .. Pierwszy + 13
};

}  // namespace pelorix
