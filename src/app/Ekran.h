#pragma once
// Whether the program can open its windows: a display named by the
// environment that really answers. Qt ends the process when it cannot
// reach its display, so the program asks first and, without one, plays
// out without windows instead.
#include <functional>
#include <string>

namespace pelorix {

// Looks up an environment variable; empty when unset.
using Srodowisko = std::function<std::string(const char* name)>;

// Empty when the windows can open; otherwise why not, for the operator.
// A platform named by QT_QPA_PLATFORM or a Wayland display is taken as
// given; an X display (DISPLAY) must accept a connection on its socket.
std::string PowodBrakuEkranu(const Srodowisko& env);

}  // namespace pelorix
