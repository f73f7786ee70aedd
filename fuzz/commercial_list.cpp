// The commercial list merge (.LST): the input is the first list and, with
// the first byte odd, the second list as well, merged into a playlist with
// filled and unfilled ad-block markers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "FuzzProgram.h"
#include "playlist/ListyReklam.h"

namespace {

pelorix::PozycjaType Pozycja(uint8_t typ, int32_t emi, const std::string& tyt, const std::string& adr) {
  pelorix::PozycjaType p;
  p.Typ = typ;
  p.Emi = emi;
  p.Trw = 60'000;
  p.Tyt = tyt;
  p.Adr = adr;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelorix;
  static fuzz::FuzzProgram f;
  static fuzz::FuzzFile input;
  static const bool linked = [] {
    f.Link("L1/LISTA.LST", input.Put(nullptr, 0));
    f.Link("L2/LISTA.LST", input.Put(nullptr, 0));
    return true;
  }();
  (void)linked;
  if (size == 0) return 0;
  Program& p = f.Prog();
  Playlista& l = p.Lista;
  EmisjaMix& e = p.Konfiguracja.Emisja;
  e.KatLista1 = "D:\\L1";
  e.KatLista2 = "D:\\L2";
  e.CzyLista2LST = data[0] & 1;
  input.Put(data + 1, size - 1);

  fuzz::Empty(l);
  const PozycjaType lista[] = {
      Pozycja(kTypSND, 43'200'000, "Muzyka", "D:\\M1.WAV"),
      Pozycja(kTypREK, 43'200'000, "Reklama o 12:00", ""),
      Pozycja(kTypREK, 44'100'000, "Reklama o 12:15", "D:\\R.WAV"),
      Pozycja(kTypSND, 44'160'000, "Muzyka", "D:\\M2.WAV"),
      Pozycja(kTypREK, 45'000'000, "Reklama o 12:30", " "),
      Pozycja(kTypREK, 45'000'000, "Reklama o 12:31", ""),
      Pozycja(kTypINF, 45'060'000, "Reklama o", ""),
      Pozycja(kTypREK, 0, "Reklama o 00:00", ""),
  };
  for (const auto& it : lista) l[++l.Liczba] = it;
  l.Biezaca = 1;
  WczytajListyReklam(p, "D:\\LISTA.MIX");
  fuzz::CheckPlaylist(l);
  // Every marker no commercial filled is gone; the music stays in order.
  int muzyka = 0;
  for (int n = 1; n <= l.Liczba; ++n) {
    if (l[n].Tyt.rfind("Reklama o", 0) == 0 && l[n].Adr.size() < 3) std::abort();
    if (l[n].Kod() == kTypSND) {
      if (l[n].Adr != (muzyka == 0 ? "D:\\M1.WAV" : "D:\\M2.WAV")) std::abort();
      ++muzyka;
    }
  }
  if (muzyka != 2) std::abort();
  return 0;
}
