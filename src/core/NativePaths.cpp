/*
 * Rewrites a terminal message so that each logical path on a mapped drive reads as its native
 * path, shortened to a relative one when it lies below folder.
 */
#include "core/NativePaths.h"

namespace pelorix {

std::string NativePathsInText(std::string_view text, const DriveMap& map, const fs::path& folder) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto wordChar = [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; };
  std::string base = folder.string();
  if (!base.empty() && base.back() != '/') base += '/';
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // The drive letter must start a word, so "AB:\x" is left as it is, and its drive must be
    // mapped.
    const bool path = i + 2 < text.size() && letter(text[i]) && text[i + 1] == ':' && text[i + 2] == '\\' &&
                      (i == 0 || !wordChar(text[i - 1])) && map.IsMapped(text[i]);
    if (!path) {
      out += text[i++];
      continue;
    }
    std::string native = map.Folder(text[i]);
    while (!native.empty() && native.back() == '/') native.pop_back();
    size_t j = i + 2;
    for (; j < text.size() && std::string_view("\"'()<>|\t\r\n").find(text[j]) == std::string_view::npos; ++j)
      native += text[j] == '\\' ? '/' : text[j];
    // With X on /srv/x and folder /srv, "X:\A\B.WAV" gives "x/A/B.WAV". A folder of "/" strips
    // nothing.
    if (base.size() > 1 && native.size() > base.size() && native.compare(0, base.size(), base) == 0)
      native.erase(0, base.size());
    out += native;
    i = j;
  }
  return out;
}

}  // namespace pelorix
