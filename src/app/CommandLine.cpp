/*
 * Dispatches the program's command line. A table of subcommands holds each command's name, usage
 * lines, handler, help text and options, and RunCommandLine matches the first argument against it
 * after handling --help, --version and "help COMMAND". A first argument that matches no command
 * goes to ClassifyFirstArgument. Unknown options and unknown words are refused with exit status 2
 * and a near-miss suggestion found by edit distance. A configuration path, or a word that names no
 * configuration and resembles no command, hands the whole argument list to the start function.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/Studio.h"
#include "app/HeadlessProgram.h"
#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/Identity.h"
#include "station/StartUp.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// The order of this table is the order of the usage printout. Each Usage text begins with two
// spaces, because Usage writes them one after another under a single heading. "--headless" starts
// with '-', so CommandNames leaves it out of the suggestions, yet RunCommandLine still runs it on
// an exact match.
const std::vector<Subcommand> kSubcommands = {
    {"settings",
     "  pelorix settings [--config PATH]  print the settings in force after start-up\n"
     "  pelorix settings [--config PATH] --write PATH\n"
     "                                    write the whole configuration file anew to PATH\n",
     SettingsCommand,
     "Starts as the program does (the drive map, the program folder of the current folder, the\n"
     "configuration file PELORIX.INI or the one named) and prints every section and key in force,\n"
     "the settings password shown as ********. With --write the whole configuration file is\n"
     "written anew, every key with its value in force. Nothing else is read or written.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI (at least five characters)"},
      {"--write", "PATH", "write the configuration in force to PATH"}}},
    {"describe",
     "  pelorix describe [--config PATH] FILE...\n"
     "                                    print the description of recordings (.WAV, .MP2, .MP3)\n"
     "  pelorix describe [--config PATH] FILE... --set FIELD=TEXT...\n"
     "                                    set description texts (markers as mm:ss.mmm) and write them\n",
     DescribeCommand,
     "Prints the description of each recording as FIELD=TEXT lines (titles, people, categories,\n"
     "tempo, time markers), read as the program reads it: the INFO tags of a WAV file, the .DAT\n"
     "side file and the header of an MP2 or MP3 file. With --set the fields are changed, the\n"
     "description is written back and printed as it now stands. A recording that cannot be read\n"
     "prints nothing and makes the exit status 1.\n",
     {{"--config", "PATH", "the configuration file (its drive map) instead of PELORIX.INI"},
      {"--set", "FIELD=TEXT",
       "set a field named as the printout names it; markers as mm:ss.mmm, an empty TEXT\n"
       "clears it; may be given more than once"}}},
    {"overview",
     "  pelorix overview FILE -o OUT.OBW\n"
     "                                    compute a recording's waveform overview (one byte per 10 ms)\n"
     "                                    and write it in the .OBW layout\n",
     OverviewCommand,
     "Computes the waveform overview of a recording (.WAV, .MP2, .MP3) as the description dialog\n"
     "draws it, one byte a 10 ms, and writes it as an .OBW file.\n",
     {{"-o", "OUT.OBW", "the overview file to write"}}},
    {"loudness",
     "  pelorix loudness FILE... [--tsv] [--target LUFS]\n",
     LoudnessCommand,
     "Measures recordings as EBU R128 does: integrated loudness (LUFS), loudness range (LU), true\n"
     "peak (dBTP) and the gain to the target (-23 LUFS by default). Exit status 1 when a file\n"
     "cannot be read; the others are still printed.\n",
     {{"--tsv", "", "a line per file: file, LUFS, LU, dBTP, gain in dB, separated by tabs"},
      {"--target", "LUFS", "the target loudness the gain is computed for"}}},
    {"devices",
     "  pelorix devices                   list the numbered output and input sound devices\n"
     "  pelorix devices --check           exit status 0 when the default sound output opens, else 1\n",
     DevicesCommand,
     "Lists the sound output devices by the numbers the keys Kanal1 to Kanal4 and KanalPFL take,\n"
     "then the sound input devices. With --check it only tells whether sound can be played here.\n",
     {{"--check", "", "open the default output and tell the reason when it cannot be opened"}}},
    {"play",
     "  pelorix play FILE [--device N] [--from MS]\n"
     "                                    play one recording on output device N (0: default) from MS,\n"
     "                                    printing the position every second\n",
     PlayCommand,
     "Plays one recording (.WAV, .MP2, .MP3) through the program's engine on a sound output,\n"
     "printing the position every second. Ctrl+C stops it.\n",
     {{"--device", "N", "the output device (pelorix devices); 0, the default, is the system's default"},
      {"--from", "MS", "start MS milliseconds into the recording"}}},
    {"record",
     "  pelorix record OUT.WAV [--seconds N] [--device N]\n"
     "                                    record from input device N (0: default) as a DJ link is\n"
     "                                    recorded (mono, 16-bit, 44,100 Hz, maximised); prints its\n"
     "                                    length and peak\n",
     RecordCommand,
     "Records from a sound input exactly as a DJ link is recorded (the same file layout, mono,\n"
     "16-bit, 44,100 Hz, maximised at the end) and prints the recording's length and peak.\n"
     "Ctrl+C ends the recording.\n",
     {{"--seconds", "N", "end after N seconds (without it: at Ctrl+C)"},
      {"--device", "N", "the input device (pelorix devices); 0, the default, is the system's default"}}},
    {"list",
     "  pelorix list FILE [--config PATH] [--tsv]\n"
     "                                    read a list (.MIX, .SEL, .PRG or other) and print its items\n"
     "  pelorix list FILE [--config PATH] --save OUT.MIX\n"
     "                                    write the list read as a .MIX playlist file\n",
     ListCommand,
     "Reads a list as the program's loader does (.MIX playlists, the older .SEL and .PRG forms,\n"
     ".LST commercial lists) and prints its items, or saves it as a .MIX playlist.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"},
      {"--tsv", "", "print the items as tab-separated columns"},
      {"--save", "OUT.MIX", "write the list as a .MIX playlist file"}}},
    {"singles",
     "  pelorix singles FILE.SIN [--config PATH] [--tsv | --save OUT.SIN]\n"
     "                                    read a singles set and print its twelve singles, or write it\n"
     "                                    back as the program writes it\n",
     SinglesCommand,
     "Reads a singles set (.SIN) as the program does and prints its twelve singles, or writes it\n"
     "back as the program writes it.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"},
      {"--tsv", "", "print the singles as tab-separated columns"},
      {"--save", "OUT.SIN", "write the set to OUT.SIN"}}},
    {"timelist",
     "  pelorix timelist FILE.LST [--config PATH] [--tsv | --save OUT.LST]\n"
     "                                    read a timelist and print its elements, or write it back\n",
     TimelistCommand,
     "Reads a timelist (.LST) as the program does and prints its elements, or writes it back as\n"
     "the program writes it.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"},
      {"--tsv", "", "print the elements as tab-separated columns"},
      {"--save", "OUT.LST", "write the timelist to OUT.LST"}}},
    {"profile",
     "  pelorix profile FILE.PRO [--save OUT.PRO]\n"
     "                                    read a user profile and print its modes, sets and singles,\n"
     "                                    or write it back\n",
     ProfileCommand,
     "Reads a user profile (.PRO) as the program does and prints its modes, sets and singles, or\n"
     "writes it back as the program writes it.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"},
      {"--save", "OUT.PRO", "write the profile to OUT.PRO"}}},
    {"check",
     "  pelorix check FILE [--config PATH]\n"
     "                                    presence test of a list's recordings; exit status 1 when some\n"
     "                                    are missing\n",
     CheckCommand,
     "Tests the presence of a list's recordings as the loader does and prints the missing ones; when\n"
     "\"CzyTestRaport\" is on it writes the report named after the list into KatTestRaport.\n"
     "Exit status 1 when some recordings are missing.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"}}},
    {"render",
     "  pelorix render LIST -o OUT.WAV [--config PATH] [--from hh:mm:ss] [--seconds N] [--timeline FILE]\n"
     "                                    play the list in automat on the simulated clock, as fast as\n"
     "                                    possible, into a 16-bit stereo 44,100 Hz WAV file; the\n"
     "                                    timeline lists every start, stop and level change\n"
     "  pelorix render LIST -o OUT.WAV ... [--singles SET.SIN] [--timelist T.LST] [--press hh:mm:ss=KEY]...\n"
     "                                    the same with a singles set as set 1, a timelist in\n"
     "                                    synchronous mode, and console keys (F1, Ctrl+F2, Space, KP+,\n"
     "                                    Left, 0x3B00...) pressed at those on-air times\n",
     RenderCommand,
     "Plays a list in automat on a simulated clock, as fast as possible, into a WAV file: the sound\n"
     "the station would send. Without --seconds it ends when nothing plays and nothing more can\n"
     "start. A simulation: the station's history, RDS file and event log are left alone. A failed\n"
     "write of the WAV or the timeline ends it with the cause and exit status 1.\n",
     {{"-o", "OUT.WAV", "the WAV file to write"},
      {"--config", "PATH", "the configuration file instead of PELORIX.INI"},
      {"--from", "hh:mm:ss", "the on-air time to start at (default: the time of the list's first item)"},
      {"--seconds", "N", "render N seconds (1 to 604800)"},
      {"--timeline", "FILE", "write every start, stop and level change to FILE, tab-separated"},
      {"--history", "DIR", "write the run's own history, RDS file and event log into DIR"},
      {"--singles", "SET.SIN", "a singles set as set 1 of the cart"},
      {"--timelist", "T.LST", "a timelist, played in synchronous mode"},
      {"--press", "hh:mm:ss=KEY",
       "press a console key (F1..F12, Ctrl+F1.., Space, Left, KP+,\n"
       "0x3B00...) at that on-air time; may be given more than once"}}},
    {"database",
     "  pelorix database build [--config PATH] [--out FILE]\n"
     "                                    scan the drives of \"BazaDyski\" and write the recording database\n"
     "  pelorix database show FILE [--order performer|title|time] [--tsv]\n"
     "                                    print a BAZA.BAZ in one of its orders\n"
     "  pelorix database search FILE [--title T] [--performer P] [--longer MM:SS] [--shorter MM:SS]\n"
     "                                    [--gender G] [--type T] [--mood M] [--nationality N] [--quality Q]\n"
     "                                    the database window's search; prints the matches\n"
     "  pelorix database rewrite FILE -o OUT\n"
     "                                    read a BAZA.BAZ and write it back\n",
     DatabaseCommand,
     "Builds, prints, searches and rewrites the recording database (BAZA.BAZ) as the database\n"
     "window does.\n",
     {{"--config", "PATH", "build: the configuration file instead of PELORIX.INI"},
      {"--out", "FILE", "build: the file to write (default: the database of the configuration)"},
      {"--order", "performer|title|time", "show: the order of the printout"},
      {"--tsv", "", "show: print tab-separated columns"},
      {"--title", "T", "search: the title to look for"},
      {"--performer", "P", "search: the performer to look for"},
      {"--longer", "MM:SS", "search: longer than MM:SS"},
      {"--shorter", "MM:SS", "search: shorter than MM:SS"},
      {"--gender", "G", "search: of the gender G"},
      {"--type", "T", "search: of the type T"},
      {"--mood", "M", "search: of the mood M"},
      {"--nationality", "N", "search: of the nationality N"},
      {"--quality", "Q", "search: of the quality Q"},
      {"-o", "OUT", "rewrite: the file to write"}}},
    {"demo",
     "  pelorix demo FOLDER [--start hh:mm:ss]\n"
     "                                    make a demo station: configuration, generated recordings and\n"
     "                                    a playlist that goes on air when the program starts there\n",
     DemoCommand,
     "Makes a demo station in FOLDER: a configuration, recordings of every kind generated by the\n"
     "program itself and a day's playlist DEMO.MIX that goes on air when the program is started\n"
     "there. Refused in a folder that holds other files.\n",
     {{"--start", "hh:mm:ss", "the emission time of the playlist's first item (default: now)"}}},
    {"--headless",
     "  pelorix --headless [--config PATH] [LIST]\n"
     "                                    play out without windows on the configured sound devices,\n"
     "                                    automat on; without a list the crash-recovery list\n",
     HeadlessCommand,
     "Plays out without windows, in real time, on the configured sound devices, automat on; with\n"
     "no list it starts the crash-recovery list as the console does. Every start and stop is one\n"
     "line on standard output. Ctrl+C or SIGTERM stops all players and ends.\n",
     {{"--config", "PATH", "the configuration file instead of PELORIX.INI"}}},
};

// The top-level options, for the nearest name of a mistyped one.
const char* const kOptions[] = {"--help", "--version", "--headless"};

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] holds the edits between the first i characters of a and the first j of b; row 0 and
  // column 0 are the costs of building from or down to nothing.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of two neighbours counts as one edit: for "lsit" against "list", d[3][3] = d[1][1]
      // + 1 = 1, and the equal final 't' leaves d[4][4] = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 out of the negative values std::tolower does
  // not accept.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The closest of the names, when it is close enough to be meant.
std::string Nearest(const std::string& word, const std::vector<std::string>& names) {
  std::string best;
  size_t bestDistance = std::string::npos;
  for (const auto& name : names) {
    // Only the word is lowered; the names are compared as stored. Because the test is a strict <,
    // a tie keeps the earlier name.
    const size_t d = EditDistance(Lower(word), name);
    if (d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  // A name of four characters or fewer allows one edit, a longer one two. "lst" finds "list"
  // (distance 1), and "rendr" finds "render". An empty names list leaves best empty and the
  // distance npos, so "" is returned.
  const size_t allowed = best.size() <= 4 ? 1 : 2;
  return bestDistance <= allowed ? best : "";
}

// These are the names offered as suggestions: every table entry not beginning with '-', plus
// "help", which RunCommandLine handles itself and which has no table entry.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const auto& c : kSubcommands)
    if (c.Name[0] != '-') names.push_back(c.Name);
  names.push_back("help");
  return names;
}

void Usage(std::ostream& out) {
  out << "Usage:\n"
         "  pelorix [CONFIG]                  start the program (CONFIG: the configuration file, an existing\n"
         "                                    file or a path with a separator or an extension, taken when\n"
         "                                    at least five characters long)\n";
  // Each command adds its own usage lines, so a new table entry appears here without further
  // change.
  for (const auto& c : kSubcommands) out << c.Usage;
  out << "  pelorix --version                 name, version and build date\n"
         "  pelorix --help                    this text\n"
         "  pelorix COMMAND --help            what a command does and its options\n";
}

// The usage lines, what it does and the options of one command.
void CommandHelp(const Subcommand& c, std::ostream& out) {
  out << "Usage:\n" << c.Usage;
  // What may be null or empty, and then no description paragraph is written.
  if (c.What && *c.What) out << '\n' << c.What;
  out << "\nOptions:\n";
  // Writes one option with its help aligned at column 28. For "--press hh:mm:ss=KEY" (20
  // characters), 2 + 20 < 28, so 6 spaces pad it. A name of 26 or more characters puts its help on
  // the next line instead. Every line after the first within help is indented to the column.
  auto option = [&out](const std::string& name, const std::string& help) {
    constexpr size_t kColumn = 28;
    out << "  " << name;
    if (name.size() + 2 < kColumn) out << std::string(kColumn - 2 - name.size(), ' ');
    else out << '\n' << std::string(kColumn, ' ');
    for (size_t at = 0; at < help.size();) {
      // When no '\n' is left, find returns npos and min clamps it to the end. A help text ending
      // in '\n' therefore stops the loop without writing an empty line.
      const size_t end = std::min(help.find('\n', at), help.size());
      if (at != 0) out << std::string(kColumn, ' ');
      out << help.substr(at, end - at) << '\n';
      at = end + 1;
    }
  };
  // A switch has an empty Value and is listed by its name alone, as "--tsv" is.
  for (const auto& o : c.Options) option(std::string(o.Name) + (*o.Value ? std::string(" ") + o.Value : ""), o.Help);
  // Every command's option list ends with the help switch, which RunCommandLine handles before the
  // command runs.
  option("-h, --help", "this text");
}

bool AsksForHelp(const std::vector<std::string>& args) {
  // Any position counts, including the place of an option's value. "describe X --set --help"
  // therefore prints help instead of setting anything.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// A playlist: without a display the program plays it (pelorix --headless LIST).
bool EndsWithMix(const std::string& name) { return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".mix"; }

// A first argument that is no command: the configuration file. A missing
// or foreign one leaves the defaults in force; the operator is told.
int StartWithConfiguration(const std::vector<std::string>& args, std::ostream& err, const CommandFn& start,
                           std::ostream& out) {
  // Every branch only writes a message. start always receives the unchanged args, first argument
  // included, so the start function reads the configuration name itself.
  const std::string& first = args.front();
  if (!ArgumentNamesConfiguration(args)) {
    err << "pelorix: \"" << first
        << "\" is shorter than five characters, so it is no configuration file; PELORIX.INI of this folder "
           "is used\n";
  } else {
    std::error_code ec;
    // On an error fs::absolute sets ec and returns an empty path. exists then reports false, and
    // the operator is told that the file does not exist.
    const fs::path path = fs::absolute(first, ec);
    if (!fs::exists(path, ec))
      err << "pelorix: the configuration file " << first << " does not exist; starting with the default settings\n";
    else if (!IsOwnConfiguration(path, kNazwaProgramu) && !EndsWithMix(first))
      err << "pelorix: " << first
          << " is not a Pelorix configuration file ([Nazwa programu] Nazwa=PELORIX); starting with the default "
             "settings\n";
  }
  return start(args, out, err);
}

}  // namespace

// Callers see the same table that dispatch and help read, in its order.
const std::vector<Subcommand>& Subcommands() { return kSubcommands; }

FirstArgument ClassifyFirstArgument(const std::string& first, const fs::path& folder) {
  // "help" is a command although it has no table entry; any other command needs an exact,
  // case-sensitive match.
  if (first == "help") return FirstArgument::Command;
  for (const auto& c : kSubcommands)
    if (first == c.Name) return FirstArgument::Command;
  // Any other word beginning with '-' is an option, even "--help". RunCommandLine handles that one
  // before it calls this function.
  if (!first.empty() && first[0] == '-') return FirstArgument::Option;
  const size_t dot = first.rfind('.');
  std::error_code ec;
  // A word is path-like when it has a separator, a dot that is neither its first nor its last
  // character, or names an existing entry of folder. "my.ini" is path-like, while ".ini" and "x."
  // count only if they exist.
  const bool pathLike = first.find('/') != std::string::npos || first.find('\\') != std::string::npos ||
                        (dot != std::string::npos && dot != 0 && dot + 1 < first.size()) ||
                        (!first.empty() && fs::exists(folder / first, ec));
  // Four characters or fewer are no configuration path; a mistyped command
  // of that length is still refused rather than starting the program.
  if (!ArgumentNamesConfiguration({first}))
    return !pathLike && !Nearest(first, CommandNames()).empty() ? FirstArgument::Unknown : FirstArgument::Ignored;
  // For a longer word, "station.ini" is a Configuration even if the file is missing. "station",
  // with no dot and no such file, is Unknown.
  return pathLike ? FirstArgument::Configuration : FirstArgument::Unknown;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Without a start function the program's windows are started.
  return RunCommandLine(args, out, err, RunWindows);
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, CommandFn start) {
  // With no arguments nothing is classified; the start function runs with the empty list.
  if (args.empty()) return start(args, out, err);
  const std::string& first = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // --help, -h and --version are recognised only as the first argument; later on they go to the
  // command or the start function.
  if (first == "--help" || first == "-h") {
    Usage(out);
    return 0;
  }
  if (first == "--version") {
    out << kNazwaProgramu << ' ' << kWersja << ' ' << kDataUtworzenia << '\n';
    return 0;
  }
  if (first == "help") {
    if (rest.empty()) {
      Usage(out);
      return 0;
    }
    // "help --headless" finds its entry in the table. "help help" is refused, because "help"
    // itself has no entry.
    for (const auto& c : kSubcommands)
      if (rest.front() == c.Name) {
        CommandHelp(c, out);
        return 0;
      }
    err << "pelorix help: unknown command \"" << rest.front() << "\"\n";
    return 2;
  }
  for (const auto& c : kSubcommands)
    if (first == c.Name) {
      // A help request anywhere after the command wins over running it, so the command's handler
      // never sees --help or -h.
      if (AsksForHelp(rest)) {
        CommandHelp(c, out);
        return 0;
      }
      return c.Run(rest, out, err);
    }

  // The existence test behind a path-like word is made against the current folder.
  switch (ClassifyFirstArgument(first, fs::current_path())) {
    case FirstArgument::Option: {
      // Option suggestions come only from kOptions. "--verison" is one swap from "--version" and
      // is suggested; "-h" is never offered.
      std::vector<std::string> names(std::begin(kOptions), std::end(kOptions));
      const std::string near = Nearest(first, names);
      err << "pelorix: unknown option \"" << first << "\"";
      if (!near.empty()) err << "; did you mean " << near << "?";
      err << "\n";
      // Here the usage goes to err, after the message, because the command line was refused.
      Usage(err);
      return 2;
    }
    case FirstArgument::Unknown: {
      const std::string near = Nearest(first, CommandNames());
      err << "pelorix: unknown command \"" << first << "\"";
      if (!near.empty()) err << "; did you mean \"" << near << "\"?";
      err << "\nCommands:";
      for (const auto& name : CommandNames()) err << ' ' << name;
      // The hint shows the same word with "./", since a separator makes it path-like and so a
      // Configuration.
      err << "\nA configuration file is taken as the first argument when it exists, or when it has a path\n"
             "separator or an extension (./" << first << "). See pelorix --help.\n";
      return 2;
    }
    default:
      // Configuration and Ignored both reach here and start the program, Ignored without naming a
      // configuration file.
      return StartWithConfiguration(args, err, start, out);
  }
}

}  // namespace pelorix
