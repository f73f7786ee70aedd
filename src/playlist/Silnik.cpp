#include "playlist/Silnik.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "audio/AudioErrors.h"
#include "audio/LevelCurves.h"
#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/SimulatedClock.h"
#include "desk/Desk.h"
#include "documentation/Historia.h"
#include "playlist/PoziomAnteny.h"
#include "playlist/StareListy.h"
#include "recordings/Descriptions.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Runs one step of a tick; what it raises is handed to report, so one
// failing step never stops the others or the later ticks.
template <typename Fn, typename Report>
void Krok(Fn&& fn, Report&& report) {
  try {
    fn();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown error");
  }
}

int64_t Teraz(const ClockPort& c) { return ToEpochMs(c.Now()); }

// A level at or below this (-60 dB) is not heard.
constexpr int32_t kPoziomNieslyszalny = -6000;

// a - b on the day circle, in [-12 h, 12 h): the clock wraps at midnight,
// the player times of an item that crosses it do not.
int64_t NaDobie(int64_t a, int64_t b) {
  int64_t d = ((a - b) % kDoba + kDoba) % kDoba;
  if (d >= kDoba / 2) d -= kDoba;
  return d;
}

}  // namespace

// Sets a busy flag for the life of the object; cleared however the tick ends.
struct Silnik::Zajetosc {
  bool& flag;
  explicit Zajetosc(bool& f) : flag(f) { flag = true; }
  ~Zajetosc() { flag = false; }
};

Silnik::Silnik(Program& p, AudioBackend& backend, Stol* stol)
    : p_(p), l_(p.Lista), stol_(stol), wyjscia_(p.Zegar, backend) {
  p_.Odtwarzanie = this;
  poziomAnteny_ = std::make_unique<PoziomAnteny>(p_, *this);
  wyjscia_.Zapis = [this](const std::string& linia) { p_.Log.ZapiszLog(linia); };
  timerBlokuReklam_ = Timer(p_.Zegar, kInterwalBlokuReklam, [this] { GrajBlokReklamyTimer(); });
}

Silnik::~Silnik() {
  if (p_.Odtwarzanie == this) p_.Odtwarzanie = nullptr;
}

void Silnik::UtworzWyjscia() {
  wyjscia_.CreateOutputs(p_.Konfiguracja.Emisja);
  wyjsciaUtworzone_ = true;
  graTeraz_.fill(false);
  gralPoprzednio_.fill(false);
  // Every output opens now, so the first start sounds at once; one that
  // cannot is told now and tried again at each start on it. The log keeps a
  // line per output, the operator gets one box naming them all.
  const auto nieotwarte = wyjscia_.OpenDevices();
  std::string lista, przyczyna;
  for (const auto& [n, blad] : nieotwarte) {
    const std::string tekst = n == 0 ? T("Nie można otworzyć wyjścia PFL")
                                     : T("Nie można otworzyć urządzenia dźwiękowego odtwarzacza ") + std::to_string(n);
    const std::string linia = blad.empty() ? tekst : tekst + " (" + blad + ")";
    p_.Log.ZapiszLog(linia);
    ZdarzenieSilnika z;
    z.Co = ZdarzenieSilnika::Rodzaj::Blad;
    z.Odtwarzacz = n;
    z.Tekst = linia;
    Zglos(z);
    if (!lista.empty()) lista += ", ";
    lista += n == 0 ? T("wyjście PFL") : T("odtwarzacz ") + std::to_string(n);
    if (przyczyna.empty()) przyczyna = blad;
  }
  if (nieotwarte.size() == 1) {
    const auto& [n, blad] = nieotwarte.front();
    const std::string tekst = n == 0 ? T("Nie można otworzyć wyjścia PFL")
                                     : T("Nie można otworzyć urządzenia dźwiękowego odtwarzacza ") + std::to_string(n);
    p_.Operator.ShowNotice(blad.empty() ? tekst : tekst + " (" + blad + ")");
  } else if (!nieotwarte.empty()) {
    const std::string tekst = T("Nie można otworzyć urządzeń dźwiękowych: ") + lista;
    p_.Operator.ShowNotice(przyczyna.empty() ? tekst : tekst + " (" + przyczyna + ")");
  }
}

