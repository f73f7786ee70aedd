// The engine's AutoStop fades and the blocks of commercials played outside
// automat mode.
#include <algorithm>
#include <cstdlib>

#include "audio/LevelCurves.h"
#include "core/CodePages.h"
#include "station/Program.h"
#include "playlist/SilnikWewnetrzne.h"

namespace pelorix {

// Requests turn into fades only outside automat mode; in automat a request
// is dropped, never left to fire later. A fade once begun (by AutoStop, by
// FOut, by the operator's start) runs to its end in any mode.
void Silnik::KrokAutoStop() {
  for (int n = 1; n <= 2; ++n) AutoStopOdtwarzacza(n);
}

// One step a tick, as the tick interval counts them, but each on its own
// sample: the first where the fade was asked for to begin (the sample of
// the start that asked for it), the next ones one interval apart. A step
// due before the next tick is set now for its sample; the player is
// stopped at the first tick on or after the step that finds it faded out.
void Silnik::AutoStopOdtwarzacza(int n) {
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
  const double teraz = static_cast<double>(Teraz(p_.Zegar));
  if (m.AutoStopZadanie) {
    if (p_.TrybAutoStop && !TrybAutomat && NaAntenie(n) && !m.AutoStopWygaszanie) ZacznijWygaszanie(n, false);
    m.AutoStopZadanie = 0;
  }
  if (!m.AutoStopWygaszanie) return;
  if (TrybAutomat && !wygaszanieWAutomacie_[static_cast<size_t>(n)]) {
    // A fade AutoStop began outside automat (for a single or a timelist
    // element) ends when automat comes back: the automatic level rules take
    // the player again, and the fade is never left to go on later.
    m.AutoStopWygaszanie = 0;
    return;
  }
  double& krok = autoStopKrok_[static_cast<size_t>(n)];
  const double za = krok - teraz;
  if (za >= kInterwalSilnika) return;
  if (m.AutoStopPoziom <= -e.PoziomStop) {
    if (za > 0) return;
    m.ZatrzymanyAutoStop = 1;
    ZatrzymajOdtwarzacz(n);
    l_.Odtwarzacz[static_cast<size_t>(n)].AutoStopWygaszanie = 0;
  } else {
    m.AutoStopPoziom = OgraniczPoziom(int64_t{m.AutoStopPoziom} - m.AutoStopKrok);
    UstawPoziom(n, m.AutoStopPoziom, std::max(za, 0.0));
    // Ticks that came late do not leave the steps behind.
    krok = std::max(krok, teraz) + kInterwalSilnika;
  }
}

void Silnik::ZacznijWygaszanie(int n, bool wAutomacie) {
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  wygaszanieWAutomacie_[static_cast<size_t>(n)] = wAutomacie;
  MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
  m.AutoStopWygaszanie = 1;
  m.AutoStopPoziom = Poziom(n);
  m.AutoStopKrok = e.CzasStop < kInterwalSilnika ? std::abs(e.PoziomStop)
                                                  : std::abs(e.PoziomStop / (e.CzasStop / kInterwalSilnika));
  // The first step on the sample the fade was asked for (not before now);
  // that sample is used once.
  const size_t i = static_cast<size_t>(n);
  autoStopKrok_[i] = std::max(autoStopOd_[i], static_cast<double>(Teraz(p_.Zegar)));
  autoStopOd_[i] = 0.0;
}

void Silnik::GrajBlokReklamyTimer() {
  Krok([this] { GrajBlokReklam(); },
       [this](const char* what) { ZglosBlad(OdtwarzaczBloku, T("Błąd bloku reklam"), what); });
}

// The next spot of a block starts once players 1 and 2 are silent. The
// engine tick looks too, and a recording heard to its end counts as
// silent, so the spots follow each other within one engine tick.
void Silnik::GrajBlokReklam() {
  if (!BlokReklam || TrybAutomat) return;
  const int b = OdtwarzaczBloku;
  if (Brzmi(b == 1 ? 2 : 1)) return;
  // The spot on air ends before the next tick: the next one is started now
  // to follow it on its sample, the end of the old one still playing out.
  double reszta = 0.0;
  if ((b == 1 || b == 2) && Brzmi(b)) {
    TDSMixerChannel& k = wyjscia_.Kanal(b);
    reszta = static_cast<double>(k.LengthMs) - k.PositionExact() - k.LatencyMs();
    if (reszta > kInterwalSilnika || p_.Konfiguracja.Emisja.KartaZerujJest) return;
  } else if (Brzmi(1) || Brzmi(2)) {
    return;
  }
  const int nast = l_.Nastepna;
  // At the end of the list the next item stays on the last spot played:
  // the block has ended, the spot is not played again.
  if (nast == pozycjaBloku_) {
    if (!Brzmi(b)) BlokReklam = false;
    return;
  }
  if (nast >= 2 && nast <= kMaxPozycji && l_[nast].Kod() == kTypREK && l_[nast - 1].Kod() == kTypREK) {
    opoznienieStartu_ = std::max(reszta, 0.0);
    przekazanie_ = reszta > 0.0;
    StartPozycji(b, kStartBiezacej);
    opoznienieStartu_ = 0.0;
    przekazanie_ = false;
  } else if (!Brzmi(b)) {
    BlokReklam = false;
  }
}

}  // namespace pelorix
