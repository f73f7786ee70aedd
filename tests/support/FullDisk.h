#pragma once
// A folder on a disk that is full: a small tmpfs mounted for the test and
// filled up (where the test may mount one, as root), otherwise a stand-in
// that fails writes the same way: the process's file size limit set to 0,
// so every write that would grow a file fails (EFBIG instead of ENOSPC).
// Prepare the files first, then call Fill().
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace pelorix::test {

class FullDisk {
 public:
  FullDisk() { mounted_ = ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, "size=256k") == 0; }
  ~FullDisk() {
    Empty();
    if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  const std::filesystem::path& Path() const { return dir_.Path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_.Path() / name; }
  // True on a real full file system, false with the stand-in.
  bool Real() const { return mounted_; }
  // The errno a failed write gives.
  int WriteError() const { return mounted_ ? ENOSPC : EFBIG; }

  // From now on no file in the folder can grow.
  void Fill() {
    if (mounted_) {
      std::ofstream filler(dir_.Path() / ".filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
      }
      return;
    }
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    limited_ = true;
  }
  // Room again (the filler removed, or the limit lifted).
  void Empty() {
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      ::signal(SIGXFSZ, oldHandler_);
      limited_ = false;
    }
    std::error_code ec;
    std::filesystem::remove(dir_.Path() / ".filler", ec);
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace pelorix::test
