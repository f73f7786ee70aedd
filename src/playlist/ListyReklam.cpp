/*
 * Merges commercial lists into the ad-block markers of the playlist already in memory. Each
 * two-line entry, a "hh:mm:ss ID" line followed by an address, goes to the first marker whose
 * block time matches its time. Each merged entry takes the marker's title, so it becomes a marker
 * itself. When the first list and the optional second list have been merged, the markers still
 * without an address are removed and descriptions are assigned.
 */
#include "playlist/ListyReklam.h"

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "playlist/Harmonogram.h"
#include "playlist/ListaWspolne.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr std::string_view kZnacznik = "Reklama o";

bool JestZnacznikiem(const PozycjaType& it) { return it.Tyt.compare(0, kZnacznik.size(), kZnacznik) == 0; }

// The block time of a marker's title: the five characters from two before
// its first ":", followed by ":00"; -1 when it cannot be read.
int32_t CzasBloku(const std::string& tyt) {
  const size_t dwukropek = tyt.find(':');
  if (dwukropek == std::string::npos || dwukropek < 2) return -1;
  const int32_t s = TextToTime(tyt.substr(dwukropek - 2, 5) + ":00", 1);
  return s < 0 ? -1 : s * 1000;
}

// Merges one list. drugaLista: a marker counts as unfilled only when its
// address is empty. Returns false when the table overflowed.
bool Scal(Program& p, const fs::path& plik, bool drugaLista) {
  Playlista& l = p.Lista;
  TextLineReader r(plik);
  r.SetMaxLine(kMaxDlugoscLinii);
  std::string linia1, linia2;
  bool jest = r.ReadLine(linia1);
  // Reading stops when the table is full. The result then tells whether anything was left out.
  while (jest && l.Liczba < kMaxPozycji) {
    if (!r.ReadLine(linia2)) linia2.clear();
    PozycjaType wpis;
    wpis.Typ = kTypREK;
    wpis.Tyt = "Reklama";
    // "--:--:--" means no time, so the entry matches no marker and is dropped.
    const std::string czas = linia1.substr(0, 8);
    const int32_t s = czas == "--:--:--" ? -1 : TextToTime(czas, 1);
    wpis.Emi = s < 0 ? -1 : s * 1000;
    std::string ide = linia1.size() > 9 ? linia1.substr(9, pojemnosc::Ide) : std::string();
    wpis.Ide = ide.empty() ? " " : ide;
    wpis.Adr = linia2.empty() ? " " : CutTo(linia2, pojemnosc::Adr);
    jest = r.ReadLine(linia1);
    for (int n = 1; n <= l.Liczba; ++n) {
      const PozycjaType& kandydat = l[n];
      // Entries matching no marker are dropped.
      if (!JestZnacznikiem(kandydat) || wpis.Emi == -1 || wpis.Emi != CzasBloku(kandydat.Tyt)) continue;
      wpis.Tyt = kandydat.Tyt;
      // In the first list an address shorter than 3 characters counts as unfilled, and in the
      // second list only an empty one does.
      const bool pusty = drugaLista ? kandydat.Adr.empty() : kandydat.Adr.size() < 3;
      if (pusty) {
        wpis.Emi = kandydat.Emi;
        l[n] = wpis;
        break;
      }
      // When the marker is followed by commercials, the search goes on to the last of them, so a
      // block's entries keep their file order.
      if (n == l.Liczba || KlasaPozycji(l[n + 1].Typ) != kTypREK) {
        wpis.Emi = kandydat.Emi;
        l.WstawPozycje(n + 1, wpis);
        break;
      }
    }
  }
  // Returns false only when the table is full and non-blank lines remain unread.
  return !(jest && l.Liczba >= kMaxPozycji && ZostalyLinie(r, linia1));
}

}  // namespace

void WczytajListyReklam(Program& p, const std::string& plikListy) {
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  Playlista& l = p.Lista;
  std::string nazwa = FileNameOf(plikListy);
  const std::string rozszerzenie = ExtensionOf(nazwa);
  // The list name is the upper-cased playlist file name without its extension.
  nazwa = UpperAscii(nazwa.substr(0, nazwa.size() - rozszerzenie.size()));
  const std::string pierwsza = e.KatLista1 + "\\" + nazwa + ".LST";
  const std::string druga = e.KatLista2 + "\\" + nazwa + ".LST";
  const auto pierwszaNatywna = p.Dyski().Resolve(pierwsza);
  if (!FileExists(p.Dyski(), pierwsza)) {
    p.Dlg.PokazBlad(T("Nie odnaleziono drugiej listy"), pierwsza);
    return;
  }
  // The comparison ignores case, so a playlist read from the first list folder is refused.
  if (Cp1250UpperText(pierwsza) == Cp1250UpperText(plikListy)) {
    p.Dlg.PokazBlad(T("Druga lista zgodna z pierwszą"), pierwsza);
    return;
  }
  p.Dlg.StanStart(T("Odczyt listy reklamowej LST - proszę czekać"), "", false);
  if (!Scal(p, *pierwszaNatywna, false))
    p.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej drugiej listy !"),
                    T("(Maksymalnie ") + std::to_string(kMaxPozycji) + T(" pozycji)"));
  if (e.CzyLista2LST && FileExists(p.Dyski(), druga)) {
    if (!Scal(p, *p.Dyski().Resolve(druga), true))
      p.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej drugiej listy LST!"),
                      T("(Maksymalnie ") + std::to_string(kMaxPozycji) + T(" pozycji)"));
  }
  // n is advanced only when nothing was removed, so the item that moved up is checked too.
  for (int n = 1; n <= l.Liczba;) {
    if (JestZnacznikiem(l[n]) && l[n].Adr.size() < 3)
      l.UsunPozycje(n);
    else
      ++n;
  }
  l.PierwszyWiersz = 1;
  p.Dlg.StanKoniec();
  PrzypiszOpisy(p);
}

}  // namespace pelorix
