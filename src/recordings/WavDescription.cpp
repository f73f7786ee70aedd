/*
 * Reads and writes a WAV record's header fields and INFO texts. Reading walks the RIFF chunks with
 * WindowReader and WalkRiff, falls back to the fixed 44-byte header offsets when the file is not
 * RIFF, and clips the declared data length to what the file holds. Writing first goes through
 * WriteHeaderFields, which handles three cases (zeroed header room, canonical layout, any other
 * layout), then WriteInfoTags, and gives the first 44 bytes back when the tags fail. The Program
 * overloads resolve Adres to a path and leave the result in LastIoResult.
 */
#include "recordings/WavDescription.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "recordings/BinaryFile.h"
#include "recordings/NativePath.h"
#include "recordings/RiffInfo.h"
#include "recordings/Rounding.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

struct FmtFields {
  uint16_t Format = 0;
  uint16_t Channels = 0;
  uint32_t Rate = 0;
  uint16_t Bits = 0;
};

// Offsets in a fmt chunk body: format tag at 0, channels at 2, sample rate at 4, bits per sample
// at 14; the byte rate and block align between them are not read.
FmtFields FmtFrom(const unsigned char* p) {
  return FmtFields{Le16(p), Le16(p + 2), Le32(p + 4), Le16(p + 14)};
}

// The nine rates SetPlaybackRate maps to a Krotnosc; a canonical layout needs one of them.
bool ListedRate(uint32_t rate) {
  switch (rate) {
    case 8000: case 11025: case 12000: case 16000: case 22050: case 24000: case 32000: case 44100: case 48000:
      return true;
    default:
      return false;
  }
}

// Bytes of audio data the file really holds after the data header.
int64_t DataBytes(int64_t declared, int64_t start, int64_t fileSize) {
  // Example: declared 1000, start 44, file size 544 gives min(1000, 500) = 500; a negative
  // declared size or room gives 0.
  return std::clamp<int64_t>(declared, 0, std::max<int64_t>(0, fileSize - start));
}

int32_t WordsOf(int64_t bytes) { return static_cast<int32_t>(std::min(Zaokraglij(bytes / 2.0), kInt32Max)); }

// RIFF size is data plus 36 (the 44 bytes minus the first 8); byte rate and block align assume
// 2-byte samples, and bits is always written as 16 whatever Bity holds.
void CanonicalHeader(const SygnalType& s, uint32_t dataBytes, unsigned char h[44]) {
  std::memcpy(h, "RIFF", 4);
  PutLe32(h + 4, dataBytes + 36);
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  PutLe32(h + 16, 16);
  PutLe16(h + 20, s.FormatWAV);
  PutLe16(h + 22, s.Kanaly);
  PutLe32(h + 24, s.CzestProbk);
  PutLe32(h + 28, static_cast<uint32_t>(Zaokraglij(s.CzestProbk * 2.0 * s.Kanaly)));
  PutLe16(h + 32, static_cast<uint16_t>(s.Kanaly * 2));
  PutLe16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutLe32(h + 40, dataBytes);
}

