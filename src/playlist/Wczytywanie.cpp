/*
 * Loads a list file into p.Lista, either chosen in the catalog or found by a name built from
 * today's date, or appends one after the current items. WczytajListe saves the cursor and first
 * visible row, clears the list, reads the file, and optionally merges commercial lists. It then
 * runs the shared follow-up in PoOdczycie: local copies, presence tests, the error report and time
 * recalculation. The old position comes back only when the same file was read again and that
 * position still exists. DoklejListe reads after the existing items and keeps the previous next
 * item when it was valid. The folder last chosen in the catalog is remembered in KatalogList.
 */
#include "playlist/Wczytywanie.h"

#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/Harmonogram.h"
#include "playlist/KopieLokalne.h"
#include "playlist/ListyReklam.h"
#include "playlist/PlikMix.h"
#include "playlist/StareListy.h"
#include "playlist/TestyNagran.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Gives the upper-cased extension as compared against ".SEL", ".PRG" and ".MIX".
std::string Rozszerzenie(const std::string& plik) { return UpperAscii(ExtensionOf(plik)); }

// Cuts the extension's length off the bare file name, so a path ending in ABC.MIX gives ABC.
std::string NazwaBezRozszerzenia(const std::string& plik) {
  std::string n = FileNameOf(plik);
  n.resize(n.size() - ExtensionOf(n).size());
  return n;
}

// The list file read before: the same path, or, after a save, which keeps
// only the file's name, the same name.
bool TenSamPlik(const std::string& plik, const std::string& poprzedni) {
  // Case is folded in code page 1250, so Polish letters match whatever their case.
  const std::string a = Cp1250UpperText(plik), b = Cp1250UpperText(poprzedni);
  if (a == b) return true;
  // A previous value holding a backslash is a full path, so only the exact match above counts. A
  // bare previous name is compared with the new file's name.
  if (b.empty() || b.find('\\') != std::string::npos) return false;
  return Cp1250UpperText(FileNameOf(plik)) == b;
}

// A list chosen in the lists catalog; empty when nothing was chosen.
std::string WybierzListe(Program& p) {
  Playlista& l = p.Lista;
  FileRequest r;
  r.Title = "Playlisty";
  // Without a remembered lists folder, the program's folder is offered.
  r.Folder = l.KatalogList.empty() ? p.KatalogProgramu : l.KatalogList;
  r.Mask = ".PRG:.SEL:.MIX";
  r.Chosen = l.Plik;
  const auto wybor = p.Operator.ChooseFile(r);
  // A cancelled or empty choice leaves KatalogList unchanged.
  if (!wybor || wybor->empty()) return std::string();
  l.KatalogList = FolderOf(*wybor);
  return *wybor;
}

// The tests and the error report after a read (steps shared with appending).
void PoOdczycie(Program& p, const std::string& plik, int blad) {
  // Local copies come first; the tests then run on the list as the copying leaves it.
  KopiujNagraniaNaDyskLokalny(p);
  const std::string roz = Rozszerzenie(plik);
  // A .SEL list is always tested, without commercials. A .PRG or .MIX list is tested only when
  // CzyTestPRG is set, and then with commercials.
  if (roz == ".SEL")
    TestNagranListy(p, false);
  else if ((roz == ".PRG" || roz == ".MIX") && p.Konfiguracja.Emisja.CzyTestPRG)
    TestNagranListy(p, true);
  if (blad != 0) p.Dlg.PokazBladKod(blad, "", plik);
  if (roz != ".MIX") PrzeliczCzasy(p);
}

// Two digits from the last two of v: 2025 gives "25" and 7 gives "07".
std::string Dwie(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

void CzytajWgDaty(Program& p, const std::string& folder, const std::string& nazwa, const std::string& pytanie,
                  ZrodloListy zrodlo) {
  // When the file is missing, only an info message is shown and the current list stays.
  const std::string plik = folder + "\\" + nazwa;
  if (!FileExists(p.Dyski(), plik)) {
    p.Dlg.PokazInfo(T("Nie znaleziono zbioru:"), plik);
    return;
  }
  WczytajListe(p, plik, zrodlo, pytanie);
}

}  // namespace

void CzytajPlayliste(Program& p) {
  const std::string plik = WybierzListe(p);
  if (plik.empty()) return;
  WczytajListe(p, plik, ZrodloListy::Katalog, "");
}

