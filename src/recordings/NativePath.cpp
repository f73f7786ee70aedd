/*
 * Turns a logical "X:\…" recording path into a native one and opens it. ExactPath builds the path
 * as text from the drive's folder, converting each component from CP1250 to UTF-8. OpenLogical
 * tries that path first and falls back to the drive map's Resolve.
 */
#include "recordings/NativePath.h"

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// The native path with every component as written, when the logical path is
// a plain "X:\A\B" on a mapped drive (built as text: it is only opened).
bool ExactPath(const Program& p, std::string_view logical, std::string& out) {
  const char drive = DriveOf(logical);
  // These paths fall through to Resolve: no drive letter, shorter than four characters, no
  // backslash after the colon, an unmapped drive, or any forward slash.
  if (drive == 0 || logical.size() < 4 || logical[2] != '\\') return false;
  const std::string& folder = p.Dyski().Folder(drive);
  if (folder.empty() || logical.find('/') != std::string_view::npos) return false;
  out = folder;
  std::string_view rest = logical.substr(3);
  while (!rest.empty()) {
    const size_t slash = rest.find('\\');
    const std::string_view part = rest.substr(0, slash);
    // An empty, "." or ".." component, as in "C:\A\\B" or "C:\A\..\B", is left to Resolve.
    if (part.empty() || part == "." || part == "..") return false;
    if (out.empty() || out.back() != '/') out += '/';
    AppendCp1250AsUtf8(part, out);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return true;
}

}  // namespace

uint16_t NativeRecordingPath(const Program& p, std::string_view logical, fs::path& native) {
  const auto resolved = p.Dyski().Resolve(logical);
  if (!resolved) return 15;
  native = *resolved;
  return 0;
}

namespace {

template <class OpenFn>
uint16_t OpenLogical(const Program& p, std::string_view logical, fs::path* native, OpenFn open) {
  std::string exact;
  if (ExactPath(p, logical, exact)) {
    const uint16_t r = open(exact.c_str());
    // Only results 2 and 3 fall back to the drive map; success and every other error are returned
    // from the exact path.
    if (r != 2 && r != 3) {
      if (native) *native = exact;
      return r;
    }
  }
  fs::path path;
  if (const uint16_t r = NativeRecordingPath(p, logical, path)) return r;
  if (native) *native = path;
  // native is set before opening, so it holds the path even when the open fails.
  return open(path.c_str());
}

}  // namespace

uint16_t OpenRecording(const Program& p, std::string_view logical, BinaryFile& f, BinaryFile::Mode mode,
                       fs::path* native) {
  return OpenLogical(p, logical, native, [&](const char* path) { return f.Open(path, mode); });
}

uint16_t OpenToReadAll(const Program& p, std::string_view logical, BinaryFile& f) {
  return OpenLogical(p, logical, nullptr, [&](const char* path) { return f.OpenToReadAll(path); });
}

}  // namespace pelorix
