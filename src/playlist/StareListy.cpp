/*
 * Reads a playlist file into p.Lista. CzytajDowolnaListe sends ".MIX" files to CzytajListe and
 * every other file to CzytajStaraListe. CzytajStaraListe scans the file once to choose between
 * form A and form B, then reads it again with a fresh CzytnikKluczy that CzytnikStarejListy
 * shares. CzytnikKluczy only moves forward: each WpisA or WpisB call asks for its keys in a fixed
 * order, so the keys must appear in the file in that order. A key missing from an entry is
 * searched for in the following entries, and their lines are consumed on the way.
 */
#include "playlist/StareListy.h"

#include <cstdint>
#include <optional>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "playlist/Harmonogram.h"
#include "playlist/ListaWspolne.h"
#include "playlist/OpisNagrania.h"
#include "playlist/PlikMix.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Forward key search over a list file: every read of a key goes on from
// the current line to the next line with that key.
class CzytnikKluczy {
 public:
  // The reader keeps one line ahead: jest_ says whether linia_ holds a line that has not been
  // handed out yet.
  explicit CzytnikKluczy(const std::optional<fs::path>& native) : r_(native.value_or(fs::path())) {
    r_.SetMaxLine(kMaxDlugoscLinii);
    jest_ = r_.ReadLine(linia_);
  }
  bool MaLinie() const { return jest_; }
  // The value of the next line with the key: a single space for an empty
  // value, an empty text when the file ends first.
  std::string Klucz(std::string_view key) {
    std::string k, v;
    while (jest_) {
      const bool trafiony = ParseKeyLine(TrimSpaces(linia_), k, v) && k == key;
      // The next line is read before returning, so a later search starts after the line that
      // matched.
      jest_ = r_.ReadLine(linia_);
      // A single space lets callers tell a key present with an empty value from a missing key
      // (empty text). CzytajStaraListe relies on this to detect form A.
      if (trafiony) return v.empty() ? std::string(" ") : v;
    }
    return std::string();
  }
  // The next line as it is: its key and value (empty key when it has none).
  void NastepnaLinia(std::string& key, std::string& value) {
    key.clear();
    value.clear();
    if (!jest_) return;
    // ParseKeyLine may have filled key before failing, so key is cleared again. A line that is not
    // key=value then has an empty key.
    if (!ParseKeyLine(TrimSpaces(linia_), key, value)) key.clear();
    else if (value.empty()) value = " ";
    jest_ = r_.ReadLine(linia_);
  }
  bool ZostalyLinie() { return jest_ && pelorix::ZostalyLinie(r_, linia_); }

 private:
  TextLineReader r_;
  std::string linia_;
  bool jest_ = false;
};

// "hh:mm:ss" in ms; -1 for "--:--:--" or a text that cannot be read.
int32_t CzasEmisji(const std::string& t) {
  // For example "23:59:59" gives 86399 s and so 86399000 ms. "24:00:00" gives 86400, which is not
  // below kDoba / 1000, so the result is -1.
  const int32_t s = TextToTime(t, 1);
  // 24:00:00 and later is no time of the day: no emission time.
  return s < 0 || s >= kDoba / 1000 ? -1 : s * 1000;
}

int32_t CzasTrwania(const std::string& t) { return TextToTime(t, 4); }

// A whole number of seconds in ms; nothing when the text is not a number
// or not a time the playlist can hold (negative, or beyond 32 bits in ms).
std::optional<int32_t> SekundyWMs(const std::string& t) {
  const auto v = ParseInt(t);
  // INT32_MAX / 1000 is 2147483. "2147483" gives 2147483000 ms, while "2147484" would overflow and
  // is rejected.
  if (!v || *v < 0 || *v > INT32_MAX / 1000) return std::nullopt;
  return *v * 1000;
}

// Older lists write the Polish letters in code page 852; item texts are 1250.
std::string Konwertuj(const std::string& s) { return Cp852ToCp1250(s); }

// Sets ducking for a DJ item. Trw must already be set, because KFO is measured from the start: it
// is Trw minus the fade-out time. A level of 0 dB means no ducking. For example, 12 dB gives Kac
// -1200, in the same hundredths of a dB as kPoziomNieslyszalny.
void UstawKaczke(const Program& p, PozycjaType& it) {
  const auto& w = p.Konfiguracja.Wgrywanie;
  if (w.KaczkaPoziomdB == 0) return;
  it.Kac = -100 * w.KaczkaPoziomdB;
  it.KFI = w.KaczkaWejscieMS;
  it.KFO = it.Trw - w.KaczkaWyjscieMS;
}

