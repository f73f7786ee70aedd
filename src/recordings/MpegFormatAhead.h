#pragma once
// Formats of MPEG recordings measured ahead of their starts on a worker
// thread: a start describes its recording on the engine's tick, and the
// frame walk of an hour-long file would hold the tick up for milliseconds.
// A measured format stands only while the file keeps its size and
// modification time.
#include <string>

#include "recordings/MpegHeader.h"

namespace pelorix {

// Any thread: measures an MPEG file (by its extension .MP2 or .MP3) and
// keeps the format for the next look-up; other files are left alone.
void MeasureMpegFormatAhead(const std::string& nativePath);

// Any thread: the format measured ahead for the file as it is now.
bool MpegFormatMeasuredAhead(const std::string& nativePath, MpegFormat& f);

}  // namespace pelorix
