// The playlist file reader, and the file written from what it read: read
// back, it gives the same items.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "FuzzProgram.h"
#include "playlist/PlikMix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzProgram f;
  static fuzz::FuzzFile input, written;
  static const std::string lista = f.Link("L.MIX", input.Put(data, 0));
  static const std::string znowu = f.Link("R.MIX", written.Put(data, 0));
  Program& p = f.Prog();
  Playlista& l = p.Lista;
  input.Put(data, size);
  fuzz::Empty(l);
  CzytajListe(p, lista, 0);
  fuzz::CheckPlaylist(l);

  fuzz::CheckMixRoundTrip(p, written, znowu);

  // Appended after itself: the re-timing keeps every time within the day.
  const int count = l.Liczba;
  if (count > 0 && count < kMaxPozycji) {
    CzytajListe(p, lista, l.Liczba);
    fuzz::CheckPlaylist(l);
    for (int n = count + 1; n <= l.Liczba; ++n)
      if (l[n].Emi < 0 || l[n].Emi >= kDoba) std::abort();
  }
  return 0;
}