class CzytnikStarejListy {
 public:
  CzytnikStarejListy(Program& p, CzytnikKluczy& c, int format) : p_(p), c_(c), format_(format) {}

  // One entry of form A; false when its type is not recognised.
  bool WpisA(PozycjaType& it) {
    // TYP and TEMISJA are the first keys of each entry. Every branch below then reads its keys in
    // file order.
    const std::string typ = c_.Klucz("TYP");
    const std::string temisja = c_.Klucz("TEMISJA");
    it.Emi = CzasEmisji(temisja);
    const std::string t3 = typ.substr(0, 3);
    if (t3 == "SND") {
      it.Typ = kTypSND;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      // A music entry with zero duration is stored as kTypWHI.
      if (it.Trw == 0) it.Typ = kTypWHI;
      if (p_.Konfiguracja.Emisja.CzyOpisyZListy) {
        it.Int = std::max(SekundyZTekstu(c_.Klucz("TINTRO")), 0);
        const std::string mix = c_.Klucz("TMIX");
        // Both an empty value (" ") and a missing key ("") are shorter than 2 characters, so they
        // take the configured cross time. A one-character value does too. A longer text that is
        // not a valid number leaves Mix unchanged.
        if (mix.size() > 1) {
          if (const auto v = SekundyWMs(mix)) it.Mix = *v;
        } else {
          it.Mix = CzasCrossDla(p_.Konfiguracja.Emisja, kTypSND);
        }
        it.Zak = CutTo(c_.Klucz("KONIEC"), pojemnosc::Zak);
      }
      it.Ide = CutTo(c_.Klucz("ID"), pojemnosc::Ide);
      const std::string tytul = c_.Klucz("TYTUL");
      it.Tyt = CutTo(tytul, pojemnosc::Tyt);
      // The one title fills two fields, each cut to its own capacity.
      it.Utwor = CutTo(tytul, pojemnosc::Utwor);
      it.Wyk = CutTo(c_.Klucz("ARTYSTA"), pojemnosc::Wyk);
      it.Adr = Adres(c_.Klucz("ADRES"));
      SzukajPoNazwie(it);
    } else if (typ == "REK") {
      it.Typ = kTypREK;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      it.Ide = CutTo(c_.Klucz("ID"), pojemnosc::Ide);
      std::string k, v;
      // The line right after ID is taken whatever its key. It becomes the title only when it is
      // INFO or TYTUL.
      c_.NastepnaLinia(k, v);
      if (k == "INFO" || k == "TYTUL") it.Tyt = CutTo(v, pojemnosc::Tyt);
      it.Adr = CutTo(c_.Klucz("ADRES"), pojemnosc::Adr);
    } else if (t3 == "REK") {
      it.Typ = kTypREK;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      // INFO is read only to move past it.
      c_.Klucz("INFO");
      // For example, TEMISJA "14:30:00" and TYP "REK_15" give "Reklama o 14:15".
      it.Tyt = CutTo("Reklama o " + temisja.substr(0, 3) + (typ.size() > 4 ? typ.substr(4, 2) : ""),
                     pojemnosc::Tyt);
    } else if (t3 == "INF" || t3 == "ALR") {
      it.Typ = t3 == "INF" ? kTypINF : kTypALR;
      it.Tyt = CutTo(c_.Klucz("INFO"), pojemnosc::Tyt);
    } else if (t3 == "BRK") {
      it.Typ = kTypBRK;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      const std::string info = c_.Klucz("INFO");
      it.Tyt = CutTo(info, pojemnosc::Tyt);
      // A break whose INFO starts with "REKLAMA", in any ASCII case, becomes an advertising
      // placeholder.
      if (UpperAscii(info.substr(0, 7)) == "REKLAMA") {
        it.Typ = kTypREK;
        it.Tyt = "Miejsce na REKLAME";
      }
    } else if (t3 == "DJ_" || t3 == "JNG") {
      it.Typ = t3 == "DJ_" ? kTypDJ : kTypJNG;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      it.Ide = CutTo(c_.Klucz("ID"), pojemnosc::Ide);
      it.Tyt = CutTo(Konwertuj(c_.Klucz("TYTUL")), pojemnosc::Tyt);
      it.Adr = Adres(c_.Klucz("ADRES"));
      if (it.Typ == kTypDJ) UstawKaczke(p_, it);
    } else if (t3 == "PRO" || t3 == "SPO" || t3 == "AUD") {
      it.Typ = t3 == "PRO" ? kTypPRO : t3 == "SPO" ? kTypSPO : kTypAUD;
      it.Trw = CzasTrwania(c_.Klucz("TTRWA"));
      it.Ide = CutTo(c_.Klucz("ID"), pojemnosc::Ide);
      it.Tyt = CutTo(Konwertuj(c_.Klucz("TYTUL")), pojemnosc::Tyt);
      it.Wyk = CutTo(Konwertuj(c_.Klucz("ARTYSTA")), pojemnosc::Wyk);
      it.Adr = Adres(c_.Klucz("ADRES"));
    } else {
      return false;
    }
    return true;
  }

