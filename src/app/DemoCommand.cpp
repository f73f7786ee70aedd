// pelorix demo FOLDER [--start hh:mm:ss]: makes a demo station in FOLDER.
#include <ctime>

#include "app/Commands.h"
#include "app/ListyPolecenia.h"
#include "app/StacjaDemo.h"

namespace pelorix {

// Exit status 2 means a usage error in the arguments, and 1 means the station could not be built.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string folder;
  // -1 means no --start was given. A parsed time is 0 or more, so the local clock fills in only
  // this case below.
  int32_t start = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    // A --start that is the last argument has no value, so it falls through to the
    // unknown-argument branch.
    if (args[i] == "--start" && i + 1 < args.size()) {
      if (!CzytajGodzine(args[++i], start)) {
        err << "pelorix demo: --start wants hh:mm:ss\n";
        return 2;
      }
    } else if (folder.empty() && !args[i].empty() && args[i][0] != '-') {
      // Only the first non-option word becomes the folder. A second one is reported as unknown.
      folder = args[i];
    } else {
      err << "pelorix demo: unknown argument \"" << args[i] << "\"\n";
      return 2;
    }
  }
  if (folder.empty()) {
    err << "pelorix demo: name the folder of the demo station\n";
    return 2;
  }
  if (start < 0) {
    // The list starts now, by the local clock.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Milliseconds since local midnight, the same unit CzytajGodzine gives. For example, 14:05:30
    // becomes ((14*60+5)*60+30)*1000 = 50730000.
    start = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000;
  }
  std::string error;
  if (!UtworzStacjeDemo(folder, start, error)) {
    err << "pelorix demo: " << error << '\n';
    return 1;
  }
  out << "Demo station ready in " << folder << "; start it there: cd " << folder << " && pelorix\n";
  return 0;
}

}  // namespace pelorix
