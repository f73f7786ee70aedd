// pelorix check FILE [--config PATH]
#include <ostream>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/TestyNagran.h"

namespace pelorix {

// --config takes the next argument, and the first argument that is not empty and does not begin
// with '-' is the list file. Anything else, such as a second file, an empty argument or a trailing
// --config without a value, ends with exit status 2.
int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file, config;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config" && i + 1 < args.size()) {
      config = args[++i];
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      err << "pelorix check: unknown argument \"" << args[i] << "\"\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "pelorix check: a list file is needed\n";
    return 2;
  }
  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  // A failed configuration read is only reported; the check goes on with the settings p holds.
  if (!CzytajKonfiguracjePolecenia(p, config))
    err << "pelorix check: " << config << " is missing or not a Pelorix configuration file; the defaults are in force\n";
  if (!CzytajListePolecenia(p, file, "check", err)) return 1;
  // A ".SEL" list is tested without its commercials, every other with them.
  const bool zReklamami = UpperAscii(ExtensionOf(p.Lista.Plik)) != ".SEL";
  std::vector<std::string> ide, adr;
  // The identifiers and addresses of the missing items are copied before TestNagranListy is
  // called, so the printout shows them as they stood before that call.
  const std::vector<int> braki = BrakujaceNagrania(p, zReklamami);
  for (int n : braki) {
    ide.push_back(p.Lista[n].Ide);
    adr.push_back(p.Lista[n].Adr);
  }
  TestNagranListy(p, zReklamami);
  for (size_t i = 0; i < braki.size(); ++i)
    out << "missing\t" << braki[i] << '\t' << Cp1250ToUtf8(ide[i]) << '\t' << Cp1250ToUtf8(adr[i]) << '\n';
  out << p.Lista.Liczba << " items, " << braki.size() << " missing recordings\n";
  // 0 when nothing is missing, 1 when something is, 2 for a bad command line.
  return braki.empty() ? 0 : 1;
}

}  // namespace pelorix
