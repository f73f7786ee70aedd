#include "core/Paths.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/CodePages.h"

namespace pelorix {
namespace {

int LetterIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return -1;
  return letter - 'A';
}

std::vector<std::string> SplitComponents(std::string_view rest) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// "." is dropped, ".." takes the previous component but never climbs above
// the root of the drive, as on DOS.
std::vector<std::string> Normalise(std::vector<std::string> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Listings of the folders scanned last. Looking up many names in one folder
// (the side files of a folder of MP3s that have none, a catalog of a large
// folder) would otherwise read the whole folder once for every name. A
// listing holds while the folder keeps its identity and its change times;
// a folder changed less than two seconds before it was read is not kept
// (read again at every look-up), because a file system with coarse times
// could change it again under the same time.
class FolderListings {
 public:
  // The native name in folder whose name, in code page 1250 and upper case,
  // is key; nothing when none has it or the folder cannot be read.
  std::optional<std::string> Find(const fs::path& folder, const std::string& key) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const std::string name = folder.string();
    {
      std::lock_guard lock(mutex_);
      auto it = listings_.find(name);
      if (it != listings_.end() && Same(it->second, st)) {
        it->second.Used = ++clock_;
        return Lookup(it->second, key);
      }
    }
    Listing fresh;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (!Read(folder, fresh)) return std::nullopt;
    fresh.Dev = st.st_dev;
    fresh.Ino = st.st_ino;
    fresh.Mtime = st.st_mtim;
    fresh.Ctime = st.st_ctim;
    std::optional<std::string> found = Lookup(fresh, key);
    if (st.st_mtim.tv_sec + 2 >= now.tv_sec || st.st_ctim.tv_sec + 2 >= now.tv_sec) return found;
    std::lock_guard lock(mutex_);
    if (listings_.size() >= kFolders && listings_.find(name) == listings_.end()) {
      auto oldest = listings_.begin();
      for (auto i = listings_.begin(); i != listings_.end(); ++i)
        if (i->second.Used < oldest->second.Used) oldest = i;
      listings_.erase(oldest);
    }
    fresh.Used = ++clock_;
    listings_[name] = std::move(fresh);
    return found;
  }

 private:
  static constexpr size_t kFolders = 8;
  struct Listing {
    dev_t Dev = 0;
    ino_t Ino = 0;
    timespec Mtime {}, Ctime {};
    uint64_t Used = 0;
    // Upper-case 1250 name -> native name; the first in the folder's order
    // when two differ only in case.
    std::unordered_map<std::string, std::string> Names;
  };
  static bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
  static bool Same(const Listing& l, const struct stat& st) {
    return l.Dev == st.st_dev && l.Ino == st.st_ino && SameTime(l.Mtime, st.st_mtim) && SameTime(l.Ctime, st.st_ctim);
  }
  static std::optional<std::string> Lookup(const Listing& l, const std::string& key) {
    const auto it = l.Names.find(key);
    if (it == l.Names.end()) return std::nullopt;
    return it->second;
  }
  static bool Read(const fs::path& folder, Listing& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) return false;
      std::string name = it->path().filename().string();
      out.Names.emplace(Cp1250UpperText(Utf8ToCp1250(name)), std::move(name));
    }
    return !ec;
  }

  std::mutex mutex_;
  std::map<std::string, Listing> listings_;
  uint64_t clock_ = 0;
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

// The native entry of folder whose name equals component in any letter case.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& component) {
  const std::string utf8 = Cp1250ToUtf8(component);
  std::error_code ec;
  if (fs::exists(folder / utf8, ec)) return utf8;
  return Listings().Find(folder, Cp1250UpperText(component));
}

fs::path LookUp(fs::path base, const std::vector<std::string>& parts) {
  bool searching = true;
  for (const auto& part : parts) {
    if (searching) {
      if (auto found = FindEntry(base, part)) {
        base /= *found;
        continue;
      }
      searching = false;
    }
    base /= Cp1250ToUtf8(part);
  }
  return base;
}

}  // namespace

