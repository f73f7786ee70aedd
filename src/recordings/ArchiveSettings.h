#pragma once
// The section "Archiwum": read at start-up, never written.
#include <string>

#include "core/SettingsVisitor.h"

namespace pelorix {

struct UstawieniaArchiwum {
  std::string ArchDni = "1";
  int CzyArchZmiany = 0;
  int CzyArchBezOgr = 0;
  int CzyBezOgrOpis = 1;
  int CzyDoArch = 0;
  int CzyZarch = 0;  // not 0: the catalog draws recordings to be archived in green

  void SetDefaults() { *this = UstawieniaArchiwum{}; }
  void Visit(KeyVisitor& v);
};

}  // namespace pelorix
