#pragma once
// The first steps of the program's start: identity and event log, the
// program folder, the configuration file found, identified and read.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Program.h"

namespace pelorix {

namespace fs = std::filesystem;

// The configuration file named by the command line: its first argument when
// it is at least five characters long, else nothing.
bool ArgumentNamesConfiguration(const std::vector<std::string>& args);

// Runs the start-up reading: determines the program folder from
// workingDirectory, empties the event log and writes its start lines, sets
// every section to its defaults, then finds, identifies and reads the
// configuration file. args are the command-line arguments after the
// program name, native and UTF-8.
void StartProgram(Program& program, const fs::path& workingDirectory, const std::vector<std::string>& args);

}  // namespace pelorix
