#pragma once
// Time texts shared by the description, the playlist, the timelist, the mix
// editor and the main window; the twelve markers as texts; playing time;
// date texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "recordings/Description.h"

namespace pelorix {

class ClockPort;

// Formats by code: 1 hh:mm:ss, 2 hh:mm, 5 hh:mm.ss (hours right-aligned in
// two places, input in seconds), 3 mm:ss (seconds), 4 mm:ss.mmm
// (milliseconds), 6 hh:mm:ss.mmm (milliseconds). Minutes in code 3 are
// within the hour; code 4 counts all the minutes (74:25.080). A negative value (-1 is "not set") gives an empty text.
std::string TimeToText(int64_t value, int code);

// Parses by code: 1 hh:mm:ss and 3 mm:ss into seconds, 4 mm:ss.mmm (also
// m:ss.mmm and :ss.mmm; any number of minutes) and 5 hh:mm:ss[.mmm] into
// milliseconds. An empty text, a group that is not a decimal number, hours
// above 24, minutes (but those of code 4) or seconds above 59, or
// milliseconds above 999 give -1.
int32_t TextToTime(std::string_view text, int code);

// The twelve markers to code-4 texts and back. TextsToTimes first widens a
// Mix text of one or two characters (whole seconds of older descriptions).
void TimesToTexts(const SygnalType& s, SygnalOpisType& opis);
void TextsToTimes(SygnalOpisType& opis, SygnalType& s);

// Playing time in ms: MPEG kinds round(DaneDlug x 16 / Bitrate), others
// round(round(DaneDlug / Kanaly) / CzestProbk x 1000); 0 when a divisor is 0.
int32_t RecordingDuration(const SygnalType& s);

// The current date as YYYY-MM-DD.
std::string TodayText(const ClockPort& clock);
// Kind 1 MMDDhhmm, 2 YYMMDD, 3 MMDDhh, 4 hh_mm.
std::string DateStamp(const ClockPort& clock, int kind);

}  // namespace pelorix
