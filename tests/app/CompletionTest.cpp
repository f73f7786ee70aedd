/*
 * Tests the bash completion script by sourcing it in a bash child process inside a test folder and
 * calling its _pelorix function once per command line. Each reply is sorted and joined with | onto
 * one line, so whole lists compare as strings. One test checks the commands, options and file
 * names offered by extension. The other checks that each command is offered exactly its listed
 * options plus --help, and that every command name is offered as the first word.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Runs the bash completion of pelorix in folder for each command line (the
// last word being completed) and returns the answers, one line each, the
// words separated by "|".
std::vector<std::string> Complete(const fs::path& folder, const std::vector<std::string>& lines) {
  test::TempDir scripts;
  // LC_ALL=C makes sort order bytewise whatever the user's locale. The c function sets COMP_WORDS
  // to its arguments and COMP_CWORD to the last one's index, with '' standing for an empty word
  // being completed.
  std::string script = "export LC_ALL=C\ncd '" + folder.string() + "' || exit 1\n"
                       "source '" PELORIX_SOURCE_DIR "/dist/pelorix.bash-completion' || exit 1\n"
                       "c() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _pelorix;\n"
                       "  printf '%s\\n' \"${COMPREPLY[@]}\" | sort | paste -sd '|'; }\n";
  // An empty reply still prints one empty line, since printf with no arguments outputs its format
  // once, so answers stay one per command line.
  for (const auto& line : lines) script += "c " + line + "\n";
  test::WriteBytes(scripts / "complete.sh", script);
  const fs::path out = scripts / "out.txt";
  // Standard error goes to the same file, so any bash error text would show up among the answers
  // and fail the comparison.
  EXPECT_EQ(std::system(("bash --norc --noprofile '" + (scripts / "complete.sh").string() + "' >'" + out.string() +
                         "' 2>&1")
                            .c_str()),
            0);
  std::vector<std::string> answers;
  std::istringstream in(test::ReadBytes(out));
  for (std::string a; std::getline(in, a);) answers.push_back(a);
  return answers;
}

std::set<std::string> Words(const std::string& answer) {
  std::set<std::string> words;
  std::istringstream in(answer);
  for (std::string w; std::getline(in, w, '|');)
    if (!w.empty()) words.insert(w);
  return words;
}

TEST(Completion, CommandsOptionsAndFilesByExtension) {
  test::TempDir dir;
  // Empty files of several extensions plus one subfolder show that completion filters by extension
  // and offers the folder alongside matching files.
  for (const char* name : {"a.WAV", "b.mp3", "c.txt", "dzien.MIX", "STUDIO.INI", "set.sin"}) test::WriteBytes(dir / name, "");
  fs::create_directory(dir / "nagrania");
  const auto answers = Complete(dir.Path(), {
                                                "pelorix re",
                                                "pelorix d",
                                                "pelorix --h",
                                                "pelorix S",
                                                "pelorix s",
                                                "pelorix describe ''",
                                                "pelorix render ''",
                                                "pelorix render dzien.MIX -o ''",
                                                "pelorix render dzien.MIX --singles ''",
                                                "pelorix database s",
                                                "pelorix database show x.baz --order t",
                                                "pelorix play a.WAV --device ''",
                                                "pelorix help rec",
                                            });
  // Each answer lines up with the command line at the same index: render's first argument offers
  // only the .MIX file and the folder, --singles offers only the .sin file, and --device offers
  // nothing.
  const std::vector<std::string> expected = {
      "record|render",
      "database|demo|describe|devices",
      "--headless|--help",
      "STUDIO.INI",
      "settings|singles",
      "a.WAV|b.mp3|nagrania",
      "dzien.MIX|nagrania",
      "a.WAV|nagrania",
      "nagrania|set.sin",
      "search|show",
      "time|title",
      "",
      "record",
  };
  EXPECT_EQ(answers, expected);
}

// The completion offers exactly the options each command's help lists.
TEST(Completion, OffersEveryCommandsOptions) {
  test::TempDir dir;
  std::vector<std::string> lines, names;
  for (const auto& c : Subcommands()) {
    // database takes an action word first, so its options are asked for after each of the four
    // actions and pooled under the one name.
    if (std::string(c.Name) == "database") {
      for (const char* action : {"build", "show", "search", "rewrite"}) {
        lines.push_back(std::string("pelorix database ") + action + " -");
        names.push_back("database");
      }
    } else {
      lines.push_back(std::string("pelorix ") + c.Name + " -");
      names.push_back(c.Name);
    }
  }
  const auto answers = Complete(dir.Path(), lines);
  ASSERT_EQ(answers.size(), lines.size());
  std::map<std::string, std::set<std::string>> offered;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto words = Words(answers[i]);
    EXPECT_EQ(words.count("--help"), 1u) << lines[i];
    // The options from all lines of one command are merged before comparing, so database's actions
    // must together offer its listed options.
    offered[names[i]].insert(words.begin(), words.end());
  }
  for (const auto& c : Subcommands()) {
    std::set<std::string> listed = {"--help"};
    for (const auto& o : c.Options) listed.insert(o.Name);
    // Set equality means no listed option is missing from the completion and none is offered that
    // the help does not list.
    EXPECT_EQ(offered[c.Name], listed) << c.Name;
  }
  // and every command name, at the first word
  const auto first = Words(Complete(dir.Path(), {"pelorix ''"}).at(0));
  // Entries whose name begins with '-' are skipped when checking the first word.
  for (const auto& c : Subcommands())
    if (c.Name[0] != '-') {
      EXPECT_EQ(first.count(c.Name), 1u) << c.Name;
    }
}

}  // namespace
}  // namespace pelorix
