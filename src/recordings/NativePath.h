#pragma once
// A recording's logical path as a native one, through the program's drive
// map, and opening it.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "recordings/BinaryFile.h"

namespace pelorix {

class Program;

// 15 ("Błędne oznaczenie napędu") when the drive is not mapped, else 0.
uint16_t NativeRecordingPath(const Program& p, std::string_view logical, std::filesystem::path& native);

// Opens the file of a logical path. The path as written is tried first, the
// letter-case-blind look-up of the drive map only when it is not there, so
// describing many files costs no folder scans.
uint16_t OpenRecording(const Program& p, std::string_view logical, BinaryFile& f, BinaryFile::Mode mode,
                       std::filesystem::path* native = nullptr);
// The same for a file read whole from its start (BinaryFile::ReadAll).
uint16_t OpenToReadAll(const Program& p, std::string_view logical, BinaryFile& f);

}  // namespace pelorix
