#pragma once
// Files written whole are written to a temporary file in the same folder and
// renamed over the old one, so a crash or a full disk never leaves a
// half-written file and never loses the old one.
#include <filesystem>
#include <string>
#include <system_error>

namespace pelorix {

namespace fs = std::filesystem;

class SafeRewrite {
 public:
  explicit SafeRewrite(fs::path target);
  ~SafeRewrite();
  SafeRewrite(const SafeRewrite&) = delete;
  SafeRewrite& operator=(const SafeRewrite&) = delete;

  // The temporary file to write; it exists, empty, once constructed (when
  // creating it succeeded).
  const fs::path& TempPath() const { return temp_; }
  bool Created() const { return created_; }
  // Why the temporary file could not be created.
  std::error_code CreateError() const { return createError_; }
  // Flushes the temporary file to disk and renames it over the target.
  // On failure the target is untouched and the temporary file removed.
  std::error_code Commit();

 private:
  fs::path target_;
  fs::path temp_;
  bool created_ = false;
  std::error_code createError_;
  bool committed_ = false;
};

// Writes bytes as the whole content of target, safely.
std::error_code WriteFileSafely(const fs::path& target, const std::string& bytes);

}  // namespace pelorix
