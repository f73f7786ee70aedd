/*
 * Writes and reads the .MIX playlist as text: a header, a POZYCJI count, then one block per item
 * of KEY=value lines closed by "KONIEC OPISU". TekstListy builds the text from Blok, Klucz and
 * Linia, and ZapiszListe resolves the logical path and writes it in one piece. ZapiszPlayliste and
 * ZapiszPoOdczycie are the commands around that writer. CzytajListe opens the file twice: first
 * for the count that sizes the progress window, then line by line, with PodzielLinie and Zastosuj
 * filling one PozycjaType per block. An appended list is re-timed to follow the item at position
 * first, and descriptions are assigned last.
 */
#include "playlist/PlikMix.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "playlist/CzasyListy.h"
#include "playlist/Harmonogram.h"
#include "playlist/ListaWspolne.h"
#include "station/Program.h"

namespace pelorix {
namespace {

const char* const kNaglowek[] = {
    "; Lista emisyjna dla programu Pelorix",
    ";",
    "WERSJA=2",
    ";",
    "; Kody w liście (występują tylko ustawione):",
    "; Emi - godzina emisji elementu w formacie hh:mm:ss.ms",
    "; Typ - typ elementu:",
    ";     - SND - nagranie",
    ";     - JNG - jingiel",
    ";     - DJ_ - nagrany DJ",
    ";     - REK - reklama",
    ";     - INF - informacja",
    ";     - BRK - break",
    ";     - ALR - alarm",
    "; Trw - czas trwania pozycji    - format: mm:ss.ms",
    "; Int - pozycja intra           - format: mm:ss.ms",
    "; Out - pozycja outra           - format: mm:ss.ms",
    "; FIn - pozycja fade in         - format: mm:ss.ms",
    "; FOu - pozycja fade out        - format: mm:ss.ms",
    "; NwP - pozycja nowego początku - format: mm:ss.ms",
    "; NwK - pozycja nowego konca    - format: mm:ss.ms",
    "; Mix - pozycja miksu z następną pozycją - format: mm:ss.ms",
    "; Zak - sposób zakończenia",
    "; Ide - identyfikator pozycji",
    "; Tyt - tytul pozycji",
    "; Wyk - wykonawca nagrania",
    "; Wzm - wzmocnienie nagrania",
    "; Adr - adres pozycji",
    ";",
    "; Liczba pozycji w liście",
};

// Every line ends with CR LF, the same ending the writer uses for each key line.
void Linia(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

// A value never breaks its line: a line end inside it (a title taken from a
// recording's tags may hold one) would end the item's block early or add
// lines of its own, so it is written as a space.
void Klucz(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.push_back('=');
  const size_t from = out.size();
  out.append(value);
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  out.append("\r\n");
}

// Emi and Trw are always written. Every other key is written only when it differs from its
// PozycjaType default (0, or -1 for Mix), so reading the block into a fresh item restores the same
// values. Typ comes from Kod(), so the emission bits are never saved. A code with no keyword gets
// no Typ line.
void Blok(std::string& out, const PozycjaType& it) {
  Linia(out, "; ----------------------------------");
  Klucz(out, "Emi", it.Emi < 0 ? std::string(kIdePusty) : TekstCzasuDnia(it.Emi));
  const std::string_view slowo = SlowoTypu(it.Kod());
  if (!slowo.empty()) Klucz(out, "Typ", slowo);
  Klucz(out, "Trw", TekstCzasuTrwania(it.Trw));
  if (it.Int != 0) Klucz(out, "Int", TekstCzasuTrwania(it.Int));
  if (it.Out != 0) Klucz(out, "Out", TekstCzasuTrwania(it.Out));
  if (it.Mix != -1) Klucz(out, "Mix", TekstCzasuTrwania(it.Mix));
  if (it.NwP != 0) Klucz(out, "NwP", TekstCzasuTrwania(it.NwP));
  if (it.FIn != 0) Klucz(out, "FIn", TekstCzasuTrwania(it.FIn));
  if (it.NwK != 0) Klucz(out, "NwK", TekstCzasuTrwania(it.NwK));
  if (it.FOu != 0) Klucz(out, "FOu", TekstCzasuTrwania(it.FOu));
  if (!it.Zak.empty()) Klucz(out, "Zak", it.Zak);
  if (!it.Ide.empty()) Klucz(out, "Ide", it.Ide);
  if (!it.Tyt.empty()) Klucz(out, "Tyt", CutTo(it.Tyt, pojemnosc::Tyt));
  if (!it.Wyk.empty()) Klucz(out, "Wyk", it.Wyk);
  if (!it.Adr.empty()) Klucz(out, "Adr", it.Adr);
  if (it.Wzm != 0) Klucz(out, "Wzm", std::to_string(it.Wzm));
  if (it.Kac != 0) Klucz(out, "Kac", std::to_string(it.Kac));
  if (it.KFI != 0) Klucz(out, "KFI", TekstCzasuTrwania(it.KFI));
  if (it.KFO != 0) Klucz(out, "KFO", TekstCzasuTrwania(it.KFO));
  if (it.Aut != 0) Linia(out, "Aut=1");
  Linia(out, "KONIEC OPISU");
}

// Empty or unparsable text gives 0, the default of every field read this way.
int LiczbaLubZero(std::string_view v) { return ParseInt(v).value_or(0); }

// Key and value of a line, as the configuration file has them (text
// before the first "=" and after it, spaces trimmed), without copying:
// reading a long list spends most of its time here and in the
// descriptions. False for a comment or a line without "=".
bool PodzielLinie(std::string_view line, std::string_view& key, std::string_view& value) {
  if (!line.empty() && line.front() == ';') return false;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimSpaces(line.substr(0, eq));
  value = TrimSpaces(line.substr(eq + 1));
  return true;
}

// The key in any letter case equals the upper-case name.
bool Klucz(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i] >= 'a' && key[i] <= 'z' ? static_cast<char>(key[i] - 'a' + 'A') : key[i];
    if (c != name[i]) return false;
  }
  return true;
}

// One key line of an item block.
void Zastosuj(PozycjaType& it, std::string_view key, std::string_view v) {
  if (key.size() != 3) return;  // every key of a block has three letters
  if (Klucz(key, "EMI")) {
    // The kIdePusty placeholder that Blok writes for an item without a time reads back as -1.
    it.Emi = v == kIdePusty ? -1 : CzytajCzasDnia(v);
    // An emission time from 24:00 on is no time of the day: the item could
    // never start by time, so it has none.
    if (it.Emi >= kDoba) it.Emi = -1;
  } else if (Klucz(key, "TYP")) {
    it.Typ = TypZeSlowa(v);
  } else if (Klucz(key, "TRW")) {
    it.Trw = CzytajCzasTrwania(v);
  } else if (Klucz(key, "INT") || Klucz(key, "OUT")) {
    // A value of at most two characters is taken as a plain number and a longer one as a duration.
    // For example, "5" gives 5, while "00:05.000" goes through CzytajCzasTrwania.
    const int32_t t = v.size() <= 2 ? LiczbaLubZero(v) : CzytajCzasTrwania(v);
    (Klucz(key, "INT") ? it.Int : it.Out) = t;
  } else if (Klucz(key, "MIX")) {
    it.Mix = CzytajCzasTrwania(v);
  } else if (Klucz(key, "NWP")) {
    it.NwP = CzytajCzasTrwania(v);
  } else if (Klucz(key, "FIN")) {
    it.FIn = CzytajCzasTrwania(v);
  } else if (Klucz(key, "NWK")) {
    it.NwK = CzytajCzasTrwania(v);
  } else if (Klucz(key, "FOU")) {
    it.FOu = CzytajCzasTrwania(v);
  } else if (Klucz(key, "KFI")) {
    it.KFI = CzytajCzasTrwania(v);
  } else if (Klucz(key, "KFO")) {
    it.KFO = CzytajCzasTrwania(v);
  } else if (Klucz(key, "ZAK")) {
    it.Zak = CutTo(v, 1);
  } else if (Klucz(key, "IDE")) {
    it.Ide = CutTo(v, pojemnosc::Ide);
  } else if (Klucz(key, "TYT")) {
    // The file holds only Tyt, so both fields come from it. A 40-byte title keeps all 40 bytes in
    // Utwor (62) and 32 in Tyt.
    it.Tyt = CutTo(v, pojemnosc::Tyt);
    it.Utwor = CutTo(v, pojemnosc::Utwor);
  } else if (Klucz(key, "WYK")) {
    it.Wyk = CutTo(v, pojemnosc::Wyk);
  } else if (Klucz(key, "ADR")) {
    it.Adr = CutTo(v, pojemnosc::Adr);
  } else if (Klucz(key, "WZM")) {
    it.Wzm = LiczbaLubZero(v);
  } else if (Klucz(key, "KAC")) {
    it.Kac = LiczbaLubZero(v);
  } else if (Klucz(key, "AUT")) {
    it.Aut = static_cast<uint8_t>(LiczbaLubZero(v));
  }
}

// Items are numbered from 1 to Liczba. The progress window advances only when dlg is given, and
// TekstListyMix passes none.
std::string TekstListy(const Playlista& l, Dialogi* dlg) {
  std::string out;
  for (const char* linia : kNaglowek) Linia(out, T(linia));
  Klucz(out, "POZYCJI", std::to_string(l.Liczba));
  Linia(out, ";");
  Linia(out, "; Pozycje:");
  for (int n = 1; n <= l.Liczba; ++n) {
    Blok(out, l[n]);
    if (dlg) dlg->StanPostep(n);
  }
  return out;
}

}  // namespace

