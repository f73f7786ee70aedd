/*
 * A profile is written as one text built in memory and handed to WriteFileSafely. It is read by
 * looking up each key in a PlikKluczy loaded once. Writing and reading share the key names from
 * Klucz and the same order of sets and singles. A written profile therefore reads back to the same
 * values, except durations and on-air flags. Reading fills a copy and replaces p only when at
 * least one key had a value.
 */
#include "station/Profil.h"

#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "singles/ZestawSingli.h"

namespace pelorix {
namespace {

constexpr std::string_view kSekcjaProgramu = "PROGRAM";
constexpr std::string_view kSekcjaSingli = "SINGLE";

// Example: Klucz(2, "SingielTytul", 12) gives "Zestaw2SingielTytul12"; with m at 0 no number is
// added, as in "Zestaw2Tytul".
std::string Klucz(int n, const char* co, int m = 0) {
  std::string k = "Zestaw" + std::to_string(n) + co;
  if (m > 0) k += std::to_string(m);
  return k;
}

void Naglowek(std::string& t, std::string_view tytul, std::string_view sekcja) {
  // Each section opens with an empty line, then the header block line for its title, then the
  // bracketed section name.
  t += "\r\n";
  t += HeaderBlockLine(tytul) + "\r\n";
  t += "[" + std::string(sekcja) + "]\r\n";
}

// A value as it reads back: line breaks as spaces, and without the spaces
// at its ends that reading trims.
void Linia(std::string& t, std::string_view klucz, std::string_view wartosc) {
  t += std::string(klucz) + "=" + std::string(TrimSpaces(JednaLinia(wartosc))) + "\r\n";
}

}  // namespace

std::string NazwaProfilu(std::string_view wpisana) { return CutTo(wpisana, 10); }

std::string TekstProfilu(const Profil& p) {
  std::string t;
  Naglowek(t, "KONFIGURACJA PROGRAMU", kSekcjaProgramu);
  Linia(t, "AutostopJest", p.AutoStop ? "1" : "0");
  Naglowek(t, "KONFIGURACJA SINGLI", kSekcjaSingli);
  Linia(t, "SingleAutostopJest", p.Single.Autostop ? "1" : "0");
  Linia(t, "SingleKaczkaJest", p.Single.Kaczka ? "1" : "0");
  for (int n = 1; n <= kZestawowSingli; ++n) {
    // Sets are numbered from 1 in the keys but indexed from 0 in the array; singles follow the
    // same rule.
    const ZestawSingli& z = p.Single.Zestawy[static_cast<size_t>(n - 1)];
    t += "; Zestaw singli nr " + std::to_string(n) + "\r\n";
    Linia(t, Klucz(n, "Tytul"), z.Nazwa);
    Linia(t, Klucz(n, "Zapytaj"), z.Zapytaj ? "1" : "0");
    Linia(t, Klucz(n, "Kolejno"), z.Kolejno ? "1" : "0");
    for (int m = 1; m <= kSingliWZestawie; ++m) {
      const Singiel& s = z.Single[static_cast<size_t>(m - 1)];
      Linia(t, Klucz(n, "SingielTytul", m), s.Tytul);
      Linia(t, Klucz(n, "SingielAdres", m), s.Adres);
    }
  }
  return t;
}

int ZapiszProfil(const std::filesystem::path& plik, const Profil& p) {
  return KodBleduZbioru(WriteFileSafely(plik, TekstProfilu(p)), true);
}

int CzytajProfil(const std::filesystem::path& plik, Profil& p) {
  const PlikKluczy plikKluczy(plik);
  if (plikKluczy.Blad()) return KodBleduZbioru(plikKluczy.Blad(), false);
  // Working on a copy keeps p unchanged when the file turns out to hold no profile key.
  Profil wynik = p;
  bool jakikolwiek = false;
  const auto klucz = [&](std::string_view sekcja, const std::string& nazwa) {
    std::string v = plikKluczy.Klucz(sekcja, nazwa);
    // Only a non-empty value counts as found; an empty value reads the same as a missing key.
    jakikolwiek = jakikolwiek || !v.empty();
    return v;
  };
  const auto takNie = [&](std::string_view sekcja, const std::string& nazwa, bool& wartosc) {
    const std::string v = klucz(sekcja, nazwa);
    // An empty value leaves the mode as it was; any value other than the number 1 turns it off.
    if (!v.empty()) wartosc = ParseInt(v) == 1;
  };
  takNie(kSekcjaProgramu, "AutostopJest", wynik.AutoStop);
  takNie(kSekcjaSingli, "SingleAutostopJest", wynik.Single.Autostop);
  takNie(kSekcjaSingli, "SingleKaczkaJest", wynik.Single.Kaczka);
  for (int n = 1; n <= kZestawowSingli; ++n) {
    ZestawSingli& z = wynik.Single.Zestawy[static_cast<size_t>(n - 1)];
    // Names, titles and addresses are taken even when empty, so a missing key blanks them, unlike
    // the yes/no keys.
    z.Nazwa = klucz(kSekcjaSingli, Klucz(n, "Tytul"));
    takNie(kSekcjaSingli, Klucz(n, "Zapytaj"), z.Zapytaj);
    takNie(kSekcjaSingli, Klucz(n, "Kolejno"), z.Kolejno);
    for (int m = 1; m <= kSingliWZestawie; ++m) {
      Singiel& s = z.Single[static_cast<size_t>(m - 1)];
      s.Tytul = klucz(kSekcjaSingli, Klucz(n, "SingielTytul", m));
      s.Adres = klucz(kSekcjaSingli, Klucz(n, "SingielAdres", m));
      // A loaded single has no duration yet and is not on air, so both are reset.
      s.Trwanie = 0;
      s.NaAntenie = false;
    }
  }
  // 215 when every key was missing or empty, as with an empty or unrelated file.
  if (!jakikolwiek) return 215;
  p = std::move(wynik);
  return 0;
}

}  // namespace pelorix
