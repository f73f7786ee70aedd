// MPEG layer I, II and III recordings through libmpg123: a scan of every
// frame gives the true length and the index for seeking by frame; junk and
// broken frames are passed over by its resync; the encoder's delay and
// padding that a LAME header names are left out (gapless).
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "audio/PcmSource.h"

namespace pelorix {
namespace {

// How far the decoder looks for the next frame over junk or a broken frame.
constexpr long kResyncLimit = 65536;

// The file as the decoder reads it, through a buffer of its own: the
// decoder asks for every frame header and frame body on its own (two reads
// a frame, 275,000 for an hour of MP3 in the scan alone). The decoder
// reports a failed read and a file that ends before any frame alike; the
// cause of a failed read is kept here so that the two are told apart.
struct MpegFile {
  static constexpr size_t kBuffer = 64 * 1024;

  explicit MpegFile(int fd) : Fd(fd), Buffer(std::make_unique<char[]>(kBuffer)) {}

  int Fd;
  int ReadErrno = 0;
  std::unique_ptr<char[]> Buffer;
  off_t Start = 0;  // the file's offset of Buffer[0]; the descriptor stands at Start + Length
  size_t Length = 0, At = 0;
};

mpg123_ssize_t ReadMpegFile(void* handle, void* buffer, size_t bytes) {
  auto* f = static_cast<MpegFile*>(handle);
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < bytes) {
    if (f->At < f->Length) {
      const size_t n = std::min(bytes - done, f->Length - f->At);
      std::memcpy(out + done, f->Buffer.get() + f->At, n);
      f->At += n;
      done += n;
      continue;
    }
    const ssize_t got = ::read(f->Fd, f->Buffer.get(), MpegFile::kBuffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      f->ReadErrno = errno;
      return done > 0 ? static_cast<mpg123_ssize_t>(done) : -1;
    }
    f->Start += static_cast<off_t>(f->Length);
    f->Length = static_cast<size_t>(got);
    f->At = 0;
    if (got == 0) break;
  }
  return static_cast<mpg123_ssize_t>(done);
}

off_t SeekMpegFile(void* handle, off_t offset, int whence) {
  auto* f = static_cast<MpegFile*>(handle);
  const off_t here = f->Start + static_cast<off_t>(f->At);
  off_t target = offset;
  if (whence == SEEK_CUR) {
    target = here + offset;
  } else if (whence == SEEK_END) {
    target = ::lseek(f->Fd, offset, SEEK_END);
    if (target < 0) return target;
    f->Start = target;
    f->Length = f->At = 0;
    return target;
  }
  // Within what the buffer holds, no call to the system.
  if (target >= f->Start && target <= f->Start + static_cast<off_t>(f->Length)) {
    f->At = static_cast<size_t>(target - f->Start);
    return target;
  }
  const off_t moved = ::lseek(f->Fd, target, SEEK_SET);
  if (moved < 0) return moved;
  f->Start = moved;
  f->Length = f->At = 0;
  return moved;
}

// What went wrong, in words: the system's cause of a failed read, or the
// decoder's own text.
std::string CauseOf(mpg123_handle* h, const MpegFile& f) {
  return f.ReadErrno != 0 ? std::strerror(f.ReadErrno) : mpg123_strerror(h);
}

class MpegSource final : public PcmSource {
 public:
  MpegSource(mpg123_handle* h, std::unique_ptr<MpegFile> file, uint32_t rate, int channels, int64_t frames)
      : h_(h), file_(std::move(file)), rate_(rate), channels_(channels), frames_(frames) {}
  ~MpegSource() override {
    mpg123_close(h_);
    mpg123_delete(h_);
    ::close(file_->Fd);
  }
  uint32_t Rate() const override { return rate_; }
  int Channels() const override { return channels_; }
  int64_t Frames() const override { return frames_; }

  int64_t ReadFrames(int16_t* out, int64_t n) override {
    if (ended_) return 0;
    const size_t frameBytes = static_cast<size_t>(channels_) * 2;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t want = static_cast<size_t>(n) * frameBytes;
    size_t have = 0;
    while (have < want) {
      size_t done = 0;
      const int rc = mpg123_read(h_, bytes + have, want - have, &done);
      have += done;
      if (rc == MPG123_OK) continue;
      if (rc == MPG123_NEW_FORMAT) {
        long rate = 0;
        int ch = 0, enc = 0;
        // A stream joined to one of another rate or channel count ends where it changes.
        if (mpg123_getformat(h_, &rate, &ch, &enc) != MPG123_OK || rate != long(rate_) || ch != channels_) {
          ended_ = true;
          break;
        }
        continue;
      }
      if (rc == MPG123_DONE) {
        ended_ = true;
        break;
      }
      if (have == 0) {
        error_ = CauseOf(h_, *file_);
        return -1;
      }
      ended_ = true;
      break;
    }
    return static_cast<int64_t>(have / frameBytes);
  }

  bool SeekFrame(int64_t frame) override {
    ended_ = false;
    if (mpg123_seek(h_, static_cast<off_t>(frame), SEEK_SET) < 0) {
      error_ = CauseOf(h_, *file_);
      return false;
    }
    return true;
  }
  std::string LastError() const override { return error_; }

 private:
  mpg123_handle* h_;
  std::unique_ptr<MpegFile> file_;
  uint32_t rate_;
  int channels_;
  int64_t frames_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<PcmSource> OpenMpegSource(int fd, std::string& why) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) {
    why = mpg123_plain_strerror(err);
    ::close(fd);
    return nullptr;
  }
  auto file = std::make_unique<MpegFile>(fd);
  // A file that ends before its first whole frame (cut short, empty, or no
  // MPEG audio at all) is not a failed read.
  auto fail = [&](const char* reason) -> std::unique_ptr<PcmSource> {
    if (reason)
      why = reason;
    else if (file->ReadErrno == 0 && mpg123_errcode(h) == MPG123_ERR_READER)
      why = "no MPEG audio";
    else
      why = CauseOf(h, *file);
    mpg123_close(h);
    mpg123_delete(h);
    ::close(fd);
    return nullptr;
  };
  mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  mpg123_param(h, MPG123_RESYNC_LIMIT, kResyncLimit, 0.0);
  // Frames decoded ahead of a seek target: a layer III frame takes part of
  // its data from the ones before it, up to 255 bytes back in MPEG-2, which
  // at 8 kbit/s and 22.05 kHz is ten frames; two more fill the filters.
  mpg123_param(h, MPG123_PREFRAMES, 16, 0.0);
  // Always 16-bit samples at the file's own rate and channel count.
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(h, ReadMpegFile, SeekMpegFile, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, file.get()) != MPG123_OK)
    return fail(nullptr);
  if (mpg123_scan(h) != MPG123_OK) return fail(nullptr);
  long rate = 0;
  int channels = 0, enc = 0;
  if (mpg123_getformat(h, &rate, &channels, &enc) != MPG123_OK) return fail(nullptr);
  if (rate <= 0 || (channels != 1 && channels != 2)) return fail("no MPEG audio");
  const off_t frames = mpg123_length(h);
  if (frames <= 0) return fail("no MPEG audio");
  return std::make_unique<MpegSource>(h, std::move(file), static_cast<uint32_t>(rate), channels, frames);
}

}  // namespace pelorix
