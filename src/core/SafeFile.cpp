/*
 * Implements the safe rewrite in three layers. SafeRewrite resolves links, checks the target,
 * clears stale temporaries and creates an empty temporary beside the target. SafeFileWriter
 * reopens that temporary, writes the pieces and keeps the first error. Finish closes the temporary
 * and calls Commit, which fsyncs it, renames it over the target and fsyncs the folder. Errors
 * travel as std::error_code, either errno values or SafeFileError through SafeFileCategory. A
 * temporary's name carries the process id and a per-process counter, and IsSafeRewriteTemporary
 * matches that pattern for cleanup.
 */
#include "core/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace pelorix {
namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

std::error_code SyncFile(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code ec;
  // EINVAL means the file or folder does not support syncing, so it is not counted as a failure.
  if (::fsync(fd) != 0 && errno != EINVAL) ec = LastError();
  ::close(fd);
  return ec;
}

const std::string kTempSuffix = ".tmp";

fs::path TempNameFor(const fs::path& target) {
  // The atomic counter keeps names apart between threads, and the pid keeps them apart between
  // processes. Example: target "a.ini" in process 42, first call, gives ".a.ini.42.0.tmp".
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                           std::to_string(counter++) + kTempSuffix;
  return target.parent_path() / name;
}

// The file a name leads to: symbolic links followed to the end of their
// chain (a link to a file not yet made leads to that new file).
std::error_code FollowLinks(fs::path& path) {
  // The bound of 40 hops ends a link cycle with TooManyLinks.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A missing file is not an error: the save will create it at this path.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code{} : LastError();
    if (!S_ISLNK(st.st_mode)) return {};
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) return ec;
    // A relative link target is resolved against the folder that holds the link.
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return SafeFileError::TooManyLinks;
}

// A target that exists must be a regular file we may write.
std::error_code CheckTarget(const fs::path& path) {
  struct stat st {};
  // A target that does not exist passes, since the save will create it.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code{} : LastError();
  if (!S_ISREG(st.st_mode)) return SafeFileError::NotRegularFile;
  // A file without any write permission is read-only even for root, who
  // would otherwise replace it silently.
  if ((st.st_mode & 0222) == 0) return std::error_code(EACCES, std::generic_category());
  if (::access(path.c_str(), W_OK) != 0) return LastError();
  return {};
}

// Removes what earlier saves of target left behind: temporaries of a
// process that no longer runs, or older than an hour.
void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    if (!IsSafeRewriteTemporary(entry, name)) continue;
    // Skips "." + name + "." to reach the pid; strtol stops at the next dot. Example:
    // ".a.ini.42.7.tmp" gives "42.7.tmp" and pid 42.
    const std::string rest = entry.substr(name.size() + 2);
    const long pid = std::strtol(rest.c_str(), nullptr, 10);
    // Signal 0 only probes whether the process exists; only ESRCH counts as gone, because EPERM
    // means it lives under another user.
    bool stale = pid <= 0 || (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    struct stat st {};
    const fs::path path = folder / entry;
    // Only regular files are removed, never links or folders that happen to match the name.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // This process's own temporaries are never removed by age, since one may belong to a save
    // still in progress.
    if (!stale && pid != ::getpid()) {
      const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
      stale = now - modified > std::chrono::hours(1);
    }
    if (stale) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

class SafeFileCategoryImpl : public std::error_category {
 public:
  const char* name() const noexcept override { return "safe file"; }
  std::string message(int c) const override {
    // A code outside the enum falls through to "unknown error".
    switch (static_cast<SafeFileError>(c)) {
      case SafeFileError::NotRegularFile: return "not a regular file";
      case SafeFileError::TooManyLinks: return "too many levels of symbolic links";
    }
    return "unknown error";
  }
};

}  // namespace

const std::error_category& SafeFileCategory() {
  static const SafeFileCategoryImpl category;
  return category;
}

