/*
 * Edits the playlist at its cursor (Lista.Biezaca, 0 meaning none): inserting recordings from the
 * catalog or database, inserting items by type code, deleting, moving, replacing an item's
 * recording or text, marking the next item and clearing the list. Insertions go through Wstaw and
 * deletions through UsunBezPytania, which shift the emission times (Emi) of the items that follow
 * and keep Nastepna and each player's PozycjaListy pointing at the same items after indices move.
 * A move is started by ZacznijPrzesuwanie, which records the source in Lista.Przesuwanie, and ends
 * in PotwierdzPrzesuniecie or ZakonczPrzesuwanie, both of which clear that state.
 */
#include "playlist/Edycja.h"

#include <algorithm>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/Harmonogram.h"
#include "playlist/OpisNagrania.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// The extension mask handed to the catalog's file request.
const char* const kMaskaNagran = ".WAV:.MP2:.MP3";

// The catalog (or the database) choosing a recording: its identifier (the
// file name without extension) and its address. tryb: the catalog's display
// mode for this opening, 0 keeps its current one.
bool WybierzNagranie(Program& p, bool zBazy, std::string& ide, std::string& adr, int tryb = 0) {
  FileRequest r;
  r.Title = zBazy ? T("Baza nagrań") : T("Nagrania");
  r.Mask = kMaskaNagran;
  r.Baza = zBazy;
  r.Tryb = tryb;
  // While the programme is on air the catalog neither pre-listens nor updates.
  r.BezOdsluchu = p.Lista.NaAntenie[1] || p.Lista.NaAntenie[2];
  const auto wybor = p.Operator.ChooseFile(r);
  // A cancelled or empty choice leaves ide and adr untouched.
  if (!wybor || wybor->empty()) return false;
  std::string nazwa = FileNameOf(*wybor);
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  ide = CutTo(nazwa, pojemnosc::Ide);
  adr = CutTo(*wybor, pojemnosc::Adr);
  return true;
}

// Text cut to n characters followed by ">" when longer; a space when empty.
std::string ZeZnakiem(const std::string& s, size_t n) {
  if (s.empty()) return " ";
  // For example, ("abcdef", 3) gives "abc>".
  return s.size() > n ? s.substr(0, n) + ">" : s;
}

// Times and texts of a recording's description, as an inserted item takes
// them. pelne: also the titles, album, composer, lyricist, producer, year.
void Opis(Program& p, PozycjaType& it, bool pelne) {
  SygnalType s;
  CzytajOpisNagrania(p, it.Adr, s);
  const SygnalOpisType& o = p.SygnalOpis;
  it.Trw = RecordingDuration(s);
  if (pelne) {
    it.Utwor = TekstOpisu(o.Tyt, pojemnosc::Utwor);
    it.Tyt = TekstOpisu(o.Tyt, pojemnosc::Tyt);
    it.Plyta = TekstOpisu(o.Pta, pojemnosc::Plyta);
    it.Kompozytor = TekstOpisu(o.Kom, pojemnosc::Kompozytor);
    it.Autor = TekstOpisu(o.Aut, pojemnosc::Autor);
    it.Producent = TekstOpisu(o.Pro, pojemnosc::Producent);
    it.Rok = TekstOpisu(o.Rok, pojemnosc::Rok);
  }
  it.Wyk = TekstOpisu(o.Wyk, pojemnosc::Wyk);
  it.Zak = TekstOpisu(o.Zak, pojemnosc::Zak);
  it.Tempo = TekstOpisu(o.BPM, pojemnosc::Tempo);
  // Negative intro and outro seconds become 0. A Mix of −1 takes the configured crossfade for the
  // item's type instead.
  it.Int = std::max(SekundyZTekstu(o.Int), 0);
  it.Out = std::max(SekundyZTekstu(o.Out), 0);
  it.Mix = SekundyZTekstu(o.Mix);
  if (it.Mix == -1) it.Mix = CzasCrossDla(p.Konfiguracja.Emisja, it.Typ);
}

// The new item starts where the cursor item ends less their mix overlap: Emi 1000, Trw 5000 and
// mix 500 give 5500. With no cursor the result is 0. kDoba is added so a negative sum is not
// passed to ZawinCzas.
int32_t EmisjaPoKursorze(Program& p, const PozycjaType& nowa) {
  const Playlista& l = p.Lista;
  if (l.Biezaca == 0) return 0;
  const PozycjaType& k = l[l.Biezaca];
  return ZawinCzas(int64_t{k.Emi} + k.Trw - CzasMiksu(p, k, nowa) + kDoba);
}

