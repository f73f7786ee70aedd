#include "core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace pelorix {
namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

std::error_code SyncFile(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code ec;
  if (::fsync(fd) != 0 && errno != EINVAL) ec = LastError();
  ::close(fd);
  return ec;
}

fs::path TempNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                           std::to_string(counter++) + ".tmp";
  return target.parent_path() / name;
}

}  // namespace

SafeRewrite::SafeRewrite(fs::path target) : target_(std::move(target)), temp_(TempNameFor(target_)) {
  const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    created_ = true;
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
  } else {
    createError_ = LastError();
  }
}

SafeRewrite::~SafeRewrite() {
  if (created_ && !committed_) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

std::error_code SafeRewrite::Commit() {
  if (!created_) return createError_;
  std::error_code ec = SyncFile(temp_, O_RDONLY);
  if (!ec && ::rename(temp_.c_str(), target_.c_str()) != 0) ec = LastError();
  if (ec) return ec;
  committed_ = true;
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  SyncFile(folder, O_RDONLY | O_DIRECTORY);
  return {};
}

std::error_code WriteFileSafely(const fs::path& target, const std::string& bytes) {
  SafeRewrite rewrite(target);
  if (!rewrite.Created()) return rewrite.CreateError();
  std::FILE* f = std::fopen(rewrite.TempPath().c_str(), "wb");
  if (f == nullptr) return LastError();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return std::make_error_code(std::errc::no_space_on_device);
  return rewrite.Commit();
}

}  // namespace pelorix
