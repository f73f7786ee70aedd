/*
 * Maps item type codes to their playlist-file keywords through one table used in both directions.
 * It also groups the classes that play from a file and picks each class's crossfade time. Lookups
 * scan the table linearly, and kTypBlokReklam has no keyword.
 */
#include "playlist/Pozycja.h"

#include "core/ProgramSettings.h"

namespace pelorix {
namespace {

struct Slowo {
  uint8_t Kod;
  std::string_view Tekst;
};
constexpr Slowo kSlowa[] = {
    {kTypSND, "SND"}, {kTypINF, "INF"}, {kTypBRK, "BRK"}, {kTypALR, "ALR"}, {kTypREK, "REK"}, {kTypDJ, "DJ_"},
    {kTypJNG, "JNG"}, {kTypPRO, "PRO"}, {kTypSPO, "SPO"}, {kTypAUD, "AUD"}, {kTypWHI, "WHI"},
};

}  // namespace

bool KlasaDzwiekowa(uint8_t klasa) {
  switch (klasa) {
    case kTypSND: case kTypREK: case kTypDJ: case kTypJNG: case kTypPRO: case kTypSPO: case kTypAUD: case kTypWHI:
      return true;
    default:
      return false;
  }
}

// The class comes from the low four bits, so the emission bits never change the crossfade time
// chosen.
int32_t CzasCrossDla(const EmisjaMix& e, uint8_t typ) {
  switch (KlasaPozycji(typ)) {
    case kTypSND: return e.CzasCross;
    case kTypREK: return e.CzasRCross;
    case kTypDJ: return e.CzasSCross;
    case kTypJNG: case kTypPRO: case kTypSPO: case kTypAUD: case kTypWHI: return e.CzasJCross;
    default: return 0;
  }
}

std::string_view SlowoTypu(uint8_t kod) {
  for (const auto& s : kSlowa)
    if (s.Kod == kod) return s.Tekst;
  return {};
}

uint8_t TypZeSlowa(std::string_view slowo) {
  for (const auto& s : kSlowa)
    if (s.Tekst == slowo) return s.Kod;
  return 0;
}

}  // namespace pelorix