// The ticks are made anew when they start: timers due at the same moment
// fire in the order they were made, so the devices opened before (the
// render's virtual device) mix up to the moment first, and the tick reads
// positions that are current rather than one mixing step old.
void Silnik::WlaczTimery(bool on) {
  if (!on) {
    timer1_.Reset();
    timerWyswietlacz_.Reset();
    return;
  }
  timer1_ = Timer(p_.Zegar, kInterwalSilnika, [this] { Timer1Timer(); });
  timerWyswietlacz_ = Timer(p_.Zegar, kInterwalWyswietlacza, [this] { TimerWyswietlaczTimer(); });
}

bool Silnik::TrybAutoStop() const { return p_.TrybAutoStop; }
bool Silnik::NaAntenie(int n) const { return l_.NaAntenie[static_cast<size_t>(n)]; }
const MIXMagnetType& Silnik::Odtwarzacz(int n) const { return l_.Odtwarzacz[static_cast<size_t>(n)]; }

bool Silnik::Gra(int n) { return wyjsciaUtworzone_ && wyjscia_.Kanal(n).Playing == 1; }

bool Silnik::Brzmi(int n) { return Gra(n) && !Wyczerpany(n); }

// The channel has played all of its recording: its position stays at the
// end until the channel notices and stops, up to a refill period later.
bool Silnik::Wyczerpany(int n) {
  TDSMixerChannel& k = wyjscia_.Kanal(n);
  try {
    return k.LengthMs > 0 && k.Position() >= k.LengthMs;
  } catch (const std::exception&) {
    return false;  // a position that cannot be read: the channel plays on
  }
}

int32_t Silnik::Poziom(int n) { return wyjsciaUtworzone_ ? wyjscia_.Kanal(n).Volume : 0; }

int32_t Silnik::Pozostalo(int n) {
  if (!Gra(n)) return 0;
  const MIXMagnetType& m = Odtwarzacz(n);
  const int64_t pos = wyjscia_.Kanal(n).Position();
  const int64_t r = m.CzasKoniec != 0 ? int64_t{m.CzasKoniec} - m.CzasZero - pos : wyjscia_.Kanal(n).LengthMs - pos;
  return static_cast<int32_t>(std::max<int64_t>(r, 0));
}

int32_t Silnik::DeltaT() const { return static_cast<int32_t>(NaDobie(p_.Zegar.CzasDnia(), CzasEmisji)); }

int Silnik::NajwiekszaPozycjaListy() const {
  return std::max({Odtwarzacz(1).PozycjaListy, Odtwarzacz(2).PozycjaListy, Odtwarzacz(3).PozycjaListy});
}

bool Silnik::PlikIstnieje(const std::string& adr) const { return !adr.empty() && FileExists(p_.Dyski(), adr); }

void Silnik::Zglos(ZdarzenieSilnika z) {
  if (!Obserwator && Sluchacze.empty()) return;
  z.ZegarMs = p_.Zegar.CzasDnia() + static_cast<int64_t>(std::llround(z.OpoznienieMs));
  if (z.CzasEmisji < 0) z.CzasEmisji = CzasEmisji;
  if (Obserwator) Obserwator(z);
  for (const auto& s : Sluchacze)
    if (s) s(z);
}

void Silnik::ZglosBlad(int odtwarzacz, const std::string& tekst, const std::string& szczegol) {
  const std::string linia = szczegol.empty() ? tekst : tekst + " (" + szczegol + ")";
  p_.Log.ZapiszLog(linia);
  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Blad;
  z.Odtwarzacz = odtwarzacz;
  z.Tekst = linia;
  Zglos(z);
  p_.Operator.ShowNotice(linia);
}

// ---------------------------------------------------------------- the tick

void Silnik::Timer1Timer() {
  if (zajety_) return;
  Zajetosc z(zajety_);
  const auto blad = [this](const char* what) { ZglosBlad(0, T("Błąd silnika emisji"), what); };
  if (Autouruchomienie) Krok([this] { SprawdzAwarie(); }, blad);
  Krok([this] { KrokZegara(); }, blad);
  Krok([this] { poziomAnteny_->Krok(); }, blad);
  int R = NajwiekszaPozycjaListy();
  if (R == 0) R = l_.Biezaca;
  // Automat that ended with the list leaves the items still on air to run
  // their levels and ends as they would have in automat.
  if (dokonczenie_ && !NaAntenie(1) && !NaAntenie(2) && !NaAntenie(3)) dokonczenie_ = false;
  const bool kontynuacja = KontynuacjaAktywna();
  if (kontynuacja) {
    const bool brzmialo = Brzmi(1) || Brzmi(2) || Brzmi(3);
    Krok([this, R] { AutomatycznyStart(R); }, blad);
    // A start into silence sets the clock at once, so the levels of this
    // tick are those of the item that now sounds.
    if (!brzmialo && (Brzmi(1) || Brzmi(2) || Brzmi(3))) Krok([this] { KrokZegara(); }, blad);
  }
  if (kontynuacja || dokonczenie_) {
    Krok([this] { PoziomyIKaczka(); }, blad);
    Krok([this] { KoniecOdtwarzaczy(); }, blad);
  }
  Krok([this] { KrokAutoStop(); }, blad);
  Krok([this] { GrajBlokReklam(); }, blad);
  Krok([this] { KrokStolu(); }, blad);
  if (PoTiku) Krok([this] { PoTiku(); }, blad);
  Krok([this] { OtworzZawczasu(); }, blad);
}

