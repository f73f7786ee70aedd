#include "playlist/Silnik.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "audio/AudioErrors.h"
#include "audio/LevelCurves.h"
#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/Program.h"
#include "core/SimulatedClock.h"
#include "desk/Desk.h"
#include "documentation/Historia.h"
#include "playlist/StareListy.h"
#include "recordings/Descriptions.h"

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

// The channel has played all of its recording: its position stays at the
// end until the channel notices and stops, up to a refill period later.
bool Silnik::Wyczerpany(int n) {
  TDSMixerChannel& k = wyjscia_.Kanal(n);
  return k.LengthMs > 0 && k.Position() >= k.LengthMs;
}

int32_t Silnik::Poziom(int n) { return wyjsciaUtworzone_ ? wyjscia_.Kanal(n).Volume : 0; }

int32_t Silnik::Pozostalo(int n) {
  if (!Gra(n)) return 0;
  const MIXMagnetType& m = Odtwarzacz(n);
  const int64_t pos = wyjscia_.Kanal(n).Position();
  const int64_t r = m.CzasKoniec != 0 ? int64_t{m.CzasKoniec} - m.CzasZero - pos : wyjscia_.Kanal(n).LengthMs - pos;
  return static_cast<int32_t>(std::max<int64_t>(r, 0));
}

int32_t Silnik::DeltaT() const {
  int64_t d = int64_t{p_.Zegar.CzasDnia()} - CzasEmisji;
  if (d > kDoba / 2) d -= kDoba;
  if (d < -kDoba / 2) d += kDoba;
  return static_cast<int32_t>(d);
}

int Silnik::NajwiekszaPozycjaListy() const {
  return std::max({Odtwarzacz(1).PozycjaListy, Odtwarzacz(2).PozycjaListy, Odtwarzacz(3).PozycjaListy});
}

bool Silnik::PlikIstnieje(const std::string& adr) const { return !adr.empty() && FileExists(p_.Dyski(), adr); }

void Silnik::Zglos(ZdarzenieSilnika z) {
  if (!Obserwator) return;
  z.ZegarMs = p_.Zegar.CzasDnia();
  if (z.CzasEmisji < 0) z.CzasEmisji = CzasEmisji;
  Obserwator(z);
}

void Silnik::ZglosBlad(int odtwarzacz, const std::string& tekst, const std::string& szczegol) {
  const std::string linia = szczegol.empty() ? tekst : tekst + " (" + szczegol + ")";
  p_.Log.ZapiszLog(linia);
  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Blad;
  z.Odtwarzacz = odtwarzacz;
  z.Tekst = linia;
  Zglos(z);
  p_.Operator.ShowPlainMessage(linia);
}

// ---------------------------------------------------------------- the tick

void Silnik::Timer1Timer() {
  if (zajety_) return;
  Zajetosc z(zajety_);
  const auto blad = [this](const char* what) { ZglosBlad(0, T("Błąd silnika emisji"), what); };
  if (Autouruchomienie) Krok([this] { SprawdzAwarie(); }, blad);
  Krok([this] { KrokZegara(); }, blad);
  int R = NajwiekszaPozycjaListy();
  if (R == 0) R = l_.Biezaca;
  if (KontynuacjaAktywna()) {
    Krok([this, R] { AutomatycznyStart(R); }, blad);
    Krok([this] { PoziomyIKaczka(); }, blad);
    Krok([this] { KoniecOdtwarzaczy(); }, blad);
  }
  if (!TrybAutomat) Krok([this] { KrokAutoStop(); }, blad);
  Krok([this] { KrokStolu(); }, blad);
}

void Silnik::KrokZegara() {
  bool z = false;
  for (int n = 1; n <= 3 && !z; ++n) {
    // A recording heard to its end no longer tells the time: the clock runs
    // on from the next player, or by itself.
    if (!Gra(n) || Wyczerpany(n)) continue;
    // An item without an emission time (a single, a timelist element) has
    // no place in the plan: it never tells the on-air time.
    if (l_.Odtwarzacz[static_cast<size_t>(n)].CzasZero < 0) continue;
    CzasEmisji = static_cast<int32_t>(
        ZawinCzas(wyjscia_.Kanal(n).Position() + int64_t{l_.Odtwarzacz[static_cast<size_t>(n)].CzasZero}));
    z = true;
  }
  if (!z && ZegarBiegnie) CzasEmisji = ZawinCzas(int64_t{CzasEmisji} + kInterwalSilnika);
  CzasEmisji = ZawinCzas(CzasEmisji);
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
  const int nast = l_.Nastepna;
  if (nast < 1 || nast > l_.Liczba) return;
  if (Teraz(p_.Zegar) < wstrzymajDo_) return;
  l_.DoRoboczej(nast);
  const PozycjaType& N = l_.Robocza;
  const int64_t d = int64_t{CzasEmisji} - (int64_t{N.Emi} + N.NwP);
  const bool cisza = !Gra(1) && !Gra(2) && !Gra(3);
  const bool naOdtwarzaczu =
      nast == Odtwarzacz(1).PozycjaListy || nast == Odtwarzacz(2).PozycjaListy || nast == Odtwarzacz(3).PozycjaListy;
  if (!((d >= 0 && d <= 5000) || cisza) || naOdtwarzaczu) return;
  const uint8_t klasaN = KlasaPozycji(N.Typ);
  const uint8_t klasaR = R >= 1 && R <= kMaxPozycji ? KlasaPozycji(l_[R].Typ) : 0;
  if (klasaN == kTypREK || klasaR == kTypREK) {
    if (cisza) StartPozycji(0, kStartNastepnej);
  } else if (klasaN == kTypDJ || klasaN == kTypWHI) {
    StartPozycji(3, kStartNastepnej);
  } else {
    StartPozycji(0, kStartNastepnej);
  }
}

