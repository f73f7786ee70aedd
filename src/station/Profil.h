#pragma once
// User profiles (.PRO in the program folder): the playlist's AutoStop mode
// and the singles cart's modes, set names, set modes and singles, in the
// configuration file's syntax, 177 lines.
#include <filesystem>
#include <string>

#include "singles/ZestawSingli.h"

namespace pelorix {

class Program;

struct Profil {
  bool AutoStop = true;   // AutostopJest
  ZestawySingli Single;
};

// The profile file's bytes, CR LF line ends, in writing order.
std::string TekstProfilu(const Profil& p);
// Writes the profile file anew, safely: a failed write keeps the old file.
// 0 or a file-error number.
int ZapiszProfil(const std::filesystem::path& plik, const Profil& p);
// Reads a profile over p, the file read once and each key looked up as
// CzytajKlucz does: missing yes/no keys (the set modes too) leave their
// mode, missing titles and addresses become empty, a mode is on only when
// its value is the number 1. Durations are not computed and the on-air
// flags are cleared. Returns 0, or a file-error number with p unchanged:
// the file cannot be opened or read (2, 5, 100...), or it holds none of a
// profile's keys (215), so that an unrelated or empty file blanks nothing.
int CzytajProfil(const std::filesystem::path& plik, Profil& p);

// A profile name typed by the operator, cut to 10 characters.
std::string NazwaProfilu(std::string_view wpisana);

}  // namespace pelorix
