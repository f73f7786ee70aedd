#pragma once
// A program on the simulated clock whose operator writes nowhere, with drive
// D: on a scratch folder: the setting of the file-reading benchmarks.
#include <filesystem>
#include <sstream>

#include "core/SimulatedClock.h"
#include "station/HeadlessOperator.h"
#include "station/Program.h"

namespace pelorix::bench {

struct SilentProgram {
  SimulatedClock Clock{DataCzas{2004, 3, 7, 12, 0, 0, 0, 1}};
  std::ostringstream Silent;
  EventLog Log{Clock};  // never started: nothing is written
  HeadlessOperator Port{Log, Silent};
  Program Prog{Clock, Port};
  explicit SilentProgram(const std::filesystem::path& driveD) {
    Prog.Konfiguracja.System.Dyski.Set('D', driveD.string());
  }
};

}  // namespace pelorix::bench