void Silnik::KrokZegara() {
  bool z = false;
  ulamekZegara_ = 0.0;
  tikZegara_ = static_cast<double>(Teraz(p_.Zegar));
  for (int n = 1; n <= 3 && !z; ++n) {
    // A recording heard to its end no longer tells the time: the clock runs
    // on from the next player, or by itself.
    if (!Gra(n) || Wyczerpany(n)) continue;
    // An item without an emission time (a single, a timelist element) has
    // no place in the plan: it never tells the on-air time.
    if (l_.Odtwarzacz[static_cast<size_t>(n)].CzasZero < 0) continue;
    TDSMixerChannel& k = wyjscia_.Kanal(n);
    const int64_t zero = l_.Odtwarzacz[static_cast<size_t>(n)].CzasZero;
    const double heard = k.PositionExact();
    CzasEmisji = ZawinCzas(static_cast<int64_t>(std::floor(heard)) + zero);
    // What the engine does now (a level, a stop, a start) reaches the sound
    // the output latency later: it acts on the time being mixed.
    const double mixed = heard + k.LatencyMs();
    ulamekZegara_ = mixed - std::floor(mixed);
    czasMiksu_ = ZawinCzas(static_cast<int64_t>(std::floor(mixed)) + zero);
    z = true;
  }
  if (!z && ZegarBiegnie) CzasEmisji = ZawinCzas(int64_t{CzasEmisji} + kInterwalSilnika);
  CzasEmisji = ZawinCzas(CzasEmisji);
  if (!z) czasMiksu_ = CzasEmisji;
}

double Silnik::CzasMiksuTeraz() {
  const auto naDobie = [](double t) { return std::fmod(std::fmod(t, kDoba) + kDoba, kDoba); };
  // The channel KrokZegara would take the clock from.
  for (int n = 1; n <= 3; ++n) {
    if (!Gra(n) || Wyczerpany(n) || Odtwarzacz(n).CzasZero < 0) continue;
    TDSMixerChannel& k = wyjscia_.Kanal(n);
    return naDobie(k.PositionExact() + k.LatencyMs() + Odtwarzacz(n).CzasZero);
  }
  if (!ZegarBiegnie) return CzasEmisji;
  return naDobie(CzasEmisji + std::max(0.0, static_cast<double>(Teraz(p_.Zegar)) - tikZegara_));
}

bool Silnik::KontynuacjaAktywna() const {
  if (TrybAutomat) return true;
  for (int n = 1; n <= 3; ++n) {
    const int poz = Odtwarzacz(n).PozycjaListy;
    if (NaAntenie(n) && poz > 0 && poz <= kMaxPozycji && l_[poz].Aut == 1) return true;
  }
  return false;
}

