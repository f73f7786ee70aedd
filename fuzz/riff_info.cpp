// The WAV header and LIST/INFO reader, and the INFO writer on what it read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzFile.h"
#include "recordings/RiffInfo.h"
#include "recordings/WavDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzFile file;
  const auto& path = file.Put(data, size);
  SygnalType s;
  SygnalOpisType texts;
  if (ReadWavDescriptionAt(path, s, &texts) != 0) return 0;
  if (s.DaneDlug < 0 || s.DanePocz < 0 || int64_t{s.DanePocz} * 2 + int64_t{s.DaneDlug} * 2 > int64_t(size) + 1)
    std::abort();
  for (const auto& p : PolaOpisu())
    if ((texts.*(p.Tekst)).size() > p.Max) std::abort();
  // Writing the description back and reading it again gives the same texts.
  if (WriteWavDescriptionAt(path, s, texts) == 0) {
    SygnalType again;
    SygnalOpisType back;
    if (ReadWavDescriptionAt(path, again, &back) != 0) std::abort();
    // The header room of a new recording gets its header; a RIFF file keeps its data where it was.
    const bool wasRiff = size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "RIFF";
    if (wasRiff && (again.DanePocz != s.DanePocz || again.DaneDlug != s.DaneDlug)) std::abort();
    if (back.Tyt != texts.Tyt || back.Wyk != texts.Wyk || back.iA6t != texts.iA6t) std::abort();
  }
  return 0;
}
