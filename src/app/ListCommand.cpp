// pelorix list FILE [--config PATH] [--tsv] [--save OUT.MIX]
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "playlist/CzasyListy.h"
#include "playlist/PlikMix.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// A text of the list in UTF-8, with tabs and line ends made spaces.
std::string Tekst(const std::string& s) {
  // Converts from code page 1250 first, then turns separators into spaces so each item stays one
  // row with one column per field.
  std::string t = Cp1250ToUtf8(s);
  for (char& c : t)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return t;
}

// Every field of each item as raw numbers, one tab-separated row per item after a header row.
// Items are numbered from 1, as Playlista indexes them.
void Tsv(std::ostream& out, const Playlista& l) {
  out << "Nr\tTyp\tEmi\tTrw\tNwP\tFIn\tNwK\tFOu\tMix\tInt\tOut\tWzm\tKac\tKFI\tKFO\tAut\tIde\tTyt\tUtwor\tWyk\tAdr\n";
  for (int n = 1; n <= l.Liczba; ++n) {
    const PozycjaType& p = l[n];
    out << n << '\t' << SlowoTypu(p.Kod()) << '\t' << p.Emi << '\t' << p.Trw << '\t' << p.NwP << '\t' << p.FIn
        << '\t' << p.NwK << '\t' << p.FOu << '\t' << p.Mix << '\t' << p.Int << '\t' << p.Out << '\t' << p.Wzm
        << '\t' << p.Kac << '\t' << p.KFI << '\t' << p.KFO << '\t' << unsigned{p.Aut} << '\t' << Tekst(p.Ide) << '\t'
        << Tekst(p.Tyt) << '\t' << Tekst(p.Utwor) << '\t' << Tekst(p.Wyk) << '\t' << Tekst(p.Adr) << '\n';
  }
}

// A readable listing with only the start time, type, duration and four texts of each item.
void Tabela(std::ostream& out, const Playlista& l) {
  out << "List " << Tekst(l.Plik) << ": " << l.Liczba << " items\n";
  for (int n = 1; n <= l.Liczba; ++n) {
    const PozycjaType& p = l[n];
    // A negative Emi means the item has no start time and prints as dashes of the same width.
    const std::string emi = p.Emi < 0 ? std::string("--:--:--.---") : TekstCzasuDnia(p.Emi);
    const std::string_view typ = SlowoTypu(p.Kod());
    // A type code with no word prints as "?", so the column is never empty.
    out << n << '\t' << emi << '\t' << (typ.empty() ? std::string_view("?") : typ) << '\t'
        << TekstCzasuTrwania(p.Trw) << '\t' << Tekst(p.Ide) << '\t' << Tekst(p.Tyt) << '\t' << Tekst(p.Wyk) << '\t'
        << Tekst(p.Adr) << '\n';
  }
}

}  // namespace

int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file, config, save;
  bool tsv = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tsv") {
      tsv = true;
    } else if ((args[i] == "--config" || args[i] == "--save") && i + 1 < args.size()) {
      (args[i] == "--config" ? config : save) = args[i + 1];
      ++i;
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      err << "pelorix list: unknown argument \"" << args[i] << "\"\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "pelorix list: a list file is needed\n";
    return 2;
  }
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  // A given file that is not a configuration only produces a warning; the list is still read with
  // the defaults.
  if (!CzytajKonfiguracjePolecenia(p, config))
    err << "pelorix list: " << config << " is missing or not a Pelorix configuration file; the defaults are in force\n";
  if (!CzytajListePolecenia(p, file, "list", err)) return 1;
  // With --save the list is written as .MIX text and nothing is printed, even if --tsv was given.
  if (!save.empty()) {
    const std::error_code ec = WriteFileSafely(fs::absolute(save), TekstListyMix(p));
    if (ec) {
      err << "pelorix list: cannot write " << save << ": " << Cp1250ToUtf8(OpisBleduZbioru(ec, true))
          << '\n';
      return 1;
    }
    return 0;
  }
  if (tsv)
    Tsv(out, p.Lista);
  else
    Tabela(out, p.Lista);
  return 0;
}

}  // namespace pelorix
