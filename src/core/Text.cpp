/*
 * Byte-level text helpers: ASCII case folding, space trimming, strict integer parsing, a prefix
 * test and escaping for a terminal.
 */
#include "core/Text.h"

#include <charconv>

namespace pelorix {

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<int> ParseInt(std::string_view s) {
  // from_chars takes no '+', so it is dropped here, but a '-' behind it would then be accepted,
  // hence the refusal: "+12" gives 12 and "+-3" gives nothing.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A value that is only partly read is refused too, so "12 " or "12a" gives nothing.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string CutTo(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // The size check comes first, so a short s cannot match only part of the prefix.
  return s.size() >= prefix.size() && UpperAscii(s.substr(0, prefix.size())) == UpperAscii(prefix);
}

std::string EscapeControls(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace pelorix
