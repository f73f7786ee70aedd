#pragma once
// The records of the drawn controls (buttons, description fields, list
// panels, progress bars) and the event logic around them: hot letters, the
// turning of a key or mouse press into a command, the posted event.
#include <cstdint>
#include <string>

#include "core/Event.h"
#include "ui/KitGeometry.h"

namespace pelorix {

// 24-bit RGB colours, 0xRRGGBB.
using Kolor = uint32_t;
inline constexpr Kolor kCzarny = 0x000000, kBialy = 0xFFFFFF, kSzary = 0x808080, kCzerwony = 0xFF0000,
                       kZolty = 0xFFFF00, kLimonka = 0x00FF00, kAqua = 0x00FFFF, kTeal = 0x008080,
                       kZielony = 0x008000, kTloPrzycisku = 0xD4D0C8;

// The pointer and the posted event, shared by every drawn window.
struct StanZdarzen {
  Zdarzenie Odlozone;
  int32_t MyszX = 0;
  int32_t MyszY = 0;
  int MyszPrzycisk = 0;
};

// A key press (kind 16) and a mouse press (kind 1) as the windows store them.
void ZapiszKlawisz(Zdarzenie& z, uint16_t kod);
void ZapiszMysz(Zdarzenie& z, StanZdarzen& s, int przycisk, int32_t x, int32_t y);
// True when the current event's point lies in r, edges included.
bool WProstokacie(const Zdarzenie& z, const Prostokat& r);
// A command to run on the next pass.
void PostujKomende(StanZdarzen& s, uint16_t komenda);
// The posted event becomes the current one when there is one.
bool WezOdlozone(Zdarzenie& z, StanZdarzen& s);

struct BUTTONType {
  Prostokat R;
  std::string Tytul;        // at most 11 characters; "~" marks the hot letter
  uint16_t KodKlawisza = 0;  // Ctrl + the hot letter; 0 without one
  uint16_t Komenda = 0;
  bool Widoczny = true;
  bool Stan = false;  // pressed / on
  Kolor KolorTla = kSzary;
};

void BUTTON_Init(BUTTONType& b, const Prostokat& r, const std::string& tytul, uint16_t komenda);
void BUTTON_SetTitle(BUTTONType& b, const std::string& tytul);
// The caption as shown (the title without its first "~") and the place of
// the hot letter in it (-1 when none).
std::string BUTTON_Napis(const BUTTONType& b);
int BUTTON_GoracaLitera(const BUTTONType& b);
bool BUTTON_MouseIn(const BUTTONType& b, const StanZdarzen& s);
// Turns the current event into the button's command when the button takes
// it (its hot key, or a mouse press inside it); true when it did.
bool BUTTON_Selected(const BUTTONType& b, Zdarzenie& z, const StanZdarzen& s);

struct OPISType {
  Prostokat Zewn, Wewn;
  Kolor Tlo, Jasny, Ciemny, TloWewn, KolorTekstu, Cien;
  std::string Tekst;  // at most 20 characters
};
void OPIS_Init(OPISType& o, const Prostokat& r, Kolor tlo, Kolor jasny, Kolor ciemny, Kolor tloWewn, Kolor tekst,
               Kolor cien, const std::string& napis);
void OPIS_Tekst(OPISType& o, const std::string& napis);

struct LISTAType {
  std::string Tytul;  // at most 55 characters
  Prostokat Zewn, Lista, Pasek;
  int Biezacy = 1;
  int Liczba = 0;
  int Pierwszy = 1;
  int Widocznych = 0;
};
inline constexpr int kWysokoscWiersza = 14;
// The frame around the current row when it is visible (nothing otherwise).
bool LISTA_RamkaWiersza(const LISTAType& l, Prostokat& r);
// The counter text "current/count".
std::string LISTA_Licznik(const LISTAType& l);
// The row under the current event; true when one became current.
bool LISTA_WierszPod(LISTAType& l, const Zdarzenie& z);

struct PASEKType {
  Prostokat Zewn, Wewn;
};
void PASEK_Init(PASEKType& p, const Prostokat& r);

}  // namespace pelorix
