// pelorix overview FILE -o OUT.OBW
#include <exception>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "core/SafeFile.h"
#include "recordings/Przeglad.h"

namespace pelorix {

// Arguments are read in one pass: "-o" takes the next argument as the output, any other argument
// longer than one character that starts with '-' is refused, and the first plain argument is the
// recording. A lone "-" counts as a plain argument. Usage errors return 2, a failed read or write
// returns 1, and success returns 0.
int OverviewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  std::string file, output;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "pelorix overview: unknown argument \"" << args[i] << "\"\n";
      return 2;
    } else if (file.empty()) {
      file = args[i];
    } else {
      err << "pelorix overview: name one recording\n";
      return 2;
    }
  }
  if (file.empty() || output.empty()) {
    err << "pelorix overview: usage: pelorix overview FILE -o OUT.OBW\n";
    return 2;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = ObliczPrzeglad(file);
  } catch (const std::exception& e) {
    err << "pelorix overview: cannot read " << file << ": " << e.what() << '\n';
    return 1;
  }
  std::error_code ec;
  // With an error_code, equivalent() returns false when either path does not exist, so a new
  // output file passes. An existing output that is the same file as the recording is refused, even
  // when it is reached by another path. The check comes after the read, so a recording that cannot
  // be read is reported first.
  if (std::filesystem::equivalent(file, output, ec)) {
    err << "pelorix overview: the output would replace the recording\n";
    return 2;
  }
  // Any non-zero error_code from the write is reported with its message and returns 1.
  if (const std::error_code w = WriteFileSafely(output, TrescObw(bytes))) {
    err << "pelorix overview: cannot write " << output << ": " << w.message() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace pelorix