// The level rules of a music player: silence outside the item (not in the
// first five minutes after midnight), the fade-in, the fade-out, else the
// music level. Items without an emission time (the singles) are left at
// their start level.
int32_t Silnik::PoziomDocelowy(int n, bool& ustaw) {
  const MIXMagnetType& m = Odtwarzacz(n);
  const int32_t P = PoziomMuzyki(p_.Konfiguracja.Emisja.Poziom0);
  const int64_t t = CzasEmisji;
  ustaw = true;
  if (m.CzasZero < 0) {
    ustaw = false;
    return wyjscia_.Kanal(n).Volume;
  }
  if (t > 300'000 && (t < m.CzasStart || t > m.CzasKoniec)) return kPoziomCisza;
  if (m.CzasStart <= t && t < m.CzasFIn) return PoziomZaniku(Zanik::Narastanie, t, m.CzasStart, m.CzasFIn, P);
  if (m.CzasFOu <= t && t < m.CzasKoniec) return PoziomZaniku(Zanik::Wygaszanie, t, m.CzasFOu, m.CzasKoniec, P);
  return P;
}

void Silnik::PoziomyIKaczka() {
  // The duck of player 3 (0 when it does not play).
  int64_t b = 0;
  if (Gra(3)) {
    const MIXMagnetType& m3 = Odtwarzacz(3);
    const int64_t K = m3.PoziomKaczki, Z = m3.CzasZero, E = Z + m3.NajdluzszyCzas;
    const int64_t t = CzasEmisji;
    if (t <= m3.CzasKFI)
      b = m3.CzasKFI == Z ? 0 : (t - Z) * K / (m3.CzasKFI - Z);
    else if (t < m3.CzasKFO)
      b = K;
    else
      b = E == m3.CzasKFO ? 0 : (E - t) * K / (E - m3.CzasKFO);
    b = std::min<int64_t>(std::max<int64_t>(b, K), 0);
  }
  // Each music player is set once per tick to its rule's level plus the
  // duck, and only when that differs from what the channel has.
  // A recording heard to its end has nothing left to set a level on.
  for (int n = 1; n <= 2; ++n) {
    if (!Gra(n) || Wyczerpany(n)) continue;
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
    if (Gra(n) && CzasEmisji >= m.CzasKoniec) ZatrzymajOdtwarzacz(n);
  }
}

void Silnik::KrokAutoStop() {
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  for (int n = 1; n <= 2; ++n) {
    MIXMagnetType& m = l_.Odtwarzacz[static_cast<size_t>(n)];
    if (m.AutoStopZadanie && p_.TrybAutoStop) {
      if (NaAntenie(n) && !m.AutoStopWygaszanie) {
        m.AutoStopWygaszanie = 1;
        m.AutoStopPoziom = Poziom(n);
        m.AutoStopKrok = e.CzasStop < kInterwalSilnika ? std::abs(e.PoziomStop)
                                                        : std::abs(e.PoziomStop / (e.CzasStop / kInterwalSilnika));
      }
      m.AutoStopZadanie = 0;
    }
    if (!m.AutoStopWygaszanie) continue;
    if (m.AutoStopPoziom <= -e.PoziomStop) {
      m.ZatrzymanyAutoStop = 1;
      ZatrzymajOdtwarzacz(n);
      l_.Odtwarzacz[static_cast<size_t>(n)].AutoStopWygaszanie = 0;
    } else {
      m.AutoStopPoziom = OgraniczPoziom(int64_t{m.AutoStopPoziom} - m.AutoStopKrok);
      UstawPoziom(n, m.AutoStopPoziom);
    }
  }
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
  for (int n = 0; n < 2; ++n)
    if (r.StartNastepnej[n] && !NaAntenie(n + 1)) StartPozycji(n + 1, kStartNastepnej);
  for (int n = 0; n < 2; ++n)
    if (r.StartBiezacej[n] && !NaAntenie(n + 1)) StartPozycji(n + 1, kStartBiezacej);
  for (int n = 0; n < 2; ++n)
    if (r.Stop[n]) ZatrzymajOdtwarzacz(n + 1);
}

void Silnik::UstawPoziom(int n, int32_t poziom) {
  wyjscia_.Kanal(n).SetVolume(OgraniczPoziom(poziom));
  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Poziom;
  z.Odtwarzacz = n;
  z.Pozycja = Odtwarzacz(n).PozycjaListy;
  z.Poziom = wyjscia_.Kanal(n).Volume;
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
          AktualizujPostep(m, static_cast<int32_t>(k.Position()), static_cast<int32_t>(k.LengthMs));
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
  if (!BlokReklam || TrybAutomat || Gra(1) || Gra(2)) return;
  const int nast = l_.Nastepna;
  if (nast >= 2 && nast <= kMaxPozycji && l_[nast].Kod() == kTypREK && l_[nast - 1].Kod() == kTypREK) {
    Krok([this] { StartPozycji(OdtwarzaczBloku, kStartBiezacej); },
         [this](const char* what) { ZglosBlad(OdtwarzaczBloku, T("Błąd bloku reklam"), what); });
  } else {
    BlokReklam = false;
  }
}

// ---------------------------------------------------------- starts, stops

void Silnik::StartPozycji(int odtwarzacz, int rodzaj) {
  if (rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) {
    const int nr = rodzaj == kStartBiezacej ? l_.Biezaca : l_.Nastepna;
    if (nr < 0 || nr > kMaxPozycji) return;
    l_.DoRoboczej(nr);
  }
  if (!PlikIstnieje(l_.Robocza.Adr)) return;
  if (odtwarzacz == 0) {
    if (!Gra(1))
      odtwarzacz = 1;
    else if (!Gra(2))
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
  // A player whose channel has ended on its own, before the display tick
  // saw it, still holds its item: stop it first, so that the item gets its
  // stop event, history line and emission mark.
  if (NaAntenie(n) && !Gra(n)) ZatrzymajOdtwarzacz(n);

  // Fill the player from the item.
  const int pozycjaListy = m.PozycjaListy;
  const uint8_t znacznikTListy = m.ZnacznikTListy;
  pelorix::ZerujOdtwarzacz(m);
  m.PozycjaListy = pozycjaListy;
  m.ZnacznikTListy = znacznikTListy;
  m.Sygnal.Nazwa = w.Ide;
  m.Sygnal.Adres = w.Adr;
  m.CzasStartuTekst = TimeOfDayText(p_.Zegar.Now()).substr(0, 8);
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
    wyjscia_.StartOnOutput(n, native->string(), w.NwP, v);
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
  if (p_.TrybAutoStop && !TrybAutomat) {
    if (n == 1 && !wyjscia_.Kanal(2).FileName.empty()) l_.Odtwarzacz[2].AutoStopZadanie = 1;
    if (n == 2 && !wyjscia_.Kanal(1).FileName.empty()) l_.Odtwarzacz[1].AutoStopZadanie = 1;
  }
  if (rodzaj == kStartBiezacej) m.PozycjaListy = l_.Biezaca;
  if (rodzaj == kStartNastepnej) m.PozycjaListy = l_.Nastepna;

  ZdarzenieSilnika z;
  z.Co = ZdarzenieSilnika::Rodzaj::Start;
  z.Odtwarzacz = n;
  z.Pozycja = (rodzaj == kStartBiezacej || rodzaj == kStartNastepnej) ? m.PozycjaListy : 0;
  z.Typ = w.Kod();
  z.Ide = w.Ide;
  z.Planowany = w.Emi < 0 ? -1 : ZawinCzas(int64_t{w.Emi} + w.NwP);
  z.Poziom = wyjscia_.Kanal(n).Volume;
  // A start that sets the stopped on-air clock going: the clock starts at
  // the item's planned start, where its next tick will find it.
  if (!zegarBiegl && z.Planowany >= 0) z.CzasEmisji = z.Planowany;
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
  if (wyjsciaUtworzone_) wyjscia_.Kanal(n).Stop();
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
  ZegarBiegnie = false;
  if (PoZatrzymaniuWszystkiego) PoZatrzymaniuWszystkiego();
}

void Silnik::PrzelaczAutomat() {
  if (TrybAutomat) {
    TrybAutomat = false;
    CzasEmisji = 0;
  } else if (l_.Liczba > 1) {
    TrybAutomat = true;
  }
}

void Silnik::PrzelaczAutoStop() { p_.TrybAutoStop = !p_.TrybAutoStop; }

void Silnik::FOut(int n) {
  if (n >= 1 && n <= 2 && NaAntenie(n)) l_.Odtwarzacz[static_cast<size_t>(n)].AutoStopZadanie = 1;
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
