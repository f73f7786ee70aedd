#include "recordings/MpegFormatAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "core/Text.h"

namespace pelorix {
namespace {

// The few files due next: what the engine opens ahead, and a little more.
constexpr size_t kKept = 8;

struct Measured {
  std::string Path;
  int64_t Size = -1, ModifiedNs = 0;
  MpegFormat Format;
};

std::mutex& Guard() {
  static std::mutex m;
  return m;
}
std::deque<Measured>& Kept() {
  static std::deque<Measured> kept;
  return kept;
}

bool Stat(const std::string& path, int64_t& size, int64_t& modifiedNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<int64_t>(st.st_size);
  modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

void MeasureMpegFormatAhead(const std::string& nativePath) {
  const std::string ext = UpperAscii(fs::path(nativePath).extension().string());
  if (ext != ".MP2" && ext != ".MP3") return;
  Measured m;
  m.Path = nativePath;
  if (!Stat(nativePath, m.Size, m.ModifiedNs)) return;
  if (ReadMpegFormat(nativePath, m.Format) != 0) return;
  // Changed while it was measured: measured again when it starts.
  int64_t size = 0, modified = 0;
  if (!Stat(nativePath, size, modified) || size != m.Size || modified != m.ModifiedNs) return;
  std::lock_guard lock(Guard());
  auto& kept = Kept();
  std::erase_if(kept, [&](const Measured& k) { return k.Path == nativePath; });
  kept.push_back(std::move(m));
  while (kept.size() > kKept) kept.pop_front();
}

bool MpegFormatMeasuredAhead(const std::string& nativePath, MpegFormat& f) {
  {
    std::lock_guard lock(Guard());
    if (std::none_of(Kept().begin(), Kept().end(), [&](const Measured& k) { return k.Path == nativePath; }))
      return false;
  }
  int64_t size = 0, modified = 0;
  if (!Stat(nativePath, size, modified)) return false;
  std::lock_guard lock(Guard());
  for (const Measured& k : Kept())
    if (k.Path == nativePath && k.Size == size && k.ModifiedNs == modified) {
      f = k.Format;
      return true;
    }
  return false;
}

}  // namespace pelorix
