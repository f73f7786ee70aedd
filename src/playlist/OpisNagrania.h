#pragma once
// What the playlist needs of the recordings: a recording's description with
// its texts, its playing time, a new side file, and the addresses read
// from lists. All go through the entry points of the recordings module.
#include <cstdint>
#include <string>

#include "recordings/Description.h"

namespace pelorix {

class Program;

// Reads the description of the recording at adr (texts into the shared
// record); true when it could be read. LastIoResult holds the result.
bool CzytajOpisNagrania(Program& p, const std::string& adr, SygnalType& s);
// A description text (Mazovia) as an item text (code page 1250), cut to
// max: the one conversion of every text an item takes from a description.
std::string TekstOpisu(const std::string& mazovia, size_t max);
// The recording's playing time in ms, 0 when the file does not exist.
int32_t CzasTrwaniaZbioru(Program& p, const std::string& adr);
// Writes the side file of an MPEG recording from the shared record.
void ZapiszZbiorDat(Program& p, const SygnalType& s);
// An address read from a list in format 1 or 2, as the recordings module
// resolves it; empty when none can be found.
std::string RozwiazAdres(Program& p, const std::string& adr, int format);

}  // namespace pelorix
