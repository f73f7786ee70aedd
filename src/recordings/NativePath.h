#pragma once
// A recording's logical path as a native one, through the program's drive map.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/Program.h"

namespace pelorix {

// 15 ("Błędne oznaczenie napędu") when the drive is not mapped, else 0.
inline uint16_t NativeRecordingPath(const Program& p, std::string_view logical, std::filesystem::path& native) {
  const auto resolved = p.Dyski().Resolve(logical);
  if (!resolved) return 15;
  native = *resolved;
  return 0;
}

}  // namespace pelorix
