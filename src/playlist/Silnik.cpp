#include "playlist/Silnik.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "core/SimulatedClock.h"
#include "documentation/Historia.h"
#include "playlist/PoziomAnteny.h"
#include "playlist/SilnikWewnetrzne.h"
#include "playlist/StareListy.h"

namespace pelorix {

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

// ----------------------------------------------------------------- display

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
