/*
 * The singles cart's logic: Wykonaj turns panel commands into set choice, mode switches, file
 * actions and F-key actions. KlawiszF then either plays through Graj or inserts, deletes or shows
 * a single in the current mode. Graj and the 300 ms TikKolejno share PozycjaSekwencji, Wystartowal
 * and OdtwarzaczSekwencji: each start records its player, and each tick waits for that channel to
 * end before starting the next present single. CzytajZestaw chains the clear, read, durations,
 * optional program-folder copy, presence test, local copies and on-air refresh. Nearly every
 * action sets Przerysuj for the windows.
 */
#include "singles/KartaSingli.h"

#include "core/CodePages.h"
#include "core/FileCopy.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/OpisNagrania.h"
#include "playlist/Silnik.h"
#include "singles/GranieSingla.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr const char* kMaskaNagranSingli = ".WAV:.MP2:.MP3";

// The file's name without its extension.
std::string Identyfikator(const std::string& sciezka) {
  std::string nazwa = FileNameOf(sciezka);
  // The extension's characters are cut from the end of the file name.
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  return nazwa;
}

bool JestNieMa(const std::string& nazwa) { return nazwa == kNieMa; }

}  // namespace

// The constructor puts the cart into its starting state at once.
KartaSingli::KartaSingli(Program& p) : p_(p) { Inicjuj(); }

void KartaSingli::Inicjuj() {
  kolejno_.Reset();
  kolejnoWlaczony_ = false;
  Dane = ZestawySingli{};
  Dane.Autostop = p_.Single.Autostop;
  Dane.Kaczka = p_.Single.Kaczka;
  for (int n = 1; n <= kZestawowSingli; ++n) {
    ZestawSingli& z = Zestaw(n);
    z.Nazwa = std::to_string(n);
    // The question and sequence flags start per set from the matching "SingleInit" entries. The
    // sequence timer stays off even when Kolejno starts set.
    z.Zapytaj = p_.Single.Zapytaj[static_cast<size_t>(n - 1)];
    z.Kolejno = p_.Single.Kolejno[static_cast<size_t>(n - 1)];
    Napisy[static_cast<size_t>(n - 1)] = z.Nazwa;
  }
  Biezacy = 1;
  Tryb = kSingleGraj;
  Zmieniony = false;
  PozycjaSekwencji = 0;
  Wystartowal = false;
  OdtwarzaczSekwencji = 0;
  FolderZestawow = p_.KatalogProgramu;
  Przerysuj = true;
}

// An empty FolderZestawow falls back to the program folder.
std::string KartaSingli::KatalogSingli() const { return FolderZestawow.empty() ? p_.KatalogProgramu : FolderZestawow; }

std::string KartaSingli::FolderZestawu(int n) const {
  const std::string& f = p_.Konfiguracja.Emisja.SingleKatAdres[static_cast<size_t>(n - 1)];
  // The configured folder is used only when it is non-empty, is not "PROGRAM" in any ASCII case,
  // and exists; otherwise the program folder is used.
  if (f.empty() || UpperAscii(f) == "PROGRAM" || !FolderExists(p_.Dyski(), f)) return p_.KatalogProgramu;
  return f;
}

bool KartaSingli::Wykonaj(uint16_t k) {
  // Command numbers map to 1-based indices; for example, 4003 chooses set 3 and 4205 is F5.
  if (k >= kSingleZestaw1 && k < kSingleZestaw1 + kZestawowSingli) {
    Wybierz(k - kSingleZestaw1 + 1);
  } else if (k >= kSingleF1 && k < kSingleF1 + kSingliWZestawie) {
    KlawiszF(k - kSingleF1 + 1);
  } else {
    switch (k) {
      case kSingleX: Wyczysc(); break;
      case kSingleNowy: Nowy(); break;
      case kSingleCzytaj: Czytaj(); break;
      case kSingleZapisz: Zapisz(); break;
      case kSingleWstawKom: PrzelaczTryb(kSingleWstaw); break;
      case kSingleUsunKom: PrzelaczTryb(kSingleUsun); break;
      case kSingleInfoKom: PrzelaczTryb(kSingleInfo); break;
      case kSingleKaczka: PrzelaczKaczka(); break;
      case kSingleAutostop: PrzelaczAutostop(); break;
      case kSingleZapytaj: PrzelaczZapytaj(); break;
      case kSingleKolejno: PrzelaczKolejno(); break;
      case kSinglePoprzedni: Poprzedni(); break;
      case kSingleNastepny: Nastepny(); break;
      // A command that is not the cart's returns false and leaves Przerysuj untouched.
      default: return false;
    }
  }
  Przerysuj = true;
  return true;
}

