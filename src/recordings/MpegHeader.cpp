#include "recordings/MpegHeader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>

#include "recordings/BinaryFile.h"

namespace pelorix {
namespace {

// Bit rates in kbit/s by bit-rate index; index 0 is free format, 15 invalid.
constexpr uint16_t kMpeg1[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // layer III
};
constexpr uint16_t kMpeg2[2][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // layers II and III
};
constexpr uint32_t kRates[3] = {44100, 48000, 32000};

// How far into the file the first frame is looked for.
constexpr int64_t kSyncLimit = 65536;

uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Frame {
  bool Valid = false;
  int Layer = 0;    // 1..3
  int Version = 1;  // 1, 2, 25
  uint32_t Rate = 0;
  uint16_t Kbps = 0;
  int64_t Length = 0;  // bytes, 0 when free format
  int Samples = 0;
};

Frame ParseFrame(uint32_t h) {
  Frame f;
  if ((h & 0xFFE00000u) != 0xFFE00000u) return f;
  const int versionBits = (h >> 19) & 3;
  const int layerBits = (h >> 17) & 3;
  const int rateIndex = (h >> 10) & 3;
  const int brIndex = (h >> 12) & 15;
  if (versionBits == 1 || layerBits == 0 || rateIndex == 3 || brIndex == 15) return f;
  f.Version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  f.Layer = 4 - layerBits;
  f.Rate = kRates[rateIndex] / (f.Version == 1 ? 1 : f.Version == 2 ? 2 : 4);
  f.Kbps = f.Version == 1 ? kMpeg1[f.Layer - 1][brIndex] : kMpeg2[f.Layer == 1 ? 0 : 1][brIndex];
  const int padding = (h >> 9) & 1;
  const int64_t bps = int64_t{f.Kbps} * 1000;
  if (f.Layer == 1) {
    f.Samples = 384;
    f.Length = bps ? (12 * bps / f.Rate + padding) * 4 : 0;
  } else {
    f.Samples = f.Layer == 3 && f.Version != 1 ? 576 : 1152;
    f.Length = bps ? int64_t{f.Samples} / 8 * bps / f.Rate + padding : 0;
  }
  f.Valid = true;
  return f;
}

// The shortest frame a stream of this layer, version and rate can have
// (the lowest bit rate, no padding): no stream holds more frames than its
// bytes divided by this.
int64_t ShortestFrame(const Frame& f) {
  const int kbps = f.Version == 1 ? kMpeg1[f.Layer - 1][1] : kMpeg2[f.Layer == 1 ? 0 : 1][1];
  const int64_t bps = int64_t{kbps} * 1000;
  const int64_t length = f.Layer == 1 ? 12 * bps / f.Rate * 4 : int64_t{f.Samples} / 8 * bps / f.Rate;
  return std::max<int64_t>(length, 1);
}

bool SameStream(const Frame& a, const Frame& b) {
  return b.Valid && a.Layer == b.Layer && a.Version == b.Version && a.Rate == b.Rate;
}

// ID3v2 tags at the start: their declared size, footer included.
int64_t SkipId3v2(WindowReader& r) {
  int64_t at = 0;
  unsigned char h[10];
  while (r.Read(at, h, 10) && std::memcmp(h, "ID3", 3) == 0 && h[3] != 0xFF && h[4] != 0xFF &&
         ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0) {
    const int64_t size = (int64_t{h[6]} << 21) | (int64_t{h[7]} << 14) | (int64_t{h[8]} << 7) | h[9];
    at += 10 + size + ((h[5] & 0x10) ? 10 : 0);
  }
  return at;
}

// The end of the audio data: ID3v1 and APE tags at the end are left out.
// One read of the file's tail finds them in the usual case.
int64_t DataEnd(BinaryFile& file, int64_t start) {
  constexpr int64_t kTail = 288;  // two tag ends of 128 bytes and an APE footer before them
  int64_t end = file.Size();
  unsigned char tail[kTail];
  const int64_t tailStart = std::max(start, end - kTail);
  if (tailStart >= end) return end;
  const int64_t tailEnd = end;
  if (file.ReadAt(tailStart, tail, static_cast<size_t>(tailEnd - tailStart)) != 0) return end;
  auto bytesAt = [&](int64_t pos, unsigned char* out, size_t n) {
    if (pos >= tailStart && pos + static_cast<int64_t>(n) <= tailEnd) {
      std::memcpy(out, tail + (pos - tailStart), n);
      return true;
    }
    return file.ReadAt(pos, out, n) == 0;
  };
  for (int round = 0; round < 2 && end - start >= 32; ++round) {
    unsigned char v1[3];
    if (end - start >= 128 && bytesAt(end - 128, v1, 3) && std::memcmp(v1, "TAG", 3) == 0) {
      end -= 128;
      continue;
    }
    unsigned char footer[32];
    if (bytesAt(end - 32, footer, 32) && std::memcmp(footer, "APETAGEX", 8) == 0) {
      const uint32_t size = Le32(footer + 12);  // footer and items
      const bool header = (Le32(footer + 20) & 0x80000000u) != 0;
      const int64_t whole = int64_t{size} + (header ? 32 : 0);
      if (whole >= 32 && whole <= end - start) {
        end -= whole;
        continue;
      }
    }
    break;
  }
  return end;
}

// The first frame header at or after from that is followed by a frame of
// the same stream (or by the end of the data).
int64_t Sync(WindowReader& r, int64_t from, int64_t end, Frame& found) {
  unsigned char b[4];
  for (int64_t at = from; at + 4 <= end && at < from + kSyncLimit; ++at) {
    if (!r.Read(at, b, 1)) return -1;
    if (b[0] != 0xFF) continue;
    if (!r.Read(at, b, 4)) return -1;
    const Frame f = ParseFrame(Be32(b));
    if (!f.Valid) continue;
    if (f.Length > 0 && at + f.Length + 4 <= end) {
      if (!r.Read(at + f.Length, b, 4) || !SameStream(f, ParseFrame(Be32(b)))) continue;
    }
    found = f;
    return at;
  }
  return -1;
}

// What the first frame may carry instead of audio: a Xing/Info or VBRI
// header, and in a Xing header LAME's encoder delay and padding, which a
// gapless decoder leaves out of the sound.
struct FirstFrameHeader {
  bool Present = false;
  bool Vbr = false;     // "Xing" or "VBRI"; "Info" marks a constant bit rate
  int64_t Frames = 0;   // audio frames after it, 0 when not given
  int64_t Bytes = -1;   // bytes of the stream, -1 when not given
  int64_t Trimmed = 0;  // encoder delay + padding, in samples
};

FirstFrameHeader ReadFirstFrameHeader(WindowReader& r, int64_t at, const Frame& f) {
  FirstFrameHeader out;
  constexpr int64_t kSpan = 256;
  const int64_t span = std::min<int64_t>(f.Length > 0 ? f.Length : kSpan, kSpan);
  unsigned char buf[kSpan];
  std::memset(buf, 0, sizeof buf);
  int64_t n = span;
  while (n > 0 && !r.Read(at, buf, static_cast<size_t>(n))) --n;
  for (int64_t i = 4; i + 16 <= n; ++i) {
    if (std::memcmp(buf + i, "Xing", 4) == 0 || std::memcmp(buf + i, "Info", 4) == 0) {
      out.Present = true;
      out.Vbr = buf[i] == 'X';
      const uint32_t flags = Be32(buf + i + 4);
      int64_t lame = i + 8;
      if (flags & 1) {
        out.Frames = Be32(buf + lame);
        lame += 4;
      }
      if (flags & 2) {
        out.Bytes = Be32(buf + lame);
        lame += 4;
      }
      if (flags & 4) lame += 100;
      if (flags & 8) lame += 4;
      // The encoder's name (LAME, libavcodec's Lavc/Lavf, GOGO), then its delay
      // and padding as two 12-bit numbers 21 bytes in.
      const auto encoder = [&](const char* name) { return std::memcmp(buf + lame, name, 4) == 0; };
      if (lame + 24 <= n && (encoder("LAME") || encoder("Lavf") || encoder("Lavc") || encoder("GOGO"))) {
        const unsigned char* d = buf + lame + 21;
        const int delay = d[0] << 4 | d[1] >> 4;
        const int padding = (d[1] & 0x0F) << 8 | d[2];
        out.Trimmed = delay + padding;
      }
      return out;
    }
    if (std::memcmp(buf + i, "VBRI", 4) == 0) {
      out.Present = true;
      out.Vbr = true;
      return out;
    }
  }
  return out;
}

// The frames of a stream whose first frames all have the bit rate of the
// first one, from its length: with padding the frames average the exact
// length, without it (twolame's default) they all have the whole bytes of
// it. -1 when the bit rate varies, and the frames must be counted.
int64_t ConstantRateFrames(WindowReader& r, int64_t at, int64_t end, const Frame& first) {
  // The frames in the first 2 KiB (at least two) tell whether padding is used.
  constexpr int64_t kSpan = 2048;
  bool padded = false;
  int64_t pos = at;
  unsigned char b[4];
  for (int i = 0; pos + 4 <= end && (i < 2 || pos + 4 <= at + kSpan); ++i) {
    if (!r.Read(pos, b, 4)) break;
    const uint32_t h = Be32(b);
    const Frame f = ParseFrame(h);
    if (!SameStream(first, f) || f.Kbps != first.Kbps || f.Length <= 0) return -1;
    if ((h >> 9) & 1) padded = true;
    pos += f.Length;
  }
  const double exact = first.Layer == 1 ? 12.0 * first.Kbps * 1000 / first.Rate * 4
                                        : first.Samples / 8.0 * first.Kbps * 1000 / first.Rate;
  const double length = padded ? exact : std::floor(exact);
  return std::llround((end - at) / length);
}

// Counts the whole frames of the stream from its first frame to the end of
// the data, reading in large blocks; junk and broken frames between them
// are passed over as a decoder's resync does.
int64_t CountFrames(BinaryFile& file, WindowReader& r, int64_t at, int64_t end, const Frame& first, bool& varies) {
  constexpr size_t kBlock = 1 << 16;
  std::string block(kBlock, '\0');
  int64_t blockStart = -1, blockSize = 0;
  auto headerAt = [&](int64_t pos, uint32_t& h) {
    if (pos < blockStart || pos + 4 > blockStart + blockSize) {
      const int64_t got = file.ReadSomeAt(pos, block.data(), static_cast<size_t>(std::min<int64_t>(kBlock, end - pos)));
      if (got < 4) return false;
      blockStart = pos;
      blockSize = got;
    }
    h = Be32(reinterpret_cast<const unsigned char*>(block.data()) + (pos - blockStart));
    return true;
  };
  int64_t frames = 0;
  int64_t pos = at;
  uint32_t h = 0;
  while (pos + 4 <= end && headerAt(pos, h)) {
    const Frame f = ParseFrame(h);
    if (SameStream(first, f) && f.Length > 0) {
      if (pos + f.Length > end) break;  // a cut last frame is not decoded
      if (f.Kbps != first.Kbps) varies = true;
      ++frames;
      pos += f.Length;
      continue;
    }
    Frame next;
    const int64_t again = Sync(r, pos + 1, end, next);
    if (again < 0) break;
    pos = again;
  }
  return frames;
}

}  // namespace

void DecodeMpegHeader(uint32_t header, MpegFormat& f) {
  f.Header = header;
  const int layerBits = (header >> 17) & 3;  // bits 14-15
  const int brIndex = (header >> 12) & 15;   // bits 17-20
  const int rateIndex = (header >> 10) & 3;  // bits 21-22
  const int mode = (header >> 6) & 3;        // bits 25-26
  const bool mpeg1 = (header >> 19) & 1;     // bit 13
  f.Layer = layerBits == 0 ? 0 : 4 - layerBits;
  f.Version = mpeg1 ? 1 : ((header >> 20) & 1) ? 2 : 25;
  f.TableRate = static_cast<uint16_t>(kRates[rateIndex == 3 ? 2 : rateIndex]);
  f.Channels = mode == 3 ? 1 : 2;
  if (f.Layer == 0 || brIndex == 15)
    f.Bitrate = 0;
  else if (f.Version == 1)
    f.Bitrate = kMpeg1[f.Layer - 1][brIndex];
  else
    f.Bitrate = kMpeg2[f.Layer == 1 ? 0 : 1][brIndex];
}

uint16_t ReadMpegFormat(const fs::path& path, MpegFormat& out, bool measure) {
  BinaryFile file;
  if (const uint16_t e = file.Open(path, BinaryFile::ReadOnly)) return e;
  ReadMpegFormat(file, out, measure);
  return file.Close();
}

void ReadMpegFormat(BinaryFile& file, MpegFormat& out, bool measure) {
  out = MpegFormat{};
  WindowReader r(file);
  const int64_t start = SkipId3v2(r);
  const int64_t end = DataEnd(file, start);
  Frame first;
  const int64_t at = Sync(r, start, end, first);
  if (at < 0) return;

  unsigned char b[4];
  r.Read(at, b, 4);
  DecodeMpegHeader(Be32(b), out);
  out.Found = true;
  out.FirstFrame = at;
  out.DataBytes = end - at;

  out.Rate = first.Rate;
  if (!measure || first.Length <= 0) return;  // free format: no frame lengths to walk
  const FirstFrameHeader header = ReadFirstFrameHeader(r, at, first);
  bool varies = false;
  const int64_t from = header.Present ? at + first.Length : at;
  int64_t frames = -1;
  if (header.Vbr && header.Frames > 0) {
    // The header's count stands when its byte count covers the file: a
    // file with more behind it (another one joined on) is counted whole.
    // A count the file's bytes cannot hold (a forged or broken header) is
    // not believed: the frames are counted instead.
    constexpr int64_t kLongestFrame = 2881;
    const bool fits = header.Frames <= (end - from) / ShortestFrame(first) + 1;
    if (fits && (header.Bytes < 0 || header.Bytes + 2 * kLongestFrame >= end - at)) {
      frames = header.Frames;
      varies = true;
    }
  } else if (!header.Vbr) {
    frames = ConstantRateFrames(r, from, end, first);
  }
  if (frames < 0) frames = CountFrames(file, r, from, end, first, varies);
  out.Vbr = varies;
  out.Samples = std::max<int64_t>(0, frames * first.Samples - header.Trimmed);
  out.DurationMs = (out.Samples * 1000 + first.Rate / 2) / first.Rate;
}

}  // namespace pelorix
