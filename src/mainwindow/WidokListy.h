#pragma once
// The playlist panel's logic: its layout in pixels, scrolling, the scroll
// strip, the cursor keys, and what each row shows (time box, description
// lines, intro/outro/mix boxes, continuation mark, block lengths).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "playlist/Playlista.h"
#include "ui/KitControls.h"
#include "ui/KitGeometry.h"

namespace pelorix {

inline constexpr Kolor kGranatowy = 0x000080, kNiebieski = 0x0000FF, kPurpurowy = 0x800080, kFuksja = 0xFF00FF,
                       kBordowy = 0x800000;

// Commands of the cursor keys.
enum KomendaKursora : uint16_t {
  kKursorWGore = 3201,
  kKursorWDol = 3202,
  kKursorStronaWGore = 3203,
  kKursorStronaWDol = 3204,
  kKursorPierwsza = 3205,
  kKursorOstatnia = 3206,
};

// The panel in pixels.
struct UkladListy {
  Prostokat Zewn, Lista, Pasek;
  int Wierszy = 7;
  SkalaEkranu Skala;

  Prostokat Wiersz(int k) const;  // row k (0 = first visible), inclusive
  Prostokat PoleCzasu(int k) const;
  Prostokat PoleOpisu(int k) const;
  Prostokat Znacznik(int k, int odPrawej) const;  // 90 intro, 64 outro, 38 mix
  Prostokat Kontynuacja(int k) const;
  // The visible row under a point, or -1.
  int WierszPod(int32_t x, int32_t y) const;
};
// The panel of the normal (7 rows) or the long mode (12 rows).
UkladListy UlozListe(const SkalaEkranu& skala, bool dluga);

// The first visible row after the cursor moved.
int PrzewinListe(int first, int cursor, int rows, int count, bool centre);
// The thumb of the scroll strip: from, to below the strip's top.
std::pair<int, int> SuwakListy(int first, int rows, int count, int height);
// The cursor after a cursor key.
int RuchKursora(uint16_t command, int cursor, int rows, int count);
// The item under a point of the scroll strip.
int KursorZPaska(int y, int top, int height, int count);

// True when a type byte carries the emission mark, and the "-" mark.
bool Wyemitowana(uint8_t typ);
bool OznaczonaMinusem(uint8_t typ);

struct PoleCzasuWiersza {
  Kolor Tlo;
  Kolor KolorTekstu;
  std::string Tekst;  // the mark and "hh:mm:ss"
};
PoleCzasuWiersza PoleCzasuPozycji(const PozycjaType& p);

// The boxes at a row's right end; nothing where a box is not drawn.
struct ZnacznikiWiersza {
  std::optional<std::string> Intro, Outro, Mix;  // two digits, or "^^"
  bool Kontynuacja = false;                      // the continuation box is drawn
  bool Aut = false;                              // and holds "V"
};
ZnacznikiWiersza ZnacznikiPozycji(const PozycjaType& p);

// The running length of the music (SND, DJ_, JNG, WHI) or commercial
// block that item a ends, when it has more than one item.
std::optional<int32_t> DlugoscBlokuMuzyki(const Playlista& l, int a);
std::optional<int32_t> DlugoscBlokuReklam(const Playlista& l, int a);
// "mm" "m" "ss" "s", left-padded to 9 characters.
std::string TekstDlugosciBloku(int32_t ms);

// The two lines of a row's description field.
struct LinieOpisu {
  std::string Linia1;
  Kolor Kolor1 = kCzarny;
  std::string Linia2;
  std::optional<std::string> Czas;  // the playing length, "mm:ss"
  std::string Tempo;                // "bpm 120"
  std::string TytulReklamy;         // REK: the short title beside the identifier
  bool Reklama = false;             // REK: "Reklama" at the right
};
LinieOpisu OpisPozycji(const PozycjaType& p);

}  // namespace pelorix
