#include "singles/ListaSynchroniczna.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/DecyzjaCzas.h"
#include "playlist/Harmonogram.h"
#include "playlist/KopieLokalne.h"
#include "playlist/OpisNagrania.h"
#include "playlist/Silnik.h"
#include "playlist/Wczytywanie.h"
#include "singles/GranieSingla.h"
#include "singles/ZestawSingli.h"
#include "station/Program.h"

namespace pelorix {

// The synchronous timer is paused while a dialog-driven operation runs.
class ListaSynchroniczna::Pauza {
 public:
  explicit Pauza(ListaSynchroniczna& l) : l_(l) { l_.timer_.SetEnabled(false); }
  ~Pauza() { l_.timer_.SetEnabled(true); }
  Pauza(const Pauza&) = delete;
  Pauza& operator=(const Pauza&) = delete;

 private:
  ListaSynchroniczna& l_;
};

ListaSynchroniczna::ListaSynchroniczna(Program& p) : p_(p), e_(kMaxElementowTListy + 1) {
  FolderList = p_.KatalogProgramu;
  timer_ = Timer(p_.Zegar, kInterwalTListy, [this] { Tik(); });
  Podlacz();
}

std::vector<TElemTListy> ListaSynchroniczna::Elementy() const {
  return std::vector<TElemTListy>(e_.begin() + 1, e_.begin() + 1 + Liczba);
}

void ListaSynchroniczna::Ustaw(std::vector<TElemTListy> elementy) {
  if (elementy.size() > static_cast<size_t>(kMaxElementowTListy)) elementy.resize(kMaxElementowTListy);
  std::fill(e_.begin(), e_.end(), TElemTListy{});
  std::copy(elementy.begin(), elementy.end(), e_.begin() + 1);
  Liczba = static_cast<int>(elementy.size());
  Kursor = Liczba > 0 ? 1 : 0;
  PierwszyWiersz = 1;
  Przerysuj = true;
  // The element waiting for a player is gone with the old list.
  oczekuje_ = 0;
  PilnujAutomatu();
}

bool ListaSynchroniczna::Istnieje(int n) const {
  const std::string& a = El(n).Adres;
  return a.size() > 1 && FileExists(p_.Dyski(), a);
}

bool ListaSynchroniczna::Wykonaj(uint16_t k) {
  switch (k) {
    case kTListaSynchro: PrzelaczSynchro(); break;
    case kTListaCzytaj: Czytaj(); break;
    case kTListaZapisz:
      if (!p_.Konfiguracja.Emisja.CzyTrybEmisja) Zapisz();
      break;
    case kTListaX:
      if (!p_.Konfiguracja.Emisja.CzyTrybEmisja) Wyczysc();
      break;
    case kTListaWstaw:
      if (!p_.Konfiguracja.Emisja.CzyTrybEmisja) Wstaw();
      break;
    case kTListaUsun:
      if (!p_.Konfiguracja.Emisja.CzyTrybEmisja) Usun();
      break;
    case kTListaInfo:
      if (!p_.Konfiguracja.Emisja.CzyTrybEmisja) Info();
      break;
    case kTListaGraj: GrajKursor(true); break;
    case kTListaPytaj: PrzelaczPytaj(); break;
    case kTListaMinus: Minus(); break;
    case kTListaPlayL: CzytajPlayL(p_); break;
    case kTListaTerazL: CzytajTerazL(p_); break;
    case kTListaRekL: RekL(); break;
    default:
      if (k >= kTListaWGore && k <= kTListaOstatni) {
        PrzesunKursor(k);
        break;
      }
      return false;
  }
  Przerysuj = true;
  return true;
}

void ListaSynchroniczna::PrzesunKursor(uint16_t k) {
  if (Liczba == 0) return;
  switch (k) {
    case kTListaWGore: Kursor = std::max(1, Kursor - 1); break;
    case kTListaWDol: Kursor = std::min(Liczba, Kursor + 1); break;
    case kTListaStronaWGore: Kursor = std::max(1, Kursor - kWierszyTListy); break;
    case kTListaStronaWDol: Kursor = std::min(Liczba, Kursor + kWierszyTListy); break;
    case kTListaPierwszy: Kursor = 1; break;
    case kTListaOstatni: Kursor = Liczba; break;
    default: break;
  }
  if (Kursor < PierwszyWiersz) PierwszyWiersz = Kursor;
  if (Kursor >= PierwszyWiersz + kWierszyTListy) PierwszyWiersz = Kursor - kWierszyTListy + 1;
}

// An element that cannot be started gets "-" and one event-log line, so
// its group and automat go on without it.
void ListaSynchroniczna::Pomin(int n, const char* dlaczego) {
  TElemTListy& e = El(n);
  e.Stan = kElementPominiety;
  p_.Log.ZapiszLog(T("Lista synchroniczna: ") + T(dlaczego) + " " + TekstCzasuTListy(e.Czas) + " " + e.Tytul + " (" +
                   e.Adres + ")");
  Przerysuj = true;
}

void ListaSynchroniczna::WznowAutomat() {
  if (!AutomatWstrzymany) return;
  AutomatWstrzymany = false;
  if (p_.Odtwarzanie != nullptr) p_.Odtwarzanie->TrybAutomat = true;
}

void ListaSynchroniczna::WstrzymajAutomat(Silnik& s) {
  if (!s.TrybAutomat) return;
  s.TrybAutomat = false;
  AutomatWstrzymany = true;
}

// Automat switched on by the operator while suspended: the suspension is
// over, and the operator's later choice (on or off) is not overridden when
// the timelist lets go.
void ListaSynchroniczna::OperatorZdecydowal() {
  if (AutomatWstrzymany && p_.Odtwarzanie != nullptr && p_.Odtwarzanie->TrybAutomat) AutomatWstrzymany = false;
}

void ListaSynchroniczna::PilnujAutomatu() {
  OperatorZdecydowal();
  if (!AutomatWstrzymany || GrupaGra || oczekuje_ > 0 || (Synchro && czekaNaCisze_)) return;
  WznowAutomat();
}

void ListaSynchroniczna::ZatrzymajGrupe() {
  GrupaGra = false;
  AutomatWstrzymany = false;
  oczekuje_ = 0;
  czekaNaCisze_ = false;
}

// The engine runs the timelist's part of every tick.
void ListaSynchroniczna::Podlacz() {
  Silnik* s = p_.Odtwarzanie;
  if (s == nullptr || (s == podlaczony_ && s->PoTiku)) return;
  s->PoTiku = [this] { PoTikuSilnika(); };
  podlaczony_ = s;
}

ListaSynchroniczna::~ListaSynchroniczna() {
  if (p_.Odtwarzanie != nullptr && p_.Odtwarzanie == podlaczony_) p_.Odtwarzanie->PoTiku = nullptr;
}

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

void ListaSynchroniczna::Wstaw() {
  Pauza pauza(*this);
  if (Liczba >= kMaxElementowTListy) {
    p_.Dlg.PokazBlad(T("Brak pamięci"), "");
    return;
  }
  FileRequest r;
  r.Title = T("Nagrania");
  r.Mask = ".WAV:.MP2:.MP3";
  r.BezOdsluchu = p_.Lista.NaAntenie[1] || p_.Lista.NaAntenie[2];
  const auto wybor = p_.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  TElemTListy e;
  std::string nazwa = FileNameOf(*wybor);
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  e.Tytul = nazwa;
  e.Adres = *wybor;
  const int32_t preset = Liczba > 0 && Kursor >= 1 ? El(Kursor).Czas : -1;
  int32_t czas = preset;
  if (!PodajCzas(p_, T("Czas emisji (gg:mm:ss) nagrania "), e.Tytul, czas)) return;
  // An untimed preset accepted untouched stays untimed.
  if (preset < 0 && czas == 0 && p_.Dlg.TekstPodaj == "00:00:00") czas = -1;
  e.Czas = czas;
  e.Stan = kElementCzeka;
  e.Trwanie = DziesiateSekundy(CzasTrwaniaZbioru(p_, e.Adres));
  if (czas != preset && Liczba > 0) {
    Kursor = 0;
    for (int n = 1; n <= Liczba; ++n)
      if (El(n).Czas <= czas) Kursor = n;
  }
  if (Kursor < 0) Kursor = 0;
  for (int n = Liczba; n > Kursor; --n) El(n + 1) = El(n);
  ++Liczba;
  ++Kursor;
  El(Kursor) = e;
  if (oczekuje_ >= Kursor) ++oczekuje_;
  PrzesunKursor(0);
  Przerysuj = true;
}

void ListaSynchroniczna::Usun() {
  // Nothing to delete in an empty list (the count never goes below 0).
  if (Liczba == 0 || Kursor < 1) return;
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy usunąć element z listy ?"), "", 2) != kKodTak) return;
  if (oczekuje_ == Kursor)
    oczekuje_ = 0;
  else if (oczekuje_ > Kursor)
    --oczekuje_;
  for (int n = Kursor; n < Liczba; ++n) El(n) = El(n + 1);
  El(Liczba) = TElemTListy{};
  --Liczba;
  Kursor = std::min(Kursor, Liczba);
  if (PierwszyWiersz > std::max(Kursor, 1)) PierwszyWiersz = std::max(Kursor, 1);
  Przerysuj = true;
  PilnujAutomatu();
}

void ListaSynchroniczna::Minus() {
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy zaznaczyć '-' wcześniejsze pozycje?"), "", 2) != kKodTak) return;
  const int64_t zegar = p_.Odtwarzanie != nullptr ? p_.Odtwarzanie->CzasEmisji : 0;
  for (int n = 1; n <= Liczba; ++n) {
    const int64_t t = int64_t{El(n).Czas} * 1000;
    if (t > zegar) break;
    if (t < zegar) El(n).Stan = kElementPominiety;
  }
  if (oczekuje_ > 0 && El(oczekuje_).Stan != kElementCzeka) oczekuje_ = 0;
  Przerysuj = true;
  PilnujAutomatu();
}

void ListaSynchroniczna::Wyczysc() {
  if (Liczba == 0) return;
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy skasować listę ?"), "", 2) != kKodTak) return;
  Ustaw({});
  Kursor = 0;
  Nazwa = std::string(kNieMa);
  Plik.clear();
}

void ListaSynchroniczna::Zapisz() {
  Pauza pauza(*this);
  std::string nazwa = Nazwa;
  if (p_.Dlg.PodajNazweZbioru(p_.Dyski(), T("Nazwę zbioru listy"), FolderList, nazwa, ".LST") != kKodAkceptuj)
    return;
  if (nazwa == kNieMa) {
    p_.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
    return;
  }
  Nazwa = nazwa;
  const std::string plik = FolderList + "\\" + nazwa + ".LST";
  p_.Dlg.StanStart(T("Zapis listy"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  const int kod = native ? ZapiszPlikTListy(*native, Elementy()) : 3;
  p_.Dlg.StanKoniec();
  if (kod != 0) {
    p_.Dlg.PokazBladKod(kod, "", plik);
    return;
  }
  Plik = plik;
  Przerysuj = true;
}

void ListaSynchroniczna::Czytaj() {
  Pauza pauza(*this);
  FileRequest r;
  r.Title = "Listy";
  r.Mask = ".LST";
  r.Folder = FolderList;
  r.Chosen = Plik;
  const auto wybor = p_.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  FolderList = FolderOf(*wybor);
  Wczytaj(*wybor, true);
}

int ListaSynchroniczna::Wczytaj(const std::string& plik, bool kopie) {
  std::string nazwa = FileNameOf(plik);
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  Nazwa = nazwa;
  Plik = plik;
  p_.Dlg.StanStart(T("Odczyt listy"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  OdczytTListy o = native ? CzytajPlikTListy(*native) : OdczytTListy{{}, false, 2};
  PoliczTrwaniaTListy(p_, o.Elementy);
  p_.Dlg.StanKoniec();
  Ustaw(std::move(o.Elementy));
  if (o.Blad != 0) p_.Dlg.PokazBladKod(o.Blad, "", plik);
  if (o.Obcieta)
    p_.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej listy !"),
                     "(Maksymalnie " + std::to_string(kMaxElementowTListy) + " pozycji)");
  if (kopie) {
    std::vector<std::string> adresy;
    for (int n = 1; n <= Liczba; ++n) adresy.push_back(El(n).Adres);
    KopiujTimelisteNaDyskLokalny(p_, adresy);
  }
  Przerysuj = true;
  TestObecnosci();
  return o.Blad;
}

void ListaSynchroniczna::TestObecnosci() {
  for (int n = 1; n <= Liczba; ++n) {
    const TElemTListy& e = El(n);
    if (e.Tytul == kElementPusty) continue;
    if (e.Adres.size() >= 3 && FileExists(p_.Dyski(), e.Adres)) continue;
    p_.Dlg.PokazBladKod(2, "", e.Tytul);
    if (p_.Dlg.PokazDecyzja(T("Czy kontynuować testy ?"), "", 2) != kKodTak) return;
  }
}

void ListaSynchroniczna::RekL() {
  Pauza pauza(*this);
  const DataCzas d = p_.Zegar.Now();
  char nazwa[16];
  std::snprintf(nazwa, sizeof nazwa, "%02d%02d%02d.LST", d.Rok % 100, d.Miesiac, d.Dzien);
  const std::string plik = p_.Konfiguracja.Emisja.KatTrybEmisjaSynchLista + "\\" + nazwa;
  if (!FileExists(p_.Dyski(), plik)) {
    p_.Dlg.PokazInfo(T("Nie znaleziono zbioru:"), plik);
    return;
  }
  if (p_.Dlg.PokazDecyzja(T("Czy wczytać listę ?"), nazwa, 2) != kKodTak) return;
  Wczytaj(plik, false);
}

void ListaSynchroniczna::Info() {
  if (Liczba == 0 || Kursor < 1) return;
  const TElemTListy& e = El(Kursor);
  if (e.Adres.empty() || e.Adres == " " || !Opis) return;
  Opis(e.Adres, e.Tytul);
}

EtykietaDoEmisji DoEmisjiTekst(bool synchro, int32_t ms) {
  EtykietaDoEmisji e;
  if (!synchro) {
    e.Tekst = "--:--:--";
    e.Szara = true;
    return e;
  }
  if (ms <= 0) {
    e.Widoczna = false;
    e.Tekst = "00:00:00";
    return e;
  }
  e.Tekst = TekstCzasuTListy(ms / 1000);
  e.Czerwona = ms <= 59'999;
  return e;
}

WierszTListy WierszElementu(const ListaSynchroniczna& l, int n) {
  WierszTListy w;
  if (n < 1 || n > l.Liczba) return w;
  const TElemTListy& e = l.El(n);
  const char znak = e.Stan == kElementWyemitowany ? '+' : e.Stan == kElementPominiety ? '-' : ' ';
  const bool jakPoprzedni = n > 1 && l.El(n - 1).Czas == e.Czas;
  w.Tekst = std::string(1, znak) + (jakPoprzedni ? std::string(13, ' ') : TekstCzasuTListy(e.Czas));
  w.Tekst += " " + e.Tytul;
  const bool koniecGrupy = jakPoprzedni && (n == l.Liczba || l.El(n + 1).Czas != e.Czas);
  if (koniecGrupy) {
    uint64_t dziesiate = 0;
    for (int k = n; k >= 1 && l.El(k).Czas == e.Czas; --k) dziesiate += l.El(k).Trwanie;
    const uint64_t s = dziesiate / 10;
    char t[32];
    std::snprintf(t, sizeof t, "%9s", (std::to_string(s / 60) + "m" + (s % 60 < 10 ? "0" : "") +
                                       std::to_string(s % 60) + "s").c_str());
    w.Suma = t;
  }
  return w;
}

}  // namespace pelorix
