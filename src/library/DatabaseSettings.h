#pragma once
// The section "Baza nagran": the database file, what a scan looks for and
// where, the window's starting order and letter, and the unrestricted
// hours and days of the emission filter.
#include <string>

#include "core/SettingsVisitor.h"

namespace pelorix {

inline constexpr const char* kBrakBazy = "NIE_MA";

struct UstawieniaBazy {
  std::string BazaZbior = "BAZA.BAZ";  // the database file, or "NIE_MA"
  std::string BazaTypy = ".WAV:.MP2:.MP3";
  std::string BazaDyski = "C-Z";
  bool BazaEdycjaJest = true;
  bool BazaOdczytJest = false;
  int BazaSort = 1;    // current order: 1 performer, 2 title, 3 time, 4 search results
  int BazaLitera = 1;  // current letter: 1..26 for A..Z, 27 any other
  int BazaPasmo1Poczatek = 0;
  int BazaPasmo1Koniec = 0;
  int BazaPasmo2Poczatek = 0;
  int BazaPasmo2Koniec = 0;
  int BazaPasmoDzien1 = 0;
  int BazaPasmoDzien1Poczatek = 0;
  int BazaPasmoDzien1Koniec = 0;
  int BazaPasmoDzien2 = 0;
  int BazaPasmoDzien2Poczatek = 0;
  int BazaPasmoDzien2Koniec = 0;

  void SetDefaults(const FolderContext& folders);
  void Visit(KeyVisitor& v, const FolderContext& folders);
};

// The database file named by a value of BazaZbior: upper-cased, the program
// folder in front when it has no drive, "NIE_MA" when the file is missing.
std::string PlikBazy(const std::string& value, const FolderContext& folders);

}  // namespace pelorix