void KartaSingli::KlawiszF(int c) {
  if (c < 1 || c > kSingliWZestawie) return;
  // Play mode goes straight to Graj, without the pressed-button callbacks and without PoAkcji.
  if (Tryb == kSingleGraj) {
    Graj(c);
    return;
  }
  Singiel& s = Zestaw().Single[static_cast<size_t>(c - 1)];
  if (Polaczenia.Wcisniety) Polaczenia.Wcisniety(c, true);
  if (Tryb == kSingleWstaw) {
    FileRequest r;
    r.Title = T("Nagrania");
    r.Mask = kMaskaNagranSingli;
    // Pre-listening is turned off in the file dialog while player 1 or 2 is on air.
    r.BezOdsluchu = p_.Lista.NaAntenie[1] || p_.Lista.NaAntenie[2];
    const auto wybor = p_.Operator.ChooseFile(r);
    if (wybor && !wybor->empty()) {
      // The title is the file name without its extension, cut to 10 characters. The duration is
      // stored in tenths of a second.
      s.Tytul = CutTo(Identyfikator(*wybor), 10);
      s.Adres = *wybor;
      s.Trwanie = DziesiateSekundy(CzasTrwaniaZbioru(p_, s.Adres));
      s.NaAntenie = false;
      Zmieniony = true;
    }
  } else if (Tryb == kSingleUsun) {
    s.Oproznij(kSingielUsuniety);
  } else if (Tryb == kSingleInfo) {
    if (!s.Adres.empty() && Polaczenia.Opis) Polaczenia.Opis(s.Adres, s.Tytul);
  }
  if (Polaczenia.Wcisniety) Polaczenia.Wcisniety(c, false);
  PoAkcji();
  Przerysuj = true;
}

void KartaSingli::PoAkcji() {
  // Unless the configuration keeps the mode, every insert, delete or info action drops back to
  // play mode.
  if (!p_.Konfiguracja.Emisja.SinglePamietajTrybJest) Tryb = kSingleGraj;
}

void KartaSingli::PrawyKlik(int c) {
  if (c < 1 || c > kSingliWZestawie) return;
  const Singiel& s = Zestaw().Single[static_cast<size_t>(c - 1)];
  if (s.Adres.empty() || !Polaczenia.Odsluch) return;
  // Pre-listening starts 7 s before the end of the whole seconds. For example, Trwanie 2345 (234.5
  // s) gives 234000 − 7000 = 227000 ms. A single shorter than 7 s starts at 0.
  const int64_t od = int64_t{s.Trwanie} / 10 * 1000 - 7000;
  Polaczenia.Odsluch(s.Adres, static_cast<int32_t>(od > 0 ? od : 0));
}

