#pragma once
// Logical paths in messages named as the native paths they stand for.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Paths.h"

namespace pelorix {

// A message for the terminal (UTF-8) with every logical path in it ("X:\A\B.WAV"
// on a mapped drive) named as a native one: the drive's folder and "/" for
// each backslash, relative to folder when it lies below it. A path runs to the
// end of the text or to a quote, bracket, tab or line end.
std::string NativePathsInText(std::string_view text, const DriveMap& map, const fs::path& folder);

}  // namespace pelorix
