#pragma once
// The first steps of the program's start: identity and event log, the
// program folder, the configuration file found, identified and read.
#include <filesystem>
#include <string>
#include <vector>

#include "station/Program.h"

namespace pelorix {

namespace fs = std::filesystem;

// The configuration file named by the command line: its first argument when
// it is at least five characters long, else nothing.
bool ArgumentNamesConfiguration(const std::vector<std::string>& args);

// Whether a start writes the event log: a real program start empties it and
// writes its start lines; a command that only reads or simulates leaves
// the station's log alone.
enum class StartLog { Write, Leave };

// Runs the start-up reading: determines the program folder from
// workingDirectory, empties the event log and writes its start lines (with
// StartLog::Write), sets every section to its defaults, then finds,
// identifies and reads the configuration file. args are the command-line
// arguments after the program name, native and UTF-8.
void StartProgram(Program& program, const fs::path& workingDirectory, const std::vector<std::string>& args,
                  StartLog log = StartLog::Write);

// The program folder found from the working folder through the drive map
// (read from the configuration before). When no mapped drive holds the
// folder, the map is kept and the first free drive letter is given the
// native root for this run only (it is never written to the file); the
// returned note tells the operator so. Empty note otherwise.
std::string FindProgramFolder(Program& program, const fs::path& workingDirectory);

}  // namespace pelorix