std::error_code make_error_code(SafeFileError e) { return {static_cast<int>(e), SafeFileCategory()}; }

bool IsSafeRewriteTemporary(const std::string& entry, const std::string& target) {
  // "." + target + "." + digits + "." + digits + ".tmp"
  const std::string head = "." + target + ".";
  // The entry must be longer than head plus suffix, so the middle part cannot be empty.
  if (entry.size() <= head.size() + kTempSuffix.size() || entry.compare(0, head.size(), head) != 0) return false;
  if (entry.compare(entry.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0) return false;
  const std::string middle = entry.substr(head.size(), entry.size() - head.size() - kTempSuffix.size());
  const size_t dot = middle.find('.');
  // The middle must be digits, a dot, then digits. "42.7" passes; "42.", ".7" and "427" fail here,
  // and "4.2.7" fails in the loop because a second dot is not a digit.
  if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size()) return false;
  for (size_t i = 0; i < middle.size(); ++i)
    if (i != dot && (middle[i] < '0' || middle[i] > '9')) return false;
  return true;
}

SafeRewrite::SafeRewrite(fs::path target) : target_(std::move(target)) {
  // target_ becomes the resolved path, so the temporary and the rename land in the folder of the
  // file the links lead to.
  createError_ = FollowLinks(target_);
  if (!createError_) createError_ = CheckTarget(target_);
  if (createError_) return;
  RemoveStaleTemporaries(target_);
  temp_ = TempNameFor(target_);
  // O_EXCL fails if the name already exists, so another file is never truncated.
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    created_ = true;
    // Keep the permissions of the file being replaced.
    struct stat st {};
    // The target's permission bits are copied, overriding 0644 and the umask; when there is no
    // target yet, the new file keeps 0644 minus the umask.
    if (::stat(target_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
  } else {
    createError_ = LastError();
  }
}

SafeRewrite::~SafeRewrite() {
  // An uncommitted temporary is removed here, which is how a failed write or commit leaves the
  // target untouched.
  if (created_ && !committed_) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

std::error_code SafeRewrite::Commit() {
  if (!created_) return createError_;
  std::error_code ec = SyncFile(temp_, O_RDONLY);
  // The rename is only tried after a successful sync, so the target is never replaced by unflushed
  // data.
  if (!ec && ::rename(temp_.c_str(), target_.c_str()) != 0) ec = LastError();
  if (ec) return ec;
  committed_ = true;
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  // Syncing the folder makes the rename itself durable; its result is ignored because the target
  // has already been replaced.
  SyncFile(folder, O_RDONLY | O_DIRECTORY);
  return {};
}

SafeFileWriter::SafeFileWriter(const fs::path& target) : rewrite_(target) {
  if (!rewrite_.Created()) {
    error_ = rewrite_.CreateError();
    return;
  }
  // SafeRewrite closed its own descriptor, so the temporary is opened again here for writing.
  fd_ = ::open(rewrite_.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) error_ = LastError();
}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void SafeFileWriter::Write(std::string_view bytes) {
  size_t done = 0;
  while (!error_ && done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 makes no progress and is reported as no space, which ends the loop.
    if (n <= 0)
      error_ = n < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
    else
      done += static_cast<size_t>(n);
  }
}

std::error_code SafeFileWriter::Finish() {
  if (fd_ >= 0) {
    // A failed close is kept as the error, so a file whose data may not have been written is never
    // committed.
    if (::close(fd_) != 0 && !error_) error_ = LastError();
    fd_ = -1;
  }
  // After any earlier error Commit is skipped, and destroying rewrite_ removes the temporary.
  if (error_) return error_;
  error_ = rewrite_.Commit();
  return error_;
}

std::error_code WriteFileSafely(const fs::path& target, std::string_view bytes) {
  SafeFileWriter writer(target);
  writer.Write(bytes);
  return writer.Finish();
}

}  // namespace pelorix
