// The engine's levels: the level rules of the music players, the duck of
// player 3, the ends of the items, and setting a channel's level.
#include <algorithm>

#include "audio/LevelCurves.h"
#include "station/Program.h"
#include "playlist/PoziomAnteny.h"
#include "playlist/SilnikWewnetrzne.h"

namespace pelorix {

// The level rules of a music player: silence outside the item (not in the
// first five minutes after midnight), the fade-in, the fade-out, else the
// music level. Items without an emission time (the singles) are left at
// their start level.
int32_t Silnik::PoziomDocelowy(int n, bool& ustaw) {
  const MIXMagnetType& m = Odtwarzacz(n);
  const int32_t P = PoziomMuzyki(p_.Konfiguracja.Emisja.Poziom0);
  const int64_t t = czasMiksu_;
  ustaw = true;
  if (m.CzasZero < 0) {
    ustaw = false;
    return wyjscia_.Kanal(n).Volume;
  }
  // Every time is taken relative to the item's own on the day circle, so an
  // item that crosses midnight is treated as one that does not.
  const int64_t odStartu = NaDobie(t, m.CzasStart);
  const int64_t doKonca = NaDobie(m.CzasKoniec, t);
  if (t > 300'000 && (odStartu < 0 || doKonca < 0)) return kPoziomCisza;
  const int64_t narastanie = NaDobie(m.CzasFIn, m.CzasStart);
  if (odStartu >= 0 && odStartu < narastanie) return PoziomZaniku(Zanik::Narastanie, odStartu, 0, narastanie, P);
  const int64_t odWygaszania = NaDobie(t, m.CzasFOu);
  if (odWygaszania >= 0 && doKonca > 0)
    return PoziomZaniku(Zanik::Wygaszanie, odWygaszania, 0, odWygaszania + doKonca, P);
  return P;
}

void Silnik::PoziomyIKaczka() {
  // The duck of player 3 (0 when it does not play).
  int64_t b = 0;
  if (Gra(3)) {
    const MIXMagnetType& m3 = Odtwarzacz(3);
    // Times from the link's start, on the day circle.
    const int64_t K = m3.PoziomKaczki, Z = m3.CzasZero;
    const int64_t t = NaDobie(czasMiksu_, Z), kfi = NaDobie(m3.CzasKFI, Z), kfo = NaDobie(m3.CzasKFO, Z);
    const int64_t E = m3.NajdluzszyCzas;
    if (t <= kfi)
      b = kfi == 0 ? 0 : t * K / kfi;
    else if (t < kfo)
      b = K;
    else
      b = E == kfo ? 0 : (E - t) * K / (E - kfo);
    b = std::min<int64_t>(std::max<int64_t>(b, K), 0);
  }
  // Each music player is set once per tick to its rule's level plus the
  // duck, and only when that differs from what the channel has.
  // A recording heard to its end has nothing left to set a level on.
  for (int n = 1; n <= 2; ++n) {
    // A start due on its exact sample keeps its start level until it sounds;
    // a player fading away under FOut or AutoStop follows its fade.
    if (!Gra(n) || Wyczerpany(n) || wyjscia_.Kanal(n).Waiting() || Odtwarzacz(n).AutoStopWygaszanie) continue;
    bool ustaw = false;
    const int32_t poziom = PoziomDocelowy(n, ustaw);
    if (!ustaw) continue;
    const int32_t cel = OgraniczPoziom(int64_t{poziom} + b);
    if (cel != wyjscia_.Kanal(n).Volume) UstawPoziom(n, cel);
  }
}

void Silnik::KoniecOdtwarzaczy() {
  for (int n = 1; n <= 4; ++n) {
    const MIXMagnetType& m = Odtwarzacz(n);
    if (m.CzasZero < 0) continue;  // an item without an emission time plays to its end
    if (Gra(n) && NaDobie(czasMiksu_, m.CzasKoniec) >= 0) ZatrzymajOdtwarzacz(n);
  }
}

void Silnik::UstawPoziom(int n, int32_t poziom, double zaMs) {
  wyjscia_.Kanal(n).SetVolumeIn(OgraniczPoziom(poziom), zaMs);
  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Poziom;
  z.Odtwarzacz = n;
  z.Pozycja = Odtwarzacz(n).PozycjaListy;
  z.Poziom = wyjscia_.Kanal(n).Volume;
  z.OpoznienieMs = zaMs;
  Zglos(z);
}

}  // namespace pelorix
