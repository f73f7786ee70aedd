// The older list forms (keyed form A, two-letter form B), their re-timing
// under the scheduling options chosen by the first byte, and the playlist
// file written from what was read.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "FuzzProgram.h"
#include "playlist/Harmonogram.h"
#include "playlist/PlikMix.h"
#include "playlist/StareListy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzProgram f;
  static fuzz::FuzzFile input, written;
  static const std::string lista = f.Link("L.SEL", input.Put(data, 0));
  static const std::string znowu = f.Link("R.MIX", written.Put(data, 0));
  if (size == 0) return 0;
  Program& p = f.Prog();
  Playlista& l = p.Lista;
  EmisjaMix& e = p.Konfiguracja.Emisja;
  const uint8_t opcje = data[0];
  e.CzyOpisyZListy = opcje & 1;
  e.CzySzukacNagran = opcje & 2;
  e.CzyListaPelneGodz = opcje & 4;
  e.CzyListaPozaGodzUsun = opcje & 8;
  e.CzyDomyslneCzasySEL = opcje & 16;
  p.Konfiguracja.Wgrywanie.KaczkaPoziomdB = (opcje & 32) ? 6 : 0;
  input.Put(data + 1, size - 1);
  fuzz::Empty(l);
  CzytajStaraListe(p, lista, 0);
  fuzz::CheckPlaylist(l);
  PrzeliczCzasy(p, false);
  fuzz::CheckPlaylist(l);

  fuzz::CheckMixRoundTrip(p, written, znowu);
  return 0;
}
