// Computing a recording's overview against decoding it alone: an MP3
// (encoded music-like sound) against reading it through the reader, and a
// WAV against a raw read of its bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "audio/AudioFileReader.h"
#include "audio/AudioFixtures.h"
#include "recordings/Przeglad.h"

using namespace pelorix;

namespace {

size_t sink = 0;

void DecodeAll(const std::string& path) {
  TAudioFileReader r(path);
  std::vector<int16_t> buffer(32768 * 2);
  while (const uint32_t n = r.Read(buffer.data(), static_cast<uint32_t>(buffer.size() * 2))) sink += n + buffer[0];
}

void RawRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(1 << 16);
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) sink += static_cast<size_t>(n) + buffer[0];
  ::close(fd);
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  const int rate = 44100;
  // Two minutes of a tone whose loudness wanders, as music does.
  const int64_t frames = int64_t{rate} * 120;
  std::vector<int16_t> s(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    const double env = 0.3 + 0.25 * std::sin(i * 2 * M_PI / (rate * 7.0));
    const auto v = static_cast<int16_t>(32767 * env * std::sin(i * 2 * M_PI * 440.0 / rate));
    s[i * 2] = v;
    s[i * 2 + 1] = static_cast<int16_t>(v / 2);
  }
  const std::string mp3 = (dir.Path() / "A.MP3").string(), wav = (dir.Path() / "A.WAV").string();
  if (!test::WriteMp3(mp3, rate, 2, s) || !test::WriteWav16(wav, rate, 2, s)) {
    std::fprintf(stderr, "cannot write the test recordings\n");
    return 1;
  }
  bool ok = true;
  const double decode = bench::Fastest(3, [&] { DecodeAll(mp3); });
  const double overviewMp3 = bench::Fastest(3, [&] { sink += ObliczPrzeglad(mp3).size(); });
  ok &= bench::Report("overview of an MP3 / decoding it", overviewMp3, decode, 12000, 1.2);
  const double raw = bench::Fastest(5, [&] { RawRead(wav); });
  const double overviewWav = bench::Fastest(5, [&] { sink += ObliczPrzeglad(wav).size(); });
  ok &= bench::Report("overview of a WAV / raw read of it", overviewWav, raw, 12000, 5.0);
  std::printf("(%zu)\n", sink % 10);
  return ok ? 0 : 1;
}