void PrzesunCzasy(Playlista& l, int od, int doPozycji, int64_t delta) {
  // The range is inclusive.
  for (int n = od; n <= doPozycji; ++n) l[n].Emi = ZawinCzas(l[n].Emi + delta + kDoba);
}

// Steps common to every insertion after the cursor: re-time what follows,
// make room, move the cursor onto the new item.
void Wstaw(Program& p, PozycjaType nowa, bool bezNakladaniaPrzedReklama, bool ustawNastepna) {
  Playlista& l = p.Lista;
  const int kursor = l.Biezaca;
  // The shift is computed only when the cursor has a successor.
  if (kursor != 0 && kursor < l.Liczba) {
    int32_t d = 0;
    // The overlap is skipped before a commercial when requested, and is capped at half the new
    // item's duration.
    if (!(bezNakladaniaPrzedReklama && KlasaPozycji(l[kursor + 1].Typ) == kTypREK)) {
      d = CzasMiksu(p, nowa, l[kursor]);
      if (d != 0) d = std::min(d, nowa.Trw / 2);
    }
    // The following items are shifted so the next one starts at the new item's end minus the
    // overlap: Emi 5500, Trw 3000, d 0 and a next item at 6000 give a delta of 2500.
    const int64_t delta = int64_t{nowa.Emi} + nowa.Trw - d - l[kursor + 1].Emi;
    PrzesunCzasy(l, kursor + 1, l.Liczba, delta);
  }
  // A sound item inserted after the item on air and before the next one,
  // with no sound item between it and the next, is the one the list plays
  // next: it must not be passed over.
  int naAntenie = 0;
  // This finds the highest list position held by any on-air player.
  for (int n = 1; n <= 3; ++n)
    if (l.NaAntenie[n]) naAntenie = std::max(naAntenie, l.Odtwarzacz[n].PozycjaListy);
  bool nowaNastepna =
      naAntenie > 0 && naAntenie <= kursor && kursor < l.Nastepna && KlasaDzwiekowa(KlasaPozycji(nowa.Typ));
  for (int n = kursor + 1; nowaNastepna && n < l.Nastepna; ++n)
    if (KlasaDzwiekowa(KlasaPozycji(l[n].Typ))) nowaNastepna = false;
  if (!l.WstawPozycje(kursor + 1, nowa)) return;
  // Indices after the cursor rise by one so Nastepna and the players still point at the same
  // items.
  if (l.Nastepna > kursor) ++l.Nastepna;
  if (nowaNastepna) l.Nastepna = kursor + 1;
  for (int n = 1; n <= 3; ++n)
    if (l.Odtwarzacz[n].PozycjaListy > kursor) ++l.Odtwarzacz[n].PozycjaListy;
  l.Biezaca = kursor + 1;
  // With ustawNastepna set, an empty Nastepna takes the new item.
  if (ustawNastepna && l.Nastepna == 0) l.Nastepna = l.Biezaca;
}

// Steps 3 to 5 of deleting the item at the cursor.
void UsunBezPytania(Playlista& l) {
  const int k = l.Biezaca;
  const int stara = l.Liczba;
  int64_t s = 0;
  // The removed time is the gap to the next item's start; a DJ item removes none.
  if (k < stara && KlasaPozycji(l[k].Typ) != kTypDJ) s = int64_t{l[k + 1].Emi} - l[k].Emi;
  // Before a commercial the time removed runs from the end of the item
  // before; the first item has none, and the commercial takes its place.
  if (k > 1 && k < stara && KlasaPozycji(l[k + 1].Typ) == kTypREK && l[k - 1].Emi >= 0) {
    const PozycjaType& przed = l[k - 1];
    // The previous item ends at NwK when nonzero, otherwise at Trw: Emi 10000 and Trw 4000 end at
    // 14000, so a commercial at 15000 gives s = 1000 and moves to 14000.
    const int64_t koniec = int64_t{przed.Emi} + (przed.NwK != 0 ? przed.NwK : przed.Trw);
    s = l[k + 1].Emi - koniec;
  }
  l.UsunPozycje(k);
  // After removal, the former items k+1 to stara sit at k to stara−1.
  PrzesunCzasy(l, k, stara - 1, -s);
  if (l.Nastepna > k) --l.Nastepna;
  for (int n = 1; n <= 3; ++n)
    if (l.Odtwarzacz[n].PozycjaListy > k) --l.Odtwarzacz[n].PozycjaListy;
  // Deleting the last item moves the cursor to the new last item, or to 0 when the list is empty.
  l.Biezaca = std::min(l.Biezaca, l.Liczba);
}

