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
#include <vector>

#include "library/BazaNagran.h"

namespace pelorix {

class Program;

// The drives "BazaDyski" marks: every letter A..Z that is not "," or "-"
// ("C-Z" marks C and Z only).
std::array<bool, 26> DyskiBazy(const std::string& dyski);

// The extensions of "BazaTypy": the texts between ":", at most six.
std::vector<std::string> TypyBazy(const std::string& typy);

struct SkanBazy {
  std::vector<PozycjaBazy> Pozycje;
  bool Przerwano = false;
  // Files whose address would not fit the file's 79 characters: skipped.
  int ZaDlugie = 0;
  std::string PierwszaZaDluga;
};

struct PostepSkanu {
  // A folder is about to be scanned (logical path, "X:\" for a root);
  // returns true when the scan is to stop.
  std::function<bool(const std::string& folder)> Folder;
  // Between files; returns true when the scan is to stop.
  std::function<bool()> Przerwij;
};

// Scans the marked drives for the types of the settings, reading each
// recording's description once. At most 8000 entries.
SkanBazy SkanujDyski(Program& p, const PostepSkanu& postep);

// One entry from a recording's description and playing time; texts cut to
// their fields, without surrounding spaces or line breaks, so the file
// written reads back the same.
PozycjaBazy PozycjaZOpisu(Program& p, const std::string& adres);

}  // namespace pelorix
