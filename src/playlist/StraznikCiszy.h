#pragma once
// The silence watchdog: when the air (what players 1 to 4 send out, at
// their levels) stays below the silence level for the set number of
// seconds while automat is on, the silent item is stopped, so the engine
// starts the next one, and the event log says so. A pause with nothing on
// a player (nothing due) is not silence to fill.
#include <array>
#include <cstdint>

namespace pelorix {

class Program;
class Silnik;
class TDSMixerChannel;

class StraznikCiszy {
 public:
  StraznikCiszy(Program& p, Silnik& s) : p_(p), s_(s) {}

  // One engine tick.
  void Krok();
  // The air's peak over the next tick (linear, full scale 1): the sum of
  // the peaks of every playing channel at its level. Nothing sounds: 0.
  double PoziomAnteny();
  // The peak of a channel's sound over the next ms (linear, before its
  // level), read from its buffer ahead of the play cursor.
  static double SzczytKanalu(TDSMixerChannel& k, int ms);

 private:
  Program& p_;
  Silnik& s_;
  int64_t ciszaOd_ = -1;  // clock ms at which the air fell silent; -1: it sounds
};

}  // namespace pelorix