void KartaSingli::Graj(int c) {
  if (c < 1 || c > kSingliWZestawie) return;
  Silnik* silnik = p_.Odtwarzanie;
  // A copy of the single is played, not the slot itself.
  const Singiel s = Zestaw().Single[static_cast<size_t>(c - 1)];
  if (silnik == nullptr || !MoznaGracSingiel(p_, s)) return;
  ZestawSingli& z = Zestaw();
  WynikSingla w;
  if (z.Zapytaj) {
    w = GrajSingiel(p_, s, true);
    // Any answer but "Tak" ends the sequence's wait, so the timer starts nothing more.
    if (w.Odpowiedz != kKodTak) {
      Wystartowal = false;
      return;
    }
    if (z.Kolejno) {
      // After a "Tak" in a sequence, a pending desk-start mark is used up in place of moving the
      // position.
      if (silnik->ZnacznikStartuStolu)
        silnik->ZnacznikStartuStolu = false;
      else
        PozycjaSekwencji = c;
    }
  } else {
    // Without the question, the position moves before the start is tried, so it moves even when
    // nothing starts.
    PozycjaSekwencji = c;
    w = GrajSingiel(p_, s, false);
  }
  // A start whose channel does not play is no start: the sequence does not
  // wait on it.
  if (w.Odtwarzacz != 0) {
    OdtwarzaczSekwencji = w.Odtwarzacz;
    Wystartowal = true;
  }
  Przerysuj = true;
}

void KartaSingli::PrzelaczKolejno() {
  ZestawSingli& z = Zestaw();
  z.Kolejno = !z.Kolejno;
  if (z.Kolejno) {
    // One timer serves the whole cart, calling TikKolejno every 300 ms. Resetting it stops the
    // ticks.
    kolejno_ = Timer(p_.Zegar, kInterwalKolejno, [this] { TikKolejno(); });
    kolejnoWlaczony_ = true;
  } else {
    kolejno_.Reset();
    kolejnoWlaczony_ = false;
  }
}

void KartaSingli::TikKolejno() {
  // Graj can open the timed question, during which the clock keeps running. This guard keeps a
  // tick that arrives meanwhile from starting a second single.
  if (tikKolejno_) return;
  Silnik* silnik = p_.Odtwarzanie;
  if (silnik == nullptr || !Zestaw().Kolejno || !Wystartowal) return;
  // The sequence waits only while its recorded player (1..4) still plays; any other player number
  // does not hold it.
  if (OdtwarzaczSekwencji >= 1 && OdtwarzaczSekwencji <= 4 && !KanalSkonczyl(*silnik, OdtwarzaczSekwencji)) return;
  tikKolejno_ = true;
  // Cleared before the next start, so a failed start ends the sequence.
  Wystartowal = false;
  // The next slot is the first after the position whose file exists, stopping at slot 12 even when
  // slot 12's file is missing. For example, from position 3, with slots 4 and 5 missing, slot 6 is
  // played. At position 12 nothing follows.
  if (PozycjaSekwencji >= 1 && PozycjaSekwencji < kSingliWZestawie) {
    int c = PozycjaSekwencji;
    do {
      ++c;
    } while (c < kSingliWZestawie && !FileExists(p_.Dyski(), Zestaw().Single[static_cast<size_t>(c - 1)].Adres));
    Graj(c);
  }
  tikKolejno_ = false;
}

void KartaSingli::Wybierz(int n) {
  if (n < 1 || n > kZestawowSingli) return;
  // With the reminder option on, a changed set is first offered for saving through Zapisz's name
  // dialog.
  if (p_.Konfiguracja.Emisja.SingleCzyPrzypominanieZapis && Zmieniony) {
    Zapisz();
    Zmieniony = false;
  }
  Biezacy = n;
  OdswiezNaAntenie();
  Przerysuj = true;
}

// Set choice wraps around: going back from set 1 reaches set 6, and going forward from set 6
// reaches set 1.
void KartaSingli::Poprzedni() { Wybierz(Biezacy == 1 ? kZestawowSingli : Biezacy - 1); }
void KartaSingli::Nastepny() { Wybierz(Biezacy == kZestawowSingli ? 1 : Biezacy + 1); }

void KartaSingli::Wyczysc() {
  Zestaw().Wyczysc();
  Przerysuj = true;
}

void KartaSingli::PrzelaczTryb(int tryb) {
  Tryb = Tryb == tryb ? kSingleGraj : tryb;
  Przerysuj = true;
}

