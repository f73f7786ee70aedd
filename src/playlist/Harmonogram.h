#pragma once
// Emission times of the playlist: the overlap of two neighbours, moving the
// whole list to a start time, re-timing a list read from an older form
// (full hours, removal beyond the hour, whispers taking no time), and the
// descriptions and durations the items take from their recordings.
#include <cstdint>
#include <string>

#include "playlist/Pozycja.h"

namespace pelorix {

class Program;

// Overlap of item a followed by item b, in ms.
int32_t CzasMiksu(Program& p, const PozycjaType& a, const PozycjaType& b);

// The shared time input: asks prompt + dopisek with the time in whole
// seconds as hh:mm:ss. False when the operator cancelled; otherwise true,
// with sekundy changed only when the text was a valid time (an invalid one
// shows "Błędnie podany czas").
bool PodajCzas(Program& p, const std::string& prompt, const std::string& dopisek, int32_t& sekundy);

// Button "U~staw": moves the whole list so that its first item starts at
// the time the operator gives.
void UstawStartListy(Program& p);

// Re-times the list after reading a form other than the playlist file.
// With pytaj false the removal question is not asked and removal follows
// CzyListaPozaGodzUsun alone.
void PrzeliczCzasy(Program& p, bool pytaj = true);

// Every item of a sound class takes its duration and description texts
// from its recording.
void PrzypiszOpisy(Program& p);

// Characters 4 and 5 of a mm:ss.mmm text as whole seconds, in ms; -1 when
// they are not a number.
int32_t SekundyZTekstu(const std::string& tekst);

}  // namespace pelorix
