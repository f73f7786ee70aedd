#pragma once
// The air's level, beyond the engine's own rules and off unless the
// "System" section switches it on: loudness-normalised playout (each item
// with a constant gain to the target loudness) and the silence watchdog.
// The engine calls Krok from its tick; measuring runs on a worker thread.
#include <memory>
#include <set>
#include <string>

#include "playlist/NormalizacjaGlosnosci.h"
#include "playlist/StraznikCiszy.h"

namespace pelorix {

class Program;
class Silnik;

class PoziomAnteny {
 public:
  // Puts its gain on every start of the engine's players.
  PoziomAnteny(Program& p, Silnik& s);
  ~PoziomAnteny();
  PoziomAnteny(const PoziomAnteny&) = delete;
  PoziomAnteny& operator=(const PoziomAnteny&) = delete;

  // Each engine tick: orders measurements of the next items, once a second,
  // and runs the watchdog.
  void Krok();
  // A recording whose measurement is not ready is measured at its start,
  // on the spot. On with a simulated clock (rendering), whose time stands
  // still meanwhile; with a real clock the item plays at its own level.
  bool MierzPrzyStarcie = false;
  // The gain (dB) given to the last recording started: 0 for none.
  double OstatnieWzmocnienieDb = 0.0;

  // The measurements (made at first use, with their worker thread).
  NormalizacjaGlosnosci& Normalizacja();
  StraznikCiszy& Straznik() { return straznik_; }

 private:
  float Wzmocnienie(const std::string& path);
  void ZamowNastepne();

  Program& p_;
  Silnik& s_;
  std::unique_ptr<NormalizacjaGlosnosci> normalizacja_;
  StraznikCiszy straznik_;
  std::set<std::string> zgloszone_;
  int tykniecia_ = 0;
};

}  // namespace pelorix
