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
  // A drive letter mapped by the start for this run only (the program
  // folder lay outside every mapped drive); never written. 0: none.
  char DyskTymczasowy = 0;

  void SetDefaults() { *this = UstawieniaSystemu{}; }
  // Only the station's mapped drives are written (not the drive of this run
  // only); a drive key read sets its folder.
  void Visit(KeyVisitor& v);
};

}  // namespace pelorix
