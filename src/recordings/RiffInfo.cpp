#include "recordings/RiffInfo.h"

#include <algorithm>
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

namespace {

// An INFO list's body (after "INFO") can be kept whole in memory up to this.
constexpr uint32_t kMaxInfoBody = 16u << 20;

// One sub-chunk as it stands in the file, pad byte included.
struct SubChunk {
  std::string Id;
  std::string Raw;    // header, body and pad
  std::string Value;  // the body up to its first NUL
  uint32_t Size = 0;
};

std::vector<SubChunk> SubChunksOf(const std::string& body) {
  std::vector<SubChunk> out;
  size_t at = 0;
  while (at + 8 <= body.size()) {
    const uint32_t n = Le32(reinterpret_cast<const unsigned char*>(body.data() + at + 4));
    const size_t whole = 8 + static_cast<size_t>(n) + (n & 1);
    if (n > body.size() - at - 8) break;  // a cut sub-chunk ends the list
    SubChunk c;
    c.Id = body.substr(at, 4);
    c.Size = n;
    c.Raw = body.substr(at, std::min(whole, body.size() - at));
    if (c.Raw.size() < whole) c.Raw += '\0';
    const std::string_view v(body.data() + at + 8, n);
    c.Value = std::string(v.substr(0, v.find('\0')));
    out.push_back(std::move(c));
    at += whole;
  }
  return out;
}

std::string NewSubChunk(const PoleOpisu& pole, const std::string& text) {
  const std::string onDisk = MazoviaToCp1250(std::string_view(text).substr(0, pole.Max));
  unsigned char sub[8];
  std::memcpy(sub, pole.Tag, 4);
  PutLe32(sub + 4, static_cast<uint32_t>(onDisk.size() + 1));
  std::string out(reinterpret_cast<const char*>(sub), 8);
  out += onDisk;
  out += '\0';
  if ((onDisk.size() + 1) % 2 != 0) out += '\0';
  return out;
}

// The body of the new INFO list. The old list's sub-chunks keep their
// places: a tag the program reads is replaced by its field (its own bytes
// kept when the field is what they read as, so texts outside the Polish
// letters survive; dropped when the field is now empty); every other
// sub-chunk (other programs' tags, the standard tags the program keeps
// only as one-character fields, tags too long to read) is carried as it
// stands. Fields not there before follow in the program's order.
std::string NewInfoBody(const std::string& oldBody, const SygnalOpisType& opis) {
  std::string body;
  std::vector<const PoleOpisu*> done;
  std::vector<std::string> carried;
  auto isDone = [&](const PoleOpisu* p) { return std::find(done.begin(), done.end(), p) != done.end(); };
  for (const SubChunk& c : SubChunksOf(oldBody)) {
    // The older whole-second tags gave Int and Mix; the new ones replace them.
    if (c.Id == "intr" || c.Id == "imix") {
      if (c.Size <= 100) continue;
    }
    const PoleOpisu* pole = FieldOfTag(c.Id, true);
    if (!pole) {
      body += c.Raw;
      carried.push_back(c.Id);
      continue;
    }
    const std::string& text = opis.*(pole->Tekst);
    if (c.Size > 100 && text.empty()) {
      body += c.Raw;  // never read, so not the field's: kept
      continue;
    }
    if (isDone(pole) || text.empty()) continue;
    done.push_back(pole);
    const bool same = c.Size <= 100 && Cp1250ToMazovia(c.Value).substr(0, pole->Max) == text;
    body += same ? c.Raw : NewSubChunk(*pole, text);
  }
  for (const char* tag : kKolejnoscTagow) {
    const PoleOpisu* pole = FieldOfTag(tag, false);
    const std::string& text = opis.*(pole->Tekst);
    if (text.empty() || isDone(pole)) continue;
    if (std::find(carried.begin(), carried.end(), std::string(tag)) != carried.end()) continue;
    body += NewSubChunk(*pole, text);
  }
  return body;
}

std::string ListChunk(const std::string& body) {
  if (body.empty()) return std::string();
  unsigned char head[12];
  std::memcpy(head, "LIST", 4);
  PutLe32(head + 4, static_cast<uint32_t>(body.size() + 4));
  std::memcpy(head + 8, "INFO", 4);
  return std::string(reinterpret_cast<const char*>(head), 12) + body;
}

uint16_t WriteRiffSize(BinaryFile& f) {
  unsigned char riffSize[4];
  const int64_t total = f.Size() - 8;
  PutLe32(riffSize, total > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(total));
  return f.WriteAt(4, riffSize, 4);
}

// The top-level chunks: where each starts and its whole length.
struct TopChunk {
  char Id[4];
  int64_t Pos;
  int64_t Whole;
  bool Info;
};

std::vector<TopChunk> TopChunks(BinaryFile& f) {
  std::vector<TopChunk> out;
  int64_t at = 12;
  unsigned char h[12];
  while (at + 8 <= f.Size() && f.ReadAt(at, h, 8) == 0) {
    const uint32_t n = Le32(h + 4);
    TopChunk c{};
    std::memcpy(c.Id, h, 4);
    c.Pos = at;
    c.Whole = 8 + Padded(n);
    c.Info = std::memcmp(h, "LIST", 4) == 0 && f.ReadAt(at + 8, h + 8, 4) == 0 && std::memcmp(h + 8, "INFO", 4) == 0;
    out.push_back(c);
    at += c.Whole;
  }
  return out;
}

// Moves the new list from `from` down to `to` over JUNK that ends at it,
// then cuts the file after it. Until its header is written at `to` the
// copy at `from` is the description; the move never overlaps it.
uint16_t MoveListDown(BinaryFile& f, const std::string& chunk, int64_t to, int64_t from) {
  const int64_t whole = static_cast<int64_t>(chunk.size()) + (chunk.size() & 1);
  if (from - to < whole) return 0;
  unsigned char junk[8];
  std::memcpy(junk, "JUNK", 4);
  PutLe32(junk + 4, static_cast<uint32_t>(from - to - 8));
  if (const uint16_t w = f.WriteAt(to, junk, 8)) return w;
  if (const uint16_t w = f.WriteAt(to + 8, chunk.data() + 8, chunk.size() - 8)) return w;
  if (const uint16_t w = f.WriteAt(to, chunk.data(), 8)) return w;
  return f.Truncate(to + whole);
}

// Renames every INFO list but the first (already retired) that starts
// before `end` to JUNK.
uint16_t RetireOtherLists(BinaryFile& f, const std::vector<TopChunk>& chunks, const TopChunk* first, int64_t end) {
  for (const TopChunk& c : chunks)
    if (c.Info && &c != first && c.Pos < end)
      if (const uint16_t w = f.WriteAt(c.Pos, "JUNK", 4)) return w;
  return 0;
}

}  // namespace

