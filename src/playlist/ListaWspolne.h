#pragma once
// What the list readers share: the longest line they keep, the file error
// of a list that cannot be read, and the check for lines left unread.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/TextFile.h"

namespace pelorix {

namespace fs = std::filesystem;

// No key or value of a list is longer; the rest of a longer line is skipped.
constexpr size_t kMaxDlugoscLinii = 4096;

// 0 when the list file can be read, else its file-error number.
int KodOtwarciaListy(const std::optional<fs::path>& native);

// True when line or any line after it holds more than spaces.
bool ZostalyLinie(TextLineReader& r, std::string& line);

}  // namespace pelorix
