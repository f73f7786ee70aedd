// pelorix database build|show|search|rewrite
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/Identity.h"
#include "core/Paths.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "library/BazaOperacje.h"
#include "library/BazaSkan.h"
#include "station/Program.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Printed after every refused argument, and alone when no action or file is given.
constexpr const char* kUsage =
    "usage: pelorix database build [--config PATH] [--out FILE]\n"
    "       pelorix database show FILE [--order performer|title|time] [--tsv]\n"
    "       pelorix database search FILE [--title T] [--performer P] [--longer MM:SS] [--shorter MM:SS]\n"
    "                                    [--gender G] [--type T] [--mood M] [--nationality N] [--quality Q]\n"
    "       pelorix database rewrite FILE -o OUT\n";

// A description text of the database in UTF-8 for the terminal: control
// characters, tabs and NUL bytes shown escaped.
std::string Tekst(const std::string& mazovia) { return EscapeControls(MazoviaToUtf8(mazovia)); }

// Reports a failed read with both the program's own error text, converted from Cp1250, and the
// system's message. On success the bytes are parsed into b. The callers exit with status 1 on
// false.
bool Wczytaj(const std::string& file, BazaNagran& b, std::ostream& err) {
  std::string bytes;
  std::error_code why;
  if (!CzytajBajtyBazy(file, bytes, &why)) {
    err << "pelorix database: cannot read " << EscapeControls(file) << ": "
        << Cp1250ToUtf8(TekstBleduZbioru(KodBleduZbioru(why, false))) << " (" << why.message() << ")\n";
    return false;
  }
  b.Czytaj(bytes);
  return true;
}

// e is the entry's position in b, and rank is the order number printed first. The TSV columns
// follow kNaglowekTsv one for one.
void Wiersz(std::ostream& out, const BazaNagran& b, int e, int rank, bool tsv) {
  const PozycjaBazy& p = b[e];
  if (tsv) {
    out << rank << '\t' << e << '\t' << Tekst(p.Artysta) << '\t' << Tekst(p.Tytul) << '\t' << EscapeControls(p.Czas) << '\t'
        << EscapeControls(Cp1250ToUtf8(p.Adres)) << '\t' << Tekst(p.Nastroj) << '\t' << Tekst(p.Narodowosc) << '\t'
        << Tekst(p.Jakosc) << '\t' << Tekst(p.Gender) << '\t' << Tekst(p.Typ) << '\t' << p.TytIndx << '\t'
        << p.WykIndx << '\t' << p.CzsIndx << '\t' << p.Emisji << '\n';
  } else {
    const auto pad = [](std::string s, size_t w) {
      // Width in characters, not bytes.
      size_t chars = 0;
      // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "Łódź" is 7 bytes but
      // 4 characters, and gets 22 spaces to reach 26. A longer text is not cut.
      for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
      if (chars < w) s.append(w - chars, ' ');
      return s;
    };
    out << pad(Tekst(p.Artysta), 26) << pad(Tekst(p.Tytul), 26) << pad(EscapeControls(p.Czas), 8)
        << EscapeControls(Cp1250ToUtf8(p.Adres));
    // The emission count appears only when it is not zero.
    if (p.Emisji != 0) out << "  (" << p.Emisji << "x)";
    out << '\n';
  }
}

constexpr const char* kNaglowekTsv =
    "Nr\tPozycja\tArtysta\tTytul\tCzas\tAdres\tNastroj\tNarodowosc\tJakosc\tGender\tTyp\tTytIndx\tWykIndx\tCzsIndx\t"
    "Emisji\n";

// A message of the build on the error output, in UTF-8.
void Komunikat(std::ostream& err, const KomunikatBudowy& k) {
  err << "pelorix database build: " << EscapeControls(Cp1250ToUtf8(k.Linia1)) << ": "
      << EscapeControls(Cp1250ToUtf8(k.Linia2)) << '\n';
}

