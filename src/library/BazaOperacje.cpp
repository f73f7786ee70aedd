/*
 * Runs the database's build, read and write for the program, each inside the dialog's progress
 * window and with its messages. A build scans into a separate BazaNagran, sorts it by time, title
 * and artist, reads the file in place so that OcenBudowe can judge the scan, and only then moves
 * the new table into p.Baza and writes it through ZapiszBaze. Reading and writing first resolve
 * the logical path through the drive map, and they turn file errors into the numbers PokazBladKod
 * shows. BudowaTrwa and BazaZmieniona are the shared flags: the first blocks a second build, and
 * the second decides whether a write happens at all.
 */
#include "library/BazaOperacje.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "library/BazaSkan.h"
#include "library/DatabaseSettings.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// 8000 entries of 14 full lines stay far below this.
constexpr size_t kMaxRozmiarBazy = 32 << 20;

// Keeps the folder shown after the progress text to the first 50, as CutTo counts them, so the
// progress line stays bounded for deep folders.
std::string Pierwsze50(const std::string& s) { return CutTo(s, 50); }

// Writes the table to the file; 0 or a file-error number.
int Zapis(Program& p, const std::string& path) {
  // A path the drive map cannot resolve gives 3 without touching the file. Otherwise the table is
  // written through SafeFileWriter, and its error code is turned into a file-error number.
  const auto native = p.Dyski().Resolve(path);
  if (!native) return 3;
  const std::error_code ec = p.Baza.ZapiszPlik(*native);
  return ec ? KodBleduZbioru(ec, true) : 0;
}

// Reads the file into the table; 0 or a file-error number (the table as it
// was).
int Odczyt(Program& p, const std::string& path) {
  // Czytaj runs only after every byte was read, so a failed resolve, open or read leaves p.Baza as
  // it was.
  const auto native = p.Dyski().Resolve(path);
  if (!native) return 3;
  std::string bytes;
  std::error_code why;
  if (!CzytajBajtyBazy(native->string(), bytes, &why)) return KodBleduZbioru(why, false);
  p.Baza.Czytaj(bytes);
  return 0;
}

}  // namespace

// Checks the kind with stat before opening, so a folder or a device is refused with its own error
// rather than read. The buffer is sized to kMaxRozmiarBazy once and filled by repeated reads. A
// file longer than that is taken only up to that size.
bool CzytajBajtyBazy(const std::string& native, std::string& bytes, std::error_code* why) {
  const auto fail = [&](std::error_code e) {
    bytes.clear();
    if (why) *why = e;
    return false;
  };
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return fail({errno, std::generic_category()});
  if (S_ISDIR(st.st_mode)) return fail(std::make_error_code(std::errc::is_a_directory));
  if (!S_ISREG(st.st_mode)) return fail(make_error_code(SafeFileError::NotRegularFile));
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail({errno, std::generic_category()});
  bytes.resize(static_cast<size_t>(kMaxRozmiarBazy));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A read cut short by a signal is repeated and is not treated as an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A read error is no short file: nothing of it is taken.
      const int e = errno;
      ::close(fd);
      return fail({e, std::generic_category()});
    }
    // A read of zero bytes is the file's end, and got then holds the whole length.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  // A success clears why, so a caller never sees the cause of an earlier failure.
  if (why) *why = {};
  return true;
}

std::string NazwaNagraniaBazy(const std::string& path) {
  std::string name = FileNameOf(path);
  // Drops as many bytes from the end as ExtensionOf returns, then upper-cases the rest as code
  // page 1250 text.
  name.resize(name.size() - ExtensionOf(name).size());
  return Cp1250UpperText(name);
}

SygnalType OpisNagraniaBazy(const std::string& path, bool nowe) {
  SygnalType s;
  // Placeholder 2 is used for a recording not yet in the database and 1 for an entry. The path and
  // the listed name are set after it.
  SetPlaceholder(s, nowe ? 2 : 1);
  s.Adres = path;
  s.Nazwa = NazwaNagraniaBazy(path);
  return s;
}

std::string SciezkaBazy(const Program& p) {
  const std::string& z = p.Konfiguracja.Baza.BazaZbior;
  // kBrakBazy and an empty setting both fall back to the program folder's BAZA.BAZ.
  return z == kBrakBazy || z.empty() ? p.KatalogProgramu + "\\BAZA.BAZ" : z;
}

bool BazaIstnieje(const Program& p) { return FileExists(p.Dyski(), SciezkaBazy(p)); }

