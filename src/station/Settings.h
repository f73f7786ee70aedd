#pragma once
// All sections of the configuration file together: defaults, the reading at
// start-up, the whole-file rewrite and the printout of the effective values.
#include <string>
#include <system_error>

#include "core/ProgramSettings.h"
#include "core/SystemSettings.h"
#include "library/CatalogSettings.h"
#include "library/DatabaseSettings.h"
#include "mixeditor/RecordingSettings.h"
#include "recordings/ArchiveSettings.h"

namespace pelorix {

struct Ustawienia {
  NastawyProgramu Nastawy;
  UstawieniaKatalogu Katalogi;
  UstawieniaArchiwum Archiwum;
  EmisjaMix Emisja;
  UstawieniaWgrywania Wgrywanie;
  UstawieniaBazy Baza;
  UstawieniaSystemu System;

  // Every section but "System" back to its defaults.
  void SetDefaults(const FolderContext& folders);
  // Reads "Nastawy programu", "Katalogi", "Archiwum", "Emisja MIX",
  // "Wgrywanie" and "Baza nagran", in that order, one lookup per key.
  void Read(const fs::path& file, const FolderContext& folders);
  // Reads the section "System" alone (it comes before everything else,
  // since the drive map decides where the other folders are).
  void ReadSystem(const fs::path& file);
  // Values that follow from others once reading is over (or skipped).
  void Complete();

  // Writes the whole configuration file anew, through a temporary file.
  std::error_code Rewrite(const fs::path& file, const FolderContext& folders);
  // "[Section]" and "Key=value" lines of what a rewrite writes, in UTF-8.
  std::string Print(const FolderContext& folders);
};

}  // namespace pelorix
