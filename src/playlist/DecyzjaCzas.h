#pragma once
// The timed emission decision "Decyzja o emisji": the operator is asked
// whether to put an item on air, seeing its duration and the time at which
// its emission would end if started now. That time is refreshed every
// 100 ms while the question is open, and the desk is not polled meanwhile.
#include <cstdint>
#include <string>

namespace pelorix {

class Program;

constexpr int kInterwalDecyzji = 100;  // DecyzjaTimer, ms
constexpr int kDecyzjaOpusc = 8;       // the answer "Opuść" (6 "Tak", 7 "Nie")

// The end of an emission of trwanieMs started at czasDniaMs: the whole
// seconds of the time of day plus trwanieMs div 1000, as hh:mm:ss with the
// hours padded by a space. Not wrapped at midnight (23:59:30 + 60 s gives
// "24:00:30").
std::string TekstKoncaEmisji(int32_t czasDniaMs, int32_t trwanieMs);

// Asks the timed decision with the question, the item's name and its
// duration. Variant 2 offers "Tak" and "Nie", 3 and 4 also "Opuść"; other
// values count as 2. Returns 6, 7 or 8, and leaves it as the command of the
// current event. Closing the question any other way answers "Nie".
int ZapytajOEmisji(Program& p, const std::string& pytanie, const std::string& nazwa, int32_t trwanieMs,
                   int wariant);

}  // namespace pelorix
