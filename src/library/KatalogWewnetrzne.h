// Helpers shared by the catalog's source files (Katalog*.cpp); not for other users.
#pragma once

#include <string>

namespace pelorix {
namespace {

constexpr int kWierszy = 10;

inline bool IsDriveRoot(const std::string& folder) { return folder.size() == 2 && folder[1] == ':'; }

}  // namespace
}  // namespace pelorix
