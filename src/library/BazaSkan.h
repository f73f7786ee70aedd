#pragma once
// Scanning the station's drives for recordings to build the database: the
// mapped folders of the drive letters named in "BazaDyski", walked depth
// first through real folders only (no symbolic links, no other file system
// mounted inside, no folder of another mapped drive, no hidden names), each
// folder's entries in a sorted order so that two scans of the same tree
// give the same list.
#include <array>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "library/BazaNagran.h"

namespace pelorix {

class Program;

// The drives "BazaDyski" marks: every letter A..Z that is not "," or "-"
// ("C-Z" marks C and Z only).
std::array<bool, 26> DyskiBazy(const std::string& dyski);

// The extensions of "BazaTypy": the texts between ":", at most six.
std::vector<std::string> TypyBazy(const std::string& typy);

// A folder that could not be listed: the drive's own folder (the whole
// drive is unreadable) or one below it.
struct FolderNieczytelny {
  std::string Folder;  // logical, "X:\" for a drive
  std::string Natywny;
  std::error_code Blad;
};

struct SkanBazy {
  std::vector<PozycjaBazy> Pozycje;
  bool Przerwano = false;
  // Files whose address would not fit the file's 79 characters: skipped.
  int ZaDlugie = 0;
  std::string PierwszaZaDluga;
  // Marked, mapped drives whose folder is missing, not mounted or cannot
  // be listed, and the unreadable folders below the drives.
  std::vector<FolderNieczytelny> NieczytelneDyski;
  std::vector<FolderNieczytelny> NieczytelneFoldery;
  // Entries found on each drive (index 0 for A).
  std::array<int, 26> NaDysku{};
  // Recordings found beyond the 8000 a database holds: counted, not read,
  // with the logical folders they are in (the first kFolderyPominietych).
  int Pominiete = 0;
  std::vector<std::string> FolderyPominietych;
  int LiczbaFolderowPominietych = 0;
};
inline constexpr size_t kFolderyPominietych = 10;

struct PostepSkanu {
  // A folder is about to be scanned (logical path, "X:\" for a root);
  // returns true when the scan is to stop.
  std::function<bool(const std::string& folder)> Folder;
  // Between files; returns true when the scan is to stop.
  std::function<bool()> Przerwij;
};

// Scans the marked drives for the types of the settings, reading each
// recording's description once. At most 8000 entries; the recordings
// beyond them are counted with their folders, and drives and folders that
// cannot be listed are noted.
SkanBazy SkanujDyski(Program& p, const PostepSkanu& postep);

// What a finished (not interrupted) scan means for the database file in
// place, and the messages that say it (two lines each, code page 1250):
// unreadable drives and folders, recordings left out beyond 8000 and where,
// and a marked drive on which the file in place has recordings while the
// scan found none (missing, not mounted, emptied): then the built table
// must not replace the file.
struct KomunikatBudowy {
  std::string Linia1, Linia2;
  bool Blad = false;  // an error, not only a notice
};
struct OcenaBudowy {
  std::vector<KomunikatBudowy> Komunikaty;
  bool Zastap = true;  // the built table may replace the file in place
  bool Bledy = false;  // something could not be read, or the file is kept
};
// dyski: the drives "BazaDyski" marks; dotychczasowa: the entries of the
// file in place, nullptr when there is none.
OcenaBudowy OcenBudowe(const SkanBazy& skan, const std::array<bool, 26>& dyski, const BazaNagran* dotychczasowa);

// One entry from a recording's description and playing time; texts cut to
// their fields, without surrounding spaces or line breaks, so the file
// written reads back the same.
PozycjaBazy PozycjaZOpisu(Program& p, const std::string& adres);

}  // namespace pelorix
