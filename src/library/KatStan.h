#pragma once
// What a caller asks of the catalog window, and the entries it lists.
#include <cstdint>
#include <functional>
#include <string>

namespace pelorix {

// The request: filled by the caller, returned changed.
struct KatStan {
  std::string Tytul;   // at most 27 characters
  std::string Folder;  // start folder; on return the folder shown last
  std::string Maska;   // ".WAV:.MP2:.MP3"; ".KAT" is the folder mode
  int Sortowanie = 1;
  int Tryb = 1;
  bool MozeKasowac = false;
  std::string WybranyZbior;    // name and extension
  std::string WybranaNazwa;    // without extension
  std::string WybranaSciezka;  // folder + "\" + name and extension

  // Extra buttons 1511-1513, hidden when the caption is empty. The first
  // returns true when it changed what the list shows.
  std::string Przycisk1, Przycisk2, Przycisk3;
  std::function<bool(const std::string& name, const std::string& path)> Operacja1;
  std::function<void(const std::string& name, const std::string& path)> Operacja2;
  std::function<void(const std::string& path)> Operacja3;
  // Display mode 3 (description, also the archive test) and 4 (information).
  std::string TrybOpisu;
  std::function<std::string(const std::string& path)> Opis;
  std::string TrybInformacji;
  std::function<std::string(const std::string& path)> Informacja;

  bool TrybKatalogow() const { return Maska == ".KAT"; }
};

// One listed entry: a drive, a folder or a file.
struct TInfoZb {
  std::string Nazwa;         // without extension
  std::string Rozszerzenie;  // with the dot
  uint32_t Czas = 0;         // packed date and time (DOS form)
  uint32_t Rozmiar = 0;
  uint32_t Atrybuty = 0;     // 16 folder or drive, 1 read-only
  bool Zaznaczony = false;

  bool JestKatalogiem() const { return (Atrybuty & 16) != 0; }
  std::string NazwaPelna() const { return Nazwa + Rozszerzenie; }
};

inline constexpr uint32_t kAtrybutKatalog = 16;
inline constexpr uint32_t kAtrybutTylkoOdczyt = 1;
inline constexpr int kMaxWpisow = 8000;

}  // namespace pelorix