  // One entry of form B; false when its type is not recognised.
  bool WpisB(PozycjaType& it) {
    const std::string me = c_.Klucz("ME");
    it.Emi = CzasEmisji(c_.Klucz("AH"));
    if (me == "SND") {
      it.Typ = kTypSND;
      it.Trw = CzasTrwania(c_.Klucz("RT"));
      // I3 is in whole seconds. When it is missing or invalid the intro is 0.
      it.Int = SekundyWMs(c_.Klucz("I3")).value_or(0);
      const std::string ti = c_.Klucz("TI");
      it.Ide = CutTo(ti, pojemnosc::Ide);
      // Ide keeps the text as read, while the title fields get the converted letters.
      it.Tyt = CutTo(Konwertuj(ti), pojemnosc::Tyt);
      it.Utwor = CutTo(Konwertuj(ti), pojemnosc::Utwor);
      it.Wyk = CutTo(Konwertuj(c_.Klucz("AR")), pojemnosc::Wyk);
      it.Adr = Adres(c_.Klucz("ID"));
    } else if (me == "REK") {
      it.Typ = kTypREK;
      const std::string rt = c_.Klucz("RT");
      it.Trw = CzasTrwania(rt);
      it.Tyt = CutTo(c_.Klucz("TI"), pojemnosc::Tyt);
      std::string bl = c_.Klucz("BL");
      // A BL shorter than 6 characters gets the first 3 characters of RT in front. For example, RT
      // "12:00:30" and BL "15" give "12:15".
      if (bl.size() < 6) bl = rt.substr(0, 3) + bl;
      it.Kompozytor = CutTo(bl, pojemnosc::Kompozytor);
      // This replaces the emission time read from AH.
      it.Emi = CzasEmisji(bl);
      const std::string id = c_.Klucz("ID");
      // An ID shorter than 5 characters means no recording: the entry becomes a placeholder with
      // no address.
      if (id.size() < 5) {
        it.Tyt = "Miejsce na REKLAME";
      } else {
        it.Adr = Adres(id);
      }
    } else if (me == "INF" || me == "ALR") {
      it.Typ = me == "INF" ? kTypINF : kTypALR;
      it.Tyt = CutTo(c_.Klucz("RX"), pojemnosc::Tyt);
    } else if (me == "DJ_") {
      it.Typ = kTypDJ;
      it.Trw = CzasTrwania(c_.Klucz("RT"));
      it.Tyt = CutTo(Konwertuj(c_.Klucz("TI")), pojemnosc::Tyt);
      it.Adr = Adres(c_.Klucz("ID"));
    } else if (me == "BRK" || me == "JNG" || me == "PRO" || me == "SPO" || me == "AUD") {
      it.Typ = me == "BRK" ? kTypBRK : me == "JNG" ? kTypJNG : me == "PRO" ? kTypPRO : me == "SPO" ? kTypSPO : kTypAUD;
      it.Trw = CzasTrwania(c_.Klucz("RT"));
      const std::string ti = c_.Klucz("TI");
      it.Ide = CutTo(ti, pojemnosc::Ide);
      it.Tyt = CutTo(Konwertuj(ti), pojemnosc::Tyt);
      it.Adr = Adres(c_.Klucz("ID"));
    } else {
      return false;
    }
    return true;
  }