// Item n is held by a player that is on air (players 1 to 3).
bool Odtwarzana(const Playlista& l, int n) {
  for (int i = 1; i <= 3; ++i)
    if (l.NaAntenie[i] && l.Odtwarzacz[i].PozycjaListy == n) return true;
  return false;
}

bool NaAntenieZ(const Playlista& l, int n, int odtwarzaczy) {
  // Checks the first odtwarzaczy players, but only while the list is playing on air.
  if (!l.GraNaAntenie()) return false;
  for (int i = 1; i <= odtwarzaczy; ++i)
    if (l.Odtwarzacz[i].PozycjaListy == n) return true;
  return false;
}

// The input box with a starting text; false when closed without text.
bool Podaj(Program& p, const std::string& prompt, const std::string& start, std::string& tekst) {
  p.Dlg.TekstPodaj = start;
  if (p.Dlg.PokazPodaj(prompt) != kKodAkceptuj) return false;
  tekst = p.Dlg.TekstPodaj;
  return true;
}

int32_t SekundyWMs(const std::string& t) {
  const auto v = ParseInt(TrimSpaces(t));
  // Whole seconds from 0 to 2,000,000 become milliseconds ("12" gives 12000). Anything else gives
  // 0; the upper limit keeps the product within int32.
  return v && *v >= 0 && *v <= 2'000'000 ? *v * 1000 : 0;
}

bool KodPozycji(int kod) {
  // Accepted codes are 1 to 7, 9 and 11 to 14.
  return (kod >= 1 && kod <= 7) || kod == 9 || (kod >= 11 && kod <= 14);
}

}  // namespace

void WstawNagranie(Program& p, bool zBazy) {
  Playlista& l = p.Lista;
  if (l.Liczba >= kMaxPozycji) {
    p.Dlg.PokazBlad(T("Brak pamięci"), T("Dopuszczalna liczba pozycji: ") + std::to_string(kMaxPozycji));
    return;
  }
  PozycjaType nowa;
  // "~Wstaw" shows the catalog with the descriptions (display mode 3).
  if (!WybierzNagranie(p, zBazy, nowa.Ide, nowa.Adr, zBazy ? 0 : 3)) return;
  nowa.Typ = kTypSND;
  SygnalType s;
  CzytajOpisNagrania(p, nowa.Adr, s);
  // The category matches case-insensitively in ASCII, with a short or a long alias for each type;
  // any other category stays SND.
  const std::string ktg = UpperAscii(p.SygnalOpis.Ktg);
  if (ktg == "JNG" || ktg == "JINGIEL") nowa.Typ = kTypJNG;
  else if (ktg == "DJ_" || ktg == "DJ") nowa.Typ = kTypDJ;
  else if (ktg == "REK" || ktg == "REKLAMA") nowa.Typ = kTypREK;
  else if (ktg == "WHI" || ktg == "WHISPER") nowa.Typ = kTypWHI;
  Opis(p, nowa, true);
  nowa.Emi = EmisjaPoKursorze(p, nowa);
  Wstaw(p, nowa, true, true);
}

