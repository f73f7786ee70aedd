#pragma once
// The format of an MPEG audio file (layer I, II or III) from its frames:
// tags at either end are skipped, the first valid frame header is found,
// and the true playing time is measured by counting the frames as a
// decoder finds them (a Xing/Info/VBRI frame carries no sound; LAME's
// encoder delay and padding are left out, as the decoder leaves them out).
#include <cstdint>
#include <filesystem>

namespace pelorix {

namespace fs = std::filesystem;

struct MpegFormat {
  bool Found = false;       // a valid frame header was found
  int64_t FirstFrame = 0;   // byte position of that header
  uint32_t Header = 0;      // its 32 bits, big-endian order
  int Layer = 0;            // 1, 2 or 3; 0 reserved
  int Version = 1;          // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  uint16_t TableRate = 0;   // the MPEG-1 rate of the header's rate index
  uint16_t Channels = 0;    // 1 for mono, else 2
  uint16_t Bitrate = 0;     // kbit/s of the first frame, 0 for free format
  int64_t DataBytes = 0;    // from the first frame to the tags at the end
  bool Vbr = false;         // the bit rate varies from frame to frame
  uint32_t Rate = 0;        // the true sampling rate (MPEG-2 and 2.5 rates too)
  int64_t Samples = -1;     // sample frames a gapless decoder gives; -1 unknown (free format)
  int64_t DurationMs = 0;   // the true playing time, from Samples
};

// The fields a header's 32 bits give by themselves: layer from bits 14-15,
// bit-rate index 17-20, rate index 21-22 (0 44100, 1 48000, 2 and 3 32000),
// channel mode 25-26, bit positions counted from 1 at the top.
void DecodeMpegHeader(uint32_t header, MpegFormat& f);

// Reads the file's format; returns the file-error number of opening it.
// Without measuring, only the first frame is found (Samples stays -1).
uint16_t ReadMpegFormat(const fs::path& path, MpegFormat& f, bool measure = true);
class BinaryFile;
// The same on a file opened for reading, which is left open.
void ReadMpegFormat(BinaryFile& file, MpegFormat& f, bool measure = true);

}  // namespace pelorix
