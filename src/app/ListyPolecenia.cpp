/*
 * Reads the configuration and lists for the command-line tools without starting the program, and
 * parses a time of day. The commands call CzytajKonfiguracjePolecenia first, which sets the drive
 * map that CzytajListePolecenia then uses to turn a native path into a logical one.
 */
#include "app/ListyPolecenia.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/Identity.h"
#include "core/Paths.h"
#include "playlist/Harmonogram.h"
#include "playlist/StareListy.h"
#include "station/Program.h"
#include "station/StartUp.h"

namespace pelorix {

namespace fs = std::filesystem;

bool CzytajKonfiguracjePolecenia(Program& p, const std::string& given) {
  const fs::path cwd = fs::current_path();
  // Without a given path, PELORIX.INI is looked up in the working directory regardless of letter
  // case.
  const fs::path file = given.empty() ? LookUpNoCase(cwd, "PELORIX.INI") : fs::absolute(given);
  // Order matters: system defaults, then the system section, then the program folder, then the
  // other settings, whose defaults take those folders, then Complete.
  p.Konfiguracja.System.SetDefaults();
  const bool own = IsOwnConfiguration(file, kNazwaProgramu);
  if (own) p.Konfiguracja.ReadSystem(file);
  const std::string note = FindProgramFolder(p, cwd);
  if (!note.empty()) std::cerr << Cp1250ToUtf8(note) << '\n';
  p.Konfiguracja.SetDefaults(p.Foldery());
  if (own) p.Konfiguracja.Read(file, p.Foldery());
  p.Konfiguracja.Complete();
  // Also true when no file was given, even if PELORIX.INI was not found.
  return own || given.empty();
}

bool CzytajListePolecenia(Program& p, const std::string& file, const char* command, std::ostream& err) {
  const auto logical = p.Dyski().ToLogical(fs::absolute(file));
  if (!logical) {
    err << "pelorix " << command << ": " << file << " is not on a drive of the drive map\n";
    return false;
  }
  Playlista& l = p.Lista;
  l.WyczyscWszystko();
  l.Plik = *logical;
  // The list's name, as the console's loader gives it: the file name
  // without its extension (the presence test names its report after it).
  l.Nazwa = FileNameOf(*logical);
  // Cuts the extension off, so "RANO.LST" names the list "RANO".
  l.Nazwa.resize(l.Nazwa.size() - ExtensionOf(l.Nazwa).size());
  const int blad = CzytajDowolnaListe(p, *logical, 0);
  if (blad != 0) {
    err << "pelorix " << command << ": " << file << ": " << Cp1250ToUtf8(TekstBleduZbioru(blad)) << " (" << blad
        << ")\n";
    return false;
  }
  // Only lists that are not .MIX are re-timed by PrzeliczCzasy.
  if (!JestListaMix(*logical)) PrzeliczCzasy(p, false);
  // An empty list keeps Biezaca at 0.
  if (l.Biezaca == 0 && l.Liczba > 0) l.Biezaca = 1;
  l.Nastepna = l.Biezaca;
  return true;
}

bool CzytajGodzine(const std::string& s, int32_t& ms) {
  int h = 0, m = 0, sec = 0;
  char end = 0;
  // Exactly three fields must match. Any trailing character fills end and makes the count 4, so
  // "10:00:00x" and "10:00:00 " are refused.
  if (std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &end) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  // For example, 06:30:00 gives ((6*60+30)*60+0)*1000 = 23400000.
  ms = ((h * 60 + m) * 60 + sec) * 1000;
  return true;
}

}  // namespace pelorix
