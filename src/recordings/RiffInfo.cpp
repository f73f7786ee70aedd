#include "recordings/RiffInfo.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/Text.h"

namespace pelorix {
namespace {

// Tags in the order they are written.
constexpr const char* kKolejnoscTagow[] = {
    "IARL", "IART", "ICMS", "ICMT", "ICOP", "ICRD", "ICRP", "IDIM", "IDPI", "IENG", "IGNR", "IKEY", "ILGT",
    "IMED", "INAM", "IPLT", "IPRD", "ISBJ", "ISFT", "ISHP", "ISRC", "ISRF", "ITCH", "ipta", "iwyk", "ikom",
    "iaut", "izak", "ipro", "iwyd", "irok", "ikod", "ibpm", "iktg", "itot", "itin", "itou", "itmx", "itnp",
    "itnk", "itfi", "itfo", "itlp", "itlk", "itfp", "itfk", "iprg", "iobw", "idah", "iarh", "idyr", "iork",
    "icho", "iwy2", "iwy3", "incd", "icas", "ikat", "inad", "iA1z", "iA1t", "iA2z", "iA2t", "iA3z", "iA3t",
    "iA4z", "iA4t", "iA5z", "iA5t", "iA6z", "iA6t",
};

// Standard tags kept only as one-character fields: written, never read.
const PoleOpisu* FieldOfTag(std::string_view tag, bool forReading) {
  const PoleOpisu* p = PoleTagu(tag);
  if (!p || !forReading || tag[0] != 'I') return p;
  return tag == "ICMT" || tag == "ICRD" || tag == "IENG" || tag == "ISFT" || tag == "IKEY" ? p : nullptr;
}

int64_t Padded(uint32_t size) { return static_cast<int64_t>(size) + (size & 1); }

// Whole seconds of the older tags as a mm:ss.mmm text.
std::string OldSeconds(std::string_view value) {
  const auto v = ParseInt(value);
  if (!v || *v < 0) return std::string();
  if (*v < 10) return "00:0" + std::to_string(*v) + ".000";
  if (*v < 60) return "00:" + std::to_string(*v) + ".000";
  return "01:00.000";
}

}  // namespace

bool IsRiff(BinaryFile& f) {
  char id[4];
  return f.ReadAt(0, id, 4) == 0 && std::memcmp(id, "RIFF", 4) == 0;
}

RiffLayout WalkRiff(WindowReader& r) {
  RiffLayout l;
  char riff[4];
  if (!r.Read(0, riff, 4) || std::memcmp(riff, "RIFF", 4) != 0) return l;
  l.Riff = true;
  int64_t at = 12;
  unsigned char h[8];
  while (r.Read(at, h, 8)) {
    const uint32_t n = Le32(h + 4);
    if (!l.HasFmt && std::memcmp(h, "fmt ", 4) == 0) {
      l.HasFmt = true;
      l.FmtPos = at + 8;
      l.FmtSize = n;
      l.FmtRead = n >= 16 && r.Read(l.FmtPos, l.Fmt, 16);
    } else if (!l.HasData && std::memcmp(h, "data", 4) == 0) {
      l.HasData = true;
      l.DataPos = at + 8;
      l.DataSize = n;
    } else if (!l.HasList && std::memcmp(h, "LIST", 4) == 0) {
      // The first list of type INFO; other lists (cue labels and the like)
      // are passed by.
      char type[4];
      if (r.Read(at + 8, type, 4) && std::memcmp(type, "INFO", 4) == 0) {
        l.HasList = true;
        l.ListPos = at;
      }
    }
    at += 8 + Padded(n);
  }
  return l;
}

bool FindChunk(BinaryFile& f, std::string_view id, uint32_t& size, int64_t& pos) {
  if (!IsRiff(f)) return false;
  size = 0;
  pos = 0;
  WindowReader r(f);
  int64_t at = 12;
  unsigned char h[8];
  while (r.Read(at, h, 8)) {
    const uint32_t n = Le32(h + 4);
    if (id.size() == 4 && std::memcmp(h, id.data(), 4) == 0) {
      size = n;
      pos = at + 8;
      return true;
    }
    at += 8 + Padded(n);
  }
  return false;
}

uint16_t FindChunk(const fs::path& path, std::string_view id, uint32_t& size, int64_t& pos) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadOnly)) return r;
  FindChunk(f, id, size, pos);
  return f.Close();
}

void ReadInfoTags(BinaryFile& f, SygnalOpisType& opis) {
  WindowReader r(f);
  ReadInfoTags(r, WalkRiff(r), opis);
}

