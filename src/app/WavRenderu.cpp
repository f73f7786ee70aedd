/*
 * Writes a 16-bit stereo PCM WAV file through a raw file descriptor. Otworz writes a 44-byte
 * header whose two size fields start as if the data were empty. Dopisz gathers frames into a block
 * that Oproznij writes at the offset just past the frames already written. Zamknij writes the real
 * sizes into the header, then syncs and closes the file. Each step keeps the first error in error_
 * and writes nothing once it is set.
 */
#include "app/WavRenderu.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace pelorix {
namespace {

constexpr int kKanaly = 2;
constexpr int kBajtyRamki = kKanaly * 2;
// Bytes before the sample data; the data chunk's size field sits at offset 40 and the RIFF size at
// offset 4.
constexpr int64_t kNaglowek = 44;
// The RIFF sizes are 32-bit: the data stops growing there.
constexpr int64_t kNajwiecejDanych = 0xFFFFFFFFLL - kNaglowek;
// 262144 bytes, which is 65536 stereo frames, before a write is made.
constexpr size_t kBlok = 256 * 1024;

// Stores the low 16 bits of v least significant byte first, the byte order the WAV header needs.
void Le16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void Le32(unsigned char* p, uint32_t v) {
  Le16(p, v & 0xFFFF);
  Le16(p + 2, v >> 16);
}

std::error_code Errno() { return std::error_code(errno, std::generic_category()); }

}  // namespace

WavRenderu::~WavRenderu() {
  if (fd_ >= 0) ::close(fd_);
}

// Header for rate 44100: byte rate 176400 (rate times 4), block align 4, 16 bits per sample,
// format code 1 for PCM.
std::error_code WavRenderu::Otworz(const std::string& path, int rate) {
  rate_ = rate;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return error_ = Errno();
  unsigned char h[kNaglowek];
  std::memcpy(h, "RIFF\0\0\0\0WAVEfmt ", 16);
  Le32(h + 16, 16);
  Le16(h + 20, 1);
  Le16(h + 22, kKanaly);
  Le32(h + 24, static_cast<uint32_t>(rate));
  Le32(h + 28, static_cast<uint32_t>(rate * kBajtyRamki));
  Le16(h + 32, kBajtyRamki);
  Le16(h + 34, 16);
  std::memcpy(h + 36, "data\0\0\0\0", 8);
  // 36 is the RIFF size of a file with no data yet: the header minus its first 8 bytes.
  Le32(h + 4, 36);
  Zapisz(h, sizeof h, 0);
  return error_;
}

// pwrite at an explicit offset, so the header can be patched later without moving a file position;
// a write interrupted by a signal is retried, and one that writes nothing counts as a full disk.
void WavRenderu::Zapisz(const void* data, size_t size, int64_t offset) {
  if (error_ || fd_ < 0) return;
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? Errno() : std::make_error_code(std::errc::no_space_on_device);
      return;
    }
    done += static_cast<size_t>(n);
  }
}

void WavRenderu::Dopisz(const int16_t* pcm, size_t frames) {
  if (error_ || fd_ < 0 || frames == 0) return;
  const int64_t bytes = static_cast<int64_t>(frames) * kBajtyRamki;
  // Refuses any batch that would carry the data past the 32-bit size field, so the size written at
  // the close always fits.
  if (Ramki() * kBajtyRamki + bytes > kNajwiecejDanych) {
    // The frames taken before the limit still reach the file before the error is set.
    Oproznij();
    if (!error_) error_ = std::make_error_code(std::errc::file_too_large);
    return;
  }
  // Samples are little-endian 16-bit, as the machine keeps them.
  static_assert(std::endian::native == std::endian::little);
  if (block_.capacity() < kBlok) block_.reserve(kBlok);
  const auto* p = reinterpret_cast<const char*>(pcm);
  block_.insert(block_.end(), p, p + bytes);
  if (block_.size() >= kBlok) Oproznij();
}

void WavRenderu::Oproznij() {
  if (block_.empty()) return;
  Zapisz(block_.data(), block_.size(), kNaglowek + frames_ * kBajtyRamki);
  // Frames are counted only once written, so a failed block never moves the offset of the next
  // one.
  if (!error_) frames_ += static_cast<int64_t>(block_.size() / kBajtyRamki);
  block_.clear();
}

std::error_code WavRenderu::Zamknij() {
  if (fd_ < 0) return error_;
  Oproznij();
  // Fits in 32 bits because Dopisz never lets the data pass kNajwiecejDanych.
  const auto data = static_cast<uint32_t>(frames_ * kBajtyRamki);
  unsigned char size[4];
  Le32(size, data + 36);
  Zapisz(size, 4, 4);
  Le32(size, data);
  Zapisz(size, 4, 40);
  // EINVAL and EROFS from fsync are not errors: the file cannot be synced there, which is not a
  // failed write.
  if (!error_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) error_ = Errno();
  if (::close(fd_) != 0 && !error_) error_ = Errno();
  fd_ = -1;
  return error_;
}

}  // namespace pelorix
