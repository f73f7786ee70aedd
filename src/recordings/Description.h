#pragma once
// The two records that describe a recording: SygnalType (what a player needs:
// file, kind, format, where the audio data lies, twelve time markers) and
// SygnalOpisType (every description text, Mazovia bytes). The program holds
// one shared SygnalOpisType; every read of a description fills it and every
// write takes its texts from it.
#include <cstdint>
#include <span>
#include <string>

namespace pelorix {

// Kinds of recording file (SygnalType::Rodzaj).
enum RodzajNagrania : uint8_t {
  kRodzajSig = 11,  // eight-track .SIG
  kRodzajWav = 12,
  kRodzajMp2 = 21,
  kRodzajMp3 = 31,
};

// Kinds 21 to 24 and 31 count as MPEG where playing time is computed.
inline bool JestMpeg(uint8_t rodzaj) { return (rodzaj >= 21 && rodzaj <= 24) || rodzaj == 31; }

// LastIoResult of a header that cannot be read ("Nieprawidłowy format zbioru").
constexpr uint16_t kBladFormatu = 215;

constexpr size_t kMaxTytul = 62;

// WAVE format tags.
constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;

struct SygnalType {
  std::string Nazwa;  // the name the recording is listed under; not stored in files
  std::string Adres;  // logical path of the recording file
  uint8_t Rodzaj = 0;
  uint16_t FormatWAV = 0;
  uint32_t RozmiarFmt = 0;
  std::string Tytul;  // at most 62 characters
  uint16_t CzestOdtw = 0;  // playback rate, Hz (file rate x Krotnosc)
  uint8_t Krotnosc = 0;    // 1, 2 or 4
  uint16_t CzestProbk = 0;  // rate stored in the file, Hz
  uint16_t Kanaly = 0;
  uint16_t Bity = 0;
  // Positions and lengths in 16-bit words from the start of the file.
  int32_t DanePocz = 0;
  int32_t DaneDlug = 0;
  int32_t DaneKon = 0;
  int32_t Pozycja = 0;
  uint16_t Bitrate = 0;  // MPEG kbit/s; 1 for WAV and placeholders
  // The sampling rate the file really has (CzestProbk follows the playback
  // rate rule); 0 when not read from a file.
  uint32_t CzestPliku = 0;
  // Time markers in ms from the start of the recording (Mix: before its
  // end); -1 is "not set".
  int32_t Tot = -1;
  int32_t Int = -1;
  int32_t Out = -1;
  int32_t Mix = -1;
  int32_t NwP = -1;
  int32_t NwK = -1;
  int32_t FIn = -1;
  int32_t FOu = -1;
  int32_t LpP = -1;
  int32_t LpK = -1;
  int32_t FrP = -1;
  int32_t FrK = -1;

  bool operator==(const SygnalType&) const = default;
};


// Every description text: Mazovia bytes, each at most its field's capacity.
struct SygnalOpisType {
  std::string IARL, IART, ICMS;
  std::string Tyt;
  std::string ICOP, ICRD, ICRP, IDIM, IDPI, IENG, IGNR, IKEY, ILGT, IMED, INAM, IPLT, IPRD, ISBJ, ISFT, ISHP,
      ISRC, ISRF, ITCH;
  std::string Pta, Wyk, Kom, Aut, Zak, Pro, Wyd, Rok, Kod, BPM, Ktg;
  std::string Tmc, Tmi, Tmo, Gen, Era, Typ, Nas, Ope, Nar, Jak;
  // Text forms of the twelve markers (mm:ss.mmm).
  std::string Tot, Int, Out, Mix, NwP, NwK, FIn, FOu, LpP, LpK, FrP, FrK;
  // Archive attributes and carried texts: WAV INFO tags only.
  std::string iprg, iobw, idah, iarh;
  std::string idyr, iork, icho, iwy2, iwy3, incd, icas, ikat, inad;
  std::string iA1z, iA2z, iA3z, iA4z, iA5z, iA6z;
  std::string iA1t, iA2t, iA3t, iA4t, iA5t, iA6t;

  bool operator==(const SygnalOpisType&) const = default;
};

// The twelve markers in their fixed order: the member of SygnalType and the
// text of SygnalOpisType.
struct ZnacznikCzasu {
  const char* Nazwa;  // "Tot", "Int", ...
  int32_t SygnalType::*Czas;
  std::string SygnalOpisType::*Tekst;
};
std::span<const ZnacznikCzasu> ZnacznikiCzasu();

// One field of SygnalOpisType: its name, capacity, the INFO tag that carries
// it in a WAV file (empty when none) and its side-file key (empty when none).
struct PoleOpisu {
  const char* Nazwa;
  uint8_t Max;
  const char* Tag;
  const char* Klucz;
  std::string SygnalOpisType::*Tekst;
};
// All fields in declaration order.
std::span<const PoleOpisu> PolaOpisu();
// The field with that name (exact); nullptr when none.
const PoleOpisu* PoleONazwie(std::string_view nazwa);
// The field an INFO tag carries (exact letter case); nullptr when none.
const PoleOpisu* PoleTagu(std::string_view tag);
// The field of a side-file key given in upper case; nullptr when none.
const PoleOpisu* PoleKlucza(std::string_view key);

// Empties every field.
void ClearDescription(SygnalOpisType& opis);
// ClearDescription, then Tyt "Bez opisu", ICRD today, IENG the user, ISFT "Pelorix".
void NewDescription(SygnalOpisType& opis, const std::string& today, const std::string& userId);

class Program;
// NewDescription with today's date and the user of the configuration.
void NewDescription(Program& p);

// Placeholder descriptions for a recording without a file: variant 1
// eight-track, 2 WAV.
void SetPlaceholder(SygnalType& s, int variant);

}  // namespace pelorix
