#include "audio/AudioFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pelorix {
namespace {

using namespace kodyodczytu;

[[noreturn]] void Raise(int32_t code, const char* detail = nullptr) {
  std::string text = AudioReadErrorText(code);
  if (detail && *detail) text += std::string(" (") + detail + ")";
  throw EAudioReadError(code, text);
}

// The kinds of file a station plays; anything else libsndfile might read
// (FLAC, Ogg, AIFF...) is not a recording of this program.
bool AcceptedMajor(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_MPEG:
      return true;
    default:
      return false;
  }
}

}  // namespace

TAudioFileReader::TAudioFileReader(const std::string& path) {
  // Opening ourselves first tells a missing or unreadable file apart from
  // one the decoder does not understand.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    Raise(e == EACCES || e == EPERM ? AccessDenied : FileNotFound, std::strerror(e));
  }
  SF_INFO info{};
  file_ = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (!file_) Raise(UnknownFileType, sf_strerror(nullptr));
  if (!AcceptedMajor(info.format) || info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file_);
    Raise(UnknownFileType);
  }
  if (info.frames < 0 || info.frames == SF_COUNT_MAX) {
    sf_close(file_);
    Raise(UnsupportedStream, "unknown length");
  }
  const int sub = info.format & SF_FORMAT_SUBMASK;
  eightBit_ = sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8;
  format_.FormatTag = 1;
  format_.Channels = static_cast<uint16_t>(std::min(info.channels, 0xFFFF));
  format_.SamplesPerSec = static_cast<uint32_t>(info.samplerate);
  format_.BitsPerSample = eightBit_ ? 8 : 16;
  format_.BlockAlign = static_cast<uint16_t>(format_.Channels * format_.BitsPerSample / 8);
  format_.AvgBytesPerSec = format_.SamplesPerSec * format_.BlockAlign;
  frames_ = info.frames;
  duration_ = FrameToTime(frames_);
  fileName_ = path;
}

TAudioFileReader::~TAudioFileReader() {
  if (file_) sf_close(file_);
}

// Wide arithmetic: a length may be as large as 10^15 (about three years).
int64_t TAudioFileReader::FrameToTime(int64_t frame) const {
  const __int128 rate = format_.SamplesPerSec;
  return static_cast<int64_t>((static_cast<__int128>(frame) * kJednostekNaSekunde + rate / 2) / rate);
}

int64_t TAudioFileReader::TimeToFrame(int64_t t) const {
  const __int128 rate = format_.SamplesPerSec;
  return static_cast<int64_t>((static_cast<__int128>(t) * rate + kJednostekNaSekunde / 2) / kJednostekNaSekunde);
}

uint32_t TAudioFileReader::Read(void* buffer, uint32_t size) {
  if (size == 0) Raise(InvalidBufferSize);
  if (buffer == nullptr) Raise(InvalidArg);
  const int64_t limit = length_ != 0 ? startTime_ + length_ : -1;
  if (limit >= 0 && position_ >= limit) return 0;

  int64_t want = size / format_.BlockAlign;
  int64_t lastFrame = frames_;
  if (limit >= 0) lastFrame = std::min(lastFrame, TimeToFrame(limit));
  want = std::min(want, std::max<int64_t>(0, lastFrame - frame_));
  if (want == 0) {
    SampleStart = SampleEnd = position_;
    return 0;
  }

  const int64_t first = frame_;
  int64_t got = 0;
  const int ch = format_.Channels;
  if (!eightBit_) {
    auto* out = static_cast<int16_t*>(buffer);
    while (got < want) {
      const sf_count_t n = sf_readf_short(file_, out + got * ch, want - got);
      if (n <= 0) break;
      got += n;
    }
  } else {
    scratch_.resize(static_cast<size_t>(want * ch));
    while (got < want) {
      const sf_count_t n = sf_readf_short(file_, scratch_.data() + got * ch, want - got);
      if (n <= 0) break;
      got += n;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    for (int64_t i = 0; i < got * ch; ++i) out[i] = static_cast<uint8_t>((scratch_[i] >> 8) + 128);
  }
  if (got == 0) {
    // A decoder failure with nothing delivered is an error; a file that
    // simply holds fewer frames than its header says ends here.
    if (sf_error(file_) != SF_ERR_NO_ERROR) Raise(Fail, sf_strerror(file_));
    frames_ = frame_;
    SampleStart = SampleEnd = position_;
    return 0;
  }
  frame_ += got;
  if (got < want) frames_ = frame_;  // truncated file: its real end is known now
  SampleStart = first == TimeToFrame(position_) ? position_ : FrameToTime(first);
  SampleEnd = FrameToTime(frame_);
  if (limit >= 0 && SampleEnd > limit) SampleEnd = limit;
  if (SampleEnd < SampleStart) SampleStart = SampleEnd;
  position_ = SampleEnd;
  return static_cast<uint32_t>(got * format_.BlockAlign);
}

void TAudioFileReader::SeekFrame(int64_t frame) {
  if (sf_seek(file_, frame, SEEK_SET) < 0) Raise(NoSeeking, sf_strerror(file_));
  frame_ = frame;
}

void TAudioFileReader::Seek(int64_t t) {
  if (t == position_) return;
  if (t < startTime_) t = startTime_;
  if (t > duration_) t = duration_;
  if (length_ != 0 && t > startTime_ + length_) t = startTime_ + length_;
  SeekFrame(std::min(TimeToFrame(t), frames_));
  position_ = t;
}

void TAudioFileReader::SetStartTime(int64_t t) {
  if (t < 0) t = 0;
  if (t > position_) Seek(t);
  startTime_ = t;
}

void TAudioFileReader::SetLength(int64_t l) {
  if (l != 0 && l < 100000) l = 100000;
  if (l > 1'000'000'000'000'000) l = 1'000'000'000'000'000;
  if (l != 0 && startTime_ + l < position_) {
    length_ = l;
    Seek(startTime_);
  }
  length_ = l;
}

}  // namespace pelorix
