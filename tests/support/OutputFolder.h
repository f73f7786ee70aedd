#pragma once
// Pictures and other files that tests leave for anyone to look at go into
// the build folder (tests/output), never into the working folder the
// tests happen to run in.
#include <QString>
#include <filesystem>
#include <string>

namespace pelorix::test {

inline QString OutputFile(const std::string& name) {
  const std::filesystem::path folder = PELORIX_TEST_OUTPUT_DIR;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return QString::fromStdString((folder / name).string());
}

}  // namespace pelorix::test
