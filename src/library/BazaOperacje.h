#pragma once
// The database operations as the window and the commands run them: build
// by scanning (with its question, progress window and "Przerwij"), reading
// and writing BAZA.BAZ with their progress and messages. The emission
// counters change only through the database window.
#include <string>
#include <system_error>

#include "recordings/Description.h"

namespace pelorix {

class Program;

// The database file in use: the one of the settings, or the program
// folder's BAZA.BAZ when the settings name none ("NIE_MA").
std::string SciezkaBazy(const Program& p);
bool BazaIstnieje(const Program& p);

// Builds the database (not while player 1 or 2 is on air; asks first).
// An interrupted build leaves the table and the file as they were; so does
// a build that found no recordings on a drive where the file in place has
// some (a drive missing or not mounted). Unreadable drives and folders and
// recordings beyond 8000 are reported and written to the event log.
// Returns true when a new database was built and written.
bool UtworzBaze(Program& p, bool zapytaj = true);
// Reads BAZA.BAZ; without the file says so and clears BazaWczytana.
bool CzytajBaze(Program& p);
// Writes BAZA.BAZ when the entries changed, through a temporary file; a
// failed write keeps the old file and is reported. True when written (or
// nothing to write).
bool ZapiszBaze(Program& p);

// The name a recording is listed under: its file name without extension,
// upper-cased.
std::string NazwaNagraniaBazy(const std::string& path);
// What the description dialog opens on: for an entry ("~Info") the
// eight-track placeholder, for a recording not yet in the database
// ("Dodaj") the WAV placeholder, with the path and the name.
SygnalType OpisNagraniaBazy(const std::string& path, bool nowe);

// The bytes of a database file, at most a size no real database reaches;
// false (with no bytes, and the cause in why) when it cannot be opened or
// a read fails.
bool CzytajBajtyBazy(const std::string& native, std::string& bytes, std::error_code* why = nullptr);

}  // namespace pelorix
