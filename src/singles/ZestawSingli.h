#pragma once
// The singles cart's data: twelve singles in each of six sets, and the set
// file (.SIN) that stores one set as twelve pairs of lines, title and
// address, in code page 1250 with CR LF line ends.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pelorix {

class Program;

constexpr int kSingliWZestawie = 12;
constexpr int kZestawowSingli = 6;
// Titles of an empty single: after clearing, and after a single was deleted.
inline constexpr std::string_view kSingielPusty = "----------";
inline constexpr std::string_view kSingielUsuniety = "--------";

struct Singiel {
  std::string Tytul{kSingielPusty};
  std::string Adres;        // recording address, empty for an empty single
  uint32_t Trwanie = 0;     // tenths of a second (32 bits: long shows do not wrap)
  bool NaAntenie = false;   // the address is loaded on one of the four players

  void Oproznij(std::string_view tytul = kSingielPusty) {
    *this = Singiel{};
    Tytul = tytul;
  }
};

struct ZestawSingli {
  std::array<Singiel, kSingliWZestawie> Single{};
  std::string Nazwa;  // shown on the set's button (at most 11 characters)
  std::string Plik;   // the .SIN file it was read from
  bool Zapytaj = false;
  bool Kolejno = false;

  void Wyczysc() {
    for (Singiel& s : Single) s.Oproznij();
  }
};

// What a user profile keeps of the cart: the six sets and the two modes.
struct ZestawySingli {
  std::array<ZestawSingli, kZestawowSingli> Zestawy{};
  bool Autostop = false;  // "Autostop"
  bool Kaczka = false;    // "K A C Z K A"
};

// Tenths of a second of a recording's duration in ms (truncated).
inline uint32_t DziesiateSekundy(int64_t ms) { return ms > 0 ? static_cast<uint32_t>(ms / 100) : 0; }

// The set file's bytes: title CR LF address CR LF for each of the twelve
// singles. A line break inside a title or address is written as a space,
// so the file keeps its twelve pairs.
std::string TekstPlikuSingli(const ZestawSingli& z);
// Writes the set file safely (a failed write keeps the old file). Returns 0
// or a file-error number.
int ZapiszPlikSingli(const std::filesystem::path& plik, const ZestawSingli& z);

// Reads at most twelve pairs into the singles of z from the first, stopping
// at the end of the file; singles not read keep what they had (the caller
// clears the set first). Empty lines at the end of a file shorter than
// twelve pairs are no single.
// Durations are not computed here. Returns 0, or the file-error number
// (2 missing, 5 no permission or not a file, 100 a read error) with z
// unchanged; *przeczytane is the number of pairs read.
int CzytajPlikSingli(const std::filesystem::path& plik, ZestawSingli& z, int* przeczytane = nullptr);

// The durations of the set's singles from their recordings (0 when missing).
void PoliczTrwania(Program& p, ZestawSingli& z);

// A text for one line of a station file: CR and LF become spaces.
std::string JednaLinia(std::string_view s);

}  // namespace pelorix