void Silnik::AutomatycznyStart(int R) {
  if (Teraz(p_.Zegar) < wstrzymajDo_) return;
  // Each pass either starts the item at Nastepna, waits for it, or (in
  // silence) moves past an item that cannot start, so the next playable one
  // starts within this tick.
  for (int proba = 0; proba <= l_.Liczba; ++proba) {
    const int nast = l_.Nastepna;
    if (nast < 1 || nast > l_.Liczba) return;
    l_.DoRoboczej(nast);
    const PozycjaType& N = l_.Robocza;
    // How late the item is, on the day circle (an item planned just before
    // midnight is late, not a day early, just after it).
    const int64_t d = NaDobie(czasMiksu_, int64_t{N.Emi} + N.NwP);
    const bool cisza = !Brzmi(1) && !Brzmi(2) && !Brzmi(3);
    const bool naOdtwarzaczu =
        nast == Odtwarzacz(1).PozycjaListy || nast == Odtwarzacz(2).PozycjaListy || nast == Odtwarzacz(3).PozycjaListy;
    // Due before the next tick while something sounds: started now, to
    // sound on the exact sample of its planned time.
    const double doStartu = static_cast<double>(-d) - ulamekZegara_;
    const bool zaChwile = !cisza && d < 0 && doStartu <= kInterwalSilnika;
    if (!((d >= 0 && d <= 5000) || cisza || zaChwile) || naOdtwarzaczu) return;
    const uint8_t klasaN = KlasaPozycji(N.Typ);
    if (cisza && !(KlasaDzwiekowa(klasaN) && PlikIstnieje(N.Adr))) {
      // Nothing sounds and this item cannot: waiting for it would be dead air.
      if (KlasaDzwiekowa(klasaN)) {
        const std::string linia = T("Pominięto pozycję ") + std::to_string(nast) + T(": brak nagrania ") + N.Adr;
        p_.Log.ZapiszLog(linia);
        ZdarzenieSilnika z;
        z.Co = ZdarzenieSilnika::Rodzaj::Blad;
        z.Pozycja = nast;
        z.Ide = N.Ide;
        z.Tekst = linia;
        Zglos(z);
        p_.Operator.ShowNotice(linia);
      }
      PominPozycje(nast);
      if (!KontynuacjaAktywna()) return;
      continue;
    }
    const int przed = l_.Nastepna;
    const uint8_t klasaR = R >= 1 && R <= kMaxPozycji ? KlasaPozycji(l_[R].Typ) : 0;
    opoznienieStartu_ = zaChwile ? std::max(doStartu, 0.0) : 0.0;
    if (klasaN == kTypREK || klasaR == kTypREK) {
      if (cisza) StartPozycji(0, kStartNastepnej);
    } else if (klasaN == kTypDJ || klasaN == kTypWHI) {
      StartPozycji(3, kStartNastepnej);
    } else {
      StartPozycji(0, kStartNastepnej);
    }
    opoznienieStartu_ = 0.0;
    // A start that failed on an unreadable recording moved Nastepna on: in
    // silence the next item is tried at once.
    if (!cisza || Brzmi(1) || Brzmi(2) || Brzmi(3) || l_.Nastepna == przed || !KontynuacjaAktywna()) return;
  }
}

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

