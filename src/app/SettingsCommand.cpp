// pelorix settings [--config PATH] [--write PATH]
#include <filesystem>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "station/StartUp.h"

namespace pelorix {

// Returns 2 for an unknown or incomplete argument and 1 when the rewrite fails, otherwise 0.
// Without --write the settings in force are printed to out; with it they are written to that path.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  std::vector<std::string> startArgs;
  std::string writePath;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option given as the last argument, with no value after it, falls to the unknown-argument
    // branch. A repeated --config or --write keeps the last value.
    if ((args[i] == "--config" || args[i] == "--write") && i + 1 < args.size()) {
      if (args[i] == "--config")
        startArgs = {args[++i]};
      else
        writePath = args[++i];
    } else {
      err << "pelorix settings: unknown argument \"" << args[i] << "\"\n";
      return 2;
    }
  }
  // The path is checked before start-up, so a rejected one exits with 2 without starting the
  // program.
  if (!startArgs.empty() && !ArgumentNamesConfiguration(startArgs)) {
    err << "pelorix settings: a configuration path needs at least five characters\n";
    return 2;
  }
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  StartProgram(p, fs::current_path(), startArgs, StartLog::Leave);
  // A configuration that was not accepted only brings a warning: the command still prints or
  // writes, from the defaults.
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

}  // namespace pelorix
