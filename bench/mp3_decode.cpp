// Decoding MP3 recordings through the audio file reader (frame scan at
// opening, 16-bit blocks as the mixer asks for them) against a bare
// libmpg123 loop over the same files. The files are made by sox and lame.
#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "audio/AudioFileReader.h"

using namespace pelorix;

namespace {

constexpr size_t kBlock = 16384;

int64_t BareLoop(const std::vector<std::string>& files) {
  int64_t bytes = 0;
  std::vector<unsigned char> buf(kBlock);
  for (const auto& f : files) {
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(h);
    mpg123_format(h, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(h, f.c_str()) != MPG123_OK) std::abort();
    size_t done = 0;
    int rc;
    while ((rc = mpg123_read(h, buf.data(), buf.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT) bytes += done;
    bytes += done;
    mpg123_close(h);
    mpg123_delete(h);
  }
  return bytes;
}

int64_t ThroughReader(const std::vector<std::string>& files) {
  int64_t bytes = 0;
  std::vector<char> buf(kBlock);
  for (const auto& f : files) {
    TAudioFileReader r(f);
    for (uint32_t n; (n = r.Read(buf.data(), kBlock)) > 0;) bytes += n;
  }
  return bytes;
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  const std::string d = dir.Path().string();
  const std::string make = "cd '" + d + "' && sox -n -r 44100 -c 2 -b 16 S.WAV synth 60 pinknoise vol 0.3 2>/dev/null && "
                           "lame --quiet -V2 S.WAV V.MP3 && lame --quiet -b 192 S.WAV C.MP3 && lame --quiet -b 128 -t S.WAV N.MP3";
  if (std::system(make.c_str()) != 0) {
    std::printf("mp3_decode: sox and lame are needed to make the files (scripts/setup installs them)\n");
    return 1;
  }
  const std::vector<std::string> files{d + "/V.MP3", d + "/C.MP3", d + "/N.MP3"};
  int64_t a = 0, b = 0;
  const double bare = bench::Fastest(5, [&] { a = BareLoop(files); });
  const double reader = bench::Fastest(5, [&] { b = ThroughReader(files); });
  if (a <= 0 || b <= 0 || std::llabs(a - b) > 3 * 4608) {
    std::printf("mp3_decode: the reader gave %lld bytes, the bare loop %lld\n", static_cast<long long>(b),
                static_cast<long long>(a));
    return 1;
  }
  const bool decodeMet = bench::Report("MP3 decode: reader / bare libmpg123", reader, bare, 3, 1.1);

  // Opening a recording scans every frame for its true length; a player's
  // start waits for it. Against reading the same bytes in 64 KiB blocks.
  std::vector<char> block(1 << 16);
  int64_t opened = 0, read = 0;
  const auto [open, bytes] = bench::FastestInTurn(
      10, 1,
      [&] {
        for (const auto& f : files) opened += TAudioFileReader(f).Duration();
      },
      [&] {
        for (const auto& f : files) {
          const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
          for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;) read += n;
          ::close(fd);
        }
      });
  const bool openMet = bench::Report("MP3 open (frame scan) / reading its bytes", open, bytes, 3, 5.0);
  return decodeMet && openMet && opened > 0 && read > 0 ? 0 : 1;
}