// Both options need a value; any other argument, or an option given last without a value, is
// refused with status 2.
int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string config, target;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config" && i + 1 < args.size()) config = args[++i];
    else if (args[i] == "--out" && i + 1 < args.size()) target = args[++i];
    else {
      err << "pelorix database build: unknown argument \"" << EscapeControls(args[i]) << "\"\n" << kUsage;
      return 2;
    }
  }
  // Without the station's configuration the drive map is the default one
  // (drive C the root of the file system): a scan would walk everything.
  const fs::path file = config.empty() ? LookUpNoCase(fs::current_path(), "PELORIX.INI") : fs::absolute(config);
  // Scanning is refused unless that file is the program's own configuration, because only it
  // supplies the drives to scan.
  if (!IsOwnConfiguration(file, kNazwaProgramu)) {
    err << "pelorix database build: "
        << (config.empty() ? std::string("no PELORIX.INI in the current folder")
                           : EscapeControls(config) + " is not the program's configuration file")
        << "; the drives to scan come from the configuration (--config PATH)\n";
    return 2;
  }
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  CzytajKonfiguracjePolecenia(p, config);
  const auto marked = DyskiBazy(p.Konfiguracja.Baza.BazaDyski);
  bool anyMapped = false;
  // Only drives C to Z are considered; marked is indexed from 'A'.
  for (char d = 'C'; d <= 'Z'; ++d) anyMapped = anyMapped || (marked[static_cast<size_t>(d - 'A')] && p.Dyski().IsMapped(d));
  // Refused when the drive map equals the default DriveMap() or when no marked drive is mapped.
  if (p.Konfiguracja.System.Dyski == DriveMap() || !anyMapped) {
    err << "pelorix database build: the configuration maps none of the drives to scan (BazaDyski="
        << EscapeControls(Cp1250ToUtf8(p.Konfiguracja.Baza.BazaDyski))
        << "); map them in the section [System] (DyskC=/native/folder ...)\n";
    return 2;
  }
  fs::path native;
  if (!target.empty()) {
    native = fs::absolute(target);
  } else {
    // Without --out, the configured database path is turned into a native path through the drive
    // map.
    const auto resolved = p.Dyski().Resolve(SciezkaBazy(p));
    if (!resolved) {
      err << "pelorix database build: the database file " << EscapeControls(Cp1250ToUtf8(SciezkaBazy(p)))
          << " is on no mapped drive\n";
      return 2;
    }
    native = *resolved;
  }
  // Progress appears only when the error output is a terminal. "\r\033[K" returns to the start of
  // the line and clears it, and each folder is cut to 50 characters.
  const bool terminal = ::isatty(2) == 1;
  PostepSkanu postep;
  postep.Folder = [&](const std::string& folder) {
    if (terminal)
      err << "\r\033[K" << EscapeControls(Cp1250ToUtf8(T("Szukanie nagrań w: ") + folder.substr(0, 50))) << std::flush;
    return false;
  };
  postep.Przerwij = [] { return false; };
  SkanBazy skan = SkanujDyski(p, postep);
  if (terminal) err << "\r\033[K";
  BazaNagran b;
  b.Pozycje = std::move(skan.Pozycje);
  b.SortujWszystko();
  b.OdbudujPozycje();
  if (skan.ZaDlugie > 0)
    err << "pelorix database build: " << skan.ZaDlugie
        << " recordings skipped: their paths are longer than 79 characters (the first: "
        << EscapeControls(Cp1250ToUtf8(skan.PierwszaZaDluga)) << ")\n";

  // The file in place: a drive on which it has recordings and the scan found
  // none (missing, not mounted) keeps it; so does a file that cannot be read.
  std::optional<BazaNagran> stara;
  std::error_code ec;
  // An existing database is read first. If it cannot be read, the run ends with status 1 and
  // nothing is written.
  if (fs::exists(native, ec)) {
    std::string bytes;
    std::error_code why;
    if (!CzytajBajtyBazy(native.string(), bytes, &why)) {
      err << "pelorix database build: " << EscapeControls(native.string()) << " is kept: it cannot be read ("
          << why.message() << ")\n";
      return 1;
    }
    stara.emplace().Czytaj(bytes);
  }
  // With no file in place OcenBudowe gets nullptr, so the scan is judged on its own.
  const OcenaBudowy ocena = OcenBudowe(skan, marked, stara ? &*stara : nullptr);
  for (const KomunikatBudowy& k : ocena.Komunikaty) {
    // Each message goes both to the program's log and to the error output.
    p.Log.ZapiszLog(k.Linia1 + ": " + k.Linia2);
    Komunikat(err, k);
  }
  if (!ocena.Zastap) {
    err << "pelorix database build: " << EscapeControls(native.string()) << " is kept as it was\n";
    return 1;
  }
  if (const std::error_code werr = b.ZapiszPlik(native)) {
    err << "pelorix database build: cannot write " << EscapeControls(native.string()) << ": " << werr.message() << '\n';
    return 1;
  }
  out << b.Liczba() << " recordings written to " << EscapeControls(native.string()) << '\n';
  // The file is written, yet the status is 1 when the assessment found errors.
  return ocena.Bledy ? 1 : 0;
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  // Without --order the printout is by performer. The first argument not beginning with "--" is
  // the file, and a second one is refused.
  int order = kWgWykonawcy;
  bool tsv = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tsv") {
      tsv = true;
    } else if (args[i] == "--order" && i + 1 < args.size()) {
      const std::string o = args[++i];
      if (o == "performer") order = kWgWykonawcy;
      else if (o == "title") order = kWgTytulu;
      else if (o == "time") order = kWgCzasu;
      else {
        err << "pelorix database show: --order is performer, title or time, not \"" << o << "\"\n";
        return 2;
      }
    } else if (file.empty() && args[i].rfind("--", 0) != 0) {
      file = args[i];
    } else {
      err << "pelorix database show: unknown argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (file.empty()) {
    err << kUsage;
    return 2;
  }
  BazaNagran b;
  if (!Wczytaj(file, b, err)) return 1;
  if (tsv) out << kNaglowekTsv;
  // Ranks run from 1 to Liczba, and WgRangi maps each rank of the chosen order to an entry
  // position.
  for (int r = 1; r <= b.Liczba(); ++r) Wiersz(out, b, b.WgRangi(order, r), r, tsv);
  return 0;
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  bool tsv = false;
  KryteriaSzukania k;
  // Title and performer start as kDowolny, and both time bounds start as "00:00", when no option
  // sets them.
  k.Tytul = k.Wykonawca = kDowolny;
  k.CzasOd = k.CzasDo = "00:00";
  const struct {
    const char* Name;
    std::string KryteriaSzukania::*Field;
  } options[] = {{"--title", &KryteriaSzukania::Tytul},          {"--performer", &KryteriaSzukania::Wykonawca},
                 {"--longer", &KryteriaSzukania::CzasOd},        {"--shorter", &KryteriaSzukania::CzasDo},
                 {"--gender", &KryteriaSzukania::Gender},        {"--type", &KryteriaSzukania::Typ},
                 {"--mood", &KryteriaSzukania::Nastroj},         {"--nationality", &KryteriaSzukania::Narodowosc},
                 {"--quality", &KryteriaSzukania::Jakosc}};
  for (size_t i = 0; i < args.size(); ++i) {
    bool taken = false;
    for (const auto& o : options) {
      if (args[i] == o.Name && i + 1 < args.size()) {
        // Each value is converted from UTF-8 to Mazovia before it is stored. An option given last
        // without a value is not taken and falls through to the checks below, which refuse it.
        k.*(o.Field) = Utf8ToMazovia(args[++i]);
        taken = true;
      }
    }
    if (taken) continue;
    if (args[i] == "--tsv") tsv = true;
    else if (file.empty() && args[i].rfind("--", 0) != 0) file = args[i];
    else {
      err << "pelorix database search: unknown argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (file.empty()) {
    err << kUsage;
    return 2;
  }
  // Reached when both --title and --performer were given empty texts.
  if (k.Tytul.empty() && k.Wykonawca.empty()) {
    err << "pelorix database search: " << Cp1250ToUtf8(T("Nie podano tytułu lub wykonawcy")) << '\n';
    return 2;
  }
  BazaNagran b;
  if (!Wczytaj(file, b, err)) return 1;
  // No match is a failure (status 1) with the database window's message.
  if (!b.SzukajWBazie(k)) {
    err << "pelorix database search: " << Cp1250ToUtf8(T("Nie znaleziono nagrań")) << '\n';
    return 1;
  }
  if (tsv) out << kNaglowekTsv;
  int r = 0;
  // Matches are printed in stored order, and the order number counts matches only.
  for (int e = 1; e <= b.Liczba(); ++e)
    if (b[e].Znaleziony) Wiersz(out, b, e, ++r, tsv);
  return 0;
}

int Rewrite(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Exactly FILE -o OUT, in that order; anything else prints the usage with status 2.
  if (args.size() != 3 || args[1] != "-o") {
    err << kUsage;
    return 2;
  }
  BazaNagran b;
  if (!Wczytaj(args[0], b, err)) return 1;
  if (const std::error_code ec = b.ZapiszPlik(fs::absolute(args[2]))) {
    err << "pelorix database rewrite: cannot write " << args[2] << ": " << ec.message() << '\n';
    return 1;
  }
  out << b.Liczba() << " recordings written to " << args[2] << '\n';
  return 0;
}

}  // namespace

int DatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  // The action must be the first argument, and each handler receives only what follows it.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return Build(rest, out, err);
  if (args[0] == "show") return Show(rest, out, err);
  if (args[0] == "search") return Search(rest, out, err);
  if (args[0] == "rewrite") return Rewrite(rest, out, err);
  err << "pelorix database: unknown action \"" << args[0] << "\"\n" << kUsage;
  return 2;
}

}  // namespace pelorix
