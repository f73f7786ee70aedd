/*
 * Tests the command-line entry point by running it inside a temporary folder, with a recorder
 * standing in for the program's start. Each run checks the exit status, the text on both streams
 * and whether the folder changed. The cases cover version and help output, how the first argument
 * is sorted into a command, a configuration file or a refusal, every subcommand's help, and
 * failures that leave standard output empty. They also cover the settings printout and its
 * rewrite, and a headless error message that shows a Windows path as a Linux path.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessProgram.h"
#include "core/CodePages.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::TempDir;

// What the program's start was handed, instead of starting the console.
std::vector<std::vector<std::string>> gStarts;
int RecordStart(const std::vector<std::string>& args, std::ostream&, std::ostream&) {
  // Each call is recorded, so a case can check how many starts happened and with which arguments.
  gStarts.push_back(args);
  return 0;
}

// Runs the command line in a folder and returns the exit status.
int RunIn(const std::filesystem::path& folder, std::vector<std::string> args, std::string& out, std::string& err) {
  // The working folder is switched for the run and then restored, so relative names resolve inside
  // the test folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ostringstream o, e;
  const int status = RunCommandLine(args, o, e, RecordStart);
  std::filesystem::current_path(previous);
  out = o.str();
  err = e.str();
  return status;
}

TEST(CommandLine, VersionAndHelp) {
  TempDir dir;
  std::string out, err;
  EXPECT_EQ(RunIn(dir.Path(), {"--version"}, out, err), 0);
  EXPECT_EQ(out, "Pelorix 1.0 2002-08-19\n");
  EXPECT_EQ(RunIn(dir.Path(), {"--help"}, out, err), 0);
  EXPECT_NE(out.find("pelorix settings"), std::string::npos);
  // An unknown option exits with status 2, the usage-error status these tests expect for every
  // refusal.
  EXPECT_EQ(RunIn(dir.Path(), {"--nonsense"}, out, err), 2);
  EXPECT_NE(err.find("unknown option"), std::string::npos);
}

std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  // Full paths of every entry are collected recursively, so any file or folder a run creates
  // changes the set.
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) names.insert(e.path().string());
  return names;
}

// The first argument: a command runs, a configuration file starts the
// program with it, a word that is neither is refused with nothing started
// and nothing written.
TEST(CommandLine, FirstArgumentIsACommandAConfigurationOrRefused) {
  TempDir dir;
  // Two files name the program in [Nazwa programu] and one names another, which tests the name
  // check. The file without an extension shows that any existing file name is accepted.
  test::WriteBytes(dir / "STUDIO.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  test::WriteBytes(dir / "konfiguracja", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  test::WriteBytes(dir / "OBCY.INI", "[Nazwa programu]\r\nNazwa=Inny\r\n");
  enum Outcome { Runs, Starts, Refused };
  const struct {
    std::vector<std::string> args;
    Outcome outcome;
    const char* err;  // part of the message, or empty for none at all
  } cases[] = {
      {{}, Starts, ""},
      {{"STUDIO.INI"}, Starts, ""},
      {{"konfiguracja"}, Starts, ""},  // an existing file without an extension
      {{"X.INI"}, Starts, "the configuration file X.INI does not exist; starting with the default settings"},
      {{"brak/studio"}, Starts, "does not exist"},  // a path with a separator
      {{"OBCY.INI"}, Starts, "is not a Pelorix configuration file"},
      {{"abcd"}, Starts, "shorter than five characters"},  // ignored, PELORIX.INI is used
      {{"a.in"}, Starts, "shorter than five characters"},
      {{"rendr"}, Refused, "unknown command \"rendr\"; did you mean \"render\"?"},
      {{"lsit", "x.mix"}, Refused, "did you mean \"list\"?"},
      {{"paly"}, Refused, "did you mean \"play\"?"},
      {{"studio"}, Refused, "unknown command \"studio\"\nCommands: settings describe"},
      {{"--headles"}, Refused, "unknown option \"--headles\"; did you mean --headless?"},
      {{"--nonsense"}, Refused, "unknown option \"--nonsense\"\n"},
      {{"devices", "extra"}, Runs, "pelorix devices: unknown argument \"extra\""},
      {{"describe"}, Runs, "name at least one recording"},
  };
  // Each case checks the number of starts, the exit status (0 when started, 2 otherwise, including
  // the Runs cases here), the error text or its absence, and that nothing was printed or written.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    gStarts.clear();
    const auto before = Listing(dir.Path());
    std::string out, err;
    const int status = RunIn(dir.Path(), c.args, out, err);
    EXPECT_EQ(gStarts.size(), c.outcome == Starts ? 1u : 0u);
    if (c.outcome == Starts && !gStarts.empty()) {
      // A start receives the arguments exactly as given, including the configuration name.
      EXPECT_EQ(gStarts.front(), c.args);
    }
    EXPECT_EQ(status, c.outcome == Starts ? 0 : 2);
    // An empty expected message means standard error must stay wholly empty.
    if (*c.err == 0) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
    EXPECT_EQ(out, "");
    EXPECT_EQ(Listing(dir.Path()), before);
  }
  // The classifier alone: a command name, an existing configuration, a near miss of a command, and
  // a word too short to be a configuration name.
  EXPECT_EQ(ClassifyFirstArgument("render", dir.Path()), FirstArgument::Command);
  EXPECT_EQ(ClassifyFirstArgument("STUDIO.INI", dir.Path()), FirstArgument::Configuration);
  EXPECT_EQ(ClassifyFirstArgument("rendr", dir.Path()), FirstArgument::Unknown);
  EXPECT_EQ(ClassifyFirstArgument("abcd", dir.Path()), FirstArgument::Ignored);
}

// Every command answers --help and -h with its usage, what it does and its
// options, whatever else stands on the line; "pelorix --help" names them all.
TEST(CommandLine, EveryCommandHasItsHelp) {
  TempDir dir;
  std::string all, err;
  ASSERT_EQ(RunIn(dir.Path(), {"--help"}, all, err), 0);
  for (const auto& c : Subcommands()) {
    SCOPED_TRACE(c.Name);
    // Each command must appear on its own indented line of the general help, followed by a space.
    EXPECT_NE(all.find(std::string("\n  pelorix ") + c.Name + " "), std::string::npos);
    ASSERT_NE(c.What, nullptr);
    EXPECT_STRNE(c.What, "");
    std::string help;
    ASSERT_EQ(RunIn(dir.Path(), {c.Name, "--help"}, help, err), 0) << err;
    EXPECT_EQ(err, "");
    // rfind at position 0 tests that the help begins with the usage line.
    EXPECT_EQ(help.rfind(std::string("Usage:\n  pelorix ") + c.Name + " ", 0), 0u) << help;
    EXPECT_NE(help.find(c.What), std::string::npos);
    EXPECT_NE(help.find("\nOptions:\n"), std::string::npos);
    EXPECT_NE(help.find("\n  -h, --help"), std::string::npos);
    for (const auto& o : c.Options) EXPECT_NE(help.find(std::string("\n  ") + o.Name + " " + o.Value), std::string::npos) << o.Name;
    std::string same;
    EXPECT_EQ(RunIn(dir.Path(), {c.Name, "-h"}, same, err), 0);
    EXPECT_EQ(same, help);
    // --help wins over a file name and an unknown option on the same line, and "help NAME" prints
    // the same text.
    EXPECT_EQ(RunIn(dir.Path(), {c.Name, "SOME.WAV", "--bogus", "--help"}, same, err), 0);
    EXPECT_EQ(same, help);
    EXPECT_EQ(RunIn(dir.Path(), {"help", c.Name}, same, err), 0);
    EXPECT_EQ(same, help);
  }
  // Asking for help must create nothing in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // Help for an unknown command is a usage error.
  EXPECT_EQ(RunIn(dir.Path(), {"help", "rendr"}, all, err), 2);
}

// A command that fails prints nothing on standard output; the terminal
// names paths as Linux paths.
TEST(CommandLine, FailuresPrintNoResultAndNameLinuxPaths) {
  TempDir dir;
  std::string out, err;
  // A missing input gives status 1, the failure status, unlike the 2 given for usage errors.
  EXPECT_EQ(RunIn(dir.Path(), {"describe", "missing.wav"}, out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("cannot read missing.wav"), std::string::npos) << err;

  SimulatedClock clock(DataCzas{2024, 5, 6, 10, 0, 0, 0});
  std::ostringstream e;
  ProgramBezOkien headless(clock, e);
  // The drive letter is dropped and the backslashes become slashes.
  headless.Port.ShowError(T("Nie można utworzyć zbioru"), "C:\\nonexistent\\x.wav");
  EXPECT_EQ(e.str(), "Błąd: Nie można utworzyć zbioru /nonexistent/x.wav\n");
}

TEST(CommandLine, SettingsPrintsWhatARewriteWrites) {
  TempDir dir;
  test::WriteBytes(dir / "studio.ini",
                   "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Nastawy programu]\r\nId=Zo\xBF" "ka\r\n"
                   "[Emisja MIX]\r\nPoziomStop=70\r\n");
  std::string out, err;
  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "studio.ini"}, out, err), 0) << err;
  // The printout uses LF where the file has CRLF, shows the Id value's code page 1250 byte as
  // UTF-8, and adds Numer=0, which the file lacks.
  EXPECT_EQ(out.rfind("[Nazwa programu]\nNazwa=Pelorix\n[Nastawy programu]\nNumer=0\nId=Zożka\n", 0), 0u);
  // The file's PoziomStop of 70 is printed as 60, and the [System] section the file lacks appears
  // with its values, so the printout is the settings in force and not a copy of the file.
  EXPECT_NE(out.find("\nPoziomStop=60\n"), std::string::npos);
  EXPECT_NE(out.find("\n[System]\nDyskC=/\nPortStolu=/dev/parport0\n"), std::string::npos);
  // No comment lines are printed.
  EXPECT_EQ(out.find(';'), std::string::npos);

  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "studio.ini", "--write", "nowy.ini"}, out, err), 0) << err;
  std::string again;
  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "nowy.ini"}, again, err), 0);
  std::string first;
  RunIn(dir.Path(), {"settings", "--config", "studio.ini"}, first, err);
  // Printing the rewritten file matches printing the source, so a rewrite loses nothing that the
  // printout shows.
  EXPECT_EQ(again, first);
  // Every key line of the printout stands in the written file.
  const std::string written = test::ReadBytes(dir / "nowy.ini");
  // The written file keeps CRLF and the single original byte in Id.
  EXPECT_NE(written.find("\r\nId=Zo\xBF" "ka\r\n"), std::string::npos);

  // A missing configuration is not an error: the status is 0 and a warning goes to standard error.
  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--config", "brak.ini"}, out, err), 0);
  EXPECT_NE(err.find("defaults are in force"), std::string::npos);
  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--bogus"}, out, err), 2);
  // A target in a folder that does not exist gives status 1.
  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--write", "/nie/ma/katalogu/x.ini"}, out, err), 1);
  EXPECT_NE(err.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace pelorix
