#pragma once
// The multitrack view's logic: the time line of the items around the
// cursor, its zoom, the break and DJ navigation and the bars' geometry in
// design pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "playlist/Playlista.h"
#include "ui/KitControls.h"

namespace pelorix {

enum KomendaWielosladu : uint16_t {
  kWieloZoomPlus = 7001,
  kWieloZoomMinus = 7002,
  kWieloNorm = 7003,
  kWieloBreakWstecz = 7004,
  kWieloBreakDalej = 7005,
  kWieloDJWstecz = 7006,
  kWieloDJDalej = 7007,
  kWieloStop = 7009,
};

int ZoomPo(uint16_t command, int zoom);
// The nearest item of a class before (dir -1) or after (dir +1) the cursor; 0 when none.
int NajblizszaKlasy(const Playlista& l, int cursor, uint8_t klasa, int dir);

struct PasekWielosladu {
  int Pozycja = 0;  // item number
  int Gora = 0;     // track top, design pixels
  Kolor KolorPaska = 0;
  int Lewy = 0, Prawy = 0;  // bar from Lewy to Prawy
  bool Kursor = false;
  std::string Wykonawca, Tytul;  // SND only, already cut
  // Marks of an SND bar at their x (design pixels); absent when not drawn.
  std::optional<int> KoniecIntro, PoczatekOutro, NowyPoczatek, KoniecFIn, PoczatekFOu, NowyKoniec;
};

// x of a time of day on the view whose cursor item is at 220.
inline int XWielosladu(int64_t t, int64_t origin, int zoom) { return static_cast<int>((t - origin) / zoom); }
int64_t PoczatekWielosladu(const Playlista& l, int cursor, int zoom);

// The bars around the cursor. Drawing an SND bar whose fade-out start or new
// end is 0 sets that field to the duration, as the view always did.
std::vector<PasekWielosladu> PaskiWielosladu(Playlista& l, int cursor, int zoom);
// The first bar that contains a design point; 0 when none.
int PozycjaPod(const std::vector<PasekWielosladu>& bars, int x, int y);

}  // namespace pelorix
