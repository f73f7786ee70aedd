#pragma once
// The RIFF side of a WAV description: finding top-level chunks, and reading
// and writing the LIST/INFO chunk that carries the description texts
// (code page 1250 on disk, Mazovia in memory).
#include <cstdint>
#include <string_view>

#include "recordings/BinaryFile.h"
#include "recordings/Description.h"

namespace pelorix {

// Whether the file begins with "RIFF".
bool IsRiff(BinaryFile& f);

// Where the chunks a description needs stand, from one walk over the
// top-level chunks (from byte 12, each skipped by its size and a pad byte
// when the size is odd).
struct RiffLayout {
  bool Riff = false;
  bool HasFmt = false;
  int64_t FmtPos = 0;  // just after the chunk header
  uint32_t FmtSize = 0;
  bool FmtRead = false;           // its first 16 bytes are in Fmt
  unsigned char Fmt[16] = {};
  bool HasData = false;
  int64_t DataPos = 0;
  uint32_t DataSize = 0;
  bool HasList = false;  // the first LIST chunk of type INFO
  int64_t ListPos = 0;   // at its header
};
RiffLayout WalkRiff(WindowReader& r);

// The first top-level chunk with the id (exact letter case): its size and the
// position just after its 8-byte header. Not found in a RIFF file: size 0,
// position 0. A file that is not RIFF leaves size as the caller set it.
bool FindChunk(BinaryFile& f, std::string_view id, uint32_t& size, int64_t& pos);
// The same on a path; returns the file-error number of opening it.
uint16_t FindChunk(const fs::path& path, std::string_view id, uint32_t& size, int64_t& pos);

// Fills the fields that have INFO tags from the first LIST chunk of type
// INFO; other fields are left as they are. Nothing is read from a file that
// is not RIFF.
void ReadInfoTags(BinaryFile& f, SygnalOpisType& opis);
void ReadInfoTags(WindowReader& r, const RiffLayout& layout, SygnalOpisType& opis);
uint16_t ReadInfoTags(const fs::path& path, SygnalOpisType& opis);

// Replaces the file's LIST/INFO chunk by one holding the non-empty fields,
// appended at the end of the file; the RIFF size follows the file length.
// An INFO chunk that stands before the audio data is not cut off with the
// data: it is turned into a JUNK chunk in place. Nothing is written to a
// file that is not RIFF.
uint16_t WriteInfoTags(BinaryFile& f, const SygnalOpisType& opis);
uint16_t WriteInfoTags(const fs::path& path, const SygnalOpisType& opis);

}  // namespace pelorix
