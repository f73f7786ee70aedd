#pragma once
// A decoder behind the audio file reader: sample frames of 16-bit PCM from
// one open file, counted from the start of the sound, with seeking by frame.
#include <cstdint>
#include <memory>
#include <string>

namespace pelorix {

class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual uint32_t Rate() const = 0;
  virtual int Channels() const = 0;
  // The file holds 8-bit samples (delivered as 8-bit PCM by the reader).
  virtual bool EightBit() const { return false; }
  // Sample frames in the file: the true decoded length.
  virtual int64_t Frames() const = 0;
  // Decodes up to n frames into out (n x Channels() samples); the count
  // decoded, 0 at the end, -1 on a decoder error (LastError() says which).
  virtual int64_t ReadFrames(int16_t* out, int64_t n) = 0;
  virtual bool SeekFrame(int64_t frame) = 0;
  virtual std::string LastError() const = 0;
};

// The decoders own the descriptor they are given (closed with them). Both
// return nullptr, with the reason in why, when the file is not theirs.
std::unique_ptr<PcmSource> OpenWavSource(int fd, std::string& why);
std::unique_ptr<PcmSource> OpenMpegSource(int fd, std::string& why);

// Opens a recording for reading without ever blocking: the kind of file is
// checked before opening and again on the descriptor, so a FIFO, a device
// or a folder is refused (errno ENODEV for anything not a regular file).
// Returns the descriptor, or -1 with errno set.
int OpenRegularFileForReading(const char* path);

}  // namespace pelorix
