/*
 * Saves and loads the operator's profile. The save asks for a name in a loop until the name is
 * new, an overwrite is confirmed, or the operator cancels. It then writes a Profil built from the
 * AutoStop mode and the cart's data. The load lets the operator pick a .PRO file and reads it
 * through WczytajProfil. Only on success does it pass the file's base name back through nazwa.
 */
#include "singles/ProfilUzytkownika.h"

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Profil.h"
#include "core/Text.h"
#include "station/Program.h"
#include "singles/KartaSingli.h"

namespace pelorix {

void ZapiszProfilUzytkownika(Program& p, const KartaSingli& karta, std::string& nazwa) {
  // A name shorter than two characters, including an empty one, gives way to the proposal
  // "BezNazwy".
  std::string propozycja = nazwa.size() < 2 ? std::string("BezNazwy") : nazwa;
  std::string wybrana;
  for (;;) {
    p.Dlg.TekstPodaj = propozycja;
    if (p.Dlg.PokazPodaj(T("Nazwę zbioru profilu")) != kKodAkceptuj) return;
    // Cut first, so the question about an existing file is about the file
    // that would really be written.
    wybrana = NazwaProfilu(p.Dlg.TekstPodaj);
    if (wybrana == kNieMa) {
      p.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
      return;
    }
    if (!FileExists(p.Dyski(), p.WKataloguProgramu(wybrana + ".PRO"))) break;
    // If the overwrite is declined, the loop asks again and proposes the cut name, so the operator
    // sees what would have been written.
    if (p.Dlg.PokazDecyzja(T("Zbiór o tej nazwie już istnieje !"), T("Czy go skasować ?"), 2) == kKodTak) break;
    propozycja = wybrana;
  }
  nazwa = wybrana;
  Profil pr;
  pr.AutoStop = p.TrybAutoStop;
  pr.Single = karta.Dane;
  const std::string plik = p.WKataloguProgramu(nazwa + ".PRO");
  p.Dlg.StanStart(T("Zapis profilu"), "", true);
  const auto native = p.Dyski().Resolve(plik);
  // A path that Dyski cannot resolve gives code 3, the same code WczytajProfil returns in that
  // case.
  const int kod = native ? ZapiszProfil(*native, pr) : 3;
  p.Dlg.StanPostep(100);
  p.Dlg.StanKoniec();
  if (kod != 0) p.Dlg.PokazBladKod(kod, "", plik);
}

int WczytajProfil(Program& p, KartaSingli& karta, const std::string& plik) {
  const auto native = p.Dyski().Resolve(plik);
  if (!native) return 3;
  Profil pr;
  pr.AutoStop = p.TrybAutoStop;
  pr.Single = karta.Dane;
  // pr starts from the current values and is copied back only when CzytajProfil returns 0, so a
  // failed read leaves the program and the cart as they were.
  if (const int kod = CzytajProfil(*native, pr); kod != 0) return kod;
  p.TrybAutoStop = pr.AutoStop;
  karta.Dane = pr.Single;
  // Each set's durations are recomputed from its recordings, and its caption, cut to 11
  // characters, goes into Napisy[n-1].
  for (int n = 1; n <= kZestawowSingli; ++n) {
    PoliczTrwania(p, karta.Zestaw(n));
    karta.Napisy[static_cast<size_t>(n - 1)] = CutTo(karta.Zestaw(n).Nazwa, 11);
  }
  karta.OdswiezNaAntenie();
  karta.Przerysuj = true;
  return 0;
}

void CzytajProfilUzytkownika(Program& p, KartaSingli& karta, std::string& nazwa) {
  FileRequest r;
  r.Title = "Profile";
  r.Mask = ".PRO";
  r.Folder = p.KatalogProgramu;
  const auto wybor = p.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  p.Dlg.StanStart(T("Odczyt profilu użytkownika"), "", false);
  const int kod = WczytajProfil(p, karta, *wybor);
  p.Dlg.StanKoniec();
  if (kod != 0) {
    p.Dlg.PokazBladKod(kod, "", *wybor);
    return;
  }
  std::string n = FileNameOf(*wybor);
  // Drops as many trailing characters as ExtensionOf reports, leaving the bare profile name.
  n.resize(n.size() - ExtensionOf(n).size());
  nazwa = n;
}

}  // namespace pelorix