void KartaSingli::Nowy() {
  std::string nazwa;
  if (p_.Dlg.PodajNazweZbioru(p_.Dyski(), T("Nazwę palety singli "), KatalogSingli(), nazwa, ".SIN") != kKodAkceptuj)
    return;
  // "Nie_ma" is refused as a set name, with error 302.
  if (JestNieMa(nazwa)) {
    p_.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
    return;
  }
  // Only the button caption takes the new name, upper-cased in CP1250 and cut to 11 characters.
  // The set's Nazwa is left as it was before the set is cleared.
  Napisy[static_cast<size_t>(Biezacy - 1)] = CutTo(Cp1250UpperText(nazwa), 11);
  Wyczysc();
}

void KartaSingli::Zapisz() {
  ZestawSingli& z = Zestaw();
  std::string nazwa = z.Nazwa;
  const std::string folder = KatalogSingli();
  if (p_.Dlg.PodajNazweZbioru(p_.Dyski(), T("Podaj nazwę zestawu singli "), folder, nazwa, ".SIN") != kKodAkceptuj)
    return;
  if (JestNieMa(nazwa)) {
    p_.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
    return;
  }
  z.Nazwa = nazwa;
  // The logical path is built with a backslash; Resolve maps it to a native path, and an
  // unresolvable path counts as error 3.
  const std::string plik = folder + "\\" + nazwa + ".SIN";
  p_.Dlg.StanStart(T("Zapis zestawu singli"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  const int kod = native ? ZapiszPlikSingli(*native, z) : 3;
  p_.Dlg.StanKoniec();
  if (kod != 0) {
    p_.Dlg.PokazBladKod(kod, "", plik);
    return;
  }
  // The file and caption change only after a successful write.
  z.Plik = plik;
  Napisy[static_cast<size_t>(Biezacy - 1)] = CutTo(z.Nazwa, 11);
  Przerysuj = true;
}

void KartaSingli::Czytaj() {
  ZestawSingli& z = Zestaw();
  const bool wKataloguZestawu = p_.Konfiguracja.Emisja.SingleOdczytKatalogiJest;
  FileRequest r;
  r.Title = T(" Palety singli ");
  r.Mask = ".SIN";
  // With the per-set folder option, the dialog opens in that set's configured folder. Otherwise it
  // opens in the singles folder, and the folder of the chosen file becomes the new singles folder.
  r.Folder = wKataloguZestawu ? FolderZestawu(Biezacy) : KatalogSingli();
  r.Chosen = z.Plik;
  const auto wybor = p_.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  if (!wKataloguZestawu) FolderZestawow = FolderOf(*wybor);
  z.Nazwa = Identyfikator(*wybor);
  z.Plik = *wybor;
  CzytajZestaw(Biezacy, *wybor);
}

int KartaSingli::CzytajZestaw(int n, const std::string& plik) {
  ZestawSingli& z = Zestaw(n);
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  // The set is cleared first, so a failed read leaves it empty. An unresolvable path counts as
  // error 2.
  z.Wyczysc();
  p_.Dlg.StanStart(T("Odczyt zestawu singli"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  const int kod = native ? CzytajPlikSingli(*native, z) : 2;
  PoliczTrwania(p_, z);
  p_.Dlg.StanKoniec();
  if (kod != 0) p_.Dlg.PokazBladKod(kod, "", plik);
  // A copy in the program folder; never after a failed read, which would
  // write the empty set over a file that may be its own source.
  if (kod == 0 && e.SingleZapisPoOdczycieJest) {
    // The copy is named after the set, with the source file's extension.
    const std::string kopia = p_.WKataloguProgramu(z.Nazwa + ExtensionOf(plik));
    const auto docel = p_.Dyski().Resolve(kopia);
    const int blad = docel ? ZapiszPlikSingli(*docel, z) : 3;
    if (blad != 0) p_.Dlg.PokazBladKod(blad, "", kopia);
  }
  // These steps run after a failed read too, on the emptied set.
  TestObecnosci(n);
  KopiujNaDyskLokalny(n);
  Napisy[static_cast<size_t>(n - 1)] = CutTo(z.Nazwa, 11);
  OdswiezNaAntenie();
  Przerysuj = true;
  return kod;
}

void KartaSingli::TestObecnosci(int n) {
  for (Singiel& s : Zestaw(n).Single) {
    // Addresses of three characters or fewer are passed over. A missing recording empties its
    // slot, and any answer but "Tak" ends the remaining tests.
    if (s.Adres.size() <= 3 || FileExists(p_.Dyski(), s.Adres)) continue;
    const std::string tytul = s.Tytul;
    s.Oproznij();
    if (p_.Dlg.PokazDecyzja(T("Nie ma nagrania ") + tytul, T("Czy kontynuować testy?"), 2) != kKodTak) return;
  }
}

void KartaSingli::KopiujNaDyskLokalny(int n) {
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  if (!e.SingleKopiowanieJest || !e.SingleCzyKopiowanieZestawu[static_cast<size_t>(n - 1)]) return;
  if (e.SingleCzyPytanieOKopiowanie &&
      p_.Dlg.PokazDecyzja(T("Czy kopiować single na dysk lokalny?"), "", 2) != kKodTak)
    return;
  // Only singles on a drive letter above DyskOstatni that appears in SingleDyskiKopiowanie are
  // copied. When that list is empty, the network start drive stands in for it.
  const char ostatni = Cp1250Upper(p_.Konfiguracja.Katalogi.DyskOstatni);
  const char siec = Cp1250Upper(p_.Konfiguracja.Katalogi.KatSiecStart);
  std::string dyski = UpperAscii(e.SingleDyskiKopiowanie);
  if (dyski.empty()) dyski = std::string(1, siec);
  // Progress is counted over all 12 slots; j is the slot's 1-based number, skipped slots included.
  p_.Dlg.StanIlosc = kSingliWZestawie;
  int j = 0;
  for (Singiel& s : Zestaw(n).Single) {
    ++j;
    const char d = DriveOf(s.Adres);
    if (d == 0 || d <= ostatni || dyski.find(d) == std::string::npos || !FileExists(p_.Dyski(), s.Adres)) continue;
    std::string cel;
    if (e.SingleKopiowanieStrukturaJest)
      cel = std::string(1, static_cast<char>('C' + (d - siec))) + s.Adres.substr(1);
    else
      cel = JoinPath(e.SingleKatalogKopiowanie, FileNameOf(s.Adres));
    const std::string folder = FolderOf(cel);
    if (!FolderExists(p_.Dyski(), folder)) {
      p_.Dlg.PokazInfo(T("Nie ma katalogu:"), folder);
      continue;
    }
    const WynikKopiowania w = KopiujZbior(p_.Dlg, p_.Dyski(), s.Adres, cel, j);
    // An interrupted copy stops all remaining copies. Only a copy with code 0 repoints the single
    // to its local file.
    if (w.Przerwane) break;
    if (w.Kod == 0) s.Adres = cel;
  }
}

uint32_t KartaSingli::OdswiezNaAntenie() {
  uint32_t zmiana = 0;
  for (int c = 1; c <= kSingliWZestawie; ++c) {
    Singiel& s = Zestaw().Single[static_cast<size_t>(c - 1)];
    bool on = false;
    if (!s.Adres.empty())
      for (int n = 1; n <= 4 && !on; ++n) on = p_.Lista.Odtwarzacz[static_cast<size_t>(n)].Sygnal.Adres == s.Adres;
    if (on != s.NaAntenie) {
      s.NaAntenie = on;
      // For example, a change in single 3 sets bit 2 (value 4).
      zmiana |= 1u << (c - 1);
    }
  }
  return zmiana;
}

bool KartaSingli::ZestawNaAntenie(int n) const {
  // Set n is checked directly against the players without touching the stored flags, so sets other
  // than the current one can be framed.
  for (const Singiel& s : Dane.Zestawy[static_cast<size_t>(n - 1)].Single) {
    if (s.Adres.empty()) continue;
    for (int k = 1; k <= 4; ++k)
      if (p_.Lista.Odtwarzacz[static_cast<size_t>(k)].Sygnal.Adres == s.Adres) return true;
  }
  return false;
}

}  // namespace pelorix
