#include "app/CommandLine.h"

#include <filesystem>
#include <ostream>

#include "core/CodePages.h"
#include "core/HeadlessOperator.h"
#include "core/Identity.h"
#include "core/Program.h"
#include "core/RealTimeLoop.h"
#include "core/StartUp.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

void Usage(std::ostream& out) {
  out << "Usage:\n"
         "  pelorix [CONFIG]                 start the program (CONFIG: the configuration file,\n"
         "                                   taken when at least five characters long)\n"
         "  pelorix settings [--config PATH] print the settings in force after start-up\n"
         "  pelorix settings [--config PATH] --write PATH\n"
         "                                   write the whole configuration file anew to PATH\n"
         "  pelorix --version                name, version and build date\n"
         "  pelorix --help                   this text\n";
}

// The program without windows: start-up reading with an operator that
// writes its messages to standard error.
struct HeadlessProgram {
  RealTimeLoop clock;
  HeadlessOperator port;
  Program program;
  // The operator keeps a reference to the program's log, which exists once
  // the program is constructed; it is not used before.
  explicit HeadlessProgram(std::ostream& err) : port(program.Log, err), program(clock, port) {}
};

int Settings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> startArgs;
  std::string writePath;
  for (size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "--config" || args[i] == "--write") && i + 1 < args.size()) {
      if (args[i] == "--config")
        startArgs = {args[++i]};
      else
        writePath = args[++i];
    } else {
      err << "pelorix settings: unknown argument \"" << args[i] << "\"\n";
      Usage(err);
      return 2;
    }
  }
  if (!startArgs.empty() && !ArgumentNamesConfiguration(startArgs)) {
    err << "pelorix settings: a configuration path needs at least five characters\n";
    return 2;
  }
  HeadlessProgram headless(err);
  Program& p = headless.program;
  StartProgram(p, fs::current_path(), startArgs);
  if (!startArgs.empty() && !p.KonfiguracjaPrzyjeta)
    err << "pelorix settings: " << startArgs.front()
        << " is missing or not a Pelorix configuration file; the defaults are in force\n";
  if (writePath.empty()) {
    out << p.Konfiguracja.Print(p.Foldery());
    return 0;
  }
  const std::error_code ec = p.Konfiguracja.Rewrite(fs::absolute(writePath), p.Foldery());
  if (ec) {
    err << "pelorix settings: cannot write " << writePath << ": " << ec.message() << '\n';
    return 1;
  }
  return 0;
}

// Until the windows exist: the start-up reading and a report of what it read.
int Start(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  HeadlessProgram headless(err);
  Program& p = headless.program;
  StartProgram(p, fs::current_path(), args);
  out << kNazwaProgramu << ' ' << kWersja << " (" << kDataUtworzenia << ")\n";
  out << "Program folder: " << Cp1250ToUtf8(p.KatalogProgramu) << " (" << p.KatalogProgramuNatywny.string()
      << ")\n";
  out << "Configuration: " << Cp1250ToUtf8(p.PlikKonfiguracji)
      << (p.KonfiguracjaPrzyjeta ? " (read)\n" : " (missing or not Pelorix's: defaults in force)\n");
  out << "Event log: " << p.Log.File().string() << '\n';
  const NastawyProgramu& n = p.Konfiguracja.Nastawy;
  out << "Station: Nr:" << n.Numer << ", " << Cp1250ToUtf8(n.Id.substr(0, 20)) << '\n';
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  out << "Outputs: Kanal1=" << e.Kanal[0] << " Kanal2=" << e.Kanal[1] << " Kanal3=" << e.Kanal[2]
      << " Kanal4=" << e.Kanal[3] << " KanalPFL=" << e.KanalPFL << '\n';
  out << "AutoStop: " << (p.TrybAutoStop ? "on" : "off") << ", desk polling: " << (p.BadanieStolu ? "on" : "off")
      << '\n';
  out << "Drives:";
  for (char d = 'C'; d <= 'Z'; ++d)
    if (p.Dyski().IsMapped(d)) out << ' ' << d << ":=" << p.Dyski().Folder(d);
  out << '\n';
  return 0;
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
    if (first == "settings") return Settings(args, out, err);
    if (first.size() > 1 && first[0] == '-') {
      err << "pelorix: unknown option \"" << first << "\"\n";
      Usage(err);
      return 2;
    }
  }
  return Start(args, out, err);
}

}  // namespace pelorix
