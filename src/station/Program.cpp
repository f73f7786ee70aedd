/*
 * Builds the program state around the clock and operator port given.
 */
#include "station/Program.h"

namespace pelorix {

Program::Program(ClockPort& clock, OperatorPort& port)
    : Zegar(clock), Operator(port), Dlg(port, Zdarz), Log(clock) {}

}  // namespace pelorix
