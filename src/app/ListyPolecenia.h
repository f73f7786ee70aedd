#pragma once
// What the list commands share: the configuration read without starting
// the program (the event log is left alone), and a list file named on the
// command line read the way the list loader reads it, without questions.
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

}  // namespace pelorix
