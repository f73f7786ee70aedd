/*
 * Computes and shifts the emission times of playlist items and fills items from their recordings'
 * descriptions. CzasMiksu gives the overlap of two neighbours from the crossfade settings, the
 * first item's own mix and the second file's length. PodajCzas is the hh:mm:ss prompt that
 * UstawStartListy uses to move the whole list to a new start. PrzeliczCzasy walks the list in
 * pairs from item 1, carrying a running time that each pair advances by the first item's duration
 * minus the overlap. PrzypiszOpisy works on each sound item through the list's working item,
 * copying it out and back.
 */
#include "playlist/Harmonogram.h"

#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/OpisNagrania.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Classes of the following item for which the preceding item's own Mix replaces the
// crossfade-based overlap in CzasMiksu.
bool KlasaZMiksem(uint8_t klasa) {
  return klasa == kTypSND || klasa == kTypDJ || klasa == kTypJNG || klasa == kTypWHI;
}

// A number up to its first non-digit; no digit gives 0.
int CyfryDoNiecyfry(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Returns an empty view when from is at or past the end, so a short answer gives 0 for its missing
// fields instead of throwing.
std::string_view Fragment(std::string_view s, size_t from, size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string_view();
}

// emi is in ms, and only whole seconds count: 7200000 and 7200999 are both full hours, 7201000 is
// not.
bool PelnaGodzina(int32_t emi) { return (emi / 1000) % 3600 == 0; }

}  // namespace

// Starts from the smaller crossfade of the two types and takes a's Mix for mixing classes of b. It
// then caps the result at half of b's file length when the file exists: crossfades of 3000 and
// 5000 with a 4000 ms file give min(3000, 2000) = 2000.
int32_t CzasMiksu(Program& p, const PozycjaType& a, const PozycjaType& b) {
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  int32_t x = std::min(CzasCrossDla(e, a.Typ), CzasCrossDla(e, b.Typ));
  if (KlasaZMiksem(KlasaPozycji(b.Typ)) && a.Mix != -1) x = a.Mix;
  if (b.Adr.size() >= 3 && FileExists(p.Dyski(), b.Adr)) x = std::min(x, CzasTrwaniaZbioru(p, b.Adr) / 2);
  return x;
}

bool PodajCzas(Program& p, const std::string& prompt, const std::string& dopisek, int32_t& sekundy) {
  // A negative value is shown as 00:00:00, and 3725 is shown as "01:02:05".
  const int32_t s = std::max(sekundy, 0);
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  p.Dlg.TekstPodaj = b;
  if (p.Dlg.PokazPodaj(prompt + dopisek) != kKodAkceptuj) return false;
  const std::string t = p.Dlg.TekstPodaj;
  // The fields are read at fixed offsets 0, 3 and 6, so they must be two digits wide, and any
  // character may separate them.
  const int h = CyfryDoNiecyfry(Fragment(t, 0, 2));
  const int m = CyfryDoNiecyfry(Fragment(t, 3, 2));
  const int sek = CyfryDoNiecyfry(Fragment(t, 6, 2));
  // An hour of up to 24 is accepted. A rejected text leaves sekundy unchanged, and the function
  // still returns true.
  if (t.size() <= 4 || h > 24 || m >= 60 || sek >= 60) {
    p.Dlg.PokazBlad(T("Błędnie podany czas"), "");
    return true;
  }
  sekundy = h * 3600 + m * 60 + sek;
  return true;
}

void UstawStartListy(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0) return;
  // The list cannot be moved while player 1 or 2 is on air.
  if (l.GraNaAntenie()) {
    p.Dlg.PokazInfo(T("Nie można ustawić playlisty - obecnie odtwarzana"), "");
    return;
  }
  const int32_t stary = l[1].Emi;
  int32_t t = stary < 0 ? 0 : stary / 1000;
  if (!PodajCzas(p, T("Godzinę rozpoczęcia emisji playlisty (gg:mm:ss) "), "", t)) return;
  // The offset is in ms and is applied to every item: a first item at 08:00:00 moved to 09:00:00
  // adds 3600000 to each Emi. kDoba is added before ZawinCzas wraps the sum.
  const int64_t przesuniecie = int64_t{t} * 1000 - stary;
  for (int n = 1; n <= l.Liczba; ++n) l[n].Emi = ZawinCzas(l[n].Emi + przesuniecie + kDoba);
}

