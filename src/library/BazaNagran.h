#pragma once
// The recording database in memory: up to 8000 entries, each with its rank
// in title, performer and time order, the lookups from rank to entry, the
// emission filter, the ordered walk the window lists, the search, removal
// and counter reset, and the exact sort that gives the three ranks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pelorix {

inline constexpr int kMaxBazy = 8000;

// Field capacities (bytes).
namespace pojemnoscBazy {
inline constexpr size_t Tytul = 25, Artysta = 25, Czas = 7, Adres = 79, Cecha = 20;
}

struct PozycjaBazy {
  // The numbers first: the list's walk and the search read them with the
  // title and performer, which then share the entry's first cache line.
  uint16_t TytIndx = 0, WykIndx = 0, CzsIndx = 0;
  uint16_t Emisji = 0;
  uint8_t Znaleziony = 0;  // matched the last search; not stored
  std::string Tytul, Artysta, Czas, Adres;
  std::string Nastroj, Narodowosc, Jakosc, Gender, Typ;  // Mazovia, as the description

  bool operator==(const PozycjaBazy&) const = default;
};

// Orders of the list.
enum PorzadekBazy : int { kWgWykonawcy = 1, kWgTytulu = 2, kWgCzasu = 3, kWynikiSzukania = 4 };
// Sort keys.
enum class KluczBazy { Tytul, Wykonawca, Czas };

// The nine search texts of the window.
struct KryteriaSzukania {
  std::string Tytul, Wykonawca, CzasOd, CzasDo, Gender, Typ, Nastroj, Narodowosc, Jakosc;
};

inline constexpr const char* kDowolny = "<<< DOWOLNY >>>";

// Playing time in ms as the database writes it: minutes right-aligned in two
// places (three from 100 minutes on), ":" and two-digit seconds.
std::string CzasBazy(int32_t ms);
// A time text "mm:ss" (also " m:ss", "123:45") in seconds: the minutes before
// ":", the seconds after it; what is not a number counts as 0.
int32_t SekundyBazy(std::string_view czas);
// The letter (1..26, 27 for any other) of a performer or title.
int LiteraBazy(std::string_view text);

// The unrestricted hours and special days of the emission filter.
struct PasmaBazy {
  int Pasmo1Poczatek = 0, Pasmo1Koniec = 0, Pasmo2Poczatek = 0, Pasmo2Koniec = 0;
  int Dzien1 = 0, Dzien1Poczatek = 0, Dzien1Koniec = 0;
  int Dzien2 = 0, Dzien2Poczatek = 0, Dzien2Koniec = 0;
};
// True when the hour (0..23) of the weekday (1 Sunday .. 7 Saturday) lies in
// an unrestricted band.
bool ObliczPasmo(const PasmaBazy& pasma, int godzina, int dzienTygodnia);

class BazaNagran {
 public:
  // Entry e (1..n) is Pozycje[e - 1].
  std::vector<PozycjaBazy> Pozycje;
  // The values carried in the file's header, written back unchanged.
  int32_t PoczTytIndx = 0, PoczWykIndx = 0, PoczCzsIndx = 0;
  bool BazaWczytana = false;
  bool BazaZmieniona = false;
  bool PasmoWolne = false;
  // A build runs (its progress window serves messages): no second one.
  bool BudowaTrwa = false;

  int Liczba() const { return static_cast<int>(Pozycje.size()); }
  PozycjaBazy& operator[](int e) { return Pozycje[static_cast<size_t>(e - 1)]; }
  const PozycjaBazy& operator[](int e) const { return Pozycje[static_cast<size_t>(e - 1)]; }

  // The entry holding a rank in an order (1 performer, 2 title, 3 time).
  int WgRangi(int porzadek, int ranga) const;
  // Rebuilds the three lookups from the entries' ranks. A rank set that is
  // not a permutation of 1..n is first computed anew from the keys.
  // Returns the number of orders that had to be computed.
  int OdbudujPozycje();

  // One sort by a key: ranks 1..n stored in the entries, entries left
  // physically in that order. Gives exactly the order of a selection sort
  // that takes the first smallest key and exchanges it with the entry at
  // the front, without its quadratic cost.
  void SortujBaze(KluczBazy klucz);
  // The three sorts of a build: time, title, performer.
  void SortujWszystko();

  // Visible at level: the band is free or the counter is below the level.
  bool Widoczna(const PozycjaBazy& p, int poziom) const { return PasmoWolne || p.Emisji < poziom; }
  // The ordered walk of an order and letter at a filter level.
  int PoliczWidoczne(int poziom, int porzadek, int litera) const;
  // The k-th kept entry (1-based), 0 when there are fewer.
  int WidocznaPozycja(int k, int poziom, int porzadek, int litera) const;
  // The kept entries of a walk, in order.
  std::vector<int> Widoczne(int poziom, int porzadek, int litera) const;
  // One walk for a page: the count of kept entries, and the entries kept at
  // places pierwszy .. pierwszy + ile - 1 (1-based) written to strona.
  int Strona(int poziom, int porzadek, int litera, int pierwszy, int ile, int* strona) const;

  // Sets Znaleziony of every entry; true when any matched.
  bool SzukajWBazie(const KryteriaSzukania& k);

  void UsunPozycje(int e);
  void ZerujEmisje(int e);

  void Wyczysc();

  // The file BAZA.BAZ as bytes (CR LF lines), and read back from bytes.
  std::string Zapisz() const;
  // The same bytes handed over in pieces of about 256 KiB.
  void Zapisz(const std::function<void(std::string_view)>& oddaj) const;
  // The same bytes written safely as the file plik, never held whole.
  std::error_code ZapiszPlik(const std::filesystem::path& plik) const;
  // Reads at most 8000 entries (empty lines at the end of the file are no
  // entry); the lookups are rebuilt.
  void Czytaj(std::string_view bytes);

 private:
  std::vector<int> RangiWgKlucza(KluczBazy klucz) const;
  // The lookup of an order (none for search results, which go by number).
  const std::vector<uint16_t>* Tabela(int porzadek) const;
  // Whether the walk of an order and letter at a level keeps an entry.
  bool Zachowana(const PozycjaBazy& p, int poziom, int porzadek, int litera) const;
  template <typename Fn>
  void Przejdz(int poziom, int porzadek, int litera, Fn&& keep) const;
  std::vector<uint16_t> tytPoz_, wykPoz_, czsPoz_;  // index by rank, [0] unused
};

}  // namespace pelorix
