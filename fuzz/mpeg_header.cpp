// The MPEG format reader: tags, frame sync and VBR measurement.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "recordings/MpegHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzFile file;
  MpegFormat f;
  if (ReadMpegFormat(file.Put(data, size), f) != 0) std::abort();
  if (f.Found && (f.FirstFrame < 0 || f.DataBytes < 0 || f.FirstFrame + f.DataBytes > int64_t(size))) std::abort();
  if (f.DurationMs < 0) std::abort();
  return 0;
}
