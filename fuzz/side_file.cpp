// The side-file reader, and the side file written from what it read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Text.h"
#include "recordings/SideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  SygnalOpisType texts;
  ReadDatLines(std::string_view(reinterpret_cast<const char*>(data), size), texts);
  for (const auto& p : PolaOpisu())
    if ((texts.*(p.Tekst)).size() > p.Max) std::abort();
  SygnalType s;
  const std::string written = DatFileText(s, texts);
  SygnalOpisType back;
  ReadDatLines(written, back);
  // A line break inside a text is written as a space.
  std::string pta = texts.Pta;
  for (char& c : pta)
    if (c == '\r' || c == '\n') c = ' ';
  if (back.Pta != std::string(TrimSpaces(pta))) std::abort();
  return 0;
}
