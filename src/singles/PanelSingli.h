#pragma once
// The buttons of the singles panel and of the timelist panel, their layout
// on the main window, the list area of the timelist, and the wiring of
// their commands (and the keys that give them) into the console's
// dispatcher. Qt-free: the windowless render presses keys through the same
// dispatcher.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/KitControls.h"
#include "ui/KitGeometry.h"

namespace pelorix {

class Konsola;
class KartaSingli;
class ListaSynchroniczna;
class Program;
class Silnik;

struct PrzyciskiSingli {
  std::array<BUTTONType, 12> F{};
  std::array<BUTTONType, 6> Zestawy{};
  BUTTONType X, Nowy, Czytaj, Zapisz, Wstaw, Usun, Info, Kaczka, Autostop, Zapytaj, Kolejno;
  std::vector<BUTTONType*> Wszystkie();
};

struct PrzyciskiTListy {
  BUTTONType Synchro, Czytaj, Zapisz, X, Pytaj, Minus, Wstaw, Usun, Info;
  std::vector<BUTTONType*> Wszystkie();
};

// Places of the timelist panel's parts, window pixels.
struct UkladTListy {
  Prostokat Panel, Lista, Pasek;
  int WysokoscWiersza = 1;
  // The row (0..10) under the point, or nothing.
  std::optional<int> WierszPod(int32_t x, int32_t y) const;
};

// Lays the buttons out for the scale; the captions and colours follow the
// cart's state, the set names and the settings (emission mode, extra
// keyboard).
void UlozPrzyciskiSingli(PrzyciskiSingli& b, const SkalaEkranu& s, const KartaSingli& karta, bool dodatkowa);
void UlozPrzyciskiTListy(PrzyciskiTListy& b, const SkalaEkranu& s, bool trybEmisja, bool dodatkowa);
UkladTListy UlozTListe(const SkalaEkranu& s);
// The lit states of the buttons from the cart's and the timelist's state.
void StanyPrzyciskowSingli(PrzyciskiSingli& b, const KartaSingli& karta);
void StanyPrzyciskowTListy(PrzyciskiTListy& b, const ListaSynchroniczna& l);

// Both panels' commands into the console: the singles' (only in the
// singles screen mode), the timelist's, and stop all ending the sequence
// and the group. A right click on an F button pre-listens.
void PodlaczSingleITListe(Program& p, Konsola& k, Silnik& s, KartaSingli& karta, ListaSynchroniczna& lista);

// The timelist's mouse map: a left press in its list selects the row (a
// second press on the cursor's row gives 5007), in its strip jumps; 0 when
// the press is elsewhere or was taken.
uint16_t MyszTListy(const UkladTListy& u, ListaSynchroniczna& l, int32_t x, int32_t y, int przycisk);

// A console key by name ("F1", "Ctrl+F3", "Space", "KP+", "Left", "0x3B00"):
// its 16-bit code, nothing for an unknown name.
std::optional<uint16_t> KodKlawiszaZNazwy(std::string_view nazwa);

}  // namespace pelorix
