/*
 * Works out the multitrack view. It handles zoom steps, finds the nearest item of a class, and
 * builds the bars for items from 19 before to 30 after the cursor. The bars lie on a time line
 * whose origin puts the cursor item's emission time at x 220. PaskiWielosladu turns each item's
 * emission time and length into design x with XWielosladu, and PozycjaPod then hit-tests the
 * resulting bars.
 */
#include "mainwindow/Wieloslad.h"

#include <algorithm>

#include "core/Text.h"

namespace pelorix {

// Zoom is milliseconds per design pixel, so plus doubles it up to 8000, minus halves it down to 1,
// and norm sets 1000; for example, plus at 8000 stays 8000.
int ZoomPo(uint16_t command, int zoom) {
  switch (command) {
    case kWieloZoomPlus: return std::min(zoom * 2, 8000);
    case kWieloZoomMinus: return std::max(zoom / 2, 1);
    case kWieloNorm: return 1000;
    default: return zoom;
  }
}

// The scan starts at the cursor's neighbour, so the cursor item itself never matches, and it stops
// at the first hit or when it leaves 1..Liczba.
int NajblizszaKlasy(const Playlista& l, int cursor, uint8_t klasa, int dir) {
  for (int i = cursor + dir; i >= 1 && i <= l.Liczba; i += dir)
    if (KlasaPozycji(l[i].Typ) == klasa) return i;
  return 0;
}

// Subtracting 220 zoom-widths of time puts the cursor item's start at x 220: with zoom 1000 and
// Emi 3600000 the origin is 3380000.
int64_t PoczatekWielosladu(const Playlista& l, int cursor, int zoom) {
  if (cursor < 1 || cursor > l.Liczba) return 0;
  return static_cast<int64_t>(l[cursor].Emi) - static_cast<int64_t>(zoom) * 220;
}

std::vector<PasekWielosladu> PaskiWielosladu(Playlista& l, int cursor, int zoom) {
  std::vector<PasekWielosladu> bars;
  if (cursor < 1 || cursor > l.Liczba || zoom < 1) return bars;
  const int64_t e = PoczatekWielosladu(l, cursor, zoom);
  const int from = std::max(1, cursor - 19), to = std::min(l.Liczba, cursor + 30);
  int snd = 0;
  // Counting SND items before the window keeps each SND on the same lane (odd count at 319, even
  // at 349) wherever the cursor is.
  for (int i = 1; i < from; ++i)
    if (KlasaPozycji(l[i].Typ) == kTypSND) ++snd;
  for (int i = from; i <= to; ++i) {
    PozycjaType& p = l[i];
    const uint8_t k = KlasaPozycji(p.Typ);
    PasekWielosladu b;
    b.Pozycja = i;
    switch (k) {
      case kTypSND:
        ++snd;
        b.Gora = snd % 2 == 1 ? 319 : 349;
        b.KolorPaska = 0x000080;
        break;
      case kTypREK:
      case kTypJNG:
        b.Gora = 379;
        b.KolorPaska = kTeal;
        break;
      case kTypBRK:
        b.Gora = 409;
        b.KolorPaska = kZielony;
        break;
      case kTypDJ:
        b.Gora = 409;
        b.KolorPaska = 0x0000FF;
        break;
      default: continue;
    }
    const int xs = XWielosladu(p.Emi, e, zoom), xe = XWielosladu(static_cast<int64_t>(p.Emi) + p.Trw, e, zoom);
    // Bars starting at or right of 445 or ending at or left of 0 are skipped; visible bars are
    // shifted 3 px right, clipped to 448 and kept at least 4 px wide.
    if (xs >= 445 || xe <= 0) continue;
    b.Lewy = std::min(xs < 0 ? 3 : xs + 3, 448);
    b.Prawy = std::min(std::max(xe + 3, b.Lewy + 4), 448);
    b.Kursor = i == cursor;
    if (k == kTypSND) {
      // Allows 8 design pixels per character between the bar's left edge and 430: a bar with Lewy
      // 230 holds 25 characters.
      const size_t chars = static_cast<size_t>(std::max(0, (430 - b.Lewy) / 8));
      b.Wykonawca = CutTo(p.Wyk, chars);
      b.Tytul = CutTo(p.Utwor, chars);
      if (p.FOu == 0) p.FOu = p.Trw;
      if (p.NwK == 0) p.NwK = p.Trw;
      const auto at = [&](int64_t t) { return XWielosladu(static_cast<int64_t>(p.Emi) + t, e, zoom); };
      // A mark is kept only when its x is below 436 and its x shifted 3 px (right for start marks,
      // left for end marks) is beyond 3, so marks at the left edge are dropped.
      const auto keep = [](int x, int left) -> std::optional<int> {
        return left > 3 && x < 436 ? std::optional<int>(x) : std::nullopt;
      };
      if (p.Int > 0) b.KoniecIntro = keep(at(p.Int), at(p.Int) + 3);
      if (p.Out > 0) b.PoczatekOutro = keep(at(p.Trw - p.Out), at(p.Trw - p.Out) + 3);
      b.NowyPoczatek = keep(at(p.NwP), at(p.NwP) + 3);
      b.KoniecFIn = keep(at(p.FIn), at(p.FIn) + 3);
      b.PoczatekFOu = keep(at(p.FOu), at(p.FOu) - 3);
      b.NowyKoniec = keep(at(p.NwK), at(p.NwK) - 3);
    }
    bars.push_back(b);
  }
  return bars;
}

// Returns the first bar in vector order whose box, from Gora to Gora+25 inclusive, holds the
// point.
int PozycjaPod(const std::vector<PasekWielosladu>& bars, int x, int y) {
  for (const auto& b : bars)
    if (x >= b.Lewy && x <= b.Prawy && y >= b.Gora && y <= b.Gora + 25) return b.Pozycja;
  return 0;
}

}  // namespace pelorix
