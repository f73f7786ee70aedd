#pragma once
// The emission history (a file per day, YY_MM_DD.HST in KatHST, one line
// per emitted item) and the RDS file holding the short title of the item
// that started last.
#include <string>

#include "core/ClockPort.h"
#include "documentation/EventLog.h"

namespace pelorix {

class Program;
class Playlista;
struct MIXMagnetType;
struct EmisjaMix;

// "02_08_19.HST" for 19 August 2002.
std::string NazwaPlikuHistorii(const DataCzas& data);

// The day of the history file in use, and the lines that could not be
// written since the file failed.
struct Historia {
  int Rok = 0, Miesiac = 0, Dzien = 0;
  UtrataWierszy Utrata;
};

// When CzyHST is on: forms today's name, remembers today's day and creates
// the file empty when it does not exist.
void OtworzHistorie(Program& p);

// The line for a player that stops: start time, address, percent played and
// the item's texts; a player not loaded from the playlist gives only the
// time and the address.
std::string TekstHistorii(const MIXMagnetType& m, const Playlista& l);

// Appends the line to today's file, opening the new day's file first when
// the day has changed. Errors are not shown to the operator and playout
// goes on; the first failed line and the return to normal (with the number
// of lines lost) are reported on standard error and in the event log.
void DopiszHistorie(Program& p, const std::string& linia);

// Percent played and elapsed time, kept by the display tick while the
// player plays: pozycja is the channel position, dlugosc the recording's.
void AktualizujPostep(MIXMagnetType& m, int32_t pozycja, int32_t dlugosc);
// At the stop: played (percent above ProcHST, or 0) and long enough
// (largest elapsed in whole seconds above THST).
bool Zagrana(const MIXMagnetType& m, const EmisjaMix& e);
bool DostatecznieDluga(const MIXMagnetType& m, const EmisjaMix& e);

// Writes the RDS file KatRDSZbior\RDSPS with the short title. Returns 0 or
// the file-error number.
int ZapiszRDS(Program& p, const std::string& tytul);

}  // namespace pelorix
