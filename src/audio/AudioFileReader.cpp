/*
 * Opens a recording, picks a WAV or MPEG decoder by its first bytes, and describes the decoded PCM
 * as a WaveFormat. Read pulls whole frames from that source, narrows them to unsigned 8-bit when
 * the source is eight-bit, and records the stream times of each block in SampleStart and
 * SampleEnd. Two counters move together: frame_ is the decoder's next frame and position_ the
 * stream time, kept in step by FrameToTime and TimeToFrame. Seek, SetStartTime and SetLength clamp
 * positions into the window from startTime_ to startTime_ + length_, where a length of 0 means to
 * the end of the file.
 */
#include "audio/AudioFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "audio/PcmSource.h"

namespace pelorix {
namespace {

using namespace kodyodczytu;

// Builds the message from the code's standard text, appends a non-empty detail in parentheses, and
// never returns.
[[noreturn]] void Raise(int32_t code, const char* detail = nullptr) {
  std::string text = AudioReadErrorText(code);
  if (detail && *detail) text += std::string(" (") + detail + ")";
  throw EAudioReadError(code, text);
}

}  // namespace

TAudioFileReader::TAudioFileReader(const std::string& path) {
  // Opening ourselves first tells a missing or unreadable file apart from
  // one the decoder does not understand.
  const int fd = OpenRegularFileForReading(path.c_str());
  if (fd < 0) {
    const int e = errno;
    // EACCES or EPERM maps to AccessDenied and every other errno to FileNotFound, with the system
    // text as the detail.
    Raise(e == EACCES || e == EPERM ? AccessDenied : FileNotFound, std::strerror(e));
  }
  // WAV by its RIFF header, anything else is tried as MPEG.
  char head[12] = {};
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  // A read of fewer than 12 bytes is never taken as WAV, so a tiny file goes to the MPEG decoder.
  const bool riff = got == 12 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0) &&
                    std::memcmp(head + 8, "WAVE", 4) == 0;
  std::string why;
  source_ = riff ? OpenWavSource(fd, why) : OpenMpegSource(fd, why);
  // why carries the decoder's reason into the UnknownFileType message.
  if (!source_) Raise(UnknownFileType, why.c_str());
  eightBit_ = source_->EightBit();
  // For 16-bit stereo at 44100 Hz, BlockAlign is 2 * 16 / 8 = 4 and AvgBytesPerSec is 44100 * 4 =
  // 176400.
  format_.FormatTag = 1;
  format_.Channels = static_cast<uint16_t>(source_->Channels());
  format_.SamplesPerSec = source_->Rate();
  format_.BitsPerSample = eightBit_ ? 8 : 16;
  format_.BlockAlign = static_cast<uint16_t>(format_.Channels * format_.BitsPerSample / 8);
  format_.AvgBytesPerSec = format_.SamplesPerSec * format_.BlockAlign;
  frames_ = source_->Frames();
  duration_ = FrameToTime(frames_);
  fileName_ = path;
}

TAudioFileReader::~TAudioFileReader() = default;

// Wide arithmetic: a length may be as large as 10^15 (about three years).
int64_t TAudioFileReader::FrameToTime(int64_t frame) const {
  const __int128 rate = format_.SamplesPerSec;
  // Half the rate is added before dividing so the result rounds to the nearest unit; __int128
  // keeps the product from overflowing.
  return static_cast<int64_t>((static_cast<__int128>(frame) * kJednostekNaSekunde + rate / 2) / rate);
}

int64_t TAudioFileReader::TimeToFrame(int64_t t) const {
  const __int128 rate = format_.SamplesPerSec;
  return static_cast<int64_t>((static_cast<__int128>(t) * rate + kJednostekNaSekunde / 2) / kJednostekNaSekunde);
}

