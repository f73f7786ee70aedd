#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace pelorix {

// What the first argument of the command line is.
enum class FirstArgument {
  Command,        // a command: it runs
  Option,         // starts with "-": one of the program's options, or refused
  Configuration,  // the configuration file: an existing file, or a path with a separator or an extension
  Ignored,        // four characters or fewer: no configuration path, PELORIX.INI is used
  Unknown,        // any other word: refused, nothing is started
};
FirstArgument ClassifyFirstArgument(const std::string& first, const std::filesystem::path& folder);

// Runs the program for the command-line arguments after its name; returns
// the exit status. Output meant for scripts goes to out, messages to err.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with the start of the program (no command, or the configuration
// file) handed to start instead of the console.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, CommandFn start);

}  // namespace pelorix
