#pragma once
// The file a DJ link is recorded into: a WAV file with the canonical 44-byte
// header (mono, 16-bit, 44,100 Hz, no INFO chunk) whose data is the
// concatenation of whole input blocks. Each block is appended with one open,
// write and close, and the RIFF and data sizes are rewritten after it, so
// the file on disk plays to its last block even after a crash or a full disk.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pelorix {

namespace fs = std::filesystem;

constexpr int kNaglowekWav = 44;
constexpr double kBajtyNaMsDJ = 88.2;  // 44,100 samples x 2 bytes per second

// The canonical header for a mono 16-bit 44,100 Hz file with dataBytes of audio.
std::vector<uint8_t> NaglowekDJ(uint32_t dataBytes);

// Appends one block at the end of the file and rewrites the sizes in the
// header. Returns 0 or the file-error number of the first failure; a failed
// append leaves the file as it was before it (the block is cut off again).
uint16_t DopiszBlokDJ(const fs::path& path, const std::vector<uint8_t>& block);

// Playing time in ms of an audio length in bytes.
inline int32_t CzasDanychDJ(int64_t dataBytes) { return static_cast<int32_t>(dataBytes / kBajtyNaMsDJ); }

}  // namespace pelorix
