#pragma once
// The timelist's elements and its file (.LST): two lines per element, the
// time "hh:mm:ss" (or "--:--:--"), one space and the title, then the
// address; code page 1250, CR LF line ends.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelorix {

class Program;

constexpr int kMaxElementowTListy = 1000;
inline constexpr std::string_view kElementPusty = "--------";

struct TElemTListy {
  std::string Tytul{kElementPusty};
  std::string Adres;      // empty in an empty element; " " when read empty
  int32_t Czas = -1;      // whole seconds since midnight; -1 = none
  uint32_t Trwanie = 0;   // tenths of a second (32 bits: long shows do not wrap)
  uint8_t Stan = 0;       // 0 waiting, 1 emitted ("+"), 2 skipped ("-")
};

enum StanElementu : uint8_t { kElementCzeka = 0, kElementWyemitowany = 1, kElementPominiety = 2 };

// "hh:mm:ss" of whole seconds, "--:--:--" for none (negative).
std::string TekstCzasuTListy(int32_t sekundy);
// The time of a file line's first eight characters: seconds, or -1 for
// "--:--:--" and anything that is not a time.
int32_t CzasZTekstuTListy(std::string_view tekst);

// The file's bytes for elements [0, n).
std::string TekstPlikuTListy(const std::vector<TElemTListy>& elementy);
// Writes the file safely (a failed write keeps the old file); 0 or a
// file-error number.
int ZapiszPlikTListy(const std::filesystem::path& plik, const std::vector<TElemTListy>& elementy);

struct OdczytTListy {
  std::vector<TElemTListy> Elementy;  // at most 1000, state 0, durations 0
  bool Obcieta = false;               // the file held more than 1000
  int Blad = 0;  // a file-error number: cannot be opened (2, 5) or read (100)
};
// Reads the file: the title whole, an empty title or address as a single
// space; empty lines at the end of the file are no element. After a read
// error no element is given. Durations are filled by the caller (PoliczTrwaniaTListy).
OdczytTListy CzytajPlikTListy(const std::filesystem::path& plik);
// Durations from the recordings, unless the address is a single space.
void PoliczTrwaniaTListy(Program& p, std::vector<TElemTListy>& elementy);

}  // namespace pelorix
