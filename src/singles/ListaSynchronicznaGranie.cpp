// Playing the timelist: its tick, the groups of elements, the synchronous
// starts on their times and starting an element on a player.
#include "singles/ListaSynchroniczna.h"

#include <algorithm>
#include <cmath>

#include "core/CodePages.h"
#include "station/Program.h"
#include "core/Text.h"
#include "playlist/DecyzjaCzas.h"
#include "playlist/Silnik.h"
#include "singles/GranieSingla.h"

namespace pelorix {

// Set for the life of the object: a tick or a question under way.
class ListaSynchroniczna::Zajety {
 public:
  explicit Zajety(bool& f) : f_(f) { f_ = true; }
  ~Zajety() { f_ = false; }
  Zajety(const Zajety&) = delete;
  Zajety& operator=(const Zajety&) = delete;

 private:
  bool& f_;
};

namespace {

// a - b on the day circle, in [-12 h, 12 h).
double NaDobie(double a, double b) {
  double d = std::fmod(a - b, kDoba);
  if (d < -kDoba / 2) d += kDoba;
  if (d >= kDoba / 2) d -= kDoba;
  return d;
}

// The time until an element's time (ms since midnight) on the on-air clock:
// a time more than 12 hours behind the clock belongs to the next day (an
// element after midnight waits for it in the evening), a later one is due
// or passed today.
double DoCzasu(double czas, double zegar) {
  const double d = czas - zegar;
  return d < -kDoba / 2 ? d + kDoba : d;
}

}  // namespace

void ListaSynchroniczna::Tik() {
  Silnik* s = p_.Odtwarzanie;
  if (zajety_ || s == nullptr) return;
  Zajety z(zajety_);
  Podlacz();
  OperatorZdecydowal();
  if (GrupaGra) {
    KrokGrupy(*s);
  } else if (oczekuje_ > 0) {
    ProbujOczekujacy();
  } else if (Synchro && Liczba > 0) {
    KrokSynchro(*s);
  } else {
    czekaNaCisze_ = false;
  }
  PilnujAutomatu();
}

void ListaSynchroniczna::PoTikuSilnika() {
  Silnik* s = p_.Odtwarzanie;
  if (zajety_ || s == nullptr) return;
  Zajety z(zajety_);
  OperatorZdecydowal();
  if (GrupaGra) {
    if (KanalSkonczyl(*s, OdtwarzaczGrupy)) {
      KrokGrupy(*s);
    } else if (!p_.Konfiguracja.Emisja.KartaZerujJest) {
      // The group's recording ends before the next tick: the next element
      // follows it on its sample, the end still playing out.
      TDSMixerChannel& k = s->Kanal(OdtwarzaczGrupy);
      const double reszta = static_cast<double>(k.LengthMs) - k.PositionExact() - k.LatencyMs();
      if (k.LengthMs > 0 && reszta <= kInterwalSilnika && GrupaTrwa()) Graj(false, -1, std::max(reszta, 0.0));
    }
  } else if (oczekuje_ > 0) {
    ProbujOczekujacy();
  }
  PilnujAutomatu();
}

bool ListaSynchroniczna::GrupaTrwa() {
  for (;;) {
    if (Kursor < 2 || Kursor > Liczba) return false;
    const TElemTListy& e = El(Kursor);
    if (e.Czas <= 0 || e.Czas != El(Kursor - 1).Czas || e.Stan != kElementCzeka) return false;
    if (Istnieje(Kursor)) return true;
    Pomin(Kursor, "brak nagrania");
    if (Kursor == Liczba) return false;
    ++Kursor;
  }
}

// The group's player has stopped: the next waiting element of the same
// time plays on it (one that cannot is passed over), else the group ends.
void ListaSynchroniczna::KrokGrupy(Silnik& s) {
  if (!KanalSkonczyl(s, OdtwarzaczGrupy)) return;
  for (int proba = 0; proba <= Liczba; ++proba) {
    if (!GrupaTrwa()) break;
    Graj(false, -1, -1);
    if (GrupaGra && !KanalSkonczyl(s, OdtwarzaczGrupy)) return;
  }
  GrupaGra = false;
  WznowAutomat();
}

// The first waiting element with a time is decided once it is due before
// the next tick, and started on its sample.
void ListaSynchroniczna::KrokSynchro(Silnik& s) {
  czekaNaCisze_ = false;
  int i = 1;
  while (i <= Liczba && (El(i).Stan != kElementCzeka || El(i).Czas < 0)) ++i;
  if (i > Liczba) {
    DoEmisji = 0;
    return;
  }
  const int32_t czas = ZawinCzas(int64_t{El(i).Czas} * 1000);
  const double za = DoCzasu(czas, s.CzasMiksuTeraz());
  DoEmisji = za < 1 ? 0 : static_cast<int32_t>(std::ceil(za));
  if (za >= kInterwalTListy) return;
  Kursor = i;
  Przerysuj = true;
  if (!Istnieje(i)) {
    Pomin(i, "brak nagrania");
    return;
  }
  if (!p_.TrybAutoStop && (s.Gra(1) || s.Gra(2))) {
    // Without AutoStop the element waits for both players to fall silent,
    // automat off meanwhile so that the list does not take them.
    if (za < 1) {
      czekaNaCisze_ = true;
      WstrzymajAutomat(s);
    }
    return;
  }
  Graj(true, czas, -1);
}

// The working item an element plays as: its title and recording, from
// the start, for its length in tenths of a second.
static PozycjaType PozycjaElementu(const TElemTListy& e) {
  PozycjaType w;
  w.Ide = CutTo(e.Tytul, pojemnosc::Ide);
  w.Adr = e.Adres;
  w.Int = 0;
  w.NwP = 0;
  w.NwK = static_cast<int32_t>(std::min<uint32_t>(e.Trwanie, 864000) / 10 * 1000);
  return w;
}

void ListaSynchroniczna::ProbujOczekujacy() {
  const int nr = oczekuje_;
  if (nr < 1 || nr > Liczba || El(nr).Stan != kElementCzeka || !Istnieje(nr)) {
    oczekuje_ = 0;
    return;
  }
  const Start r = Uruchom(nr, PozycjaElementu(El(nr)), oczekujeCzas_, -1, true);
  if (r == Start::BrakOdtwarzacza) return;
  oczekuje_ = 0;
  if (r == Start::Nieudany) Pomin(nr, "nie wystartowało");
}

void ListaSynchroniczna::GrajKursor(bool pytaj) {
  if (zajety_) {
    Graj(pytaj, -1, -1);
    return;
  }
  Zajety z(zajety_);
  Graj(pytaj, -1, -1);
  PilnujAutomatu();
}

void ListaSynchroniczna::Graj(bool pytaj, int32_t naCzas, double przekazanieMs) {
  Silnik* s = p_.Odtwarzanie;
  if (Liczba == 0 || Kursor < 1 || Kursor > Liczba || s == nullptr || !Istnieje(Kursor)) return;
  const int nr = Kursor;
  int odp = kKodTak;
  if (pytaj && !GrupaGra && Pytaj) {
    // The timed decision; automat stays on while it waits.
    const TElemTListy& e = El(nr);
    odp = ZapytajOEmisji(p_, T("Czy wyemitować nagranie z listy synchronicznej?"), e.Tytul,
                         static_cast<int32_t>(std::min<uint32_t>(e.Trwanie, 864000) * 100), 2);
    // The list may have changed while the question was open.
    if (nr > Liczba || !Istnieje(nr)) return;
  }
  TElemTListy& e = El(nr);
  if (odp != kKodTak) {
    e.Stan = kElementPominiety;
  } else {
    const Start r = Uruchom(nr, PozycjaElementu(e), naCzas, przekazanieMs, false);
    if (r != Start::Gra) {
      if (r == Start::BrakOdtwarzacza && naCzas >= 0 && oczekuje_ == 0) {
        // Both players busy: it starts as soon as one is free.
        oczekuje_ = nr;
        oczekujeCzas_ = naCzas;
      } else {
        Pomin(nr, "nie wystartowało");
      }
    }
  }
  PrzesunKursorPoGraniu();
  Przerysuj = true;
}

ListaSynchroniczna::Start ListaSynchroniczna::Uruchom(int nr, const PozycjaType& w, int32_t naCzas,
                                                     double przekazanieMs, bool poCzekaniu) {
  Silnik& s = *p_.Odtwarzanie;
  const bool przekazanie = przekazanieMs >= 0 && GrupaGra;
  int n = 0;
  if (przekazanie) {
    n = OdtwarzaczGrupy;
  } else {
    const bool wolny1 = KanalSkonczyl(s, 1), wolny2 = KanalSkonczyl(s, 2);
    if (!wolny1 && !wolny2) return Start::BrakOdtwarzacza;
    n = GrupaGra ? OdtwarzaczGrupy : wolny1 ? 1 : 2;
    if (!KanalSkonczyl(s, n)) return Start::BrakOdtwarzacza;
  }
  // Automat leaves first, so that AutoStop fades the list's player.
  if (naCzas >= 0) WstrzymajAutomat(s);
  if (!przekazanie) ZwolnijOdtwarzacz(s, n);
  const double teraz = s.CzasMiksuTeraz();
  double opoznienie = 0.0;
  if (przekazanie)
    opoznienie = przekazanieMs;
  else if (naCzas >= 0)
    opoznienie = std::clamp(NaDobie(naCzas, teraz), 0.0, static_cast<double>(kInterwalTListy));
  p_.Lista.Robocza = w;
  s.StartRoboczej(n, opoznienie, przekazanie);
  // Looked at once: a channel that does not play now did not start.
  if (!s.Gra(n)) return Start::Nieudany;
  El(nr).Stan = kElementWyemitowany;
  if (!GrupaGra) OdtwarzaczGrupy = n;
  GrupaGra = true;
  if (naCzas >= 0) {
    const double spoznienie = NaDobie(teraz + opoznienie, naCzas);
    if (poCzekaniu || spoznienie >= kInterwalSilnika) {
      const TElemTListy& e = El(nr);
      p_.Log.ZapiszLog(T("Lista synchroniczna: start spóźniony o ") +
                       std::to_string(static_cast<int64_t>(std::llround(spoznienie))) + " ms " +
                       TekstCzasuTListy(e.Czas) + " " + e.Tytul + " (" + e.Adres + ")");
    }
  }
  return Start::Gra;
}

void ListaSynchroniczna::PrzesunKursorPoGraniu() {
  // On the last element the cursor stays; the group then ends when its
  // player stops, which also brings automat back.
  if (Kursor < Liczba) {
    do {
      ++Kursor;
    } while (Kursor < Liczba && !Istnieje(Kursor));
  }
  PierwszyWiersz = Kursor > 1 ? Kursor - 1 : 1;
}

void ListaSynchroniczna::PrzelaczSynchro() {
  if (Synchro) {
    Synchro = false;
    // Nothing waits for its time any more.
    oczekuje_ = 0;
    czekaNaCisze_ = false;
    PilnujAutomatu();
    return;
  }
  if (Liczba == 0) {
    p_.Dlg.PokazInfo(T("Nie ma nagrań na liście"), "");
    return;
  }
  Synchro = true;
}

}  // namespace pelorix
