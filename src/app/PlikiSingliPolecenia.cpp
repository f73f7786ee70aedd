// pelorix singles FILE.SIN [--config PATH] [--tsv | --save OUT.SIN]
// pelorix timelist FILE.LST [--config PATH] [--tsv | --save OUT.LST]
// pelorix profile FILE.PRO [--save OUT.PRO]
// Each file read as the program reads it, printed one line per entry, or
// written back as the program writes it.
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Text.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
#include "station/Profil.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Options shared by the three commands. Only the last --config and the last --save given are kept.
struct Argumenty {
  std::string Plik, Konfiguracja, Zapis;
  bool Tsv = false;
};

// False (with the message written) for arguments the command does not take.
bool Czytaj(const char* nazwa, const std::vector<std::string>& args, Argumenty& a, std::ostream& err, bool tsv) {
  // --tsv is accepted only when tsv is true, so "profile" rejects it. --config is still accepted
  // there. Every argument that starts with '-', including a lone "-", and every empty argument is
  // refused unless it is a known option. A second file name is also refused.
  for (size_t i = 0; i < args.size(); ++i) {
    if (tsv && args[i] == "--tsv") {
      a.Tsv = true;
    } else if ((args[i] == "--config" || args[i] == "--save") && i + 1 < args.size()) {
      (args[i] == "--config" ? a.Konfiguracja : a.Zapis) = args[i + 1];
      ++i;
    } else if (a.Plik.empty() && !args[i].empty() && args[i][0] != '-') {
      a.Plik = args[i];
    } else {
      err << "pelorix " << nazwa << ": unknown argument \"" << args[i] << "\"\n";
      return false;
    }
  }
  if (a.Plik.empty()) {
    err << "pelorix " << nazwa << ": a file is needed\n";
    return false;
  }
  // Checked after the loop, so the order of the two flags does not matter.
  if (a.Tsv && !a.Zapis.empty()) {
    err << "pelorix " << nazwa << ": --tsv and --save exclude each other\n";
    return false;
  }
  return true;
}

// A text of the file in UTF-8 for the terminal: control characters, tabs
// and NUL bytes shown escaped, never written raw.
std::string Tekst(const std::string& s) { return EscapeControls(Cp1250ToUtf8(s)); }

// Converts tenths of a second to m:ss, with the minutes padded to two places and never wrapped:
// 7345 gives "12:14", because 7345 / 600 = 12 and 734 % 60 = 14.
std::string Minuty(uint32_t dziesiate) {
  char t[32];
  std::snprintf(t, sizeof t, "%2u:%02u", dziesiate / 600, dziesiate / 10 % 60);
  return t;
}

// Returns 1 so that callers can return its result directly.
int BladZapisu(const char* nazwa, const std::string& plik, int kod, std::ostream& err) {
  err << "pelorix " << nazwa << ": cannot write " << plik << ": " << Cp1250ToUtf8(TekstBleduZbioru(kod)) << '\n';
  return 1;
}

// The real cause of a failed read: missing, no permission, not a file, a
// read error, not a file of this kind.
int BladOdczytu(const char* nazwa, const std::string& plik, int kod, std::ostream& err) {
  // The file name is escaped because it comes from the command line and may hold control
  // characters.
  err << "pelorix " << nazwa << ": cannot read " << EscapeControls(plik) << ": "
      << Cp1250ToUtf8(TekstBleduZbioru(kod)) << '\n';
  return 1;
}

}  // namespace

int SinglesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Argumenty a;
  if (!Czytaj("singles", args, a, err, true)) return 2;
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  // A configuration that cannot be read is only warned about. The command goes on with whatever
  // the headless program holds.
  if (!CzytajKonfiguracjePolecenia(p, a.Konfiguracja))
    err << "pelorix singles: " << a.Konfiguracja << " is missing or not a Pelorix configuration file\n";
  ZestawSingli z;
  int przeczytane = 0;
  if (const int kod = CzytajPlikSingli(fs::absolute(a.Plik), z, &przeczytane); kod != 0)
    return BladOdczytu("singles", a.Plik, kod, err);
  // --save writes back exactly what was read and prints nothing. The durations are never computed
  // on this path.
  if (!a.Zapis.empty()) {
    const int kod = ZapiszPlikSingli(fs::absolute(a.Zapis), z);
    return kod == 0 ? 0 : BladZapisu("singles", a.Zapis, kod, err);
  }
  // Durations are worked out through the program's configuration, and only for printing.
  PoliczTrwania(p, z);
  if (a.Tsv) out << "Nr\tTytul\tAdres\tTrwanie\n";
  // Every slot of the set is printed, empty ones included. The plain form labels slots F1, F2 and
  // so on and shows the duration as m:ss, while TSV gives the raw tenths.
  for (int c = 1; c <= kSingliWZestawie; ++c) {
    const Singiel& s = z.Single[static_cast<size_t>(c - 1)];
    if (a.Tsv)
      out << c << '\t' << Tekst(s.Tytul) << '\t' << Tekst(s.Adres) << '\t' << s.Trwanie << '\n';
    else
      out << 'F' << c << '\t' << Minuty(s.Trwanie) << '\t' << Tekst(s.Tytul) << '\t' << Tekst(s.Adres) << '\n';
  }
  return 0;
}

int TimelistCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Argumenty a;
  if (!Czytaj("timelist", args, a, err, true)) return 2;
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  if (!CzytajKonfiguracjePolecenia(p, a.Konfiguracja))
    err << "pelorix timelist: " << a.Konfiguracja << " is missing or not a Pelorix configuration file\n";
  OdczytTListy o = CzytajPlikTListy(fs::absolute(a.Plik));
  // The error code returned by the read picks the message that BladOdczytu prints.
  if (o.Blad != 0) return BladOdczytu("timelist", a.Plik, o.Blad, err);
  // A list that was cut short is still printed or saved, holding at most kMaxElementowTListy
  // entries. The warning is the program's own text, converted from CP1250.
  if (o.Obcieta)
    err << "pelorix timelist: " << Cp1250ToUtf8(T("Brak pamięci na wczytanie całej listy !")) << " (Maksymalnie "
        << kMaxElementowTListy << " pozycji)\n";
  if (!a.Zapis.empty()) {
    const int kod = ZapiszPlikTListy(fs::absolute(a.Zapis), o.Elementy);
    return kod == 0 ? 0 : BladZapisu("timelist", a.Zapis, kod, err);
  }
  PoliczTrwaniaTListy(p, o.Elementy);
  if (a.Tsv) out << "Nr\tCzas\tTytul\tAdres\tTrwanie\n";
  // Entries are numbered from 1 in list order.
  int n = 0;
  for (const TElemTListy& e : o.Elementy) {
    ++n;
    if (a.Tsv)
      out << n << '\t' << TekstCzasuTListy(e.Czas) << '\t' << Tekst(e.Tytul) << '\t' << Tekst(e.Adres) << '\t'
          << e.Trwanie << '\n';
    else
      out << n << '\t' << TekstCzasuTListy(e.Czas) << '\t' << Minuty(e.Trwanie) << '\t' << Tekst(e.Tytul) << '\t'
          << Tekst(e.Adres) << '\n';
  }
  return 0;
}

int ProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Argumenty a;
  // Builds no headless program and reads no configuration, so --config is accepted but has no
  // effect here.
  if (!Czytaj("profile", args, a, err, false)) return 2;
  Profil pr;
  if (const int kod = CzytajProfil(fs::absolute(a.Plik), pr); kod != 0) return BladOdczytu("profile", a.Plik, kod, err);
  if (!a.Zapis.empty()) {
    const int kod = ZapiszProfil(fs::absolute(a.Zapis), pr);
    return kod == 0 ? 0 : BladZapisu("profile", a.Zapis, kod, err);
  }
  out << "AutostopJest\t" << pr.AutoStop << '\n';
  out << "SingleAutostopJest\t" << pr.Single.Autostop << '\n';
  out << "SingleKaczkaJest\t" << pr.Single.Kaczka << '\n';
  // Each set is printed on a header line followed by its slots, indented, without durations.
  for (int n = 1; n <= kZestawowSingli; ++n) {
    const ZestawSingli& z = pr.Single.Zestawy[static_cast<size_t>(n - 1)];
    out << "Zestaw " << n << '\t' << Tekst(z.Nazwa) << "\tZapytaj=" << z.Zapytaj << "\tKolejno=" << z.Kolejno << '\n';
    for (int c = 1; c <= kSingliWZestawie; ++c) {
      const Singiel& s = z.Single[static_cast<size_t>(c - 1)];
      out << "  F" << c << '\t' << Tekst(s.Tytul) << '\t' << Tekst(s.Adres) << '\n';
    }
  }
  return 0;
}

}  // namespace pelorix
