/*
 * Keeps the synchronous timelist in a 1-based array of up to 1000 elements, with slot 0 unused.
 * Commands edit it, read files and move the cursor, which keeps the visible window following it.
 * While a group of elements plays or waits, the engine's automat is switched off, and it is given
 * back only when nothing of the timelist still needs the players. The engine calls PoTikuSilnika
 * after each tick through the PoTiku hook set by Podlacz. Free functions build the countdown label
 * and each row's text.
 */
#include "singles/ListaSynchroniczna.h"

#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "playlist/Silnik.h"
#include "playlist/Wczytywanie.h"

namespace pelorix {

// There are 1001 slots, so that elements 1..1000 use their own numbers as indices.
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
  // Every slot is reset, so no element of a longer old list survives past the new count.
  std::fill(e_.begin(), e_.end(), TElemTListy{});
  std::copy(elementy.begin(), elementy.end(), e_.begin() + 1);
  Liczba = static_cast<int>(elementy.size());
  Kursor = Liczba > 0 ? 1 : 0;
  PierwszyWiersz = 1;
  Przerysuj = true;
  // The element waiting for a player is gone with the old list.
  oczekuje_ = 0;
  // The pending element has just been cleared, so the automat may come back here.
  PilnujAutomatu();
}

bool ListaSynchroniczna::Istnieje(int n) const {
  const std::string& a = El(n).Adres;
  // A length above one excludes both the empty address and the single space given to addresses
  // read empty.
  return a.size() > 1 && FileExists(p_.Dyski(), a);
}

bool ListaSynchroniczna::Wykonaj(uint16_t k) {
  switch (k) {
    case kTListaSynchro: PrzelaczSynchro(); break;
    case kTListaCzytaj: Czytaj(); break;
    case kTListaZapisz:
      // In emission mode editing commands do nothing, yet they still count as handled and trigger
      // a redraw.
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
  // The first visible row follows the cursor so that it stays within kWierszyTListy rows. For
  // example, if the cursor moves to PierwszyWiersz + kWierszyTListy, the window moves down by one
  // row.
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
  // The automat is switched off only when it is on. The flag records that the timelist itself
  // switched it off, and only then does WznowAutomat switch it back on.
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
  // The automat returns only when no group plays, no element waits for a player, and there is no
  // wait for silence in synchro mode.
  if (!AutomatWstrzymany || GrupaGra || oczekuje_ > 0 || (Synchro && czekaNaCisze_)) return;
  WznowAutomat();
}

void ListaSynchroniczna::ZatrzymajGrupe() {
  GrupaGra = false;
  // The suspension is forgotten without switching the automat back on, so it stays off.
  AutomatWstrzymany = false;
  oczekuje_ = 0;
  czekaNaCisze_ = false;
}

// The engine runs the timelist's part of every tick.
void ListaSynchroniczna::Podlacz() {
  Silnik* s = p_.Odtwarzanie;
  // Hooking again is skipped only when this engine already carries a hook. A changed engine, or a
  // cleared PoTiku, is hooked afresh.
  if (s == nullptr || (s == podlaczony_ && s->PoTiku)) return;
  s->PoTiku = [this] { PoTikuSilnika(); };
  podlaczony_ = s;
}

ListaSynchroniczna::~ListaSynchroniczna() {
  // The hook is removed only from the engine this list hooked.
  if (p_.Odtwarzanie != nullptr && p_.Odtwarzanie == podlaczony_) p_.Odtwarzanie->PoTiku = nullptr;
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
  // Milliseconds are truncated to whole seconds; for example, 59999 ms shows "00:00:59" in red,
  // while 60000 ms shows "00:01:00" without red.
  e.Tekst = TekstCzasuTListy(ms / 1000);
  e.Czerwona = ms <= 59'999;
  return e;
}

WierszTListy WierszElementu(const ListaSynchroniczna& l, int n) {
  WierszTListy w;
  if (n < 1 || n > l.Liczba) return w;
  const TElemTListy& e = l.El(n);
  const char znak = e.Stan == kElementWyemitowany ? '+' : e.Stan == kElementPominiety ? '-' : ' ';
  // An element with the same time as the one before belongs to its group and shows blanks in place
  // of the time.
  const bool jakPoprzedni = n > 1 && l.El(n - 1).Czas == e.Czas;
  w.Tekst = std::string(1, znak) + (jakPoprzedni ? std::string(13, ' ') : TekstCzasuTListy(e.Czas));
  w.Tekst += " " + e.Tytul;
  // Only the last element of a run of two or more equal times shows the sum of the run.
  const bool koniecGrupy = jakPoprzedni && (n == l.Liczba || l.El(n + 1).Czas != e.Czas);
  if (koniecGrupy) {
    uint64_t dziesiate = 0;
    // The run's durations in tenths are summed backwards from here and written right-aligned in
    // nine characters; for example, 1234 + 567 tenths gives 180 s, shown as "3m00s".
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
