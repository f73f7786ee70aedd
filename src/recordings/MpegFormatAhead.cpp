#include "recordings/MpegFormatAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <memory>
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

struct Store {
  std::mutex Guard;
  std::deque<Measured> Kept;
};

// Held by each caller while it works: a worker thread still measuring when
// the program ends keeps the store it uses.
std::shared_ptr<Store> TheStore() {
  static const std::shared_ptr<Store> store = std::make_shared<Store>();
  return store;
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
  const auto store = TheStore();
  Measured m;
  m.Path = nativePath;
  if (!Stat(nativePath, m.Size, m.ModifiedNs)) return;
  if (ReadMpegFormat(nativePath, m.Format) != 0) return;
  // Changed while it was measured: measured again when it starts.
  int64_t size = 0, modified = 0;
  if (!Stat(nativePath, size, modified) || size != m.Size || modified != m.ModifiedNs) return;
  std::lock_guard lock(store->Guard);
  auto& kept = store->Kept;
  std::erase_if(kept, [&](const Measured& k) { return k.Path == nativePath; });
  kept.push_back(std::move(m));
  while (kept.size() > kKept) kept.pop_front();
}

bool MpegFormatMeasuredAhead(const std::string& nativePath, MpegFormat& f) {
  const auto store = TheStore();
  {
    std::lock_guard lock(store->Guard);
    if (std::none_of(store->Kept.begin(), store->Kept.end(), [&](const Measured& k) { return k.Path == nativePath; }))
      return false;
  }
  int64_t size = 0, modified = 0;
  if (!Stat(nativePath, size, modified)) return false;
  std::lock_guard lock(store->Guard);
  for (const Measured& k : store->Kept)
    if (k.Path == nativePath && k.Size == size && k.ModifiedNs == modified) {
      f = k.Format;
      return true;
    }
  return false;
}

}  // namespace pelorix
