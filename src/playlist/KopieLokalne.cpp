/*
 * Copies a list's recordings and their .DAT side files from the network disk to the local disk.
 * For each local address, the network path comes from moving the drive letter by KatSiecStart. A
 * file is copied when it is missing locally or when PorownajZbiory finds the two copies different.
 * One Kopiowanie object carries a run's state: an "all" answer stops further questions, and a copy
 * failure, an interruption or "Opuść" on a recording stops the run after the current item.
 */
#include "playlist/KopieLokalne.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/CodePages.h"
#include "core/FileCopy.h"
#include "core/Paths.h"
#include "station/Program.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Lives for one copying run and is shared by all of its items.
struct Kopiowanie {
  Program& p;
  bool takWszystkie = false;
  bool koniec = false;  // ends the copying after the current item

  // The question about a file that differs: true when it is to be copied.
  // opuscKonczy: "Opuść" also ends the copying.
  bool Zastapic(const std::string& nazwa, bool opuscKonczy) {
    // After "Tak wszystkie" no more questions are asked. With questions switched off, a differing
    // file is kept as it is.
    if (takWszystkie) return true;
    if (!p.Konfiguracja.Emisja.CzyPytacKopia) return false;
    const int kod = p.Dlg.PokazDecyzja(T("Zbiór ") + nazwa + T(" już jest na dysku lokalnym"),
                                       T("Czy zastąpić go nowym ?"), 4);
    if (kod == kKodTakWszystkie) takWszystkie = true;
    if (kod == kKodOpusc && opuscKonczy) koniec = true;
    return kod == kKodTak || kod == kKodTakWszystkie;
  }

  void Kopiuj(const std::string& z, const std::string& do_, int nr) {
    const WynikKopiowania w = KopiujZbior(p.Dlg, p.Dyski(), z, do_, nr);
    // A copy error or an interruption ends the run once the current item is done.
    if (w.Kod != 0 || w.Przerwane) koniec = true;
  }

  // The side file is handled first. Its local path keeps the network folder but takes the drive
  // letter of a, or C when a is empty. A missing local recording is copied without a question, and
  // "Opuść" on a differing recording ends the run.
  void Pozycja(const std::string& a, int nr, bool teksty) {
    const DriveMap& d = p.Dyski();
    const std::string n = SieciowyOdpowiednik(a, p.Konfiguracja.Katalogi.KatSiecStart);
    std::string nazwa = FileNameOf(n);
    nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
    const std::string folderN = FolderOf(n);
    const std::string sieciowyDat = folderN + "\\" + nazwa + ".DAT";
    if (FileExists(d, sieciowyDat)) {
      if (teksty) p.Dlg.StanStart(T("Sprawdzanie nagrania ") + nazwa + ".DAT", "", false);
      const std::string lokalnyDat =
          std::string(1, a.empty() ? 'C' : a[0]) + folderN.substr(folderN.empty() ? 0 : 1) + "\\" + nazwa + ".DAT";
      bool kopiuj = true;
      if (FileExists(d, lokalnyDat)) kopiuj = !PorownajZbiory(d, sieciowyDat, lokalnyDat) && Zastapic(nazwa, false);
      if (teksty) p.Dlg.StanKoniec();
      if (kopiuj) Kopiuj(sieciowyDat, lokalnyDat, nr);
    }
    if (!FileExists(d, n)) return;
    if (!FileExists(d, a)) {
      Kopiuj(n, a, nr);
      return;
    }
    if (teksty) p.Dlg.StanStart(T("Sprawdzanie nagrania ") + nazwa, "", false);
    if (!PorownajZbiory(d, n, a) && Zastapic(nazwa, true)) {
      // The checking status is closed for the copy's own dialog and reopened so that the closing
      // call below always has a status to end.
      if (teksty) p.Dlg.StanKoniec();
      Kopiuj(n, a, nr);
      if (teksty) p.Dlg.StanStart(T("Sprawdzanie nagrania ") + nazwa, "", false);
    }
    if (teksty) p.Dlg.StanKoniec();
  }
};

bool Zgoda(Program& p) {
  // When CzyPytac is off, copying starts without asking.
  if (!p.Konfiguracja.Emisja.CzyPytac) return true;
  return p.Dlg.PokazDecyzja(T("Czy skopiować nagrania na dysk lokalny ?"), "", 2) == kKodTak;
}

// Modification time at the two-second resolution of the packed time stamps.
bool Znacznik(const fs::path& f, long long& t) {
  std::error_code ec;
  const auto w = fs::last_write_time(f, ec);
  if (ec) return false;
  // Halving the seconds groups them into two-second slots: times of 10 and 11 s compare equal, 11
  // and 12 s do not.
  t = std::chrono::duration_cast<std::chrono::seconds>(w.time_since_epoch()).count() / 2;
  return true;
}

}  // namespace

std::string SieciowyOdpowiednik(const std::string& sciezka, char katSiecStart) {
  // A path without a drive letter is returned unchanged. With katSiecStart 'F', "D:\X" becomes
  // "G:\X".
  if (DriveOf(sciezka) == 0) return sciezka;
  std::string n = sciezka;
  n[0] = static_cast<char>(Cp1250Upper(n[0]) - 'C' + Cp1250Upper(katSiecStart));
  return n;
}

bool PorownajZbiory(const DriveMap& dyski, const std::string& a, const std::string& b) {
  const auto na = dyski.Resolve(a), nb = dyski.Resolve(b);
  if (!na || !nb) return false;
  for (const auto& f : {*na, *nb}) {
    std::FILE* h = std::fopen(f.c_str(), "rb");
    if (h == nullptr) return false;
    std::fclose(h);
  }
  std::error_code ec1, ec2;
  const auto sa = fs::file_size(*na, ec1), sb = fs::file_size(*nb, ec2);
  long long ta = 0, tb = 0;
  if (ec1 || ec2 || !Znacznik(*na, ta) || !Znacznik(*nb, tb)) return false;
  // A path that cannot be resolved, opened or stat'ed counts as different, so the file is copied.
  // Sizes of 1000 and 1023 bytes are both 7 blocks and count as equal.
  return sa / 128 == sb / 128 && ta == tb;
}

void KopiujNagraniaNaDyskLokalny(Program& p) {
  const Playlista& l = p.Lista;
  if (!p.Konfiguracja.Emisja.CzyKopiowac || l.Liczba == 0 || !Zgoda(p)) return;
  p.Dlg.StanIlosc = l.Liczba;
  Kopiowanie k{p};
  for (int n = 1; n <= l.Liczba && !k.koniec; ++n) {
    const uint8_t klasa = KlasaPozycji(l[n].Typ);
    // Only SND, REK, DJ and JNG items have files to copy, and each gets a checking status.
    if (klasa == kTypSND || klasa == kTypREK || klasa == kTypDJ || klasa == kTypJNG) k.Pozycja(l[n].Adr, n, true);
  }
}

void KopiujTimelisteNaDyskLokalny(Program& p, const std::vector<std::string>& adresy) {
  if (!p.Konfiguracja.Emisja.CzyKopiowac || adresy.empty() || !Zgoda(p)) return;
  p.Dlg.StanIlosc = static_cast<double>(adresy.size());
  Kopiowanie k{p};
  // Timelist elements are numbered from 1 and show no checking status.
  for (size_t i = 0; i < adresy.size() && !k.koniec; ++i) k.Pozycja(adresy[i], static_cast<int>(i + 1), false);
}

}  // namespace pelorix