void CzytajPlayL(Program& p) {
  const DataCzas d = p.Zegar.Now();
  // Year, month and day, two digits each, name the playlist; the year keeps only its last two
  // digits.
  CzytajWgDaty(p, p.Konfiguracja.Emisja.KatTrybEmisjaPlayLista, Dwie(d.Rok) + Dwie(d.Miesiac) + Dwie(d.Dzien) + ".MIX",
               T("Czy wczytać playlistę ?"), ZrodloListy::PlayL);
}

void CzytajTerazL(Program& p) {
  const DataCzas d = p.Zegar.Now();
  // Month, day and hour, two digits each, name the news list of the current hour.
  CzytajWgDaty(p, p.Konfiguracja.Emisja.KatTrybEmisjaNewsLista,
               Dwie(d.Miesiac) + Dwie(d.Dzien) + Dwie(d.Godzina) + ".SEL", T("Czy wczytać listę serwisu ?"),
               ZrodloListy::TerazL);
}

void WczytajListe(Program& p, const std::string& plik, ZrodloListy zrodlo, const std::string& pytanie) {
  Playlista& l = p.Lista;
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  // Declining leaves the list, its file name and its cursor untouched.
  if (!pytanie.empty() && p.Dlg.PokazDecyzja(pytanie, FileNameOf(plik), 2) != kKodTak) {
    p.Dlg.PokazInfo(T("Playlista nie uległa zmianie"), "");
    return;
  }
  const bool taSama = TenSamPlik(plik, l.Plik);
  // The position is saved before WyczyscWszystko clears the list, and only for the same file;
  // otherwise it is 0.
  const int kursor = taSama ? l.Biezaca : 0;
  const int wiersz = taSama ? l.PierwszyWiersz : 0;
  // Nazwa and Plik take the new file before the read, whatever the read returns.
  l.Nazwa = NazwaBezRozszerzenia(plik);
  l.Plik = plik;
  l.WyczyscWszystko();
  // Offset 0 reads into the emptied list. The error code is shown later by PoOdczycie, after the
  // tests.
  const int blad = CzytajDowolnaListe(p, plik, 0);
  const std::string roz = Rozszerzenie(plik);
  // Commercial lists are offered only for .SEL and .MIX files, never for TerazL, and only with
  // CzyListaLST set.
  if (zrodlo != ZrodloListy::TerazL && e.CzyListaLST && (roz == ".SEL" || roz == ".MIX") &&
      p.Dlg.PokazDecyzja(T("Czy wczytać listę reklam ?"), "", 2) == kKodTak)
    WczytajListyReklam(p, plik);
  PoOdczycie(p, plik, blad);
  // A saved cursor beyond the new list's end is dropped. For example, cursor 40 with 30 items read
  // keeps whatever the read and tests left.
  if (kursor >= 1 && kursor <= l.Liczba) {
    l.Biezaca = kursor;
    l.PierwszyWiersz = wiersz;
  }
  // The cursor is then clamped to 1..Liczba, or to 0 for an empty list, and the next item starts
  // at it.
  if (l.Biezaca == 0 && l.Liczba > 0) l.Biezaca = 1;
  l.Biezaca = std::min(l.Biezaca, l.Liczba);
  l.Nastepna = l.Biezaca;
  // Only lists picked in the catalog get the copy made after the read.
  if (zrodlo == ZrodloListy::Katalog) ZapiszPoOdczycie(p, ExtensionOf(plik));
}

void DoklejListe(Program& p) {
  Playlista& l = p.Lista;
  if (l.Liczba == 0) {
    p.Dlg.PokazBlad(T("Nie ma aktualnego programu"), T("opcja dokleja listę na dzień następny"));
    return;
  }
  const std::string plik = WybierzListe(p);
  if (plik.empty()) return;
  // Cursor, next item and count are taken before the read appends to the list.
  const int kursor = l.Biezaca;
  const int nastepna = l.Nastepna;
  const int liczba = l.Liczba;
  // Offset Liczba puts the new items after the last existing one.
  const int blad = CzytajDowolnaListe(p, plik, l.Liczba);
  PoOdczycie(p, plik, blad);
  // The cursor goes back only when the appended file is the one already loaded and the cursor
  // still lies within the list.
  if (TenSamPlik(plik, l.Plik) && kursor <= l.Liczba) l.Biezaca = kursor;
  // The older forms leave no next item; automat must still find one: the
  // next item stays where it was, or, without one, is the first appended.
  if (nastepna >= 1 && nastepna <= liczba)
    l.Nastepna = nastepna;
  else if ((l.Nastepna < 1 || l.Nastepna > l.Liczba) && l.Liczba > liczba)
    l.Nastepna = liczba + 1;
}

}  // namespace pelorix
