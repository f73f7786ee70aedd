#pragma once
// One playlist item (PozycjaType), the item type codes and their classes,
// and the crossfade time of each class.
#include <cstdint>
#include <string>
#include <string_view>

namespace pelorix {

struct EmisjaMix;

// Type codes: the low six bits of PozycjaType::Typ.
enum KodTypu : uint8_t {
  kTypPusty = 0,
  kTypSND = 1,   // music recording
  kTypINF = 2,   // information (text only)
  kTypBRK = 3,   // break
  kTypALR = 4,   // alarm
  kTypREK = 5,   // commercial
  kTypDJ = 6,    // recorded DJ link
  kTypBlokReklam = 7,  // item code of an ad-block marker (stored as REK)
  kTypJNG = 9,   // jingle
  kTypPRO = 11,  // promo
  kTypSPO = 12,  // sponsor credit
  kTypAUD = 13,  // show
  kTypWHI = 14,  // whisper link
};

// Bits 6 and 7 of Typ: the item has been emitted.
constexpr uint8_t kZnakEmisji = 0xC0;
// Milliseconds in a day; every sum of times of day wraps modulo this.
constexpr int32_t kDoba = 86'400'000;
// Identifier of an empty item.
inline constexpr std::string_view kIdePusty = "--------";

// Capacities of the texts, in bytes.
namespace pojemnosc {
constexpr size_t Ide = 20, Adr = 250, Tyt = 32, Utwor = 62, Plyta = 50, Wyk = 50, Kompozytor = 50, Autor = 60,
                 Producent = 50, Rok = 4, Zak = 1, Tempo = 3;
}

struct PozycjaType {
  uint8_t Typ = 0;
  uint8_t Aut = 0;
  std::string Ide{kIdePusty};
  std::string Adr;
  int32_t Emi = -1;
  int32_t Trw = 0;
  int32_t NwP = 0;
  int32_t FIn = 0;
  int32_t NwK = 0;
  int32_t FOu = 0;
  int32_t Mix = -1;
  int32_t Int = 0;
  int32_t Out = 0;
  int32_t Wzm = 0;
  int32_t Kac = 0;
  int32_t KFI = 0;
  int32_t KFO = 0;
  std::string Tyt, Utwor, Plyta, Wyk, Kompozytor, Autor, Producent, Rok, Zak, Tempo;

  bool operator==(const PozycjaType&) const = default;

  uint8_t Kod() const { return Typ & 0x3F; }
  bool Wyemitowana() const { return (Typ & kZnakEmisji) != 0; }
};

// The item to the empty item.
inline void WyczyscPozycje(PozycjaType& p) { p = PozycjaType{}; }

// Class of an item: the low four bits of its type byte.
inline uint8_t KlasaPozycji(uint8_t typ) { return typ & 0x0F; }
// Classes played from a file: 1, 5, 6, 9, 11-14.
bool KlasaDzwiekowa(uint8_t klasa);
// Crossfade time of the item's class from the settings, 0 for classes
// without sound.
int32_t CzasCrossDla(const EmisjaMix& e, uint8_t typ);

// Keyword of a type code in the playlist file ("SND", ...), empty when the
// code is not one of the table.
std::string_view SlowoTypu(uint8_t kod);
// Code of a keyword, compared with its letter case; 0 when unknown.
uint8_t TypZeSlowa(std::string_view slowo);

// Adds two times of day (either may be negative) wrapping into 0..86,399,999.
inline int32_t ZawinCzas(int64_t t) { return static_cast<int32_t>(((t % kDoba) + kDoba) % kDoba); }

}  // namespace pelorix