void PrzeliczCzasy(Program& p, bool pytaj) {
  Playlista& l = p.Lista;
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  // Format 3 lists and lists of fewer than two items keep their times.
  if (l.Liczba < 2 || e.PlaylistaFormat == 3) return;
  bool usun = false;
  if (e.CzyListaPozaGodzUsun) {
    usun = !pytaj ||
           p.Dlg.PokazDecyzja(T("Czy usunąć nagrania wykraczające poza godzinę ?"), "", 2) == kKodTak;
  }
  // The running time is 64-bit and is wrapped only when it is stored into b.Emi.
  int64_t biegnacy = l[1].Emi;
  for (int k = 2; k <= l.Liczba;) {
    PozycjaType& a = l[k - 1];
    PozycjaType& b = l[k];
    const int32_t crossA = CzasCrossDla(e, a.Typ);
    // An item with no mix of its own takes the crossfade of its type.
    if (a.Mix == 0 && crossA != 0) a.Mix = crossA;
    // c is -1 when a still has no mix, so the override below keeps the crossfade-based overlap.
    const int32_t c = a.Mix != 0 ? a.Mix : -1;
    if (a.Mix != 0 && e.CzyDomyslneCzasySEL) {
      // With default SEL times, the fade-out starts Mix before the end, and the end position is
      // the crossfade after that, never beyond the duration.
      a.FOu = std::max(a.Trw - a.Mix, 0);
      a.NwK = std::min(crossA + a.FOu, a.Trw);
    }
    int32_t o = std::min(crossA, CzasCrossDla(e, b.Typ));
    const uint8_t klasaB = KlasaPozycji(b.Typ);
    if ((klasaB == kTypSND || klasaB == kTypREK || klasaB == kTypDJ || klasaB == kTypJNG || klasaB == kTypWHI) &&
        c != -1)
      o = c;
    if (klasaB == kTypBRK) o = 0;
    // Before a commercial, nothing overlaps, and the preceding item's mix is cleared.
    if (klasaB == kTypREK) {
      o = 0;
      a.Mix = 0;
    }
    // A whisper item takes no airtime. For example, a 180000 ms item with a 3000 ms overlap moves
    // the running time by 177000.
    if (a.Kod() != kTypWHI) biegnacy += int64_t{a.Trw} - o;
    if (!e.CzyListaPelneGodz) {
      b.Emi = ZawinCzas(biegnacy);
    } else {
      // This is a's end in whole seconds of the day, from its own Emi rather than from the running
      // time.
      const int32_t koniecA = static_cast<int32_t>(((a.Emi / 1000) + (a.Trw / 1000)) % 86400);
      if (!usun) {
        if (!PelnaGodzina(b.Emi)) b.Emi = koniecA * 1000;
      } else if (!PelnaGodzina(b.Emi) && (b.Emi / 1000) / 3600 < koniecA / 3600 && klasaB == kTypSND) {
        l.UsunPozycje(k);
        continue;
      }
    }
    ++k;
  }
}

int32_t SekundyZTekstu(const std::string& tekst) {
  // For "02:35.120" the characters at indices 3 and 4 are '3' and '5', giving 35000.
  if (tekst.size() < 5) return -1;
  const char d1 = tekst[3], d2 = tekst[4];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return -1;
  return ((d1 - '0') * 10 + (d2 - '0')) * 1000;
}

// Non-sound items, short addresses and unreadable descriptions leave the item untouched, because
// the working copy is only written back at the end. Commercials keep their composer. With
// CzyOpisyZListy the list's intro, outro, mix and Zak stay, and otherwise missing or unreadable
// values become 0.
void PrzypiszOpisy(Program& p) {
  Playlista& l = p.Lista;
  p.Dlg.StanStart(T("Przypisywanie opisów nagraniom"), "", true);
  p.Dlg.StanRazem = l.Liczba;
  for (int n = 1; n <= l.Liczba; ++n) {
    p.Dlg.StanPostep(n);
    const uint8_t klasa = KlasaPozycji(l[n].Typ);
    if (!KlasaDzwiekowa(klasa)) continue;
    l.DoRoboczej(n);
    PozycjaType& r = l.Robocza;
    SygnalType s;
    if (r.Adr.size() < 4 || !CzytajOpisNagrania(p, r.Adr, s)) continue;
    const SygnalOpisType& o = p.SygnalOpis;
    r.Trw = RecordingDuration(s);
    r.Plyta = TekstOpisu(o.Pta, pojemnosc::Plyta);
    if (klasa != kTypREK) r.Kompozytor = TekstOpisu(o.Kom, pojemnosc::Kompozytor);
    r.Autor = TekstOpisu(o.Aut, pojemnosc::Autor);
    r.Producent = TekstOpisu(o.Pro, pojemnosc::Producent);
    r.Rok = TekstOpisu(o.Rok, pojemnosc::Rok);
    if (!p.Konfiguracja.Emisja.CzyOpisyZListy) {
      r.Int = std::max(SekundyZTekstu(o.Int), 0);
      r.Out = std::max(SekundyZTekstu(o.Out), 0);
      r.Mix = std::max(SekundyZTekstu(o.Mix), 0);
      r.Zak = TekstOpisu(o.Zak, pojemnosc::Zak);
    }
    r.Tempo = TekstOpisu(o.BPM, pojemnosc::Tempo);
    l.ZRoboczej(n);
  }
  p.Dlg.StanKoniec();
}

}  // namespace pelorix
