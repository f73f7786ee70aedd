// Helpers shared by the engine's source files (Silnik*.cpp); not for other users.
#pragma once

#include <cstdint>
#include <exception>

#include "core/SimulatedClock.h"
#include "playlist/Pozycja.h"
#include "playlist/Silnik.h"

namespace pelorix {
namespace {

// Runs one step of a tick; what it raises is handed to report, so one
// failing step never stops the others or the later ticks.
template <typename Fn, typename Report>
void Krok(Fn&& fn, Report&& report) {
  try {
    fn();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown error");
  }
}

inline int64_t Teraz(const ClockPort& c) { return ToEpochMs(c.Now()); }

// A level at or below this (-60 dB) is not heard.
constexpr int32_t kPoziomNieslyszalny = -6000;

// a - b on the day circle, in [-12 h, 12 h): the clock wraps at midnight,
// the player times of an item that crosses it do not.
inline int64_t NaDobie(int64_t a, int64_t b) {
  int64_t d = ((a - b) % kDoba + kDoba) % kDoba;
  if (d >= kDoba / 2) d -= kDoba;
  return d;
}

}  // namespace

// Sets a busy flag for the life of the object; cleared however the tick ends.
struct Silnik::Zajetosc {
  bool& flag;
  explicit Zajetosc(bool& f) : flag(f) { flag = true; }
  ~Zajetosc() { flag = false; }
};

}  // namespace pelorix
