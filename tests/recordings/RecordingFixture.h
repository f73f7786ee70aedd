#pragma once
// A program with drive D: in a fresh folder, and builders of WAV and MPEG
// files laid out in the ways stations meet them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/SimulatedClock.h"
#include "station/Program.h"
#include "support/ScriptedOperator.h"
#include "support/TempDir.h"

namespace pelorix::test {

inline std::string Le32s(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
inline std::string Le16s(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
inline uint32_t Le32At(const std::string& s, size_t at) {
  auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// One chunk: id, size, body and a pad byte when the size is odd.
inline std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
  std::string c = id + Le32s(static_cast<uint32_t>(body.size())) + body;
  if (pad && body.size() % 2) c += '\0';
  return c;
}

inline std::string FmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                           const std::string& extra = std::string()) {
  const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  std::string b = Le16s(format) + Le16s(channels) + Le32s(rate) + Le32s(rate * align) + Le16s(align) + Le16s(bits);
  if (!extra.empty() || format == 0xFFFE) b += Le16s(static_cast<uint16_t>(extra.size())) + extra;
  return b;
}

inline std::string Riff(const std::string& chunks) { return "RIFF" + Le32s(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

// Recognisable audio bytes.
inline std::string Audio(size_t n, unsigned seed = 7) {
  std::string a(n, '\0');
  for (size_t i = 0; i < n; ++i) a[i] = static_cast<char>((i * 131 + seed) & 0xFF);
  return a;
}

inline std::string CanonicalWav(const std::string& audio, uint16_t channels = 2, uint32_t rate = 44100) {
  return Riff(Chunk("fmt ", FmtBody(1, channels, rate, 16)) + Chunk("data", audio));
}

class RecordingTest : public ::testing::Test {
 protected:
  RecordingTest() : Clock(DataCzas{2004, 3, 7, 12, 0, 0, 0, 1}), Prog(Clock, Operator) {
    Prog.Konfiguracja.System.Dyski.Set('D', Dir.Path().string());
  }
  // Writes a file below drive D: and returns its logical path.
  std::string Put(const std::string& name, const std::string& bytes) {
    WriteBytes(Dir / name, bytes);
    return "D:\\" + name;
  }
  std::string Get(const std::string& name) { return ReadBytes(Dir / name); }

  TempDir Dir;
  SimulatedClock Clock;
  ScriptedOperator Operator;
  Program Prog;
};

}  // namespace pelorix::test

namespace pelorix::test {

// One MPEG frame: the four header bytes, then filler up to its length.
inline std::string MpegFrame(unsigned char b1, unsigned char b2, unsigned char b3, size_t length,
                             const std::string& body = std::string()) {
  std::string f{char(0xFF), char(b1), char(b2), char(b3)};
  f += body;
  f.resize(length, '\x55');
  return f;
}
// MPEG-1 layer II, 48000 Hz, 192 kbit/s, stereo: 576-byte frames.
inline std::string Mp2Frame() { return MpegFrame(0xFD, 0xA4, 0x00, 576); }
// MPEG-1 layer III, 44100 Hz, stereo: 128 kbit/s frames are 417 bytes, 192 kbit/s 626.
inline std::string Mp3Frame128() { return MpegFrame(0xFB, 0x90, 0x00, 417); }
inline std::string Mp3Frame192() { return MpegFrame(0xFB, 0xB0, 0x00, 626); }

inline std::string Repeat(const std::string& s, size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// An ID3v2 tag of the given body size (syncsafe size field).
inline std::string Id3v2(uint32_t size) {
  std::string t = "ID3\x03";
  t += '\0';
  t += '\0';
  t += char((size >> 21) & 0x7F);
  t += char((size >> 14) & 0x7F);
  t += char((size >> 7) & 0x7F);
  t += char(size & 0x7F);
  t += std::string(size, '\xFF');  // cover art full of false frame syncs
  return t;
}
inline std::string Id3v1() { return "TAG" + std::string(125, 'x'); }

}  // namespace pelorix::test
