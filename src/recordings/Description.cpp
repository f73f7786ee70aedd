/*
 * Holds the table of description fields and the table of time markers. Each field row ties a name
 * to two short codes and to a pointer to its SygnalOpisType member. Each marker pairs a SygnalType
 * member with the description text of the same name. Look-ups by name, tag or key use three
 * indexes built from the field table on first use. ClearDescription and NewDescription reset a
 * description by walking the same table, and SetPlaceholder fills a SygnalType with fixed audio
 * parameters.
 */
#include "recordings/Description.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CodePages.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

using S = SygnalOpisType;

// A row with an empty string in a code column is left out of that column's index, as the Tmc to
// Jak rows are for their third string.
constexpr PoleOpisu kPola[] = {
    {"IARL", 1, "IARL", "", &S::IARL},
    {"IART", 1, "IART", "", &S::IART},
    {"ICMS", 1, "ICMS", "", &S::ICMS},
    {"Tyt", 62, "ICMT", "TYT", &S::Tyt},
    {"ICOP", 15, "ICOP", "", &S::ICOP},
    {"ICRD", 10, "ICRD", "CRD", &S::ICRD},
    {"ICRP", 1, "ICRP", "", &S::ICRP},
    {"IDIM", 1, "IDIM", "", &S::IDIM},
    {"IDPI", 1, "IDPI", "", &S::IDPI},
    {"IENG", 20, "IENG", "ENG", &S::IENG},
    {"IGNR", 1, "IGNR", "", &S::IGNR},
    {"IKEY", 62, "IKEY", "KEY", &S::IKEY},
    {"ILGT", 1, "ILGT", "", &S::ILGT},
    {"IMED", 1, "IMED", "", &S::IMED},
    {"INAM", 1, "INAM", "", &S::INAM},
    {"IPLT", 1, "IPLT", "", &S::IPLT},
    {"IPRD", 1, "IPRD", "", &S::IPRD},
    {"ISBJ", 1, "ISBJ", "", &S::ISBJ},
    {"ISFT", 20, "ISFT", "SFT", &S::ISFT},
    {"ISHP", 1, "ISHP", "", &S::ISHP},
    {"ISRC", 1, "ISRC", "", &S::ISRC},
    {"ISRF", 1, "ISRF", "", &S::ISRF},
    {"ITCH", 1, "ITCH", "", &S::ITCH},
    {"Pta", 50, "ipta", "PTA", &S::Pta},
    {"Wyk", 50, "iwyk", "WYK", &S::Wyk},
    {"Kom", 50, "ikom", "KOM", &S::Kom},
    {"Aut", 60, "iaut", "AUT", &S::Aut},
    {"Zak", 1, "izak", "ZAK", &S::Zak},
    {"Pro", 50, "ipro", "PRO", &S::Pro},
    {"Wyd", 50, "iwyd", "WYD", &S::Wyd},
    {"Rok", 4, "irok", "ROK", &S::Rok},
    {"Kod", 7, "ikod", "KOD", &S::Kod},
    {"BPM", 3, "ibpm", "BPM", &S::BPM},
    {"Ktg", 9, "iktg", "KTG", &S::Ktg},
    {"Tmc", 20, "", "TMC", &S::Tmc},
    {"Tmi", 20, "", "TMI", &S::Tmi},
    {"Tmo", 20, "", "TMO", &S::Tmo},
    {"Gen", 20, "", "GEN", &S::Gen},
    {"Era", 20, "", "ERA", &S::Era},
    {"Typ", 20, "", "TYP", &S::Typ},
    {"Nas", 20, "", "NAS", &S::Nas},
    {"Ope", 1, "", "OPE", &S::Ope},
    {"Nar", 3, "", "NAR", &S::Nar},
    {"Jak", 2, "", "JAK", &S::Jak},
    {"Tot", 10, "itot", "TOT", &S::Tot},
    {"Int", 10, "itin", "INT", &S::Int},
    {"Out", 10, "itou", "OUT", &S::Out},
    {"Mix", 11, "itmx", "MIX", &S::Mix},
    {"NwP", 10, "itnp", "NWP", &S::NwP},
    {"NwK", 10, "itnk", "NWK", &S::NwK},
    {"FIn", 10, "itfi", "FIN", &S::FIn},
    {"FOu", 10, "itfo", "FOU", &S::FOu},
    {"LpP", 10, "itlp", "LPP", &S::LpP},
    {"LpK", 10, "itlk", "LPK", &S::LpK},
    {"FrP", 10, "itfp", "FRP", &S::FrP},
    {"FrK", 10, "itfk", "FRK", &S::FrK},
    {"iprg", 60, "iprg", "", &S::iprg},
    {"iobw", 2, "iobw", "", &S::iobw},
    {"idah", 1, "idah", "", &S::idah},
    {"iarh", 1, "iarh", "", &S::iarh},
    {"idyr", 50, "idyr", "", &S::idyr},
    {"iork", 50, "iork", "", &S::iork},
    {"icho", 50, "icho", "", &S::icho},
    {"iwy2", 50, "iwy2", "", &S::iwy2},
    {"iwy3", 50, "iwy3", "", &S::iwy3},
    {"incd", 1, "incd", "", &S::incd},
    {"icas", 8, "icas", "", &S::icas},
    {"ikat", 8, "ikat", "", &S::ikat},
    {"inad", 8, "inad", "", &S::inad},
    {"iA1z", 9, "iA1z", "", &S::iA1z},
    {"iA2z", 9, "iA2z", "", &S::iA2z},
    {"iA3z", 9, "iA3z", "", &S::iA3z},
    {"iA4z", 9, "iA4z", "", &S::iA4z},
    {"iA5z", 9, "iA5z", "", &S::iA5z},
    {"iA6z", 9, "iA6z", "", &S::iA6z},
    {"iA1t", 8, "iA1t", "", &S::iA1t},
    {"iA2t", 8, "iA2t", "", &S::iA2t},
    {"iA3t", 8, "iA3t", "", &S::iA3t},
    {"iA4t", 8, "iA4t", "", &S::iA4t},
    {"iA5t", 8, "iA5t", "", &S::iA5t},
    {"iA6t", 8, "iA6t", "", &S::iA6t},
};