// Cancelled text prompts leave tekst empty, so a message title becomes " " and a duration 0. A
// block code is stored as REK titled "Reklama o " plus the hour given. For sound classes a
// cancelled recording choice aborts the whole insertion.
void WstawWgKodu(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba >= kMaxPozycji) {
    p.Dlg.PokazBlad(T("Brak pamięci"), "");
    return;
  }
  const int kod = p.Operator.ChooseItemCode();
  if (!KodPozycji(kod)) return;
  PozycjaType nowa;
  nowa.Typ = static_cast<uint8_t>(kod);
  nowa.Emi = EmisjaPoKursorze(p, nowa);
  std::string tekst;
  if (kod == kTypINF || kod == kTypBRK || kod == kTypALR) {
    Podaj(p, "Komunikat", "", tekst);
    nowa.Tyt = tekst.empty() ? " " : CutTo(tekst, 25);
  }
  if (kod == kTypBRK || kod == kTypBlokReklam) {
    tekst.clear();
    Podaj(p, "Czas trwania w sekundach", "", tekst);
    nowa.Trw = SekundyWMs(tekst);
  }
  if (kod == kTypBlokReklam) {
    nowa.Typ = kTypREK;
    tekst.clear();
    Podaj(p, T("Godzinę emisji bloku reklamowego hh:mm"), "", tekst);
    nowa.Tyt = CutTo("Reklama o " + tekst, pojemnosc::Tyt);
  }
  if (KlasaDzwiekowa(static_cast<uint8_t>(kod))) {
    if (!WybierzNagranie(p, false, nowa.Ide, nowa.Adr)) return;
    Opis(p, nowa, false);
    if (kod == kTypDJ || kod == kTypREK || kod == kTypJNG)
      nowa.Tyt = TekstOpisu(ZeZnakiem(p.SygnalOpis.Tyt, 35), pojemnosc::Tyt);
    const auto& w = p.Konfiguracja.Wgrywanie;
    if (kod == kTypDJ && w.KaczkaPoziomdB != 0) {
      // Duck level is −100 times the configured dB; the duck fade-out starts at the item's
      // duration minus the configured fade-out ms.
      nowa.Kac = -100 * w.KaczkaPoziomdB;
      nowa.KFI = w.KaczkaWejscieMS;
      nowa.KFO = nowa.Trw - w.KaczkaWyjscieMS;
    }
  }
  Wstaw(p, nowa, true, false);
}

void UsunPozycje(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0 || l.Biezaca < 1) return;
  // An item is refused if players 1–2 hold it while the list plays, or if any on-air player holds
  // it.
  if (NaAntenieZ(l, l.Biezaca, 2) || Odtwarzana(l, l.Biezaca)) {
    p.Dlg.PokazInfo(T("Nie można usunąć elementu - obecnie odtwarzany"), "");
    return;
  }
  if (p.Dlg.PokazDecyzja(T("Czy usunąć element z playlisty ?"), "", 2) != kKodTak) return;
  UsunBezPytania(l);
}

void ZacznijPrzesuwanie(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0 || l.Biezaca < 1) return;
  const int k = l.Biezaca;
  const uint8_t klasa = KlasaPozycji(l[k].Typ);
  // DJ and WHI items can never be moved.
  if (klasa == kTypDJ || klasa == kTypWHI) {
    p.Dlg.PokazInfo(T("Nie można przesunąć elementu"), T("(należy usunąć i wstawić ponownie)"));
    return;
  }
  if (klasa == kTypSND && k < l.Liczba) {
    const uint8_t po = KlasaPozycji(l[k + 1].Typ);
    // A sound item is refused when a DJ or WHI item follows within its first half: Emi 0 and Trw
    // 10000 with a DJ at 4000 is refused, since 4000 < 5000.
    if ((po == kTypDJ || po == kTypWHI) && int64_t{l[k + 1].Emi} < int64_t{l[k].Emi} + l[k].Trw / 2) {
      p.Dlg.PokazInfo(T("Nie można przesunąć elementu"), T("(na nagraniu znajdują się inne dźwięki)"));
      return;
    }
  }
  l.Przesuwanie = {true, k, k};
  l.Status = "Przesuwanie elementu";
}

// Any answer ends move mode. On yes, the source is deleted and a copy is inserted after cel−1 with
// Emi recomputed. With source 2 and target 5 the copy lands at 5, after the item that was at 5;
// with source 5 and target 2 it lands at 2.
void PotwierdzPrzesuniecie(Program& p) {
  Playlista& l = p.Lista;
  if (!l.Przesuwanie.Aktywny) return;
  if (p.Dlg.PokazDecyzja(T("Czy przesunąć element ?"), "", 2) == kKodTak) {
    const int cel = l.Biezaca;
    const int zrodlo = l.Przesuwanie.Zrodlo;
    l.Przesuwanie.Cel = cel;
    if (cel != zrodlo && zrodlo >= 1 && zrodlo <= l.Liczba && cel >= 1 && cel <= l.Liczba) {
      const PozycjaType kopia = l[zrodlo];
      l.Biezaca = zrodlo;
      UsunBezPytania(l);
      l.Biezaca = cel - 1;
      WstawPoKursorze(p, kopia);
    }
  }
  ZakonczPrzesuwanie(p);
}

