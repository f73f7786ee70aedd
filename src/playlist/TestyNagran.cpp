/*
 * Walks the loaded playlist in up to four passes. First, a presence pass renames each missing item
 * and asks the operator after each one whether to go on. Then come optional passes that write a
 * report of missing items, create side files for existing non-WAV recordings that have none, and
 * reread item durations from the files. Each pass drives the progress dialog in the same order:
 * StanStart, StanRazem, StanPostep for each item, then StanKoniec. The report pass finds the
 * missing items again through BrakujaceNagrania instead of using what the presence pass found.
 */
#include "playlist/TestyNagran.h"

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "playlist/OpisNagrania.h"
#include "recordings/Descriptions.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Commercials are tested only when zReklamami is set, whatever their identifier. Any other item
// needs an identifier other than kIdePusty and one of the six classes listed.
bool Testowana(const PozycjaType& it, bool zReklamami) {
  const uint8_t k = KlasaPozycji(it.Typ);
  if (k == kTypREK) return zReklamami;
  if (it.Ide == kIdePusty) return false;
  return k == kTypSND || k == kTypDJ || k == kTypJNG || k == kTypPRO || k == kTypSPO || k == kTypAUD;
}

// A file the program would refuse to play (not a regular file, an unknown
// format) counts as missing, as the engine and the catalog refuse it.
bool Brak(const Program& p, const PozycjaType& it) {
  // A path shorter than three characters counts as missing without JestNagraniem being asked.
  return it.Adr.size() < 3 || !JestNagraniem(p, it.Adr);
}

// The later steps (side files, durations) take every file that exists.
bool Istnieje(const Program& p, const PozycjaType& it) { return it.Adr.size() >= 3 && FileExists(p.Dyski(), it.Adr); }

// Keeps at most the first four digits, so 12345 gives "1234".
std::string Numer(int n) { return std::to_string(n).substr(0, 4); }

}  // namespace

// Numbers are 1-based, as the list is indexed from 1 to Liczba. The result is empty when nothing
// is missing.
std::vector<int> BrakujaceNagrania(const Program& p, bool zReklamami) {
  std::vector<int> braki;
  for (int n = 1; n <= p.Lista.Liczba; ++n)
    if (Testowana(p.Lista[n], zReklamami) && Brak(p, p.Lista[n])) braki.push_back(n);
  return braki;
}

void TestNagranListy(Program& p, bool zReklamami) {
  Playlista& l = p.Lista;
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  // An empty list leaves Status and every item as they were.
  if (l.Liczba == 0) return;
  l.Status.clear();
  p.Dlg.StanStart(T("Test obecności nagrań"), "", true);
  p.Dlg.StanRazem = l.Liczba;
  int przerwany = 0;
  for (int n = 1; n <= l.Liczba; ++n) {
    PozycjaType& it = l[n];
    if (Testowana(it, zReklamami) && Brak(p, it)) {
      it.Tyt = it.Utwor = "!!! Nie ma nagrania !!!";
      const bool reklama = KlasaPozycji(it.Typ) == kTypREK;
      p.Dlg.PokazBladProgramu(2, "Pozycja nr: " + Numer(n) + " -> " + (reklama ? std::string("Reklama") : it.Ide));
      l.Status = T("Nie ma nagrań");
      // Any answer other than kKodTak stops the pass at item n. Later items are not examined by
      // this pass.
      if (p.Dlg.PokazDecyzja(T("Czy kontynuować testy ?"), "", 2) != kKodTak) {
        l.Status = "Testy przerwane";
        przerwany = n;
        break;
      }
    }
    p.Dlg.StanPostep(n);
  }
  p.Dlg.StanKoniec();
  // After a stop, the cursor moves to the item where the operator stopped.
  if (przerwany != 0) l.Biezaca = przerwany;

  bool raport = false, daty = false;
  if (e.CzyTestRaport) {
    raport = true;
    p.Dlg.StanStart(T("Tworzenie raportu z testu"), "", true);
    p.Dlg.StanRazem = l.Liczba;
    std::string tekst;
    // The report tests the whole list again, so after a stop it still lists missing items beyond
    // the stopping point. Each line is number;identifier;path ended by CRLF.
    for (int n : BrakujaceNagrania(p, zReklamami)) {
      tekst += Numer(n) + ";" + l[n].Ide + ";" + l[n].Adr + "\r\n";
      p.Dlg.StanPostep(n);
    }
    const auto plik = p.Dyski().Resolve(e.KatTestRaport + "\\" + l.Nazwa + ".TXT");
    // A path the disk map cannot resolve leaves result 3. Otherwise the write's error is
    // translated as a write error.
    p.LastIoResult = plik ? static_cast<uint16_t>(KodBleduZbioru(WriteFileSafely(*plik, tekst), true)) : 3;
    p.Dlg.StanKoniec();
  }
  if (e.CzyDATZPlayListy) {
    daty = true;
    p.Dlg.StanStart(T("Tworzenie brakujących zbiorów DAT"), "", true);
    p.Dlg.StanRazem = l.Liczba;
    for (int n = 1; n <= l.Liczba; ++n) {
      const PozycjaType& it = l[n];
      const uint8_t k = KlasaPozycji(it.Typ);
      // This class set differs from the presence test: DJ items are left out and kTypWHI is
      // included.
      const bool klasa = k == kTypSND || k == kTypJNG || k == kTypPRO || k == kTypSPO || k == kTypAUD || k == kTypWHI;
      if (klasa && Istnieje(p, it) && UpperAscii(ExtensionOf(it.Adr)) != ".WAV" &&
          !FileExists(p.Dyski(), SideFilePath(it.Adr))) {
        // NewDescription clears the shared p.SygnalOpis for each file, so texts from the previous
        // file do not carry over.
        NewDescription(p.SygnalOpis, TodayText(p.Zegar), p.Konfiguracja.Nastawy.Id);
        SygnalType s;
        // Variant 2 gives a WAV placeholder; its address is then replaced by the item's path.
        SetPlaceholder(s, 2);
        s.Adres = it.Adr;
        // Item texts are code page 1250, side files Mazovia.
        p.SygnalOpis.Tyt = Cp1250ToMazovia(it.Tyt);
        p.SygnalOpis.Wyk = Cp1250ToMazovia(it.Wyk);
        ZapiszZbiorDat(p, s);
      }
      p.Dlg.StanPostep(n);
    }
    p.Dlg.StanKoniec();
  }
  // Durations are skipped only when the presence pass was stopped and neither optional pass ran.
  if (przerwany == 0 || raport || daty) {
    p.Dlg.StanStart(T("Test czasu trwania nagrań"), "", true);
    p.Dlg.StanRazem = l.Liczba;
    for (int n = 1; n <= l.Liczba; ++n) {
      PozycjaType& it = l[n];
      const uint8_t k = KlasaPozycji(it.Typ);
      const bool klasa = k == kTypSND || k == kTypDJ || (zReklamami && k == kTypREK);
      if (klasa && it.Ide != kIdePusty && Istnieje(p, it)) {
        // Only SND, DJ and, with zReklamami, commercial items with a real identifier and an
        // existing file get their duration from the file; the others keep their listed Trw.
        const int32_t d = CzasTrwaniaZbioru(p, it.Adr);
        if (d != it.Trw) it.Trw = d;
      }
      p.Dlg.StanPostep(n);
    }
    p.Dlg.StanKoniec();
  }
}

}  // namespace pelorix
