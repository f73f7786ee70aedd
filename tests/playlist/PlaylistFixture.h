#pragma once
// A started program with helpers to build playlist items and files.
#include <string>

#include "core/Program.h"
#include "playlist/Pozycja.h"
#include "support/ProgramFixture.h"

namespace pelorix::test {

inline PozycjaType Item(uint8_t typ, int32_t emi, int32_t trw, std::string ide = "A", int32_t mix = -1) {
  PozycjaType p;
  p.Typ = typ;
  p.Emi = emi;
  p.Trw = trw;
  p.Ide = std::move(ide);
  p.Mix = mix;
  return p;
}

inline int32_t Hms(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

struct PlaylistFixture : ProgramFixture {
  PlaylistFixture() { Start(); }
  Playlista& L() { return Prog.Lista; }
  void Set(std::initializer_list<PozycjaType> items) {
    L().WyczyscWszystko();
    for (const auto& p : items) L()[++L().Liczba] = p;
    L().Biezaca = L().Liczba > 0 ? 1 : 0;
  }
};

}  // namespace pelorix::test
