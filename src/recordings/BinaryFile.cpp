#include "recordings/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/ErrorTexts.h"

namespace pelorix {

uint16_t ErrnoToFileError(bool writing) {
  return static_cast<uint16_t>(KodBleduZbioru(std::error_code(errno, std::generic_category()), writing));
}

namespace {

// Opens without ever blocking: a FIFO or a device named as a recording or a
// side file would otherwise hang the program in open() or read(). Recordings
// are checked by name before opening (no device is ever opened in their
// name), side files on the descriptor; anything but a regular file gives 5,
// as a folder does. A recording swapped for something else between the
// check and the open cannot hang either: the open does not block, and
// reading a FIFO or a folder at an offset fails.
int OpenRegular(const char* path, int flags, uint16_t& error, struct stat& st, bool checkFirst = true) {
  if (checkFirst && ::stat(path, &st) != 0) {
    error = ErrnoToFileError(false);
    return -1;
  }
  if (checkFirst && !S_ISREG(st.st_mode)) {
    error = 5;
    return -1;
  }
  const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = ErrnoToFileError(false);
    return -1;
  }
  if (!checkFirst && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    error = 5;
    return -1;
  }
  // O_NONBLOCK stays: regular files ignore it.
  return fd;
}

}  // namespace

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

uint16_t BinaryFile::Open(const char* path, Mode mode) {
  if (fd_ >= 0) Close();
  uint16_t error = 0;
  struct stat st {};
  const int fd = OpenRegular(path, mode == ReadWrite ? O_RDWR : O_RDONLY, error, st);
  if (fd < 0) return error;
  // A file without any write permission is read-only, for every user.
  if (mode == ReadWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ::close(fd);
    return 5;
  }
  fd_ = fd;
  size_ = st.st_size;
  return 0;
}

uint16_t BinaryFile::OpenToReadAll(const char* path) {
  if (fd_ >= 0) Close();
  uint16_t error = 0;
  // Side files: the descriptor's check is enough (one path look-up each).
  struct stat st {};
  const int fd = OpenRegular(path, O_RDONLY, error, st, false);
  if (fd < 0) return error;
  fd_ = fd;
  size_ = 0;
  return 0;
}

uint16_t BinaryFile::ReadAll(size_t max, std::string& out) {
  out.clear();
  if (fd_ < 0) return 103;
  constexpr size_t kStep = 4096;
  while (out.size() < max) {
    const size_t want = std::min(kStep, max - out.size());
    const size_t at = out.size();
    out.resize(at + want);
    const ssize_t got = ::pread(fd_, out.data() + at, want, static_cast<off_t>(at));
    if (got < 0) {
      out.resize(at);
      if (errno == EINTR) continue;
      return ErrnoToFileError(false);
    }
    out.resize(at + static_cast<size_t>(got));
    // A short read of a regular file is its end.
    if (static_cast<size_t>(got) < want) break;
  }
  return 0;
}

int64_t BinaryFile::ReadSomeAt(int64_t pos, void* buffer, size_t n) {
  if (fd_ < 0 || pos < 0) return -1;
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, pos + static_cast<int64_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

uint16_t BinaryFile::ReadAt(int64_t pos, void* buffer, size_t n) {
  if (fd_ < 0) return 103;
  const int64_t got = ReadSomeAt(pos, buffer, n);
  if (got < 0) return ErrnoToFileError(false);
  return static_cast<size_t>(got) == n ? 0 : 100;
}

uint16_t BinaryFile::WriteAt(int64_t pos, const void* data, size_t n) {
  if (fd_ < 0) return 103;
  size_t done = 0;
  const auto* in = static_cast<const char*>(data);
  while (done < n) {
    const ssize_t put = ::pwrite(fd_, in + done, n - done, pos + static_cast<int64_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return ErrnoToFileError(true);
    }
    if (put == 0) return 101;
    done += static_cast<size_t>(put);
  }
  if (pos + static_cast<int64_t>(n) > size_) size_ = pos + static_cast<int64_t>(n);
  return 0;
}

uint16_t BinaryFile::Truncate(int64_t size) {
  if (fd_ < 0) return 103;
  if (::ftruncate(fd_, size) != 0) return ErrnoToFileError(true);
  size_ = size;
  return 0;
}

bool WindowReader::Read(int64_t pos, void* out, size_t n) {
  if (pos < 0 || pos + static_cast<int64_t>(n) > f_.Size()) return false;
  if (pos < start_ || pos + static_cast<int64_t>(n) > start_ + static_cast<int64_t>(size_)) {
    // One read: a short one means the end of the file is in the window.
    const size_t want = static_cast<size_t>(std::min<int64_t>(std::max(n, kWindow), f_.Size() - pos));
    char* into = room_;
    if (want > kWindow) {
      big_.resize(want);
      into = big_.data();
    }
    const int64_t got = f_.ReadSomeAt(pos, into, want);
    data_ = into;
    size_ = got < 0 ? 0 : static_cast<size_t>(got);
    start_ = pos;
    if (size_ < n) return false;
  }
  std::memcpy(out, data_ + (pos - start_), n);
  return true;
}

uint16_t BinaryFile::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : ErrnoToFileError(true);
}

}  // namespace pelorix
