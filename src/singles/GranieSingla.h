#pragma once
// Playing one single on a main player: the working item built from the
// single, the timed question first when the set asks ("Zapytaj"), and the
// start on player 1 or 2 through the playout engine. The cart keeps its
// sequence state from the result.
#include <cstdint>
#include <string>

#include "singles/ZestawSingli.h"

namespace pelorix {

class Program;
class Silnik;

// The player's recording has ended: its channel stopped, or it has played
// all of its file (the channel itself notices that only at its next
// refill, up to 400 ms later).
bool KanalSkonczyl(Silnik& s, int n);
// A player whose recording has ended but who is still on air is stopped
// (its history line written) before the next start takes it.
void ZwolnijOdtwarzacz(Silnik& s, int n);

struct WynikSingla {
  bool Zapytano = false;  // the question was asked
  int Odpowiedz = 0;      // its answer (6, 7, 8), 0 when not asked
  int Odtwarzacz = 0;     // the player started (1 or 2), 0 when none
};

// Whether the single can play now: not both players 1 and 2 on air, and its
// recording exists.
bool MoznaGracSingiel(Program& p, const Singiel& s);

// Plays the single: nothing when players 1 and 2 are both on air or the
// recording does not exist. With zapytaj the operator is asked "Czy
// wyemitować nagranie?" (desk edges wait meanwhile); on "Tak" the single
// starts on the first of players 1 and 2 whose channel is stopped, on any
// other answer nothing starts. Without the question it starts on the first
// of players 1 and 2 whose channel does not play (or has played all of its
// recording). A start whose channel
// does not play right after it counts as not started (no player).
WynikSingla GrajSingiel(Program& p, const Singiel& s, bool zapytaj);

}  // namespace pelorix
