/*
 * Builds the 44-byte WAV header of a DJ recording and appends one block to the file, writing the
 * block first and the header with the new sizes after it. When either write fails, the file is cut
 * back to the size it had before the append, and that failure's error number is returned.
 */
#include "mixeditor/PlikNagraniaDJ.h"

#include <cstring>

#include "recordings/BinaryFile.h"

namespace pelorix {

std::vector<uint8_t> NaglowekDJ(uint32_t dataBytes) {
  std::vector<uint8_t> h(kNaglowekWav, 0);
  unsigned char* p = h.data();
  std::memcpy(p, "RIFF", 4);
  PutLe32(p + 4, dataBytes + 36);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  PutLe32(p + 16, 16);
  PutLe16(p + 20, 1);       // PCM
  PutLe16(p + 22, 1);       // mono
  PutLe32(p + 24, 44100);
  PutLe32(p + 28, 88200);   // bytes per second
  PutLe16(p + 32, 2);       // block alignment
  PutLe16(p + 34, 16);
  std::memcpy(p + 36, "data", 4);
  PutLe32(p + 40, dataBytes);
  return h;
}

uint16_t DopiszBlokDJ(const fs::path& path, const std::vector<uint8_t>& block) {
  BinaryFile f;
  uint16_t result = f.Open(path, BinaryFile::ReadWrite);
  if (result != 0) return result;
  const int64_t size = f.Size();
  // A file shorter than the header (a new, empty one) gets its block at byte 44, after the
  // header's place. Any other file gets it at its current end.
  const int64_t start = size < kNaglowekWav ? kNaglowekWav : size;
  const int64_t data = start - kNaglowekWav + static_cast<int64_t>(block.size());
  // data counts every audio byte after the append: a file of 1044 bytes and a block of 882 give
  // 1000 + 882 = 1882. The RIFF size written is data + 36.
  if (data + 36 > int64_t{UINT32_MAX}) return 101;  // the RIFF sizes cannot say more
  result = f.WriteAt(start, block.data(), block.size());
  if (result == 0) {
    const std::vector<uint8_t> header = NaglowekDJ(static_cast<uint32_t>(data));
    result = f.WriteAt(0, header.data(), header.size());
  }
  if (result != 0) {
    // Nothing of a half-written block stays: the file keeps what it held.
    f.Truncate(size);
    f.Close();
    return result;
  }
  return f.Close();
}

}  // namespace pelorix