bool UtworzBaze(Program& p, bool zapytaj) {
  // Not while player 1 or 2 is on air, nor while a build already runs (the
  // progress window serves messages).
  if (p.Lista.NaAntenie[1] || p.Lista.NaAntenie[2] || p.Baza.BudowaTrwa) return false;
  Dialogi& d = p.Dlg;
  if (zapytaj && d.PokazDecyzja(T("Czy utworzyć bazę nagrań ?"), "", 2) != kKodTak) return false;
  // BudowaTrwa is set before the scan, and KoniecBudowy's destructor clears it on each return
  // below, whether the build was interrupted, refused or written.
  p.Baza.BudowaTrwa = true;
  struct KoniecBudowy {
    BazaNagran& Baza;
    // Baza refers to p.Baza itself, so after the move assignment below it clears the flag of the
    // new table, which was set true for the write.
    ~KoniecBudowy() { Baza.BudowaTrwa = false; }
  } koniec{p.Baza};
  const std::string tekst = T("Szukanie nagrań w: ");
  d.StanStart(tekst, "Przerwij", false);
  PostepSkanu postep;
  // Returning true from Folder stops the scan. Each folder entered replaces the progress text.
  postep.Folder = [&](const std::string& folder) {
    if (d.StanPrzerwij()) return true;
    d.StanStart(tekst + Pierwsze50(folder), "Przerwij", false);
    return false;
  };
  postep.Przerwij = [&] { return d.StanPrzerwij(); };
  SkanBazy skan = SkanujDyski(p, postep);
  d.StanKoniec();

  // The scan goes into a table of its own: the database in memory and its
  // file stay as they were until it has been sorted and judged.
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
    // At least 1, so an empty scan still gives the progress window a nonzero total.
    d.StanRazem = std::max(nowa.Liczba(), 1);
    d.StanStart(T(s.Tekst), "Przerwij", true);
    nowa.SortujBaze(s.Klucz);
    d.StanPostep(nowa.Liczba());
    // The button is checked only between sorts. An interruption skips the remaining sorts and
    // discards the scan.
    przerwano = d.StanPrzerwij();
    d.StanKoniec();
  }
  if (przerwano) {
    d.PokazInfo(T("Przerwano tworzenie bazy nagrań"), "");
    return false;
  }
  if (skan.ZaDlugie > 0)
    d.PokazInfo(T("Pominięto nagrania o ścieżce dłuższej niż 79 znaków: ") + std::to_string(skan.ZaDlugie),
                skan.PierwszaZaDluga);

  // The file in place decides whether a drive that gave nothing should
  // have given recordings; one that cannot be read is not replaced.
  const std::string path = SciezkaBazy(p);
  std::optional<BazaNagran> stara;
  if (FileExists(p.Dyski(), path)) {
    const auto native = p.Dyski().Resolve(path);
    std::string bytes;
    std::error_code why;
    if (!native || !CzytajBajtyBazy(native->string(), bytes, &why)) {
      // When the path does not resolve, why stays empty and only the path is shown. A read failure
      // adds the system's message, converted from UTF-8 to code page 1250.
      const std::string linia2 = path + (why ? ": " + Utf8ToCp1250(why.message()) : std::string());
      p.Log.ZapiszLog(T("Baza nagrań nie została zastąpiona: nie można odczytać ") + linia2);
      d.PokazBlad(T("Baza nagrań nie została zastąpiona"), T("Nie można odczytać ") + linia2);
      return false;
    }
    // The old file is parsed into its own table, so what is judged is the file on disk, not
    // p.Baza.
    stara.emplace().Czytaj(bytes);
  }
  // With no file in place, stara is empty and the per-drive check cannot refuse the build.
  const OcenaBudowy ocena = OcenBudowe(skan, DyskiBazy(p.Konfiguracja.Baza.BazaDyski), stara ? &*stara : nullptr);
  for (const KomunikatBudowy& k : ocena.Komunikaty) {
    p.Log.ZapiszLog(k.Linia1 + ": " + k.Linia2);
    if (k.Blad) d.PokazBlad(k.Linia1, k.Linia2);
    else d.PokazInfo(k.Linia1, k.Linia2);
  }
  // A refusal returns before p.Baza is touched, and its messages have already been logged and
  // shown.
  if (!ocena.Zastap) return false;

  nowa.OdbudujPozycje();
  nowa.BazaWczytana = true;
  // BazaZmieniona must be true, or ZapiszBaze would return at once without writing.
  nowa.BazaZmieniona = true;
  // PasmoWolne is kept from the table being replaced; the entries come from the scan.
  nowa.PasmoWolne = p.Baza.PasmoWolne;
  nowa.BudowaTrwa = true;
  p.Baza = std::move(nowa);
  return ZapiszBaze(p);
}

bool CzytajBaze(Program& p) {
  const std::string path = SciezkaBazy(p);
  if (!FileExists(p.Dyski(), path)) {
    p.Dlg.PokazInfo(T("Nie znaleziono bazy nagrań"), path);
    p.Baza.BazaWczytana = false;
    return false;
  }
  // kMaxBazy is the total, and the progress is set once, from the count read.
  p.Dlg.StanRazem = kMaxBazy;
  p.Dlg.StanStart(T("Odczyt bazy nagrań"), "", true);
  const int kod = Odczyt(p, path);
  p.Dlg.StanPostep(p.Baza.Liczba());
  p.Dlg.StanKoniec();
  if (kod != 0) {
    p.Dlg.PokazBladKod(kod, "", path);
    // Odczyt leaves the entries as they were, but they are marked as not loaded.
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
  // Only a successful write records the path in the settings and clears BazaZmieniona. After a
  // failure the flag stays set, so a later call writes again.
  p.Konfiguracja.Baza.BazaZbior = path;
  p.Baza.BazaZmieniona = false;
  return true;
}

}  // namespace pelorix
