#pragma once
// The playlist file (.MIX, version 2): its writer, its reader with the
// re-timing of an appended list, the save command and the copy after a
// read.
#include <string>

namespace pelorix {

class Program;

// Writes the whole playlist to the logical path, safely (a temporary file
// renamed over the old one). Only with PlaylistaFormat 1; otherwise the file
// is not touched. Advances the progress window one step per item. Returns
// 0 or the file-error number.
int ZapiszListe(Program& p, const std::string& sciezka);

// Reads items after position first (0: a fresh list, Liczba: appended).
// Returns 0 or the file-error number of the read. Descriptions are
// assigned afterwards.
int CzytajListe(Program& p, const std::string& sciezka, int first);

// The save command ("~Zapisz").
void ZapiszPlayliste(Program& p);

// After the operator read a list: with PlaylistaZapisPoOdczycieJest the
// list is written to the program folder under its name and the extension
// of the file read.
void ZapiszPoOdczycie(Program& p, const std::string& rozszerzenie);

// The text of a .MIX file for the items of the playlist.
std::string TekstListyMix(const Program& p);

}  // namespace pelorix
