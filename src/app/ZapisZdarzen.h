#pragma once
// Lines for the engine's events: the render timeline and the headless
// playout log. Plain UTF-8, fields separated by tabs.
#include <string>

#include "playlist/Silnik.h"

namespace pelorix {

// "hh:mm:ss.mmm" of a time of day in ms; empty for a negative time.
std::string CzasDniaTekst(int64_t ms);
// "start", "stop", "level" or "error".
const char* NazwaZdarzenia(ZdarzenieSilnika::Rodzaj co);

// The timeline's header and one event at wavMs of the rendered sound.
std::string NaglowekOsiCzasu();
std::string LiniaOsiCzasu(const ZdarzenieSilnika& z, int64_t wavMs);

// One start or stop of headless playout: wall-clock time, on-air time,
// event, player, item number, type and identifier.
std::string LiniaEmisji(const ZdarzenieSilnika& z);

}  // namespace pelorix
