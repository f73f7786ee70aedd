#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace pelorix {

// Runs the program for the command-line arguments after its name; returns
// the exit status. Output meant for scripts goes to out, messages to err.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelorix
