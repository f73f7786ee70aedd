// The MPEG decoding path of the audio file reader (libmpg123 behind it):
// frames, junk, broken and cut frames; every block read and a seek back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFile.h"
#include "audio/AudioFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzFile file;
  const std::string path = file.Put(data, size).string();
  try {
    TAudioFileReader r(path);
    const WaveFormat& f = r.Format();
    if (f.Channels < 1 || f.BlockAlign == 0 || f.SamplesPerSec == 0) std::abort();
    std::vector<char> buf(4096);
    int64_t last = 0;
    for (int round = 0; round < 2; ++round) {
      for (int blocks = 0; blocks < 100000; ++blocks) {
        const uint32_t n = r.Read(buf.data(), static_cast<uint32_t>(buf.size()));
        if (n > buf.size() || n % f.BlockAlign != 0) std::abort();
        if (n == 0) break;
        if (r.SampleStart < 0 || r.SampleEnd < r.SampleStart || r.SampleEnd > r.Duration()) std::abort();
        if (r.SampleStart < last && round == 0) std::abort();
        last = r.SampleEnd;
      }
      r.Seek(r.Duration() / 3);
      r.SetLength(r.Duration() / 4 + 1);
    }
  } catch (const EAudioReadError&) {
  }
  return 0;
}
