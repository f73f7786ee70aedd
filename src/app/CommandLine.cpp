#include "app/CommandLine.h"

#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/Studio.h"
#include "app/HeadlessProgram.h"
#include "core/CodePages.h"
#include "core/Identity.h"
#include "core/StartUp.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

const Subcommand kSubcommands[] = {
    {"settings",
     "  pelorix settings [--config PATH]  print the settings in force after start-up\n"
     "  pelorix settings [--config PATH] --write PATH\n"
     "                                    write the whole configuration file anew to PATH\n",
     SettingsCommand},
    {"describe",
     "  pelorix describe [--config PATH] FILE...\n"
     "                                    print the description of recordings (.WAV, .MP2, .MP3)\n"
     "  pelorix describe [--config PATH] FILE... --set FIELD=TEXT...\n"
     "                                    set description texts (markers as mm:ss.mmm) and write them\n",
     DescribeCommand},
    {"overview",
     "  pelorix overview FILE -o OUT.OBW\n"
     "                                    compute a recording's waveform overview (one byte per 10 ms)\n"
     "                                    and write it in the .OBW layout\n",
     OverviewCommand},
    {"loudness",
     "  pelorix loudness FILE... [--tsv] [--target LUFS]\n"
     "                                    measure recordings as EBU R128 does: integrated loudness,\n"
     "                                    loudness range, true peak and the gain to the target\n"
     "                                    (-23 LUFS); --tsv: file, LUFS, LU, dBTP, dB a line\n",
     LoudnessCommand},
    {"devices", "  pelorix devices                   list the numbered output and input sound devices\n", DevicesCommand},
    {"play",
     "  pelorix play FILE [--device N] [--from MS]\n"
     "                                    play one recording on output device N (0: default) from MS,\n"
     "                                    printing the position every second\n",
     PlayCommand},
    {"record",
     "  pelorix record OUT.WAV [--seconds N] [--device N]\n"
     "                                    record from input device N (0: default) as a DJ link is\n"
     "                                    recorded (mono, 16-bit, 44,100 Hz, maximised); prints its\n"
     "                                    length and peak\n",
     RecordCommand},
    {"list",
     "  pelorix list FILE [--config PATH] [--tsv]\n"
     "                                    read a list (.MIX, .SEL, .PRG or other) and print its items\n"
     "  pelorix list FILE [--config PATH] --save OUT.MIX\n"
     "                                    write the list read as a .MIX playlist file\n",
     ListCommand},
    {"singles",
     "  pelorix singles FILE.SIN [--config PATH] [--tsv | --save OUT.SIN]\n"
     "                                    read a singles set and print its twelve singles, or write it\n"
     "                                    back as the program writes it\n",
     SinglesCommand},
    {"timelist",
     "  pelorix timelist FILE.LST [--config PATH] [--tsv | --save OUT.LST]\n"
     "                                    read a timelist and print its elements, or write it back\n",
     TimelistCommand},
    {"profile",
     "  pelorix profile FILE.PRO [--save OUT.PRO]\n"
     "                                    read a user profile and print its modes, sets and singles,\n"
     "                                    or write it back\n",
     ProfileCommand},
    {"check",
     "  pelorix check FILE [--config PATH]\n"
     "                                    presence test of a list's recordings; exit status 1 when some\n"
     "                                    are missing\n",
     CheckCommand},
    {"render",
     "  pelorix render LIST -o OUT.WAV [--config PATH] [--from hh:mm:ss] [--seconds N] [--timeline FILE]\n"
     "                                    play the list in automat on the simulated clock, as fast as\n"
     "                                    possible, into a 16-bit stereo 44,100 Hz WAV file; the\n"
     "                                    timeline lists every start, stop and level change\n"
     "  pelorix render LIST -o OUT.WAV ... [--singles SET.SIN] [--timelist T.LST] [--press hh:mm:ss=KEY]...\n"
     "                                    the same with a singles set as set 1, a timelist in\n"
     "                                    synchronous mode, and console keys (F1, Ctrl+F2, Space, KP+,\n"
     "                                    Left, 0x3B00...) pressed at those on-air times\n",
     RenderCommand},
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
     DatabaseCommand},
    {"demo",
     "  pelorix demo FOLDER [--start hh:mm:ss]\n"
     "                                    make a demo station: configuration, generated recordings and\n"
     "                                    a playlist that goes on air when the program starts there\n",
     DemoCommand},
    {"--headless",
     "  pelorix --headless [--config PATH] [LIST]\n"
     "                                    play out without windows on the configured sound devices,\n"
     "                                    automat on; without a list the crash-recovery list\n",
     HeadlessCommand},
};

void Usage(std::ostream& out) {
  out << "Usage:\n"
         "  pelorix [CONFIG]                  start the program (CONFIG: the configuration file,\n"
         "                                    taken when at least five characters long)\n";
  for (const auto& c : kSubcommands) out << c.Usage;
  out << "  pelorix --version                 name, version and build date\n"
         "  pelorix --help                    this text\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
      Usage(out);
      return 0;
    }
    if (first == "--version") {
      out << kNazwaProgramu << ' ' << kWersja << ' ' << kDataUtworzenia << '\n';
      return 0;
    }
    for (const auto& c : kSubcommands)
      if (first == c.Name) return c.Run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    if (first.size() > 1 && first[0] == '-') {
      err << "pelorix: unknown option \"" << first << "\"\n";
      Usage(err);
      return 2;
    }
  }
  return RunWindows(args, out, err);
}

}  // namespace pelorix