uint16_t WriteInfoTags(BinaryFile& f, const SygnalOpisType& opis) {
  if (!IsRiff(f)) return 0;
  std::vector<TopChunk> chunks = TopChunks(f);

  // A stub too short to be a chunk header is dropped, and a last chunk that
  // claims bytes past the end of the file gets the size it really has, so
  // that a new chunk can follow it.
  int64_t end = chunks.empty() ? 12 : chunks.back().Pos + chunks.back().Whole;
  if (!chunks.empty() && end > f.Size()) {
    TopChunk& last = chunks.back();
    unsigned char real[4];
    PutLe32(real, static_cast<uint32_t>(f.Size() - last.Pos - 8));
    if (const uint16_t w = f.WriteAt(last.Pos + 4, real, 4)) return w;
    last.Whole = f.Size() - last.Pos;
    end = f.Size();
  }
  if (end < f.Size()) {
    if (const uint16_t t = f.Truncate(end)) return t;
  }

  const TopChunk* old = nullptr;
  for (const TopChunk& c : chunks)
    if (c.Info) {
      old = &c;
      break;
    }
  std::string oldBody;
  if (old) {
    const int64_t n = std::min<int64_t>(old->Whole - 12, kMaxInfoBody);
    oldBody.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    if (!oldBody.empty()) {
      const int64_t got = f.ReadSomeAt(old->Pos + 12, oldBody.data(), oldBody.size());
      oldBody.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
    }
  }
  const std::string chunk = ListChunk(NewInfoBody(oldBody, opis));

  // The JUNK run at the end of the file before the old list (when that list
  // is the last chunk): room the new list may take over.
  int64_t tail = f.Size();
  if (old && old->Pos + old->Whole >= f.Size()) {
    tail = old->Pos;
    for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
      if (c->Pos >= old->Pos) continue;
      if (std::memcmp(c->Id, "JUNK", 4) != 0 || c->Pos + c->Whole != tail) break;
      tail = c->Pos;
    }
  }

  // The new list is written whole into space of its own (after the end of
  // the file, or into the JUNK before the old list); only then is the old
  // list retired by renaming it JUNK (4 bytes in place). A failure before
  // that gives the file back its old length: the old description stands.
  if (!chunk.empty()) {
    const int64_t whole = static_cast<int64_t>(chunk.size() + (chunk.size() & 1));
    if (old && old->Pos - tail >= whole && MoveListDown(f, chunk, tail, old->Pos) == 0) return WriteRiffSize(f);
    const int64_t before = f.Size();
    int64_t at = before;
    std::string bytes;
    if (at % 2 != 0) {
      bytes += '\0';  // every chunk starts at an even position
      ++at;
    }
    bytes += chunk;
    if (chunk.size() % 2 != 0) bytes += '\0';
    if (const uint16_t w = f.WriteAt(before, bytes.data(), bytes.size())) {
      f.Truncate(before);
      return w;
    }
    if (old) {
      if (const uint16_t w = f.WriteAt(old->Pos, "JUNK", 4)) return w;
      // Any further INFO list of a malformed file is retired too, so the
      // list read next is the one just written.
      if (const uint16_t w = RetireOtherLists(f, chunks, old, before)) return w;
      // The old list and the JUNK before it now lie just before the new one.
      if (old->Pos + old->Whole == at || old->Pos + old->Whole + 1 == at)
        if (const uint16_t m = MoveListDown(f, chunk, tail, at)) return m;
    }
    return WriteRiffSize(f);
  }
  if (old) {
    if (const uint16_t w = f.WriteAt(old->Pos, "JUNK", 4)) return w;
    if (const uint16_t w = RetireOtherLists(f, chunks, old, f.Size())) return w;
    // Nothing is left to describe: the JUNK at the end of the file goes.
    if (old->Pos + old->Whole >= f.Size())
      if (const uint16_t t = f.Truncate(tail)) return t;
  }
  return WriteRiffSize(f);
}

uint16_t WriteInfoTags(const fs::path& path, const SygnalOpisType& opis) {
  BinaryFile f;
  if (const uint16_t r = f.Open(path, BinaryFile::ReadWrite)) return r;
  const uint16_t w = WriteInfoTags(f, opis);
  const uint16_t c = f.Close();
  return w ? w : c;
}

}  // namespace pelorix
