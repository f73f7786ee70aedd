#pragma once
// The section "Wgrywanie": recording of DJ links, their folders, the network
// copy and the duck of new DJ links.
#include <string>

#include "core/SettingsVisitor.h"

namespace pelorix {

struct UstawieniaWgrywania {
  int WgrajWejcieNr = 1;
  int WgrajProbkowanieHz = 44100;
  int WgrajKanalyNr = 2;
  bool WgrajAutomatJest = false;
  int WgrajPoziomAutomatdB = 0;
  int WgrajPoziomWeKanal1dB = 0;
  int WgrajPoziomWeKanal2dB = 0;
  bool WgrajPodsluchJest = false;
  int WgrajNazwaTyp = 0;
  int WgrajEkstenderTyp = 0;
  std::string WgrajKatalogLok;
  std::string WgrajKatalogSiec;
  std::string WgrajKatalogSiec2;
  bool WgrajZastapPytaj = true;
  bool WgrajMaksimumJest = true;
  bool WgrajMaksimumPytaj = true;
  bool WgrajKompresujJest = false;
  bool WgrajKompresujPytaj = false;
  int WgrajKompresujStrumien = 256;
  bool WgrajKopiujJest = true;
  bool WgrajKopiujPytaj = true;
  bool WgrajKopiujZmienAdres = false;
  int WgrajDJPoziomdB = 0;
  int KaczkaPoziomdB = 0;
  int KaczkaWejscieMS = 0;
  int KaczkaWyjscieMS = 0;

  void SetDefaults(const std::string& katalogProgramu);
  void Visit(KeyVisitor& v);
};

}  // namespace pelorix