void Silnik::KrokStolu() {
  if (!stol_ || TrybAutomat || KontynuacjaAktywna() || !BadanieStoluDozwolone) return;
  if (!stol_->BadajStol()) return;
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  WarunkiStolu w;
  w.StartStol = e.StartStol;
  w.StopStol = e.StopStol;
  w.NaAntenie[0] = NaAntenie(1);
  w.NaAntenie[1] = NaAntenie(2);
  w.SilnikBezczynny = Bezczynny;
  w.PflGra = true;  // the tape window answers its own edge
  const ReakcjeStolu r = KrawedzieStolu(stol_->PoprzedniStanStolu, stol_->StanStolu, w);
  if (r.UstawZnacznik) ZnacznikStartuStolu = r.ZnacznikStartu;
  {
    const Zajetosc reczny(reczny_);
    for (int n = 0; n < 2; ++n)
      if (r.StartNastepnej[n] && !NaAntenie(n + 1)) StartPozycji(n + 1, kStartNastepnej);
    for (int n = 0; n < 2; ++n)
      if (r.StartBiezacej[n] && !NaAntenie(n + 1)) StartPozycji(n + 1, kStartBiezacej);
  }
  for (int n = 0; n < 2; ++n)
    if (r.Stop[n]) ZatrzymajOdtwarzacz(n + 1);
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

// ------------------------------------------------------- display and block

void Silnik::TimerWyswietlaczTimer() {
  if (zajetyWyswietlacz_ || !wyjsciaUtworzone_) return;
  Zajetosc z(zajetyWyswietlacz_);
  for (int n = 1; n <= 4; ++n) {
    Krok(
        [this, n] {
          graTeraz_[n] = Gra(n);
          if (!graTeraz_[n]) return;
          TDSMixerChannel& k = wyjscia_.Kanal(n);
          MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
          // Before a start due later (or within the output latency) the
          // position reads before the start: the display shows the start.
          const int64_t pozycja = std::max<int64_t>(k.Position(), 0);
          // What played below -60 dB was not heard: it does not count as played.
          if (m.PozycjaWidziana >= 0 && k.Volume <= kPoziomNieslyszalny && pozycja > m.PozycjaWidziana)
            m.Wyciszony = static_cast<int32_t>(m.Wyciszony + (pozycja - m.PozycjaWidziana));
          m.PozycjaWidziana = static_cast<int32_t>(pozycja);
          AktualizujPostep(m, static_cast<int32_t>(pozycja - m.Wyciszony), static_cast<int32_t>(k.LengthMs));
          m.Pozostalo = Pozostalo(n);
        },
        [this, n](const char* what) { ZglosBlad(n, T("Błąd odczytu pozycji odtwarzacza"), what); });
  }
  for (int n = 1; n <= 4; ++n) {
    const bool gral = gralPoprzednio_[n];
    gralPoprzednio_[n] = graTeraz_[n];
    if (gral && !graTeraz_[n] && UrzadzenieUtracone(n))
      ZglosBlad(n, T("Urządzenie dźwiękowe odtwarzacza ") + std::to_string(n) + T(" przestało działać"),
                Odtwarzacz(n).Sygnal.Adres);
    if (gral && !graTeraz_[n])
      Krok([this, n] { ZatrzymajOdtwarzacz(n); },
           [this, n](const char* what) { ZglosBlad(n, T("Błąd zatrzymania odtwarzacza"), what); });
  }
}

// A channel whose buffer was let go while its file stays open lost its
// device (a channel that ends or is stopped keeps its buffer).
bool Silnik::UrzadzenieUtracone(int n) {
  TDSMixerChannel& k = wyjscia_.Kanal(n);
  return k.Buffer() == nullptr && !k.FileName.empty();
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

// ---------------------------------------------------------- starts, stops

void Silnik::StartRoboczej(int n, double opoznienieMs, bool przekazanie) {
  opoznienieStartu_ = std::max(opoznienieMs, 0.0);
  przekazanie_ = przekazanie;
  try {
    StartPozycji(n, kStartRoboczej);
  } catch (...) {
    opoznienieStartu_ = 0.0;
    przekazanie_ = false;
    throw;
  }
  opoznienieStartu_ = 0.0;
  przekazanie_ = false;
}

// A list item started on player 1 or 2 less than a tick ago: no second
// one starts on a main player in the same tick.
bool Silnik::ZajetyPrzezStart() const {
  return ostatniStartGlowny_ >= 0 && Teraz(p_.Zegar) - ostatniStartGlowny_ < kInterwalSilnika;
}

void Silnik::StartPozycji(int odtwarzacz, int rodzaj) {
  const bool zListy = rodzaj == kStartBiezacej || rodzaj == kStartNastepnej;
  if (zListy && (odtwarzacz == 0 || odtwarzacz == 1 || odtwarzacz == 2) && !przekazanie_ && ZajetyPrzezStart())
    return;
  if (rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) {
    const int nr = rodzaj == kStartBiezacej ? l_.Biezaca : l_.Nastepna;
    if (nr < 0 || nr > kMaxPozycji) return;
    l_.DoRoboczej(nr);
  }
  if (!PlikIstnieje(l_.Robocza.Adr)) return;
  if (odtwarzacz == 0) {
    // A stopped channel first; else one whose recording has been heard to
    // its end (its item is stopped when the new one is loaded), rather than
    // no start at all until that channel notices its end.
    if (!Gra(1))
      odtwarzacz = 1;
    else if (!Gra(2))
      odtwarzacz = 2;
    else if (!Brzmi(1))
      odtwarzacz = 1;
    else if (!Brzmi(2))
      odtwarzacz = 2;
    else
      return;
  }
  if (odtwarzacz < 1 || odtwarzacz > 4) return;
  ZaladujIGraj(odtwarzacz, rodzaj);
}

void Silnik::ZaladujIGraj(int n, int rodzaj) {
  if (!wyjsciaUtworzone_) UtworzWyjscia();
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  const PozycjaType w = l_.Robocza;
  MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
  // The on-air time now, before this start may take the clock over.
  const double czasTeraz = rodzaj == kStartRoboczej ? CzasMiksuTeraz() : 0.0;
  // A player still on air (playing, or ended on its own before the display
  // tick saw it) holds its item: stop it first, so that the item gets its
  // stop event, history line and emission mark.
  if (NaAntenie(n)) {
    // A spot handed over to the next keeps playing its last samples.
    zostawKanal_ = przekazanie_;
    ZatrzymajOdtwarzacz(n);
    zostawKanal_ = false;
  }

  // Fill the player from the item.
  const int pozycjaListy = m.PozycjaListy;
  const uint8_t znacznikTListy = m.ZnacznikTListy;
  pelorix::ZerujOdtwarzacz(m);
  m.PozycjaListy = pozycjaListy;
  m.ZnacznikTListy = znacznikTListy;
  m.Sygnal.Nazwa = w.Ide;
  m.Sygnal.Adres = w.Adr;
  const double opoznienie = opoznienieStartu_;
  m.CzasStartuTekst =
      TimeOfDayText(FromEpochMs(ToEpochMs(p_.Zegar.Now()) + static_cast<int64_t>(std::llround(opoznienie))))
          .substr(0, 8);
  ReadDescription(p_, m.Sygnal, false);
  m.Sygnal.Nazwa = w.Ide;
  m.Sygnal.Adres = w.Adr;
  m.Sygnal.Pozycja = m.Sygnal.DanePocz;
  UstawCzasyOdtwarzacza(m, w);
  m.PostepRysowany = -1;
  m.Stan.clear();

  // Open, position, level, play.
  try {
    const auto native = p_.Dyski().Resolve(w.Adr);
    if (!native) throw EAudioReadError(kodyodczytu::FileNotFound);
    // An item with a fade-in starts at the fade's first level, not at full
    // level for the moment until the next tick.
    int32_t v = w.Wzm;
    if ((n == 1 || n == 2) && (KontynuacjaAktywna() || w.Aut == 1) && w.Emi >= 0 && m.CzasStart < m.CzasFIn)
      v = PoziomZaniku(Zanik::Narastanie, m.CzasStart, m.CzasStart, m.CzasFIn, 0);
    wyjscia_.StartOnOutput(n, native->string(), w.NwP, v, opoznienieStartu_, przekazanie_);
  } catch (const EDirectXError& ex) {
    pelorix::ZerujOdtwarzacz(m);
    l_.NaAntenie[static_cast<size_t>(n)] = false;
    // The device, not the item: the same item is tried again a second later.
    wstrzymajDo_ = Teraz(p_.Zegar) + 1000;
    if (!bladUrzadzenia_)
      ZglosBlad(n, T("Błąd urządzenia dźwiękowego odtwarzacza ") + std::to_string(n), ex.what());
    bladUrzadzenia_ = true;
    return;
  } catch (const std::exception& ex) {
    pelorix::ZerujOdtwarzacz(m);
    l_.NaAntenie[static_cast<size_t>(n)] = false;
    ZglosBlad(n, T("Nie można odtworzyć nagrania ") + w.Adr, ex.what());
    // Playout goes on with the next item: the list moves past this one.
    if (rodzaj == kStartBiezacej || rodzaj == kStartNastepnej)
      PominPozycje(rodzaj == kStartBiezacej ? l_.Biezaca : l_.Nastepna);
    return;
  }
  bladUrzadzenia_ = false;
  wstrzymajDo_ = 0;

  l_.NaAntenie[static_cast<size_t>(n)] = true;
  const bool zegarBiegl = ZegarBiegnie;
  ZegarBiegnie = true;
  gralPoprzednio_[static_cast<size_t>(n)] = false;
  if (w.Kod() == kTypREK && !TrybAutomat) {
    BlokReklam = true;
    OdtwarzaczBloku = n;
  }
  if (p_.TrybAutoStop && !TrybAutomat && (n == 1 || n == 2)) {
    // The other player's fade begins at the next tick, or for a start on
    // its exact sample, on that sample.
    const int inny = 3 - n;
    if (!wyjscia_.Kanal(inny).FileName.empty()) {
      l_.Odtwarzacz[static_cast<size_t>(inny)].AutoStopZadanie = 1;
      autoStopOd_[static_cast<size_t>(inny)] = static_cast<double>(Teraz(p_.Zegar)) + opoznienie;
      if (opoznienie > 0) AutoStopOdtwarzacza(inny);
    }
  }
  if (rodzaj == kStartBiezacej) m.PozycjaListy = l_.Biezaca;
  if (rodzaj == kStartNastepnej) m.PozycjaListy = l_.Nastepna;
  if (BlokReklam && OdtwarzaczBloku == n) pozycjaBloku_ = m.PozycjaListy;
  if ((rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) && (n == 1 || n == 2))
    ostatniStartGlowny_ = Teraz(p_.Zegar);
  if (reczny_) ZegarZaRecznymStartem(n, w);

  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Start;
  z.Odtwarzacz = n;
  z.Pozycja = (rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) ? m.PozycjaListy : 0;
  z.Typ = w.Kod();
  z.Ide = w.Ide;
  z.Planowany = w.Emi < 0 ? -1 : ZawinCzas(int64_t{w.Emi} + w.NwP);
  z.Poziom = wyjscia_.Kanal(n).Volume;
  // A start that sets the stopped on-air clock going: the clock starts at
  // the item's planned start, where its next tick will find it. A start on
  // its exact sample sounds at its planned time.
  if ((!zegarBiegl || opoznienie > 0) && z.Planowany >= 0) z.CzasEmisji = z.Planowany;
  // A single, a timelist element: the on-air time at which it sounds.
  if (rodzaj == kStartRoboczej && z.Planowany < 0)
    z.CzasEmisji = ZawinCzas(static_cast<int64_t>(std::floor(czasTeraz + opoznienie)));
  z.OpoznienieMs = opoznienie;
  z.Wykonawca = w.Wyk;
  z.Tytul = w.Utwor.empty() ? w.Tyt : w.Utwor;
  Zglos(z);

  if ((rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) && !ZnacznikStartuStolu) PrzesunNastepna();
  ListaZmieniona = true;

  if (e.CzyRDSZbior) {
    const int kod = ZapiszRDS(p_, w.Tyt);
    if (kod != 0) ZglosBlad(n, TekstBleduZbioru(kod), e.KatRDSZbior + "\\" + e.RDSPS);
  }
}

// Nastepna moves to the item on air furthest down the list, then (with
// NastPoPlay) on to the next sound item whose file exists; past the end of
// the list it stays and automat mode ends.
void Silnik::PrzesunNastepna() {
  const int najwieksza = NajwiekszaPozycjaListy();
  l_.Nastepna = najwieksza;
  if (p_.Konfiguracja.Emisja.NastPoPlay) {
    for (;;) {
      ++l_.Nastepna;
      if (l_.Nastepna > l_.Liczba) {
        l_.Nastepna = najwieksza;
        if (TrybAutomat) dokonczenie_ = true;
        TrybAutomat = false;
        break;
      }
      const PozycjaType& it = l_[l_.Nastepna];
      if (KlasaDzwiekowa(KlasaPozycji(it.Typ)) && PlikIstnieje(it.Adr)) break;
    }
  }
  l_.Biezaca = l_.Nastepna;
}

// After an item that cannot be played: the next sound item whose file
// exists becomes next and current. Past the end of the list automat mode
// ends, so a broken last item is not tried again and again.
void Silnik::PominPozycje(int nr) {
  int k = nr;
  for (;;) {
    ++k;
    if (k > l_.Liczba) {
      if (TrybAutomat) dokonczenie_ = true;
      TrybAutomat = false;
      return;
    }
    const PozycjaType& it = l_[k];
    if (KlasaDzwiekowa(KlasaPozycji(it.Typ)) && PlikIstnieje(it.Adr)) break;
  }
  l_.Nastepna = k;
  l_.Biezaca = k;
  ListaZmieniona = true;
}

void Silnik::ZatrzymajOdtwarzacz(int n) {
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
  const bool zagrana = Zagrana(m, e);
  const bool dluga = DostatecznieDluga(m, e);
  const bool bylNaAntenie = NaAntenie(n);
  if (wyjsciaUtworzone_ && !zostawKanal_) wyjscia_.Kanal(n).Stop();
  m.AutoStopWygaszanie = 0;
  m.AutoStopZadanie = 0;
  l_.NaAntenie[static_cast<size_t>(n)] = false;
  gralPoprzednio_[static_cast<size_t>(n)] = false;
  const std::string tekst = TekstHistorii(m, l_);
  const SygnalType sygnal = m.Sygnal;
  const int pozycja = m.PozycjaListy;
  const uint8_t typ = m.Typ & 0x3F;
  const int procent = m.Postep / 10;
  if (zagrana) l_.OznaczWyemitowana(n);
  l_.ZerujOdtwarzacz(n);
  if (e.CzyHST && zagrana && dluga && sygnal.Nazwa != kNieMa) DopiszHistorie(p_, tekst);
  if (zagrana && dluga && sygnal.Nazwa != kNieMa && PoEmisji) PoEmisji(sygnal.Adres);
  ListaZmieniona = true;
  if (bylNaAntenie || sygnal.Nazwa != kNieMa) {
    ZdarzenieSilnika z;
    z.Co = ZdarzenieSilnika::Rodzaj::Stop;
    z.Odtwarzacz = n;
    z.Pozycja = pozycja;
    z.Typ = typ;
    z.Ide = sygnal.Nazwa;
    z.Procent = procent;
    Zglos(z);
  }
}

void Silnik::ZatrzymajWszystko() {
  for (int n = 1; n <= 3; ++n) ZatrzymajOdtwarzacz(n);
  TrybAutomat = false;
  dokonczenie_ = false;
  ZegarBiegnie = false;
  if (PoZatrzymaniuWszystkiego) PoZatrzymaniuWszystkiego();
}

void Silnik::PrzelaczAutomat() {
  dokonczenie_ = false;
  if (TrybAutomat) {
    TrybAutomat = false;
    CzasEmisji = 0;
  } else if (l_.Liczba > 1) {
    TrybAutomat = true;
  }
}

void Silnik::PrzelaczAutoStop() { p_.TrybAutoStop = !p_.TrybAutoStop; }

bool Silnik::FOut(int n) {
  if (n < 1 || n > 2 || !NaAntenie(n) || !Brzmi(n)) return false;
  MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
  m.AutoStopZadanie = 0;
  if (!m.AutoStopWygaszanie) {
    // The fade begins on the next block the mixer renders, not at the next tick.
    autoStopOd_[static_cast<size_t>(n)] = static_cast<double>(Teraz(p_.Zegar));
    ZacznijWygaszanie(n, true);
    AutoStopOdtwarzacza(n);
  }
  return true;
}

void Silnik::Play() {
  const int nr = l_.Biezaca;
  if (nr < 1 || nr > l_.Liczba) return;
  const uint8_t klasa = KlasaPozycji(l_[nr].Typ);
  const bool link = klasa == kTypDJ || klasa == kTypWHI;
  // A link speaks over the music on player 3; one still speaking is not cut.
  if (link && Brzmi(3)) return;
  const Zajetosc reczny(reczny_);
  StartPozycji(link ? 3 : 0, kStartBiezacej);
}

// The operator's start sounds now: the on-air clock jumps to the item's
// planned start, and every other player on the plan moves with it, so it
// keeps sounding, fading and ending where it would have. In automat mode
// with AutoStop on, the music player it replaces fades away as AutoStop
// fades it outside automat.
void Silnik::ZegarZaRecznymStartem(int n, const PozycjaType& w) {
  if (w.Emi < 0) return;
  const int64_t delta = NaDobie(int64_t{w.Emi} + w.NwP, czasMiksu_);
  for (int k = 1; k <= 4; ++k) {
    MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(k)];
    if (k == n || m.CzasZero < 0 || !(NaAntenie(k) || Gra(k))) continue;
    PrzesunCzasyOdtwarzacza(m, delta);
  }
  CzasEmisji = ZawinCzas(int64_t{CzasEmisji} + delta);
  czasMiksu_ = ZawinCzas(int64_t{czasMiksu_} + delta);
  if (TrybAutomat && p_.TrybAutoStop && (n == 1 || n == 2)) {
    const int inny = n == 1 ? 2 : 1;
    if (NaAntenie(inny) && Brzmi(inny) && !Odtwarzacz(inny).AutoStopWygaszanie) ZacznijWygaszanie(inny, true);
  }
}

// ------------------------------------------------------------ crash recovery

void Silnik::SprawdzAwarie() {
  if (awariaSprawdzona_) return;
  awariaSprawdzona_ = true;
  const std::string flaga = p_.WKataloguProgramu("PelorixAwaria.FLG");
  const std::string lista = p_.WKataloguProgramu("AWARIA.MIX");
  if (!FileExists(p_.Dyski(), flaga) || !FileExists(p_.Dyski(), lista)) return;
  l_.WyczyscWszystko();
  const int blad = CzytajDowolnaListe(p_, lista, 0);
  l_.Plik = lista;
  l_.Nazwa = "AWARIA";
  if (blad != 0) p_.Dlg.PokazBladKod(blad, "", lista);
  if (l_.Biezaca == 0) l_.Biezaca = 1;
  l_.Nastepna = l_.Biezaca;
  ListaZmieniona = true;
  StartPozycji(0, kStartBiezacej);
  TrybAutomat = true;
}

}  // namespace pelorix