uint16_t WriteHeaderFields(BinaryFile& f, const SygnalType& s) {
  WindowReader r(f);
  const RiffLayout l = WalkRiff(r);
  // DaneDlug counts 16-bit words, so bytes are twice it; a negative length counts as zero.
  const int64_t wantBytes = static_cast<int64_t>(std::max(s.DaneDlug, 0)) * 2;
  unsigned char h[44];

  if (!l.Riff) {
    // Only the room CreateEmptyWav left may take a header.
    unsigned char old[44] = {};
    // A file shorter than 44 bytes is compared only over the bytes it has; a failed read or any
    // non-zero byte refuses the write.
    const size_t n = static_cast<size_t>(std::min<int64_t>(44, f.Size()));
    if (f.ReadAt(0, old, n) != 0) return kBladFormatu;
    if (std::any_of(old, old + n, [](unsigned char b) { return b != 0; })) return kBladFormatu;
    // The header's data chunk must take in everything after it (but an odd byte).
    const int64_t after = std::max<int64_t>(0, f.Size() - 44);
    // Example: DaneDlug 500 wants 1000 bytes; a 1045-byte file leaves 1001 after the header and is
    // accepted, a 1046-byte file is refused.
    if (wantBytes > after || after - wantBytes > 1) return kBladFormatu;
    CanonicalHeader(s, static_cast<uint32_t>(wantBytes), h);
    return f.WriteAt(0, h, 44);
  }

  // Without a fmt body of at least 16 bytes and a data chunk the record cannot be checked against
  // the file.
  if (!l.HasFmt || l.FmtSize < 16 || !l.HasData) return kBladFormatu;
  unsigned char raw[16];
  if (f.ReadAt(l.FmtPos, raw, 16) != 0) return kBladFormatu;
  const FmtFields file = FmtFrom(raw);
  const int64_t haveBytes = DataBytes(l.DataSize, l.DataPos, f.Size());
  // The length the record was read with keeps the chunk's own size.
  const bool sameLength = WordsOf(haveBytes) == s.DaneDlug;

  // Canonical means fmt right after the 12-byte RIFF/WAVE preamble, 16 bytes long, data body at
  // byte 44, format tag 1, 16 bits and a listed rate.
  const bool canonical = l.FmtPos == 20 && l.FmtSize == 16 && l.DataPos == 44 && file.Format == 1 &&
                         file.Bits == 16 && ListedRate(file.Rate);
  if (canonical) {
    // A new length is taken only when the data then runs to the end of the
    // file (a recording just made): anything else would hide audio or chunks.
    const int64_t after = f.Size() - 44;
    if (!sameLength && (wantBytes > after || after - wantBytes > 1)) return kBladFormatu;
    // With an unchanged length the written size never exceeds what the file holds, so a truncated
    // file's header shrinks to its real data.
    const uint32_t bytes = static_cast<uint32_t>(sameLength ? std::min<int64_t>(l.DataSize, haveBytes) : wantBytes);
    CanonicalHeader(s, bytes, h);
    return f.WriteAt(0, h, 44);
  }

  // Any other layout: the header is left as it stands, and a record that
  // does not describe it is refused rather than written at the wrong place.
  SygnalType fromFile;
  // The record holds the mapped playback rate, not the file's, so the file rate goes through the
  // same rule before the two are compared.
  SetPlaybackRate(fromFile, file.Rate);
  if (s.FormatWAV != file.Format || s.Kanaly != file.Channels || s.Bity != file.Bits ||
      s.RozmiarFmt != l.FmtSize || s.CzestProbk != fromFile.CzestProbk || !sameLength)
    return kBladFormatu;
  return 0;
}

}  // namespace

// Example: 22050 gives Krotnosc 2, CzestProbk 22050 and CzestOdtw 44100; an unlisted rate such as
// 96000 is treated as 44100 with Krotnosc 1.
void SetPlaybackRate(SygnalType& s, uint32_t fileRate) {
  switch (fileRate) {
    case 32000: case 44100: case 48000: s.Krotnosc = 1; break;
    case 16000: case 22050: case 24000: s.Krotnosc = 2; break;
    case 8000: case 11025: case 12000: s.Krotnosc = 4; break;
    default:
      s.Krotnosc = 1;
      fileRate = 44100;
      break;
  }
  s.CzestProbk = static_cast<uint16_t>(fileRate);
  s.CzestOdtw = static_cast<uint16_t>(fileRate * s.Krotnosc);
}

uint16_t ReadWavDescriptionAt(const fs::path& path, SygnalType& s, SygnalOpisType* texts) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadOnly)) return r;
  const uint16_t r = ReadWavDescription(f, s, texts);
  const uint16_t c = f.Close();
  // A read error takes precedence over a close error.
  return r ? r : c;
}

