// The engine's starts and stops: loading an item onto a player, moving the
// next item on, the operator's and the desk's starts, stopping the players.
#include <algorithm>
#include <cmath>
#include <exception>

#include "audio/AudioErrors.h"
#include "audio/LevelCurves.h"
#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "desk/Desk.h"
#include "documentation/Historia.h"
#include "playlist/SilnikWewnetrzne.h"
#include "recordings/Descriptions.h"

namespace pelorix {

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

}  // namespace pelorix
