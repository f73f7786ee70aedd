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

  void SetDefaults() { *this = UstawieniaSystemu{}; }
  // Only the mapped drives are written; a drive key read sets its folder.
  void Visit(KeyVisitor& v);
};

}  // namespace pelorix
