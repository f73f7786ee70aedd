#pragma once
// What the commands share: the configuration read without starting the
// program (the event log is left alone), a list file named on the command
// line read the way the list loader reads it, without questions, and a
// time of day given on the command line.
#include <cstdint>
#include <ostream>
#include <string>

namespace pelorix {

class Program;

// The drive map and the settings of the configuration file given (or
// PELORIX.INI in the working directory). False when a file was given that
// is not the program's own.
bool CzytajKonfiguracjePolecenia(Program& p, const std::string& given);

// Reads the list at the native path into the playlist: the list reader,
// descriptions assigned, older forms re-timed, cursor and next item set.
// Returns false (with a message on err) when the file is not on a mapped
// drive or cannot be read.
bool CzytajListePolecenia(Program& p, const std::string& file, const char* command, std::ostream& err);

// A time of day given as hh:mm:ss, in ms since midnight; false when the
// text is not one.
bool CzytajGodzine(const std::string& s, int32_t& ms);

}  // namespace pelorix
