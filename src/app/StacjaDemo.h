#pragma once
// A demo station made by the program itself: a folder with a configuration
// (drive C: mapped onto the folder, autostart on), short generated
// recordings of every sound type with their descriptions, today's playlist
// DEMO.MIX and the crash-recovery pair (AWARIA.MIX and its flag file), so
// that the program started in the folder goes on air at its first tick.
#include <filesystem>
#include <string>

namespace pelorix {

class Program;

// Creates or refreshes the demo station in folder. The folder must not
// exist, be empty, or hold an earlier demo station (a DEMO.MIX); anything
// else is refused so that a station's own files are never overwritten.
// startMs: the emission time of the first item (ms since midnight).
// False with a reason in error when it could not be made.
bool UtworzStacjeDemo(const std::filesystem::path& folder, int32_t startMs, std::string& error);

}  // namespace pelorix
