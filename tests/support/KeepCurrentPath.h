#pragma once
// Restores the working folder when it goes out of scope: the program's end
// changes into its own folder, which a test removes afterwards.
#include <filesystem>
#include <system_error>

namespace pelorix::test {

struct KeepCurrentPath {
  std::filesystem::path Saved = std::filesystem::current_path();
  ~KeepCurrentPath() {
    std::error_code ec;
    std::filesystem::current_path(Saved, ec);
  }
};

}  // namespace pelorix::test
