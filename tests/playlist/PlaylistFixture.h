#pragma once
// A started program with helpers to build playlist items and files.
#include <string>

#include "playlist/Pozycja.h"
#include "station/Program.h"
#include "support/ProgramFixture.h"

namespace pelorix::test {

inline PozycjaType Item(uint8_t typ, int32_t emi, int32_t trw, std::string ide = "A", int32_t mix = -1) {
  PozycjaType p;
  p.Typ = typ;
  p.Emi = emi;
  p.Trw = trw;
  p.Ide = std::move(ide);
  p.Mix = mix;
  return p;
}

inline int32_t Hms(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

struct PlaylistFixture : ProgramFixture {
  PlaylistFixture() { Start(); }
  Playlista& L() { return Prog.Lista; }
  void Set(std::initializer_list<PozycjaType> items) {
    L().WyczyscWszystko();
    for (const auto& p : items) L()[++L().Liczba] = p;
    L().Biezaca = L().Liczba > 0 ? 1 : 0;
  }
};

}  // namespace pelorix::test

namespace pelorix::test {

inline std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string Le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// A mono 8000 Hz 16-bit WAV file of the given length with INFO tags
// (id, text) as the program writes them.
inline std::string TestWav(int32_t ms, std::initializer_list<std::pair<std::string, std::string>> tags = {}) {
  const uint32_t bytes = static_cast<uint32_t>(ms) * 16;  // 8000 samples/s x 2 bytes
  std::string fmt = Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
  std::string body = "WAVE";
  body += "fmt " + Le32(16) + fmt;
  body += "data" + Le32(bytes) + std::string(bytes, '\0');
  if (tags.size() > 0) {
    std::string info = "INFO";
    for (const auto& [id, text] : tags) {
      std::string t = text + '\0';
      info += id + Le32(static_cast<uint32_t>(t.size())) + t;
      if (t.size() % 2) info += '\0';
    }
    body += "LIST" + Le32(static_cast<uint32_t>(info.size())) + info;
  }
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace pelorix::test
