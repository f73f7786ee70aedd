#pragma once
// Small helpers for the byte texts of the station's files.
#include <optional>
#include <string>
#include <string_view>

namespace pelorix {

// Upper case of ASCII letters only; other bytes (Polish letters) unchanged.
std::string UpperAscii(std::string_view s);
// Leading and trailing space characters (only ' ') removed.
std::string_view TrimSpaces(std::string_view s);
// A decimal integer with an optional sign, nothing else; nullopt when the
// text is not one or does not fit in 32 bits.
std::optional<int> ParseInt(std::string_view s);
// The first n bytes of s.
std::string CutTo(std::string_view s, size_t n);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// A text for a terminal: control characters (below 0x20 and DEL) and NUL
// written as "\xNN"; tabs, CR and LF too, so one value stays one field of
// one line. Nothing a file holds can then move the cursor or retitle the
// terminal.
std::string EscapeControls(std::string_view s);

}  // namespace pelorix
