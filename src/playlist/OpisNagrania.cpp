// Interim: replaced by the recordings module's entry points once merged.
#include "playlist/OpisNagrania.h"

#include "core/Paths.h"
#include "core/Program.h"
#include "recordings/TimeTexts.h"

namespace pelorix {

bool CzytajOpisNagrania(Program& p, const std::string& adr, SygnalType& s) {
  SetPlaceholder(s, 2);
  s.Adres = adr;
  p.LastIoResult = FileExists(p.Dyski(), adr) ? 0 : 2;
  return p.LastIoResult == 0;
}

int32_t CzasTrwaniaZbioru(Program& p, const std::string& adr) {
  SygnalType s;
  if (!CzytajOpisNagrania(p, adr, s)) return 0;
  return RecordingDuration(s);
}

void ZapiszZbiorDat(Program&, const SygnalType&) {}

std::string RozwiazAdres(Program&, const std::string& adr, int) { return adr; }

}  // namespace pelorix
