#include "singles/ZestawSingli.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "playlist/OpisNagrania.h"
#include "station/Program.h"

namespace pelorix {

std::string JednaLinia(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

std::string TekstPlikuSingli(const ZestawSingli& z) {
  std::string t;
  for (const Singiel& s : z.Single) {
    t += JednaLinia(s.Tytul) + "\r\n";
    t += JednaLinia(s.Adres) + "\r\n";
  }
  return t;
}

int ZapiszPlikSingli(const std::filesystem::path& plik, const ZestawSingli& z) {
  return KodBleduZbioru(WriteFileSafely(plik, TekstPlikuSingli(z)), true);
}

int CzytajPlikSingli(const std::filesystem::path& plik, ZestawSingli& z, int* przeczytane) {
  if (przeczytane) *przeczytane = 0;
  TextLineReader r(plik);
  if (!r.IsOpen()) return KodBleduZbioru(r.Error(), false);
  // Guards against binary files without line ends.
  r.SetMaxLine(4096);
  std::vector<std::string> linie;
  std::string linia;
  while (linie.size() < 2 * kSingliWZestawie && r.ReadLine(linia)) linie.push_back(linia);
  // A read error is no short file: nothing of it is taken.
  if (r.Error()) return KodBleduZbioru(r.Error(), false);
  // A file that ends before its twelfth pair: empty lines at its end (left
  // by an editor) are no single. A full file is taken as it stands, so the
  // sets the program writes read back the same.
  if (linie.size() < 2 * kSingliWZestawie)
    while (!linie.empty() && linie.back().empty()) linie.pop_back();
  int n = 0;
  for (size_t i = 0; i < linie.size(); i += 2, ++n) {
    Singiel& s = z.Single[static_cast<size_t>(n)];
    s.Tytul = linie[i];
    s.Adres = i + 1 < linie.size() ? linie[i + 1] : std::string();
    s.Trwanie = 0;
    s.NaAntenie = false;
  }
  if (przeczytane) *przeczytane = n;
  return 0;
}

void PoliczTrwania(Program& p, ZestawSingli& z) {
  for (Singiel& s : z.Single)
    s.Trwanie = s.Adres.empty() ? 0 : DziesiateSekundy(CzasTrwaniaZbioru(p, s.Adres));
}

}  // namespace pelorix
