#pragma once
// The section "Katalogi": how the catalog window lists folders, its checks
// of the local disk, the drive letters that split local from network disks,
// and the 14 folder buttons.
#include <array>
#include <string>

#include "core/SettingsVisitor.h"

namespace pelorix {

struct KatalogPrzycisk {
  std::string Opis = "PROGRAM";  // button caption
  std::string Adres;             // folder
};

struct UstawieniaKatalogu {
  bool Czy14Katalogow = false;
  bool CzyDyski = true;
  bool CzyNadkatalog = true;
  bool CzyPodkatalogi = true;
  int Tryb = 1;
  int Sortowanie = 1;
  bool CzyKasZmien = true;
  bool CzyKasZmienSiec = false;
  bool CzyGranieSiec = false;
  int MinRozm = 0;
  int MaxNum = 0;
  int MaxDni = 0;
  char DyskOstatni = 'Z';
  char KatSiecStart = 'H';
  std::array<KatalogPrzycisk, 14> Przyciski;

  void SetDefaults(const std::string& katalogProgramu);
  void Visit(KeyVisitor& v, const FolderContext& folders);

  // A drive is local when its letter is not after DyskOstatni.
  bool DyskLokalny(char letter) const;
};

}  // namespace pelorix
