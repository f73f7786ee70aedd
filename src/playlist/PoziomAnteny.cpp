/*
 * Connects loudness normalisation to the engine. The constructor installs Wzmocnienie as the
 * outputs' gain callback, and the destructor clears it, so the callback never outlives this
 * object. Krok orders measurements for the coming items and runs the silence watchdog. Wzmocnienie
 * returns the linear gain of a finished measurement, or 1.0 (the recording's own level) until one
 * is ready.
 */
#include "playlist/PoziomAnteny.h"

#include <algorithm>
#include <cmath>

#include "core/CodePages.h"
#include "core/SimulatedClock.h"
#include "playlist/Silnik.h"
#include "station/Program.h"

namespace pelorix {

PoziomAnteny::PoziomAnteny(Program& p, Silnik& s) : p_(p), s_(s), straznik_(p, s) {
  MierzPrzyStarcie = dynamic_cast<SimulatedClock*>(&p.Zegar) != nullptr;
  s_.Wyjscia_().Wzmocnienie = [this](const std::string& path) { return Wzmocnienie(path); };
}

PoziomAnteny::~PoziomAnteny() { s_.Wyjscia_().Wzmocnienie = nullptr; }

NormalizacjaGlosnosci& PoziomAnteny::Normalizacja() {
  if (!normalizacja_) normalizacja_ = std::make_unique<NormalizacjaGlosnosci>();
  return *normalizacja_;
}

void PoziomAnteny::Krok() {
  // The counter starts at 0, so orders go out on the first call and then on every 20th.
  if (p_.Konfiguracja.System.GlosnoscJest && !MierzPrzyStarcie && tykniecia_++ % 20 == 0) ZamowNastepne();
  straznik_.Krok();
}

// The items from the next one on, a few ahead: ordered by their logical
// addresses, which the worker turns into files.
void PoziomAnteny::ZamowNastepne() {
  const Playlista& l = p_.Lista;
  // A Nastepna below 1 starts from item 1. At most 8 items are ordered per call.
  const int od = std::max(l.Nastepna, 1);
  for (int k = od; k <= l.Liczba && k < od + 8; ++k) {
    const PozycjaType& it = l[k];
    if (KlasaDzwiekowa(KlasaPozycji(it.Typ)) && !it.Adr.empty()) Normalizacja().ZamowLogiczna(it.Adr, p_.Dyski());
  }
}

float PoziomAnteny::Wzmocnienie(const std::string& path) {
  OstatnieWzmocnienieDb = 0.0;
  const UstawieniaSystemu& u = p_.Konfiguracja.System;
  if (!u.GlosnoscJest) return 1.0f;
  NormalizacjaGlosnosci& n = Normalizacja();
  Glosnosc g;
  NormalizacjaGlosnosci::Stan stan = n.Sprawdz(path, &g);
  // Only a pending measurement is taken on the spot; a failed one is not retried here.
  if (stan != NormalizacjaGlosnosci::Stan::Gotowy && stan != NormalizacjaGlosnosci::Stan::Blad && MierzPrzyStarcie)
    stan = n.ZmierzTeraz(path, &g);
  if (stan != NormalizacjaGlosnosci::Stan::Gotowy) {
    // Only Brak orders a measurement; other unready states are already on their way.
    if (stan == NormalizacjaGlosnosci::Stan::Brak) n.Zamow(path);
    // insert reports true only the first time a path is seen, so each path is logged once for this
    // object's lifetime.
    if (zgloszone_.insert(path).second)
      p_.Log.ZapiszLog(stan == NormalizacjaGlosnosci::Stan::Blad
                           ? T("Nie można zmierzyć głośności nagrania ") + Utf8ToCp1250(path) +
                                 T(" - gra z własnym poziomem")
                           : T("Głośność nagrania ") + Utf8ToCp1250(path) +
                                 T(" nie jest jeszcze zmierzona - gra z własnym poziomem"));
    return 1.0f;
  }
  OstatnieWzmocnienieDb = WzmocnienieDoCelu(g, u.GlosnoscCelLUFS);
  // The dB value becomes a linear factor as 10^(dB/20); for example, -6 dB gives about 0.501.
  return static_cast<float>(std::pow(10.0, OstatnieWzmocnienieDb / 20.0));
}

}  // namespace pelorix