uint32_t TAudioFileReader::Read(void* buffer, uint32_t size) {
  if (size == 0) Raise(InvalidBufferSize);
  if (buffer == nullptr) Raise(InvalidArg);
  // limit is the end of the delivered part in stream time, or -1 when length_ is 0 and only the
  // file end bounds the read.
  const int64_t limit = length_ != 0 ? startTime_ + length_ : -1;
  if (limit >= 0 && position_ >= limit) return 0;

  // Only whole frames are read: 6 bytes with BlockAlign 4 ask for one frame, and a size below
  // BlockAlign returns 0 without error.
  int64_t want = size / format_.BlockAlign;
  int64_t lastFrame = frames_;
  if (limit >= 0) lastFrame = std::min(lastFrame, TimeToFrame(limit));
  // The window end, as a frame, and frames_ both cap the request; past either of them want becomes
  // 0.
  want = std::min(want, std::max<int64_t>(0, lastFrame - frame_));
  if (want == 0) {
    SampleStart = SampleEnd = position_;
    return 0;
  }

  const int64_t first = frame_;
  int64_t got = 0;
  const int ch = format_.Channels;
  bool failed = false;
  if (!eightBit_) {
    auto* out = static_cast<int16_t*>(buffer);
    while (got < want) {
      // Interleaved 16-bit samples go straight into the caller's buffer. A short count loops on, 0
      // means the end and a negative count a decoder failure.
      const int64_t n = source_->ReadFrames(out + got * ch, want - got);
      if (n < 0) failed = true;
      if (n <= 0) break;
      got += n;
    }
  } else {
    // An eight-bit source is still decoded as 16-bit into scratch_ and narrowed afterwards.
    scratch_.resize(static_cast<size_t>(want * ch));
    while (got < want) {
      const int64_t n = source_->ReadFrames(scratch_.data() + got * ch, want - got);
      if (n < 0) failed = true;
      if (n <= 0) break;
      got += n;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    // Keeps the high byte and offsets it to unsigned: -32768 becomes 0, 0 becomes 128 and 32767
    // becomes 255.
    for (int64_t i = 0; i < got * ch; ++i) out[i] = static_cast<uint8_t>((scratch_[i] >> 8) + 128);
  }
  if (got == 0) {
    // A decoder failure with nothing delivered is an error; a file that
    // simply holds fewer frames than its header says ends here.
    if (failed) Raise(Fail, source_->LastError().c_str());
    // frames_ shrinks to where decoding stopped, so later reads return 0 at once.
    frames_ = frame_;
    SampleStart = SampleEnd = position_;
    return 0;
  }
  frame_ += got;
  if (got < want) frames_ = frame_;  // truncated file: its real end is known now
  // When the decoder stands at the frame position_ maps to, SampleStart reuses position_ exactly.
  // A block read after a Seek to a time between frames then starts at that time, not at the
  // rounded frame time.
  SampleStart = first == TimeToFrame(position_) ? position_ : FrameToTime(first);
  SampleEnd = FrameToTime(frame_);
  // SampleEnd is clipped to the window end and SampleStart never passes it, so the pair never
  // inverts, as TPositionTimes::Add requires.
  if (limit >= 0 && SampleEnd > limit) SampleEnd = limit;
  if (SampleEnd < SampleStart) SampleStart = SampleEnd;
  position_ = SampleEnd;
  return static_cast<uint32_t>(got * format_.BlockAlign);
}

void TAudioFileReader::SeekFrame(int64_t frame) {
  // frame_ moves only after the source accepted the seek; a refusal raises NoSeeking.
  if (!source_->SeekFrame(frame)) Raise(NoSeeking, source_->LastError().c_str());
  frame_ = frame;
}

void TAudioFileReader::Seek(int64_t t) {
  // Seeking to the current time leaves the decoder untouched.
  if (t == position_) return;
  if (t < startTime_) t = startTime_;
  if (t > duration_) t = duration_;
  if (length_ != 0 && t > startTime_ + length_) t = startTime_ + length_;
  // The frame is capped at frames_, which a truncated read may have lowered below the header's
  // count.
  SeekFrame(std::min(TimeToFrame(t), frames_));
  position_ = t;
}

void TAudioFileReader::SetStartTime(int64_t t) {
  if (t < 0) t = 0;
  // Only a start after the current position moves the read; an earlier start leaves position_
  // where it is.
  if (t > position_) Seek(t);
  startTime_ = t;
}

void TAudioFileReader::SetLength(int64_t l) {
  // A nonzero length is held between 100000 units and 10^15. When the window now ends before
  // position_, length_ is set first so that the Seek back to startTime_ clamps against the new
  // end.
  if (l != 0 && l < 100000) l = 100000;
  if (l > 1'000'000'000'000'000) l = 1'000'000'000'000'000;
  if (l != 0 && startTime_ + l < position_) {
    length_ = l;
    Seek(startTime_);
  }
  length_ = l;
}

}  // namespace pelorix