void ReadInfoTags(WindowReader& r, const RiffLayout& layout, SygnalOpisType& opis) {
  // Only the first INFO list is looked at.
  if (!layout.HasList) return;
  int64_t at = layout.ListPos;
  unsigned char h[8];
  char type[4];
  if (!r.Read(at + 8, type, 4) || std::memcmp(type, "INFO", 4) != 0) return;
  // Sub-chunks follow one another to the end of the file.
  at += 12;
  unsigned char body[100];
  while (r.Read(at, h, 8)) {
    const uint32_t n = Le32(h + 4);
    at += 8;
    const std::string_view tag(reinterpret_cast<const char*>(h), 4);
    if (n <= 100) {
      if (!r.Read(at, body, n)) return;
      // The text ends at its NUL; one written without it keeps its last letter.
      size_t len = 0;
      while (len < n && body[len] != 0) ++len;
      const std::string_view value(reinterpret_cast<const char*>(body), len);
      if (!value.empty()) {
        if (tag == "intr" || tag == "imix") {
          std::string text = OldSeconds(value);
          if (!text.empty()) (tag == "intr" ? opis.Int : opis.Mix) = std::move(text);
        } else if (const PoleOpisu* pole = FieldOfTag(tag, true)) {
          opis.*(pole->Tekst) = Cp1250ToMazovia(value.substr(0, pole->Max));
        }
      }
    }
    at += Padded(n);
  }
}

uint16_t ReadInfoTags(const fs::path& path, SygnalOpisType& opis) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadOnly)) return r;
  ReadInfoTags(f, opis);
  return f.Close();
}

uint16_t WriteInfoTags(BinaryFile& f, const SygnalOpisType& opis) {
  if (!IsRiff(f)) return 0;
  uint32_t dataSize = 0;
  int64_t dataPos = 0;
  const bool hasData = FindChunk(f, "data", dataSize, dataPos);

  // Remove the old INFO chunk: as the last chunk it is cut off; with other
  // chunks after it (the audio data, its format, cue points, tags) it is
  // renamed JUNK, so that nothing that follows it is lost.
  int64_t at = 12;
  unsigned char h[12];
  while (f.ReadAt(at, h, 8) == 0) {
    const uint32_t n = Le32(h + 4);
    if (std::memcmp(h, "LIST", 4) == 0) {
      if (f.ReadAt(at + 8, h + 8, 4) != 0) break;
      if (std::memcmp(h + 8, "INFO", 4) == 0) {
        const int64_t next = at + 8 + Padded(n);
        if ((hasData && dataPos > at) || next + 8 <= f.Size()) {
          if (const uint16_t w = f.WriteAt(at, "JUNK", 4)) return w;
          at += 8 + Padded(n);
          continue;
        }
        if (const uint16_t t = f.Truncate(at)) return t;
        break;
      }
    }
    at += 8 + Padded(n);
  }
  // The new chunk must follow the last one: a chunk that claims bytes past
  // the end of the file gets the size it really has, and a stub too short
  // to be a chunk header is dropped.
  at = 12;
  while (at < f.Size()) {
    if (f.Size() - at < 8) {
      if (const uint16_t t = f.Truncate(at)) return t;
      break;
    }
    if (f.ReadAt(at, h, 8) != 0) break;
    const uint32_t n = Le32(h + 4);
    if (at + 8 + n > f.Size()) {
      unsigned char real[4];
      PutLe32(real, static_cast<uint32_t>(f.Size() - at - 8));
      if (const uint16_t w = f.WriteAt(at + 4, real, 4)) return w;
      break;
    }
    at += 8 + Padded(n);
  }
  // Every chunk starts at an even position.
  if (f.Size() % 2 != 0) {
    const char zero = 0;
    if (const uint16_t w = f.WriteAt(f.Size(), &zero, 1)) return w;
  }

  std::string list;
  for (const char* tag : kKolejnoscTagow) {
    const PoleOpisu* pole = FieldOfTag(tag, false);
    const std::string& text = opis.*(pole->Tekst);
    if (text.empty()) continue;
    const std::string onDisk = MazoviaToCp1250(std::string_view(text).substr(0, pole->Max));
    unsigned char sub[8];
    std::memcpy(sub, pole->Tag, 4);
    PutLe32(sub + 4, static_cast<uint32_t>(onDisk.size() + 1));
    list.append(reinterpret_cast<const char*>(sub), 8);
    list += onDisk;
    list += '\0';
    if ((onDisk.size() + 1) % 2 != 0) list += '\0';
  }
  if (!list.empty()) {
    unsigned char head[12];
    std::memcpy(head, "LIST", 4);
    PutLe32(head + 4, static_cast<uint32_t>(list.size() + 4));
    std::memcpy(head + 8, "INFO", 4);
    list.insert(0, reinterpret_cast<const char*>(head), 12);
    if (const uint16_t w = f.WriteAt(f.Size(), list.data(), list.size())) return w;
  }
  unsigned char riffSize[4];
  const int64_t total = f.Size() - 8;
  PutLe32(riffSize, total > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(total));
  return f.WriteAt(4, riffSize, 4);
}

uint16_t WriteInfoTags(const fs::path& path, const SygnalOpisType& opis) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadWrite)) return r;
  const uint16_t w = WriteInfoTags(f, opis);
  const uint16_t c = f.Close();
  return w ? w : c;
}

}  // namespace pelorix
