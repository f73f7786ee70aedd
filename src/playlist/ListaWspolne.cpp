/*
 * Checks whether a list file can be opened and skips blank lines at the end of a list read.
 */
#include "playlist/ListaWspolne.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/ErrorTexts.h"
#include "core/Text.h"

namespace pelorix {

// Returns 3 when there is no native path or its folder is missing, 2 when the folder exists but
// the file does not, and 5 for a non-file. Otherwise the open error is mapped through
// KodBleduZbioru.
int KodOtwarciaListy(const std::optional<fs::path>& native) {
  if (!native) return 3;
  std::error_code ec;
  const auto status = fs::status(*native, ec);
  if (!fs::exists(status)) return fs::exists(native->parent_path().empty() ? "." : native->parent_path()) ? 2 : 3;
  if (!fs::is_regular_file(status)) return 5;
  std::FILE* f = std::fopen(native->c_str(), "rb");
  if (f == nullptr) return KodBleduZbioru(std::error_code(errno, std::generic_category()), false);
  std::fclose(f);
  return 0;
}

bool ZostalyLinie(TextLineReader& r, std::string& line) {
  // The line already read is checked before any further line is read.
  do {
    if (!TrimSpaces(line).empty()) return true;
  } while (r.ReadLine(line));
  return false;
}

}  // namespace pelorix
