#pragma once
// What the overview and description dialog benchmarks share: long MPEG
// files made quickly, and a program on the real-time Qt clock.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "station/HeadlessOperator.h"
#include "station/Program.h"
#include "ui/QtClock.h"

namespace pelorix::bench {

// MPEG-1 layer III, 44,100 Hz stereo, 128 kbit/s: frames whose side
// information is all zero, which decode to silence (1152 samples each);
// minutes of them are written in a moment.
inline void WriteSilentMp3(const std::filesystem::path& p, int minutes) {
  std::string frame(417, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';
  frame[2] = '\x90';
  frame[3] = '\x00';
  const int64_t frames = int64_t{minutes} * 60 * 44100 / 1152 + 1;
  std::ofstream f(p, std::ios::binary);
  for (int64_t i = 0; i < frames; ++i) f.write(frame.data(), static_cast<std::streamsize>(frame.size()));
}

// A QApplication on the offscreen platform unless another is asked for.
inline QApplication& Aplikacja() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// A program on the Qt clock whose operator writes nowhere, with drive D:
// on a folder.
struct QtProgram {
  QtClock Clock;
  std::ostringstream Silent;
  EventLog Log{Clock};
  HeadlessOperator Port{Log, Silent};
  Program Prog{Clock, Port};
  explicit QtProgram(const std::filesystem::path& driveD) { Prog.Konfiguracja.System.Dyski.Set('D', driveD.string()); }
};

}  // namespace pelorix::bench
