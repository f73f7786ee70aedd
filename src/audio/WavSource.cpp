// WAV recordings through libsndfile: PCM of 8 to 32 bits, floats, the
// extensible header and RF64. MPEG data inside a WAV file is not played.
#include <sndfile.h>
#include <unistd.h>

#include "audio/PcmSource.h"

namespace pelorix {
namespace {

// Both the container and the sample encoding must be in the lists; for example, WAV with 24-bit
// PCM passes, while any other container fails at the first switch.
bool AcceptedMajor(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
      break;
    default:
      return false;
  }
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return true;
    default:
      return false;
  }
}

class WavSource final : public PcmSource {
 public:
  // Takes ownership of f, which the destructor closes; whether the data is 8-bit is decided once,
  // from the subformat.
  WavSource(SNDFILE* f, const SF_INFO& info) : file_(f), info_(info) {
    const int sub = info.format & SF_FORMAT_SUBMASK;
    eightBit_ = sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8;
  }
  ~WavSource() override { sf_close(file_); }
  uint32_t Rate() const override { return static_cast<uint32_t>(info_.samplerate); }
  int Channels() const override { return info_.channels; }
  bool EightBit() const override { return eightBit_; }
  int64_t Frames() const override { return info_.frames; }
  int64_t ReadFrames(int16_t* out, int64_t n) override {
    // libsndfile converts every accepted encoding to 16-bit samples; 0 frames with no error means
    // the end of the file, and an error gives -1.
    const sf_count_t got = sf_readf_short(file_, out, n);
    if (got > 0) return got;
    return sf_error(file_) != SF_ERR_NO_ERROR ? -1 : 0;
  }
  bool SeekFrame(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }
  std::string LastError() const override { return sf_strerror(file_); }

 private:
  SNDFILE* file_;
  SF_INFO info_;
  bool eightBit_ = false;
};

}  // namespace

std::unique_ptr<PcmSource> OpenWavSource(int fd, std::string& why) {
  SF_INFO info{};
  // With SF_TRUE, libsndfile closes fd when the SNDFILE is closed, so the returned source owns it.
  SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (!f) {
    // With no handle, sf_strerror reports the last failed open.
    why = sf_strerror(nullptr);
    return nullptr;
  }
  if (!AcceptedMajor(info.format) || info.channels <= 0 || info.samplerate <= 0) {
    sf_close(f);
    why = "not a PCM WAV file";
    return nullptr;
  }
  // SF_COUNT_MAX is what libsndfile reports when it cannot tell the length.
  if (info.frames < 0 || info.frames == SF_COUNT_MAX) {
    sf_close(f);
    why = "unknown length";
    return nullptr;
  }
  return std::make_unique<WavSource>(f, info);
}

}  // namespace pelorix
