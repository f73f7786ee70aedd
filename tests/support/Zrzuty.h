#pragma once
// Pictures of windows that tests write for anyone to look at: always into
// the build folder (build/screenshots), never into the sources.
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

namespace pelorix::test {

inline std::filesystem::path ScreenshotFolder() {
  const std::filesystem::path folder = std::filesystem::path(PELORIX_BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

// Saves the picture as <build>/screenshots/<name>; true when written.
inline bool SaveScreenshot(const QImage& image, const std::string& name) {
  return image.save(QString::fromStdString((ScreenshotFolder() / name).string()));
}

}  // namespace pelorix::test
