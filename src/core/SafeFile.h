#pragma once
// Files written whole are written to a temporary file in the same folder and
// renamed over the old one, so a crash or a full disk never leaves a
// half-written file and never loses the old one.
//
// The file replaced is the one the name leads to: a symbolic link is
// followed and the file it points to is rewritten in its own folder, so the
// link stays. A target that exists and is not a regular file (a device, a
// folder, a pipe) is refused, and so is a read-only one. Temporary files
// that an earlier save of the same file left behind (a save killed in its
// write window) are removed by the next save.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace pelorix {

namespace fs = std::filesystem;

// Errors of our own, beside the system's errno values.
enum class SafeFileError {
  NotRegularFile = 1,  // the target is a device, folder, pipe or socket
  TooManyLinks,        // a chain of symbolic links that does not end
};
const std::error_category& SafeFileCategory();
std::error_code make_error_code(SafeFileError e);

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
  // Why the temporary file could not be created (or the target refused).
  std::error_code CreateError() const { return createError_; }
  // The file that is replaced: the target, or the file its links lead to.
  const fs::path& FinalTarget() const { return target_; }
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

// Writes a file's content handed over in pieces, safely: nothing reaches
// the target until Finish succeeds. The first error of the whole write is
// kept, and the pieces after it are ignored.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(const fs::path& target);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  void Write(std::string_view bytes);
  // Closes the temporary file and renames it over the target.
  std::error_code Finish();

 private:
  SafeRewrite rewrite_;
  int fd_ = -1;
  std::error_code error_;
};

// Writes bytes as the whole content of target, safely. The error is the
// real cause (no space, access denied, a target that is not a file...).
std::error_code WriteFileSafely(const fs::path& target, std::string_view bytes);

// Whether name is one of the temporary files a safe rewrite of the file
// named target makes ("." + target + "." + process + "." + number + ".tmp").
bool IsSafeRewriteTemporary(const std::string& name, const std::string& target);

}  // namespace pelorix

template <>
struct std::is_error_code_enum<pelorix::SafeFileError> : std::true_type {};
