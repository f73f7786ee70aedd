// The engine's recordings opened ahead of their starts.
#include "core/Paths.h"
#include "playlist/Silnik.h"
#include "station/Program.h"

namespace pelorix {

void Silnik::OtworzZawczasu() {
  if (!wyjsciaUtworzone_) return;
  const int nr[2] = {l_.Nastepna, l_.Biezaca};
  for (size_t k = 0; k < 2; ++k) {
    std::string adr;
    if (nr[k] >= 1 && nr[k] <= l_.Liczba) {
      const PozycjaType& it = l_[nr[k]];
      if (KlasaDzwiekowa(KlasaPozycji(it.Typ))) adr = it.Adr;
    }
    // Asked once for each item that becomes due next (an item, not a
    // path: the same jingle twice in a row is opened for each).
    const std::string klucz = adr.empty() ? std::string() : std::to_string(nr[k]) + "|" + adr;
    if (klucz == zawczasu_[k]) continue;
    zawczasu_[k] = klucz;
    if (adr.empty()) continue;
    if (const auto native = p_.Dyski().Resolve(adr)) wyjscia_.OtworzZawczasu(native->string());
  }
}

}  // namespace pelorix