using Y = SygnalType;
// Each of the twelve markers also has a row of the same name in kPola.
constexpr ZnacznikCzasu kZnaczniki[] = {
    {"Tot", &Y::Tot, &S::Tot}, {"Int", &Y::Int, &S::Int}, {"Out", &Y::Out, &S::Out}, {"Mix", &Y::Mix, &S::Mix},
    {"NwP", &Y::NwP, &S::NwP}, {"NwK", &Y::NwK, &S::NwK}, {"FIn", &Y::FIn, &S::FIn}, {"FOu", &Y::FOu, &S::FOu},
    {"LpP", &Y::LpP, &S::LpP}, {"LpK", &Y::LpK, &S::LpK}, {"FrP", &Y::FrP, &S::FrP}, {"FrK", &Y::FrK, &S::FrK},
};

// Look-ups by name, tag and key, built once. Every name, tag and key is at
// most four characters, so each is packed into one number and found by a
// binary search (a description read looks up every line and sub-chunk).
template <auto Key>
class Index {
 public:
  // Codes longer than four characters cannot be packed, so they are left out of the index; none in
  // kPola is longer.
  Index() {
    for (const auto& p : kPola) {
      const std::string_view k(p.*Key);
      if (!k.empty() && k.size() <= 4) codes_.push_back({Code(k), &p});
    }
    // Stable: of two fields with one key the first keeps it.
    std::stable_sort(codes_.begin(), codes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const PoleOpisu* Find(std::string_view k) const {
    // A text holding a NUL byte is refused, because packing pads short codes with zeros: "AB" and
    // "AB" followed by a NUL would share one code.
    if (k.empty() || k.size() > 4 || k.find('\0') != std::string_view::npos) return nullptr;
    const uint32_t c = Code(k);
    const auto it = std::lower_bound(codes_.begin(), codes_.end(), c,
                                     [](const auto& e, uint32_t v) { return e.first < v; });
    // lower_bound lands on the first entry with the code, which the stable sort made the earliest
    // such row of kPola.
    return it != codes_.end() && it->first == c ? it->second : nullptr;
  }

 private:
  // Packs the first character into the highest byte and zero-pads, so "TYT" becomes 0x54595400.
  // Numeric order is then the order the sort and search rely on.
  static uint32_t Code(std::string_view k) {
    uint32_t c = 0;
    for (size_t i = 0; i < 4; ++i) c = c << 8 | (i < k.size() ? static_cast<unsigned char>(k[i]) : 0u);
    return c;
  }
  std::vector<std::pair<uint32_t, const PoleOpisu*>> codes_;
};

}  // namespace

std::span<const PoleOpisu> PolaOpisu() { return kPola; }
std::span<const ZnacznikCzasu> ZnacznikiCzasu() { return kZnaczniki; }

const PoleOpisu* PoleONazwie(std::string_view nazwa) {
  // A function-local static, built once on the first call and reused afterwards.
  static const Index<&PoleOpisu::Nazwa> index;
  return index.Find(nazwa);
}

const PoleOpisu* PoleTagu(std::string_view tag) {
  static const Index<&PoleOpisu::Tag> index;
  return index.Find(tag);
}

const PoleOpisu* PoleKlucza(std::string_view key) {
  static const Index<&PoleOpisu::Klucz> index;
  return index.Find(key);
}

void ClearDescription(SygnalOpisType& opis) {
  // Emptied in place: the texts keep their storage for the next read.
  for (const auto& p : kPola) (opis.*(p.Tekst)).clear();
}

void NewDescription(SygnalOpisType& opis, const std::string& today, const std::string& userId) {
  ClearDescription(opis);
  opis.Tyt = "Bez opisu";
  // Keeps only the first ten characters of today and the first twenty of the user id.
  opis.ICRD = today.substr(0, 10);
  opis.IENG = userId.substr(0, 20);
  opis.ISFT = "Pelorix";
}

void NewDescription(Program& p) {
  // The configuration's texts are code page 1250, descriptions Mazovia.
  NewDescription(p.SygnalOpis, TodayText(p.Zegar), Cp1250ToMazovia(p.Konfiguracja.Nastawy.Id));
}

void SetPlaceholder(SygnalType& s, int variant) {
  // Variant 2 gives the WAV placeholder; any other value gives the SIG form.
  const bool wav = variant == 2;
  // Starts from a default SygnalType, so no field of the previous signal survives.
  s = SygnalType{};
  s.Nazwa = "Nie_ma";
  s.Adres = wav ? "Nie_ma.WAV" : "Nie_ma.SIG";
  s.Rodzaj = wav ? kRodzajWav : kRodzajSig;
  s.FormatWAV = 1;
  s.RozmiarFmt = 16;
  s.Tytul = "Bez opisu";
  s.CzestOdtw = 44100;
  s.Krotnosc = 1;
  s.CzestProbk = 44100;
  s.Kanaly = 2;
  s.Bity = 16;
  // The 44-byte WAV header is 22 words, the eight-track header 512.
  s.DanePocz = wav ? 22 : 512;
  s.DaneDlug = 0;
  // With DaneDlug 0, the data end and the position both equal the data start.
  s.DaneKon = s.DanePocz;
  s.Pozycja = s.DanePocz;
  s.Bitrate = 1;
}

}  // namespace pelorix
