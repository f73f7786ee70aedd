#pragma once
// The program-wide event record: key presses, mouse presses and commands of
// the custom-drawn windows; the standard dialogs leave their answer in it.
#include <cstdint>

namespace pelorix {

enum RodzajZdarzenia : int16_t {
  kZdarzenieBrak = 0,
  kZdarzenieMysz = 1,
  kZdarzenieKlawisz = 16,
  kZdarzenieKomenda = 256,
};

// Command codes the dialogs leave.
enum KodOdpowiedzi : uint16_t {
  kKodTak = 6,
  kKodNie = 7,
  kKodTakWszystkie = 8,
  kKodOpusc = 10,
  kKodAkceptuj = 20,
};

struct Zdarzenie {
  int16_t Rodzaj = kZdarzenieBrak;
  uint16_t Kod = 0;
  int32_t X = 0;
  int32_t Y = 0;

  void Wyczysc() { *this = Zdarzenie{}; }
  void Komenda(uint16_t kod) {
    Wyczysc();
    Rodzaj = kZdarzenieKomenda;
    Kod = kod;
  }
  bool JestKomenda(uint16_t kod) const { return Rodzaj == kZdarzenieKomenda && Kod == kod; }
};

}  // namespace pelorix
