#pragma once
// The subcommands of the command line. Each lives in a file of its own and
// is listed in the table of CommandLine.cpp.
#include <ostream>
#include <string>
#include <vector>

namespace pelorix {

// args: the arguments after the subcommand's name. Returns the exit status.
using CommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One option of a command as its help text lists it.
struct CommandOption {
  const char* Name;   // "--config", "-o"
  const char* Value;  // "PATH"; empty for a switch
  const char* Help;   // what it does, one or more lines without indentation
};

struct Subcommand {
  const char* Name;
  const char* Usage;  // the lines of the usage text, each starting with "  pelorix NAME"
  CommandFn Run;
  const char* What = "";                // what the command does: lines of text for its --help
  std::vector<CommandOption> Options{};  // its options, as "pelorix NAME --help" lists them
};

// Every command of the command line, in the order of "pelorix --help".
const std::vector<Subcommand>& Subcommands();

int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DescribeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int OverviewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int HeadlessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int LoudnessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SinglesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int TimelistCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int ProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelorix
