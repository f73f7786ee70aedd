#pragma once
// The list reader: the playlist file goes to its own reader, every other
// file is read in one of the two older forms of the scheduling software
// (form A with keys TYP, TEMISJA, ...; form B with two-letter keys).
#include <string>

namespace pelorix {

class Program;

// Reads the list at the logical path into the playlist after position first
// (0: a fresh list, Liczba: appended). Returns 0 or the file-error number.
int CzytajDowolnaListe(Program& p, const std::string& sciezka, int first);

// The older forms alone.
int CzytajStaraListe(Program& p, const std::string& sciezka, int first);

// True when the extension of the path is ".MIX" in any letter case.
bool JestListaMix(const std::string& sciezka);

}  // namespace pelorix
