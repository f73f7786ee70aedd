#include "library/BazaOperacje.h"

#include <fstream>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/Program.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "library/BazaSkan.h"
#include "library/DatabaseSettings.h"

namespace pelorix {
namespace {

// 8000 entries of 14 full lines stay far below this.
constexpr std::streamsize kMaxRozmiarBazy = 32 << 20;

std::string Pierwsze50(const std::string& s) { return CutTo(s, 50); }

// Writes the table to the file; 0 or a file-error number.
int Zapis(Program& p, const std::string& path) {
  const auto native = p.Dyski().Resolve(path);
  if (!native) return 3;
  const std::error_code ec = p.Baza.ZapiszPlik(*native);
  return ec ? KodBleduZbioru(ec, true) : 0;
}

bool Odczyt(Program& p, const std::string& path) {
  const auto native = p.Dyski().Resolve(path);
  std::string bytes;
  if (!native || !CzytajBajtyBazy(native->string(), bytes)) return false;
  p.Baza.Czytaj(bytes);
  return true;
}

}  // namespace

bool CzytajBajtyBazy(const std::string& native, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(native, ec)) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(kMaxRozmiarBazy));
  in.read(bytes.data(), kMaxRozmiarBazy);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

std::string NazwaNagraniaBazy(const std::string& path) {
  std::string name = FileNameOf(path);
  name.resize(name.size() - ExtensionOf(name).size());
  return Cp1250UpperText(name);
}

SygnalType OpisNagraniaBazy(const std::string& path, bool nowe) {
  SygnalType s;
  SetPlaceholder(s, nowe ? 2 : 1);
  s.Adres = path;
  s.Nazwa = NazwaNagraniaBazy(path);
  return s;
}

std::string SciezkaBazy(const Program& p) {
  const std::string& z = p.Konfiguracja.Baza.BazaZbior;
  return z == kBrakBazy || z.empty() ? p.KatalogProgramu + "\\BAZA.BAZ" : z;
}

bool BazaIstnieje(const Program& p) { return FileExists(p.Dyski(), SciezkaBazy(p)); }

bool UtworzBaze(Program& p, bool zapytaj) {
  // Not while player 1 or 2 is on air, nor while a build already runs (the
  // progress window serves messages).
  if (p.Lista.NaAntenie[1] || p.Lista.NaAntenie[2] || p.Baza.EmisjeWBudowie) return false;
  Dialogi& d = p.Dlg;
  if (zapytaj && d.PokazDecyzja(T("Czy utworzyć bazę nagrań ?"), "", 2) != kKodTak) return false;
  // The engine keeps counting emissions while the build runs: they go into
  // the table in use (and its file) and are noted, so the built table that
  // replaces it counts them too.
  p.Baza.EmisjeWBudowie.emplace();
  struct KoniecBudowy {
    BazaNagran& Baza;
    ~KoniecBudowy() { Baza.EmisjeWBudowie.reset(); }
  } koniec{p.Baza};
  const std::string tekst = T("Szukanie nagrań w: ");
  d.StanStart(tekst, "Przerwij", false);
  PostepSkanu postep;
  postep.Folder = [&](const std::string& folder) {
    if (d.StanPrzerwij()) return true;
    d.StanStart(tekst + Pierwsze50(folder), "Przerwij", false);
    return false;
  };
  postep.Przerwij = [&] { return d.StanPrzerwij(); };
  SkanBazy skan = SkanujDyski(p, postep);
  d.StanKoniec();

  // The scan goes into a table of its own: the database in memory and its
  // file stay as they were until it has been sorted.
  BazaNagran nowa;
  nowa.Pozycje = std::move(skan.Pozycje);
  bool przerwano = skan.Przerwano;
  const struct {
    KluczBazy Klucz;
    const char* Tekst;
  } sorty[] = {{KluczBazy::Czas, "Sortowanie wg czasów"},
               {KluczBazy::Tytul, "Sortowanie wg tytułów"},
               {KluczBazy::Wykonawca, "Sortowanie wg wykonawców"}};
  for (const auto& s : sorty) {
    if (przerwano) break;
    d.StanRazem = std::max(nowa.Liczba(), 1);
    d.StanStart(T(s.Tekst), "Przerwij", true);
    nowa.SortujBaze(s.Klucz);
    d.StanPostep(nowa.Liczba());
    przerwano = d.StanPrzerwij();
    d.StanKoniec();
  }
  if (przerwano) {
    d.PokazInfo(T("Przerwano tworzenie bazy nagrań"), "");
    return false;
  }
  nowa.OdbudujPozycje();
  nowa.BazaWczytana = true;
  nowa.BazaZmieniona = true;
  nowa.PasmoWolne = p.Baza.PasmoWolne;
  if (p.Baza.EmisjeWBudowie)
    for (const std::string& adres : *p.Baza.EmisjeWBudowie) nowa.DodajEmisje(adres);
  p.Baza = std::move(nowa);
  if (skan.ZaDlugie > 0)
    d.PokazInfo(T("Pominięto nagrania o ścieżce dłuższej niż 79 znaków: ") + std::to_string(skan.ZaDlugie),
                skan.PierwszaZaDluga);
  return ZapiszBaze(p);
}

bool CzytajBaze(Program& p) {
  const std::string path = SciezkaBazy(p);
  if (!FileExists(p.Dyski(), path)) {
    p.Dlg.PokazInfo(T("Nie znaleziono bazy nagrań"), path);
    p.Baza.BazaWczytana = false;
    return false;
  }
  p.Dlg.StanRazem = kMaxBazy;
  p.Dlg.StanStart(T("Odczyt bazy nagrań"), "", true);
  const bool ok = Odczyt(p, path);
  p.Dlg.StanPostep(p.Baza.Liczba());
  p.Dlg.StanKoniec();
  if (!ok) {
    p.Dlg.PokazBladKod(5, "", path);
    p.Baza.BazaWczytana = false;
    return false;
  }
  p.Baza.BazaZmieniona = false;
  return true;
}

bool ZapiszBaze(Program& p) {
  if (!p.Baza.BazaZmieniona) return true;
  const std::string path = SciezkaBazy(p);
  std::string name = FileNameOf(path);
  name.resize(name.size() - ExtensionOf(name).size());
  p.Dlg.StanRazem = std::max(p.Baza.Liczba(), 1);
  p.Dlg.StanStart(T("Zapis bazy nagrań ") + Cp1250UpperText(name), "", true);
  const int code = Zapis(p, path);
  p.Dlg.StanPostep(p.Baza.Liczba());
  p.Dlg.StanKoniec();
  if (code != 0) {
    p.Dlg.PokazBladKod(code, "", path);
    return false;
  }
  p.Konfiguracja.Baza.BazaZbior = path;
  p.Baza.BazaZmieniona = false;
  return true;
}

void ZliczEmisje(Program& p, const std::string& adres) {
  if (p.Baza.EmisjeWBudowie) p.Baza.EmisjeWBudowie->push_back(adres);
  const std::string path = SciezkaBazy(p);
  if (!p.Baza.BazaWczytana) {
    if (!FileExists(p.Dyski(), path) || !Odczyt(p, path)) return;
  }
  if (!p.Baza.DodajEmisje(adres)) return;
  const int code = Zapis(p, path);
  if (code != 0) {
    p.Log.ZapiszLog(T("Nie zapisano licznika emisji w bazie nagrań ") + path + " (" + std::to_string(code) + ")");
    return;
  }
  p.Baza.BazaZmieniona = false;
}

}  // namespace pelorix
