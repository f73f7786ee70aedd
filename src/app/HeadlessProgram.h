#pragma once
// The program without windows, for the command-line tools: an operator that
// answers "Tak" and writes every message to the event log and standard
// error, on a clock of the caller's (ProgramBezOkien) or on real time
// (HeadlessProgram).
#include <filesystem>
#include <ostream>
#include <system_error>

#include "core/ClockPort.h"
#include "core/NativePaths.h"
#include "core/RealTimeLoop.h"
#include "station/HeadlessOperator.h"
#include "station/Program.h"

namespace pelorix {

struct ProgramBezOkien {
  HeadlessOperator Port;
  Program Prog;
  // The operator keeps a reference to the program's log, which exists once
  // the program is constructed; it is not used before.
  // Messages on the terminal name the paths as Linux paths.
  ProgramBezOkien(ClockPort& clock, std::ostream& err) : Port(Prog.Log, err), Prog(clock, Port) {
    Port.NaTerminal = [this](const std::string& text) {
      std::error_code ec;
      return NativePathsInText(text, Prog.Dyski(), std::filesystem::current_path(ec));
    };
  }
  ProgramBezOkien(const ProgramBezOkien&) = delete;
  ProgramBezOkien& operator=(const ProgramBezOkien&) = delete;
};

struct HeadlessProgram {
  RealTimeLoop Clock;
  ProgramBezOkien Bez;
  Program& Prog = Bez.Prog;
  explicit HeadlessProgram(std::ostream& err) : Bez(Clock, err) {}
};

}  // namespace pelorix
