#pragma once
// The catalog's logic: listing a folder through the drive map (drives,
// folders, files of the mask), sorting, paging and the cursor, marks,
// sizes and the status line, the commands (accept, parent folder, folder
// buttons, sort and mode, delete and rename with their guards, update from
// the network). The window TKatalog draws it and turns input into commands.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/KatStan.h"
#include "ui/KitControls.h"

namespace pelorix {

class Program;

// Commands of the catalog window.
enum KomendaKatalogu : uint16_t {
  kKatZmien = 3,
  kKatKasuj = 4,
  kKatOpusc = 10,
  kKatAkceptuj = 20,
  kKatPierwsza = 101,
  kKatNastepny = 102,
  kKatPoprzedni = 103,
  kKatOstatnia = 104,
  kKatWierszWGore = 150,
  kKatWierszWDol = 151,
  kKatStronaWGore = 152,
  kKatStronaWDol = 153,
  kKatCalosc = 201,
  kKatZaznacz = 202,
  kKatOdznacz = 203,
  kKatSzukaj = 210,
  kKatNadkatalog = 211,
  kKatKopiuj = 212,
  kKatTryb = 1400,
  kKatSortNazwa = 1411,
  kKatSortTyp = 1412,
  kKatSortData = 1413,
  kKatSortRozmiar = 1414,
  kKatPrzycisk1 = 1511,
  kKatPrzycisk2 = 1512,
  kKatPrzycisk3 = 1513,
  kKatWybierzKatalog = 1514,
  kKatFolder1 = 1601,  // .. 1614
};

// One piece of a list row: where (grid column), what and how. Entries
// without a known time (such as "..") show no date.
struct FragmentWiersza {
  float X;
  std::string Tekst;
  Kolor KolorTekstu;
  bool Cien = true;
};

// A file copy behind the progress window: the file-error code and whether
// "Przerwij" was pressed.
struct WynikKopii {
  int Kod = 0;
  bool Przerwane = false;
};
using KopiujFn = std::function<WynikKopii(const std::string& source, const std::string& target)>;

class Katalog {
 public:
  enum class Wynik { Dalej, Anulowano, Wybrano };

  Katalog(Program& program, KopiujFn kopiuj);

  // Prepares the window for a request: sort and mode from the settings, the
  // start folder (the program folder when it cannot be entered), listed,
  // the cursor on the request's chosen file.
  void Otworz(const KatStan& request);
  // The request as the window returns it; the sort and mode also go back
  // into the settings.
  KatStan Zamknij();
  const KatStan& Zadanie() const { return request_; }

  // Runs one command; Wybrano / Anulowano end the window.
  Wynik Wykonaj(uint16_t command);
  // The command of a key (0 for none); other keys jump to a file.
  uint16_t KomendaKlawisza(uint16_t keyCode);
  // Mouse on row k of the page (1..10): left moves the cursor, a second
  // left press on the cursor's row accepts; right marks.
  Wynik KliknijWiersz(int k, int button);
  // Mouse on the scroll strip at y of a strip (top, height).
  void KliknijPasek(int y, int top, int height);

  // Listing.
  int Listuj();  // 0 or the file-error code of a folder that cannot be read
  void Sortuj();
  const std::vector<TInfoZb>& Wpisy() const { return entries_; }
  int Liczba() const { return static_cast<int>(entries_.size()); }
  int LiczbaDyskow() const { return drives_; }
  int LiczbaKatalogow() const { return drives_ + folders_; }  // drives and folders, in front
  int LiczbaZbiorow() const { return Liczba() - LiczbaKatalogow(); }
  const std::string& Folder() const { return folder_; }
  bool DyskLokalny() const;

  // Cursor.
  int Pierwszy() const { return first_; }
  int WierszKursora() const { return row_; }
  int IndeksKursora() const { return first_ + row_ - 1; }  // 1-based entry number
  const TInfoZb* Kursor() const;
  std::string SciezkaKursora() const;
  int Sortowanie() const { return sort_; }
  int Tryb() const { return mode_; }

  // Texts.
  std::string LiniaStatusu(Kolor& colour) const;
  std::vector<FragmentWiersza> Wiersz(int k) const;  // k = 1..10 of the page
  uint64_t RozmiarWpisow() const;
  std::optional<uint64_t> WolneMiejsce() const;
  std::string OpisDysku() const;  // "lok.:" or "sieć:" and the drive's label
  // The folder button lit for the current folder (0 when none).
  int PrzyciskBiezacegoFolderu() const;

  // "~Akt.": copies the recordings and lists that the network counterpart
  // of the current folder has and this folder lacks.
  void Aktualizuj();

  // The catalog's number texts: sizes with a unit, the size column.
  static std::string TekstRozmiaru(uint64_t bytes);
  static std::string KolumnaRozmiaru(uint64_t bytes);

 private:
  void Normalizuj();
  bool WejdzDo(const std::string& folder);  // lists the folder; false with the error shown
  Wynik Akceptuj();
  void Nadkatalog();
  void PrzyciskFolderu(int n);
  void Kasuj();
  void ZmienNazwe();
  // Guards shared by delete and rename; false when one answered.
  bool Straznicy(int folderCode, const char* networkText, int inUseCode);
  std::string Opis(const std::string& path) const;
  std::string NativeLabel(char drive) const;

  Program& program_;
  KopiujFn kopiuj_;
  KatStan request_;
  std::string inUse_;  // the request's chosen path when the window opened
  std::vector<TInfoZb> entries_;
  int drives_ = 0;
  int folders_ = 0;
  std::string folder_;
  int sort_ = 1;
  int mode_ = 1;
  int first_ = 1;
  int row_ = 1;
};

}  // namespace pelorix
