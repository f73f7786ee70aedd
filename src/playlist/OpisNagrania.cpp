/*
 * Adapters that pass the playlist's requests to the recordings module. CzytajOpisNagrania judges
 * success by the LastIoResult that ReadDescription leaves behind, and TekstOpisu converts Mazovia
 * text to code page 1250 and then cuts it.
 */
#include "playlist/OpisNagrania.h"

#include "core/CodePages.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "recordings/SideFile.h"
#include "station/Program.h"

namespace pelorix {

bool CzytajOpisNagrania(Program& p, const std::string& adr, SygnalType& s) {
  // Starts from a placeholder record with the address set, so fields the description does not hold
  // keep their placeholder values.
  SetPlaceholder(s, 2);
  s.Adres = adr;
  ReadDescription(p, s, true);
  return p.LastIoResult == 0;
}

std::string TekstOpisu(const std::string& mazovia, size_t max) { return CutTo(MazoviaToCp1250(mazovia), max); }

int32_t CzasTrwaniaZbioru(Program& p, const std::string& adr) { return DurationOfFile(p, adr); }

void ZapiszZbiorDat(Program& p, const SygnalType& s) { WriteDatFile(p, s); }

std::string RozwiazAdres(Program& p, const std::string& adr, int format) { return ResolveAddress(p, adr, format); }

}  // namespace pelorix
