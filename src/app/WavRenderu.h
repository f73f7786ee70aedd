#pragma once
// The render's output: a 16-bit stereo PCM WAV file written as the sound
// comes (gathered into blocks of 256 KiB, not a system call for every 10 ms
// mixed), every write and the closing checked, so a full disk or a failing
// device ends the render with the cause instead of a cut file reported as
// done.
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace pelorix {

class WavRenderu {
 public:
  WavRenderu() = default;
  ~WavRenderu();
  WavRenderu(const WavRenderu&) = delete;
  WavRenderu& operator=(const WavRenderu&) = delete;

  // Creates (or empties) the file and writes its header.
  std::error_code Otworz(const std::string& path, int rate);
  // Appends interleaved stereo frames; after the first failure nothing more
  // is written and Blad() tells why.
  void Dopisz(const int16_t* pcm, size_t frames);
  // Writes the final sizes into the header, flushes the file to disk and
  // closes it. Returns the first error of the whole file.
  std::error_code Zamknij();

  std::error_code Blad() const { return error_; }
  // Frames taken (written, or gathered to be written).
  int64_t Ramki() const { return frames_ + static_cast<int64_t>(block_.size() / 4); }

 private:
  void Zapisz(const void* data, size_t size, int64_t offset);
  // Writes the gathered block after the frames already in the file.
  void Oproznij();
  std::vector<char> block_;
  int fd_ = -1;
  int rate_ = 0;
  int64_t frames_ = 0;
  std::error_code error_;
};

}  // namespace pelorix
