/*
 * Turns a profile into configuration text and reads it back. Writing builds the whole text in
 * memory and hands it to WriteFileSafely: a PROGRAM section with the AutoStop flag, then a SINGLE
 * section with the singles' flags and each set's title, flags and singles. Reading looks up each
 * key in the file on its own through CzytajKlucz.
 */
#include "core/Profil.h"

#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "singles/ZestawSingli.h"

namespace pelorix {
namespace {

constexpr std::string_view kSekcjaProgramu = "PROGRAM";
constexpr std::string_view kSekcjaSingli = "SINGLE";

// Klucz(3, "SingielAdres", 5) gives "Zestaw3SingielAdres5". An m of 0 leaves the number off, as in
// "Zestaw3Tytul".
std::string Klucz(int n, const char* co, int m = 0) {
  std::string k = "Zestaw" + std::to_string(n) + co;
  if (m > 0) k += std::to_string(m);
  return k;
}

// A header is a blank line, the header block line and the bracketed section name, each ended by CR
// LF.
void Naglowek(std::string& t, std::string_view tytul, std::string_view sekcja) {
  t += "\r\n";
  t += HeaderBlockLine(tytul) + "\r\n";
  t += "[" + std::string(sekcja) + "]\r\n";
}

void Linia(std::string& t, std::string_view klucz, std::string_view wartosc) {
  t += std::string(klucz) + "=" + JednaLinia(wartosc) + "\r\n";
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
  // The text is built first and written in one call, and the write's error code comes back as a
  // file-error number.
  return KodBleduZbioru(WriteFileSafely(plik, TekstProfilu(p)), true);
}

bool CzytajProfil(const std::filesystem::path& plik, Profil& p) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plik, ec)) return false;
  // These three flags keep their value when the key is missing or empty. Only a value that parses
  // as 1 makes them true.
  const auto takNie = [&](std::string_view sekcja, std::string_view klucz, bool& wartosc) {
    const std::string v = CzytajKlucz(plik, sekcja, klucz);
    if (!v.empty()) wartosc = ParseInt(v) == 1;
  };
  takNie(kSekcjaProgramu, "AutostopJest", p.AutoStop);
  takNie(kSekcjaSingli, "SingleAutostopJest", p.Single.Autostop);
  takNie(kSekcjaSingli, "SingleKaczkaJest", p.Single.Kaczka);
  for (int n = 1; n <= kZestawowSingli; ++n) {
    ZestawSingli& z = p.Single.Zestawy[static_cast<size_t>(n - 1)];
    // Set fields are overwritten even when their keys are missing, and a flag read from anything
    // but 1 becomes false.
    z.Nazwa = CzytajKlucz(plik, kSekcjaSingli, Klucz(n, "Tytul"));
    z.Zapytaj = ParseInt(CzytajKlucz(plik, kSekcjaSingli, Klucz(n, "Zapytaj"))) == 1;
    z.Kolejno = ParseInt(CzytajKlucz(plik, kSekcjaSingli, Klucz(n, "Kolejno"))) == 1;
    for (int m = 1; m <= kSingliWZestawie; ++m) {
      Singiel& s = z.Single[static_cast<size_t>(m - 1)];
      s.Tytul = CzytajKlucz(plik, kSekcjaSingli, Klucz(n, "SingielTytul", m));
      s.Adres = CzytajKlucz(plik, kSekcjaSingli, Klucz(n, "SingielAdres", m));
      // Duration and on-air state are not in the text, so they are reset for every single read.
      s.Trwanie = 0;
      s.NaAntenie = false;
    }
  }
  return true;
}

}  // namespace pelorix