void ZakonczPrzesuwanie(Program& p) {
  Playlista& l = p.Lista;
  l.Status.clear();
  l.Przesuwanie = {};
}

// This returns silently when the list is full; an overlap is allowed even before a commercial.
void WstawPoKursorze(Program& p, const PozycjaType& nowa) {
  Playlista& l = p.Lista;
  if (l.Liczba >= kMaxPozycji) return;
  PozycjaType it = nowa;
  it.Emi = EmisjaPoKursorze(p, it);
  Wstaw(p, it, false, true);
}

void ZmienPozycje(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0 || l.Biezaca < 1) return;
  const int k = l.Biezaca;
  if (NaAntenieZ(l, k, 3) || Odtwarzana(l, k)) {
    p.Dlg.PokazInfo(T("Nie można zmienić elementu - obecnie odtwarzany"), "");
    return;
  }
  PozycjaType& it = l[k];
  uint8_t klasa = KlasaPozycji(it.Typ);
  // A break whose title starts with "DJ" is treated as a DJ item and gets its recording replaced.
  if (klasa == kTypBRK && it.Tyt.compare(0, 2, "DJ") == 0) klasa = kTypDJ;
  std::string tekst;
  switch (klasa) {
    case kTypSND:
    case kTypDJ:
    case kTypJNG: {
      PozycjaType nowa;
      if (!WybierzNagranie(p, false, nowa.Ide, nowa.Adr)) return;
      // The replacement keeps only Emi; its type becomes the class, and other fields take
      // defaults. The times of later items are not shifted.
      nowa.Emi = it.Emi;
      nowa.Typ = klasa;
      SygnalType s;
      CzytajOpisNagrania(p, nowa.Adr, s);
      nowa.Utwor = TekstOpisu(ZeZnakiem(p.SygnalOpis.Tyt, 35), pojemnosc::Utwor);
      nowa.Wyk = TekstOpisu(ZeZnakiem(p.SygnalOpis.Wyk, 18), pojemnosc::Wyk);
      nowa.Trw = RecordingDuration(s);
      if (p.Dlg.PokazDecyzja(T("Czy zamienić nagranie ?"), it.Ide + " na " + nowa.Ide, 2) == kKodTak) it = nowa;
      return;
    }
    case kTypINF:
    case kTypALR: {
      const bool info = klasa == kTypINF;
      // Cancelling the prompt changes nothing, and an empty text becomes " ".
      if (!Podaj(p, T(info ? "Tekst informacji" : "Tekst alarmu"), it.Tyt, tekst)) return;
      tekst = tekst.empty() ? " " : CutTo(tekst, pojemnosc::Tyt);
      if (p.Dlg.PokazDecyzja(T(info ? "Czy zmienić tekst informacji ?" : "Czy zmienić tekst alarmu ?"), tekst, 2) ==
          kKodTak)
        it.Tyt = tekst;
      return;
    }
    case kTypBRK: {
      if (!Podaj(p, "Tekst break", it.Tyt, tekst)) return;
      std::string czas;
      // Both prompts must be accepted; an invalid duration is stored as 0.
      if (!Podaj(p, "Czas break", "", czas)) return;
      tekst = tekst.empty() ? " " : CutTo(tekst, pojemnosc::Tyt);
      if (p.Dlg.PokazDecyzja(T("Czy zmienić break ?"), tekst, 2) == kKodTak) {
        it.Tyt = tekst;
        it.Trw = SekundyWMs(czas);
      }
      return;
    }
    default:
      return;
  }
}

void OznaczNastepna(Program& p) {
  Playlista& l = p.Lista;
  if (l.Biezaca < 1 || l.Biezaca > l.Liczba) return;
  // Only sound-class items can become the next item.
  if (KlasaDzwiekowa(KlasaPozycji(l[l.Biezaca].Typ))) l.Nastepna = l.Biezaca;
}

void WyczyscListe(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0) return;
  if (p.Dlg.PokazDecyzja(T("Czy skasować playlistę ?"), "", 2) != kKodTak) return;
  // After confirmation the list's name becomes kNieMa.
  l.Nazwa = std::string(kNieMa);
  l.WyczyscWszystko();
  l.Status.clear();
}

}  // namespace pelorix
