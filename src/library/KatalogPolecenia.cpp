// The catalog's commands: keys, clicks, moving the cursor and between folders.
#include <algorithm>
#include <cmath>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "library/Katalog.h"
#include "library/KatalogWewnetrzne.h"

namespace pelorix {

// Turns keys, clicks and commands into cursor moves, marking, folder changes and the final choice.
// The cursor is a page start first_ and a 1-based row_ on that page, so the entry under it is
// first_ + row_ - 1. KomendaKlawisza and the click handlers either set first_/row_ directly or
// return a command for Wykonaj. Wykonaj runs each command and then calls Normalizuj, except for
// the commands that end the dialog. Folder changes all go through WejdzDo, which relists the
// folder and falls back to the old one if listing fails.
uint16_t Katalog::KomendaKlawisza(uint16_t code) {
  switch (code) {
    case 0x011B: return kKatOpusc;
    case 0x1C0D: return kKatAkceptuj;
    case 0x3920: return kKatZaznacz;
    case 0x4A2D: return kKatOdznacz;
    case 0x4E2B: return kKatWybierzKatalog;
    case 0x4700: return kKatPierwsza;
    case 0x4F00: return kKatOstatnia;
    case 0x4B00: return kKatPoprzedni;
    case 0x4D00: return kKatNastepny;
    case 0x4800: return kKatWierszWGore;
    case 0x5000: return kKatWierszWDol;
    case 0x4900: return kKatStronaWGore;
    case 0x5100: return kKatStronaWDol;
    case 0x5200: return kKatZmien;
    case 0x5300: return kKatKasuj;
    default: break;
  }
  // A code from 0x3B00 to 0x4100 with a zero low byte becomes a folder-button command counted from
  // its high byte; for example 0x3D00 gives kKatFolder1 + 2.
  if (code >= 0x3B00 && code <= 0x4100 && (code & 0xFF) == 0) return static_cast<uint16_t>(kKatFolder1 + ((code >> 8) - 0x3B));
  // Any other key: the cursor goes to the first file starting with its character.
  const char c = Cp1250Upper(static_cast<char>(code & 0xFF));
  // A zero character or the code 0xFFFF moves nothing.
  if (c == 0 || code == 0xFFFF) return 0;
  // The search starts after the first LiczbaKatalogow() entries and stops at the first match.
  for (int i = LiczbaKatalogow(); i < Liczba(); ++i) {
    const std::string& name = entries_[i].Nazwa;
    if (!name.empty() && Cp1250Upper(name[0]) == c) {
      // i is 0-based, so the page starts at the aligned multiple of kWierszy plus one, and the row
      // is 1-based; for example i = 23 gives first_ = 21 and row_ = 4, which is entry 24.
      first_ = i / kWierszy * kWierszy + 1;
      row_ = i - first_ + 2;
      break;
    }
  }
  return 0;
}

Katalog::Wynik Katalog::KliknijWiersz(int k, int button) {
  // k is a page row; a row past the last entry is ignored.
  if (k < 1 || k > kWierszy || first_ + k - 1 > Liczba()) return Wynik::Dalej;
  // A left click on the cursor row accepts it, and a left click on any other row only moves the
  // cursor there.
  if (button == 1) {
    if (k == row_) return Wykonaj(kKatAkceptuj);
    row_ = k;
    return Wynik::Dalej;
  }
  // A right click moves the cursor and toggles that entry's mark in one step.
  if (button == 2) {
    row_ = k;
    return Wykonaj(kKatZaznacz);
  }
  return Wynik::Dalej;
}

void Katalog::KliknijPasek(int y, int top, int height) {
  const int n = Liczba();
  // An empty list or a strip with no height changes nothing, which also keeps the division from
  // running on zero.
  if (n == 0 || height <= 0) return;
  // Rounded half to even, as the platform's rounding does.
  int entry = static_cast<int>(std::nearbyint(static_cast<double>(y - top) * n / height));
  // For example, n = 95, height = 200 and y - top = 100 give 47.5, which rounds to 48; the page
  // then starts at 41 and the row is 8.
  entry = std::clamp(entry, 1, n);
  first_ = (entry - 1) / kWierszy * kWierszy + 1;
  row_ = entry - first_ + 1;
}

Katalog::Wynik Katalog::Wykonaj(uint16_t command) {
  const int n = Liczba();
  switch (command) {
    // Cancelling clears all three selection fields and returns before Normalizuj.
    case kKatOpusc:
      request_.WybranyZbior.clear();
      request_.WybranaNazwa.clear();
      request_.WybranaSciezka.clear();
      return Wynik::Anulowano;
    case kKatAkceptuj: return Akceptuj();
    case kKatWybierzKatalog:
      // Choosing the folder itself works only in folder mode; otherwise the command does nothing.
      if (!request_.TrybKatalogow()) return Wynik::Dalej;
      request_.Folder = folder_;
      return Wynik::Wybrano;
    case kKatPierwsza:
      first_ = row_ = 1;
      break;
    case kKatOstatnia:
      // The last page is not aligned: with n = 25 it starts at 16 and the row is 10, and with n =
      // 5 it starts at 1 and the row is 5.
      first_ = std::max(n - kWierszy + 1, 1);
      row_ = n - first_ + 1;
      break;
    case kKatPoprzedni:
    // The row may move above 1 or below kWierszy here; it is not bounded at this point, and
    // Normalizuj runs after the switch.
    case kKatWierszWGore: --row_; break;
    case kKatNastepny:
    case kKatWierszWDol: ++row_; break;
    case kKatStronaWGore:
      // Paging up happens only when a whole page lies before this one; otherwise the command is
      // ignored.
      if (first_ - kWierszy > 0) {
        first_ -= kWierszy;
        row_ = 1;
      }
      break;
    case kKatStronaWDol:
      // Paging down happens only when the next page holds at least one entry.
      if (first_ + kWierszy <= n) {
        first_ += kWierszy;
        row_ = 1;
      }
      break;
    case kKatZaznacz:
      // Kursor gives a const pointer, so it is cast away to toggle the mark; folders and drives
      // cannot be marked.
      if (TInfoZb* e = const_cast<TInfoZb*>(Kursor()); e && !e->JestKatalogiem()) e->Zaznaczony = !e->Zaznaczony;
      break;
    case kKatOdznacz:
      for (auto& e : entries_) e.Zaznaczony = false;
      break;
    case kKatNadkatalog: Nadkatalog(); break;
    case kKatTryb:
      // Modes cycle 1, 2, 3, 4, 1. Mode 3 is skipped when there is no description source and mode
      // 4 when there is no information source; modes 1 and 2 are never skipped, so the loop always
      // ends.
      do {
        mode_ = mode_ % 4 + 1;
      } while ((mode_ == 3 && request_.TrybOpisu.empty()) || (mode_ == 4 && request_.TrybInformacji.empty()));
      break;
    case kKatSortNazwa:
    case kKatSortTyp:
    case kKatSortData:
    case kKatSortRozmiar:
      // The sort key is the last decimal digit of the command value.
      sort_ = command % 10;
      Sortuj();
      break;
    case kKatKasuj: Kasuj(); break;
    case kKatZmien: ZmienNazwe(); break;
    case kKatPrzycisk1:
      if (request_.Operacja1 && Kursor()) request_.Operacja1(Kursor()->NazwaPelna(), SciezkaKursora());
      break;
    case kKatPrzycisk2:
      if (request_.Operacja2 && Kursor()) request_.Operacja2(Kursor()->NazwaPelna(), SciezkaKursora());
      break;
    case kKatPrzycisk3:
      // Button 3 gets the current folder rather than the entry under the cursor, so it works even
      // on an empty list.
      if (request_.Operacja3) request_.Operacja3(folder_);
      break;
    default:
      // The 14 folder commands map to buttons 1 to 14; PrzyciskFolderu ignores numbers past the
      // configured buttons.
      if (command >= kKatFolder1 && command < kKatFolder1 + 14) PrzyciskFolderu(command - kKatFolder1 + 1);
      break;
  }
  Normalizuj();
  return Wynik::Dalej;
}

bool Katalog::WejdzDo(const std::string& folder) {
  const std::string old = folder_;
  // The trailing backslash is stripped so the stored folder matches the form
  // PrzyciskBiezacegoFolderu compares against.
  folder_ = WithoutTrailingBackslash(folder);
  const int code = Listuj();
  // On a listing error the error is shown and the old folder is listed again. The cursor keeps its
  // old position and the caller gets false.
  if (code != 0) {
    program_.Dlg.PokazBladKod(code, "", folder_);
    folder_ = old;
    Listuj();
    return false;
  }
  first_ = row_ = 1;
  // In folder mode the request follows each successful folder change, not only the final choice.
  if (request_.TrybKatalogow()) request_.Folder = folder_;
  return true;
}

Katalog::Wynik Katalog::Akceptuj() {
  const TInfoZb* e = Kursor();
  if (e && e->JestKatalogiem()) {
    std::string target;
    // A drive entry is entered by its own name, ".." goes to the parent of the current folder, and
    // any other folder is joined to the current one.
    if (IsDriveRoot(e->Nazwa))
      target = e->Nazwa;
    else if (e->Nazwa == "..")
      target = FolderOf(folder_);
    else
      target = JoinPath(folder_, e->NazwaPelna());
    // A failed change still returns Dalej; WejdzDo has already shown the error.
    WejdzDo(target);
    return Wynik::Dalej;
  }
  // Folder, sort and mode are handed back even when the cursor is on nothing, in which case the
  // selection fields are cleared.
  request_.Folder = folder_;
  request_.Sortowanie = sort_;
  request_.Tryb = mode_;
  if (e) {
    request_.WybranyZbior = e->NazwaPelna();
    request_.WybranaNazwa = e->Nazwa;
    request_.WybranaSciezka = SciezkaKursora();
  } else {
    request_.WybranyZbior.clear();
    request_.WybranaNazwa.clear();
    request_.WybranaSciezka.clear();
  }
  return Wynik::Wybrano;
}

void Katalog::Nadkatalog() {
  // A two-character "X:" folder has no parent, so the move up is refused with a message.
  if (IsDriveRoot(folder_)) {
    program_.Dlg.PokazBlad(T("Nie można wyjść z katalogu."), T("katalog główny dysku"));
    return;
  }
  if (!program_.Konfiguracja.Katalogi.CzyNadkatalog) {
    program_.Dlg.PokazBlad(T("Nie można wyjść z katalogu."), T("nastawa w zbiorze INI"));
    return;
  }
  WejdzDo(FolderOf(folder_));
}

void Katalog::PrzyciskFolderu(int n) {
  const auto& buttons = program_.Konfiguracja.Katalogi.Przyciski;
  if (n < 1 || n > static_cast<int>(buttons.size())) return;
  WejdzDo(buttons[n - 1].Adres);
}

int Katalog::PrzyciskBiezacegoFolderu() const {
  const auto& buttons = program_.Konfiguracja.Katalogi.Przyciski;
  // The comparison ignores case in the catalog's code page, and the button address is compared
  // without its trailing backslash. The result is the 1-based number of the first matching button,
  // or 0 when none matches.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Cp1250EqualNoCase(WithoutTrailingBackslash(buttons[i].Adres), folder_)) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace pelorix
