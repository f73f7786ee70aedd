#pragma once
// The program without windows, for the command-line tools: a real-time
// clock and an operator that answers "Tak" and writes every message to the
// event log and standard error.
#include <ostream>

#include "core/HeadlessOperator.h"
#include "core/Program.h"
#include "core/RealTimeLoop.h"

namespace pelorix {

struct HeadlessProgram {
  RealTimeLoop Clock;
  HeadlessOperator Port;
  Program Prog;
  // The operator keeps a reference to the program's log, which exists once
  // the program is constructed; it is not used before.
  explicit HeadlessProgram(std::ostream& err) : Port(Prog.Log, err), Prog(Clock, Port) {}
};

}  // namespace pelorix