std::string TekstListyMix(const Program& p) { return TekstListy(p.Lista, nullptr); }

int ZapiszListe(Program& p, const std::string& sciezka) {
  // Any other format returns 0, the success code, without touching the file.
  if (p.Konfiguracja.Emisja.PlaylistaFormat != 1) return 0;
  const std::string out = TekstListy(p.Lista, &p.Dlg);
  const auto native = p.Dyski().Resolve(sciezka);
  if (!native) return 3;
  return KodBleduZbioru(WriteFileSafely(*native, out), true);
}

int CzytajListe(Program& p, const std::string& sciezka, int first) {
  Playlista& l = p.Lista;
  p.Dlg.StanStart(T("Odczyt playlisty"), "", true);
  const auto native = p.Dyski().Resolve(sciezka);
  // The reads below go on with an empty path when the logical path did not resolve. This code is
  // what the function returns either way.
  const int wynik = KodOtwarciaListy(native);
  {
    // The first pass, in its own scope, reads only the WERSJA and POZYCJI keys. A missing or
    // non-positive count sets the progress total to 2000.
    TextLineReader r(native.value_or(fs::path()));
    r.SetMaxLine(kMaxDlugoscLinii);
    CzytajKluczDalej(r, "WERSJA");
    const auto pozycji = ParseInt(CzytajKluczDalej(r, "POZYCJI"));
    p.Dlg.StanRazem = pozycji && *pozycji > 0 ? *pozycji : 2000;
  }
  int n = first;
  // The second reader starts again at the top. The header lines fall into the first block as
  // comments, or as keys that are not three letters long, which Zastosuj ignores.
  TextLineReader r(native.value_or(fs::path()));
  r.SetMaxLine(kMaxDlugoscLinii);
  std::string line;
  std::string_view key, value;
  bool jest = r.ReadLine(line);
  while (jest && n < kMaxPozycji) {
    PozycjaType it;
    while (jest) {
      const std::string_view t = TrimSpaces(line);
      const bool koniec = t == "KONIEC OPISU" || t == "KONIEC";
      if (!koniec && PodzielLinie(t, key, value)) Zastosuj(it, key, value);
      // The next line is read before the break, so the line after the end marker opens the next
      // block.
      jest = r.ReadLine(line);
      if (koniec) break;
    }
    // A block without a known Typ is dropped without taking a position, so the kept items stay
    // contiguous. Such blocks include the header-only first block and text after the last marker.
    if (it.Typ != 0) l[++n] = std::move(it);
    p.Dlg.StanPostep(n - first);
  }
  if (jest && n >= kMaxPozycji && ZostalyLinie(r, line)) {
    p.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej listy !"),
                    T("(Maksymalnie ") + std::to_string(kMaxPozycji) + T(" pozycji)"));
  }
  // Liczba counts the earlier items too, and Biezaca goes back to 1 even when appending.
  l.Liczba = n;
  l.Biezaca = n > 0 ? 1 : 0;
  l.PierwszyWiersz = 1;
  // koniec is where the old last item hands over (Emi + Trw - Mix), and every appended item moves
  // by koniec - f, keeping its spacing. For example, with old Emi 36,000,000, Trw 180,000 and Mix
  // 5,000, koniec is 36,175,000. A first new Emi of 28,800,000 then shifts everything by
  // 7,375,000.
  if (first > 0 && n > first) {
    const PozycjaType& ostatnia = l[first];
    const int64_t koniec = ZawinCzas(int64_t{ostatnia.Emi} + ostatnia.Trw - ostatnia.Mix);
    const int64_t f = l[first + 1].Emi;
    for (int i = first + 1; i <= n; ++i) l[i].Emi = ZawinCzas(l[i].Emi + koniec - f + kDoba);
  }
  p.Dlg.StanKoniec();
  PrzypiszOpisy(p);
  return wynik;
}