uint16_t ReadWavDescription(BinaryFile& f, SygnalType& s, SygnalOpisType* texts) {
  WindowReader r(f);
  unsigned char h[44];
  if (!r.Read(0, h, 44)) return kBladFormatu;
  const RiffLayout l = WalkRiff(r);

  // Outside RIFF the fields come from the canonical offsets of the 44 bytes just read, with the
  // data counted from byte 0.
  int64_t start = 0;
  int64_t declared = Le32(h + 40);
  FmtFields fmt = FmtFrom(h + 20);
  uint32_t fmtSize = Le32(h + 16);
  if (l.Riff) {
    // A RIFF file without a data chunk is described with no audio.
    start = l.HasData ? l.DataPos : 0;
    declared = l.HasData ? l.DataSize : 0;
    // The format from the fmt chunk where it really stands.
    if (l.FmtRead) {
      fmt = FmtFrom(l.Fmt);
      fmtSize = l.FmtSize;
    }
  }
  const int64_t bytes = DataBytes(declared, start, f.Size());

  s.Rodzaj = kRodzajWav;
  s.FormatWAV = fmt.Format;
  s.RozmiarFmt = fmtSize;
  s.Tytul = "Bez opisu";
  s.Kanaly = fmt.Channels;
  s.Bity = fmt.Bits;
  SetPlaybackRate(s, fmt.Rate);
  s.CzestPliku = fmt.Rate;
  // DanePocz, DaneDlug and DaneKon are in 16-bit words, each capped at the int32 maximum.
  s.DanePocz = static_cast<int32_t>(std::min(start / 2, kInt32Max));
  s.DaneDlug = WordsOf(bytes);
  s.DaneKon = static_cast<int32_t>(std::min<int64_t>(int64_t{s.DanePocz} + s.DaneDlug, kInt32Max));
  s.Pozycja = s.DanePocz;
  s.Bitrate = 1;
  if (texts) {
    ClearDescription(*texts);
    ReadInfoTags(r, l, *texts);
    // The title is the INFO title cut to kMaxTytul characters; without texts it stays "Bez opisu".
    s.Tytul = texts->Tyt.substr(0, kMaxTytul);
    TextsToTimes(*texts, s);
  }
  return 0;
}

uint16_t WriteWavDescriptionAt(const fs::path& path, const SygnalType& s, const SygnalOpisType& texts) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadWrite)) return r;
  // The header as it stands, given back when the description cannot be
  // written: a failed save leaves the file as it was.
  unsigned char header[44];
  const bool haveHeader = f.ReadAt(0, header, sizeof header) == 0;
  // A refused header returns before the INFO chunk is touched, so nothing at all is written.
  if (const uint16_t w = WriteHeaderFields(f, s)) return w;
  const uint16_t w = WriteInfoTags(f, texts);
  // The original header is given back only when all 44 bytes could be read before.
  if (w != 0 && haveHeader) f.WriteAt(0, header, sizeof header);
  const uint16_t c = f.Close();
  return w ? w : c;
}

uint16_t CreateEmptyWavAt(const fs::path& path) {
  // Mode "wb" empties an existing file; a failed open gives the errno-based file error, a failed
  // write or close gives 101.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return ErrnoToFileError(true);
  const unsigned char zeros[44] = {};
  const bool written = std::fwrite(zeros, 1, sizeof zeros, out) == sizeof zeros;
  const bool closed = std::fclose(out) == 0;
  return written && closed ? 0 : 101;
}

void ReadWavDescription(Program& p, SygnalType& s, bool withTexts) {
  BinaryFile f;
  // When the recording cannot be opened the record is left unchanged.
  p.LastIoResult = OpenRecording(p, s.Adres, f, BinaryFile::ReadOnly);
  if (p.LastIoResult != 0) return;
  p.LastIoResult = ReadWavDescription(f, s, withTexts ? &p.SygnalOpis : nullptr);
  const uint16_t c = f.Close();
  if (p.LastIoResult == 0) p.LastIoResult = c;
}

void WriteWavDescription(Program& p, const SygnalType& s) {
  SygnalOpisType copy = p.SygnalOpis;
  TimesToTexts(s, copy);
  fs::path native;
  p.LastIoResult = NativeRecordingPath(p, s.Adres, native);
  if (p.LastIoResult == 0) p.LastIoResult = WriteWavDescriptionAt(native, s, copy);
}

void CreateEmptyWav(Program& p, const SygnalType& s) {
  fs::path native;
  p.LastIoResult = NativeRecordingPath(p, s.Adres, native);
  if (p.LastIoResult == 0) p.LastIoResult = CreateEmptyWavAt(native);
}

}  // namespace pelorix