 private:
  // Resolves the address by the list's form: 1 for form A, 2 for form B.
  std::string Adres(const std::string& a) { return CutTo(RozwiazAdres(p_, a, format_), pojemnosc::Adr); }

  // Form A music without an address: found by its identifier's first letter.
  void SzukajPoNazwie(PozycjaType& it) {
    const EmisjaMix& e = p_.Konfiguracja.Emisja;
    // The search runs only when the address is shorter than 3 characters and recording search is
    // enabled.
    if (it.Adr.size() >= 3 || !e.CzySzukacNagran) return;
    // An empty identifier becomes ' '. It falls to the default case, which keeps the type and uses
    // KatKopiaProgram. For example, Ide "a123" becomes 'A' and gives KatMuzyka1 + "\a123.MP3" as
    // type SND.
    const char litera = it.Ide.empty() ? ' ' : Cp1250Upper(it.Ide[0]);
    const std::string* folder = &e.KatKopiaProgram;
    switch (litera) {
      case 'A': folder = &e.KatMuzyka1; it.Typ = kTypSND; break;
      case 'S': folder = &e.KatMuzyka2; it.Typ = kTypSND; break;
      case 'J': folder = &e.KatJingle; it.Typ = kTypJNG; break;
      case 'D': folder = &e.KatDJ; it.Typ = kTypDJ; break;
      case 'P': folder = &e.KatAudycje; it.Typ = kTypSND; break;
      default: break;
    }
    it.Adr = CutTo(*folder + "\\" + it.Ide + ".MP3", pojemnosc::Adr);
  }

  Program& p_;
  CzytnikKluczy& c_;
  int format_;
};

}  // namespace

bool JestListaMix(const std::string& sciezka) { return UpperAscii(ExtensionOf(sciezka)) == ".MIX"; }

int CzytajDowolnaListe(Program& p, const std::string& sciezka, int first) {
  return JestListaMix(sciezka) ? CzytajListe(p, sciezka, first) : CzytajStaraListe(p, sciezka, first);
}

int CzytajStaraListe(Program& p, const std::string& sciezka, int first) {
  Playlista& l = p.Lista;
  p.Dlg.StanStart(T("Odczyt playlisty"), "", true);
  const auto native = p.Dyski().Resolve(sciezka);
  // This code is what the function returns. The file is read whatever its value.
  const int wynik = KodOtwarciaListy(native);
  bool formaA;
  {
    // First pass: form A when a TYP key appears anywhere in the file. The scope ends this reader
    // before the second pass starts from the top.
    CzytnikKluczy c(native);
    formaA = !c.Klucz("TYP").empty();
  }
  CzytnikKluczy c(native);
  // 2000 is the progress total used when the list does not give its size.
  p.Dlg.StanRazem = 2000;
  if (formaA) {
    // WERSJA is read and dropped so the search for POZYCJI starts after it.
    c.Klucz("WERSJA");
    const auto pozycji = ParseInt(c.Klucz("POZYCJI"));
    if (pozycji && *pozycji > 0) p.Dlg.StanRazem = *pozycji;
  }
  CzytnikStarejListy czytnik(p, c, formaA ? 1 : 2);
  int n = first;
  // Entries that are not recognised are not stored, but their lines are still consumed. Storing
  // stops at kMaxPozycji.
  while (c.MaLinie() && n < kMaxPozycji) {
    PozycjaType it;
    // Positions are 1-based: the first stored entry goes to first + 1.
    if (formaA ? czytnik.WpisA(it) : czytnik.WpisB(it)) l[++n] = std::move(it);
    p.Dlg.StanPostep(n - first);
  }
  // The limit warning appears only when lines remain unread after the limit was reached.
  if (n >= kMaxPozycji && c.ZostalyLinie()) {
    p.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej listy !"),
                    T("(Maksymalnie ") + std::to_string(kMaxPozycji) + T(" pozycji)"));
  }
  l.Liczba = n;
  // The current position is set to 1 whenever the list is not empty, appends included.
  l.Biezaca = n > 0 ? 1 : 0;
  l.Nastepna = 0;
  l.PierwszyWiersz = 1;
  p.Dlg.StanKoniec();
  PrzypiszOpisy(p);
  return wynik;
}

}  // namespace pelorix