DriveMap::DriveMap() { folders_[2].push_back('/'); }

const std::string& DriveMap::Folder(char letter) const {
  static const std::string kNone;
  const int i = LetterIndex(letter);
  return i < 0 ? kNone : folders_[i];
}

void DriveMap::Set(char letter, std::string nativeFolder) {
  const int i = LetterIndex(letter);
  if (i >= 0) folders_[i] = std::move(nativeFolder);
}

void DriveMap::Clear(char letter) { Set(letter, std::string()); }

std::optional<fs::path> DriveMap::Resolve(std::string_view logical) const {
  if (logical.empty()) return std::nullopt;
  const char drive = DriveOf(logical);
  if (drive != 0) {
    const std::string& folder = Folder(drive);
    if (folder.empty()) return std::nullopt;
    return LookUp(fs::path(folder), Normalise(SplitComponents(logical.substr(2))));
  }
  if (logical.front() == '\\' || logical.front() == '/') return std::nullopt;
  const auto parts = SplitComponents(logical);
  // A relative path: looked up from the working directory, returned relative.
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return fs::path(Cp1250ToUtf8(logical));
  return LookUp(cwd, parts).lexically_relative(cwd);
}

std::optional<std::string> DriveMap::ToLogical(const fs::path& native) const {
  std::error_code ec;
  fs::path absolute = fs::absolute(native, ec);
  if (ec) return std::nullopt;
  absolute = absolute.lexically_normal();
  int best = -1;
  size_t bestDepth = 0;
  fs::path bestRest;
  for (int i = 0; i < 26; ++i) {
    if (folders_[i].empty()) continue;
    const fs::path root = fs::path(folders_[i]).lexically_normal();
    const fs::path rest = absolute.lexically_relative(root);
    if (rest.empty() || *rest.begin() == "..") continue;
    size_t depth = 0;
    for (const auto& c : root)
      if (!c.empty() && c != "/") ++depth;
    if (best < 0 || depth > bestDepth) {
      best = i;
      bestDepth = depth;
      bestRest = rest;
    }
  }
  if (best < 0) return std::nullopt;
  std::string logical{static_cast<char>('A' + best), ':'};
  bool any = false;
  for (const auto& c : bestRest) {
    const std::string name = c.string();
    if (name.empty() || name == ".") continue;
    logical += '\\';
    logical += Utf8ToCp1250(name);
    any = true;
  }
  if (!any) logical += '\\';
  return logical;
}

fs::path LookUpNoCase(const fs::path& base, std::string_view relativeLogical) {
  return LookUp(base, Normalise(SplitComponents(relativeLogical)));
}

char DriveOf(std::string_view logical) {
  if (logical.size() >= 2 && logical[1] == ':' && LetterIndex(logical[0]) >= 0)
    return static_cast<char>('A' + LetterIndex(logical[0]));
  return 0;
}

std::string FileNameOf(std::string_view logical) {
  const size_t pos = logical.find_last_of("\\:");
  return std::string(pos == std::string_view::npos ? logical : logical.substr(pos + 1));
}

std::string FolderOf(std::string_view logical) {
  const size_t pos = logical.find_last_of('\\');
  if (pos == std::string_view::npos) {
    const size_t colon = logical.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(logical.substr(0, colon + 1));
  }
  return std::string(logical.substr(0, pos));
}

std::string ExtensionOf(std::string_view logical) {
  const std::string name = FileNameOf(logical);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  out += '\\';
  out += name;
  return out;
}

std::string WithoutTrailingBackslash(std::string_view folder) {
  if (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  return std::string(folder);
}

bool FolderExists(const DriveMap& map, std::string_view logical) {
  const auto native = map.Resolve(logical);
  std::error_code ec;
  return native && fs::is_directory(*native, ec);
}

bool FileExists(const DriveMap& map, std::string_view logical) {
  const auto native = map.Resolve(logical);
  std::error_code ec;
  return native && fs::is_regular_file(*native, ec);
}

}  // namespace pelorix