void ZapiszPlayliste(Program& p) {
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  Playlista& l = p.Lista;
  if (!e.CzyZapisKonfiguracji) {
    p.Dlg.PokazInfo(T("Zapis konfiguracji zablokowany"), "");
    return;
  }
  // Lists longer than two are checked up to Liczba-2: with Liczba 10, items 1-8. A list of 1 or 2
  // checks item 1 only, and an empty list checks nothing.
  const int ostatnia = l.Liczba <= 2 ? std::min(l.Liczba, 1) : l.Liczba - 2;
  for (int n = 1; n <= ostatnia; ++n) {
    const uint8_t k = KlasaPozycji(l[n].Typ);
    // Only SND, DJ and JNG items need their file. The first missing one becomes Biezaca, so the
    // operator lands on it, and nothing is saved.
    if ((k == kTypSND || k == kTypDJ || k == kTypJNG) && !FileExists(p.Dyski(), l[n].Adr)) {
      l.Biezaca = n;
      p.Dlg.PokazInfo(T("Nie można zapisać playlisty"), T("Brak nagrania!"));
      return;
    }
  }
  std::string nazwa = l.Nazwa;
  if (p.Dlg.PodajNazweZbioru(p.Dyski(), T("Nazwę zbioru listy (do 10 znaków)"), e.KatAutomat, nazwa, ".MIX") !=
      kKodAkceptuj)
    return;
  // The name is cut to 10 characters before being compared with kNieMa.
  nazwa = CutTo(nazwa, 10);
  if (nazwa == kNieMa) {
    p.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
    return;
  }
  // Nazwa and Plik change before the write, so they keep the new name even when the write fails.
  l.Nazwa = nazwa;
  l.Plik = nazwa + ".MIX";
  const std::string sciezka = e.KatAutomat + "\\" + nazwa + ".MIX";
  p.Dlg.StanStart(T("Zapis playlisty"), "", true);
  p.Dlg.StanRazem = l.Liczba;
  int kod = ZapiszListe(p, sciezka);
  p.Dlg.StanKoniec();
  if (kod != 0) p.Dlg.PokazBladKod(kod, "", sciezka);
  if (e.CzyZapisLista2Komp && !e.KatZapisLista2Komp.empty() && !e.KatAutomat.empty()) {
    // The drive letter comes from KatZapisLista2Komp and the rest from KatAutomat. For example,
    // "X" with "D:\Auto" gives "X:\Auto\NAME.MIX". Both are checked non-empty above, so the substr
    // calls cannot go out of range.
    const std::string druga = e.KatZapisLista2Komp.substr(0, 1) + e.KatAutomat.substr(1) + "\\" + nazwa + ".MIX";
    p.Dlg.StanStart(T("Zapis playlisty na drugim komputerze"), "", true);
    p.Dlg.StanRazem = l.Liczba;
    // The second write is tried whatever the first one returned.
    kod = ZapiszListe(p, druga);
    p.Dlg.StanKoniec();
    if (kod != 0) p.Dlg.PokazBladKod(kod, "", druga);
  }
}

void ZapiszPoOdczycie(Program& p, const std::string& rozszerzenie) {
  if (!p.Konfiguracja.Emisja.PlaylistaZapisPoOdczycieJest) return;
  const std::string sciezka = p.KatalogProgramu + "\\" + p.Lista.Nazwa + rozszerzenie;
  // The copy never replaces the very file the list was read from.
  const auto cel = p.Dyski().Resolve(sciezka);
  const auto zrodlo = p.Dyski().Resolve(p.Lista.Plik);
  std::error_code ec;
  // exists is checked first because equivalent fails on a missing target. A failure leaves ec set
  // and the test false, so the write goes ahead.
  if (cel && zrodlo && fs::exists(*cel, ec) && fs::equivalent(*cel, *zrodlo, ec)) return;
  p.Dlg.StanStart(T("Zapis playlisty"), "", true);
  p.Dlg.StanRazem = p.Lista.Liczba;
  const int kod = ZapiszListe(p, sciezka);
  p.Dlg.StanKoniec();
  if (kod != 0) p.Dlg.PokazBladKod(kod, "", sciezka);
}

}  // namespace pelorix
