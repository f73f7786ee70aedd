#pragma once
// The program's life after the start-up reading: the empty state, today's
// history file and the four players at creation; the desk check and the
// ticks when it is shown; the close refused while a player is on air; the
// stops at the end.
namespace pelorix {

class Program;
class Silnik;
class Stol;

// Creation, after StartProgram: the playlist and the players empty, automat
// off, today's history file opened, four mixers on the configured devices
// with one channel each.
void PrzygotujProgram(Program& p, Silnik& s);

// Showing: one desk poll; with start from the desk on and no stable desk
// reading, "Należy uruchomić program raz jeszcze" / "Brak sterowania ze
// stołu" and false (the program ends). Otherwise the engine and display
// ticks run from now on.
bool PokazProgram(Program& p, Silnik& s, Stol* stol);

// A request to close: refused silently while any player is on air,
// otherwise the operator decides ("Czy zakończyć pracę z programem ?"). True
// when the program may close; the engine and display ticks are then off.
bool ZamknijProgram(Program& p, Silnik& s);

// The end: players 1 to 3 stopped through the normal stop (history lines),
// automat off, the clock stopped, the working directory back to the program
// folder.
void ZakonczProgram(Program& p, Silnik& s);

}  // namespace pelorix
