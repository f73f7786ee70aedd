#pragma once
// The section "System" of this program for Linux: where each drive letter
// lies in the native file system, and the parallel port device of the desk.
#include <string>

#include "core/Paths.h"
#include "core/SettingsVisitor.h"

namespace pelorix {

struct UstawieniaSystemu {
  DriveMap Dyski;
  std::string PortStolu = "/dev/parport0";
  // The autostart setting: the crash-recovery check of the playout engine
  // acts only while it is on. Kept here so that it lasts across runs.
  bool Autouruchomienie = false;
  // Loudness-normalised playout: every item plays with a constant gain to
  // the target loudness (LUFS), its true peak kept at or below -1 dBTP.
  bool GlosnoscJest = false;
  int GlosnoscCelLUFS = -23;
  // The silence watchdog: the air below CiszaPoziomdB (dBFS) for CiszaSekund
  // seconds in automat ends the silent item (0: off).
  int CiszaSekund = 0;
  int CiszaPoziomdB = -50;
  // The air streamed to an Icecast 2 server (empty server: no stream). The
  // texts are in the file's code page.
  std::string StrumienSerwer;
  int StrumienPort = 8000;
  std::string StrumienPunkt = "/pelorix.mp3";
  std::string StrumienUzytkownik = "source";
  std::string StrumienHaslo;
  std::string StrumienFormat = "mp3";
  int StrumienKbps = 128;
  // A drive letter mapped by the start for this run only (the program
  // folder lay outside every mapped drive); never written. 0: none.
  char DyskTymczasowy = 0;

  void SetDefaults() { *this = UstawieniaSystemu{}; }
  // Only the station's mapped drives are written (not the drive of this run
  // only); a drive key read sets its folder.
  void Visit(KeyVisitor& v);
};

}  // namespace pelorix
