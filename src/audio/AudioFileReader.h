#pragma once
// One recording file (WAV through libsndfile, MPEG layer 2 or 3 through
// libmpg123) decoded to 8- or 16-bit PCM
// for a channel of the mixer, with the stream times of every block read and
// a start time and length that limit the part delivered. Times are in
// 100 ns units. Every failure raises EAudioReadError.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioErrors.h"
#include "audio/WaveFormat.h"

namespace pelorix {

class PcmSource;

class TAudioFileReader {
 public:
  // Opens the file (a native path); raises EAudioReadError when it cannot
  // be opened or decoded. Anything but a regular file (a FIFO, a device, a
  // folder) is refused without being opened for reading.
  explicit TAudioFileReader(const std::string& path);
  ~TAudioFileReader();
  TAudioFileReader(const TAudioFileReader&) = delete;
  TAudioFileReader& operator=(const TAudioFileReader&) = delete;

  // Fills buffer with up to size bytes (whole sample frames) and returns how
  // many; fewer only at the end of the delivered part, 0 after it.
  uint32_t Read(void* buffer, uint32_t size);
  // Moves the read position, clamped into the delivered part.
  void Seek(int64_t t);
  void SetStartTime(int64_t t);
  // 0: to the end of the file.
  void SetLength(int64_t l);

  const WaveFormat& Format() const { return format_; }
  int64_t Duration() const { return duration_; }
  int64_t Position() const { return position_; }
  int64_t StartTime() const { return startTime_; }
  int64_t Length() const { return length_; }
  const std::string& FileName() const { return fileName_; }
  // Stream times of the block returned by the last Read.
  int64_t SampleStart = 0;
  int64_t SampleEnd = 0;

 private:
  int64_t FrameToTime(int64_t frame) const;
  int64_t TimeToFrame(int64_t t) const;
  void SeekFrame(int64_t frame);

  std::unique_ptr<PcmSource> source_;
  WaveFormat format_;
  std::string fileName_;
  int64_t frames_ = 0;  // frames in the file
  int64_t frame_ = 0;   // the next frame the decoder gives
  bool eightBit_ = false;
  int64_t duration_ = 0;
  int64_t position_ = 0;
  int64_t startTime_ = 0;
  int64_t length_ = 0;
  std::vector<int16_t> scratch_;
};

}  // namespace pelorix
