#pragma once
// A file opened for positioned binary reads and writes, closed when the
// object goes. Every failure is a file-error number (ErrorTexts.h): 0 for
// success. A folder cannot be opened (5, as the station's systems report
// it), nor can a file without any write permission be opened for writing
// (5: it is a read-only file, also for root). A read past the end is a
// read error (100).
#include <cstdint>
#include <filesystem>
#include <string>

namespace pelorix {

namespace fs = std::filesystem;

class BinaryFile {
 public:
  enum Mode { ReadOnly, ReadWrite };
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  uint16_t Open(const fs::path& path, Mode mode) { return Open(path.c_str(), mode); }
  uint16_t Open(const char* path, Mode mode);
  // Opens for reading without asking for the size (Size() is then 0), for
  // files read once from the start with ReadAll.
  uint16_t OpenToReadAll(const fs::path& path) { return OpenToReadAll(path.c_str()); }
  uint16_t OpenToReadAll(const char* path);
  // Reads from the start to the end of the file, at most max bytes.
  uint16_t ReadAll(size_t max, std::string& out);
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const { return size_; }

  // Reads exactly n bytes at pos; 100 when fewer are there.
  uint16_t ReadAt(int64_t pos, void* buffer, size_t n);
  // Reads up to n bytes at pos; the count read, or -1 on an error.
  int64_t ReadSomeAt(int64_t pos, void* buffer, size_t n);
  uint16_t WriteAt(int64_t pos, const void* data, size_t n);
  uint16_t Truncate(int64_t size);
  uint16_t Close();

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Reads a file through a window of a few kilobytes, so walking many small
// chunks costs few system calls. Reads past the end fail.
class WindowReader {
 public:
  explicit WindowReader(BinaryFile& f) : f_(f) {}
  bool Read(int64_t pos, void* out, size_t n);
  BinaryFile& File() { return f_; }

 private:
  static constexpr size_t kWindow = 2048;
  BinaryFile& f_;
  // The window: in the fixed room, or in big_ for a read longer than it.
  char room_[kWindow];
  std::string big_;
  const char* data_ = room_;
  size_t size_ = 0;
  int64_t start_ = 0;
};

// File-error number of the current errno.
uint16_t ErrnoToFileError(bool writing);

// Little-endian numbers in a byte buffer.
inline uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
inline void PutLe32(unsigned char* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void PutLe16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

}  // namespace pelorix
