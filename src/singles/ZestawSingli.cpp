#include "singles/ZestawSingli.h"

#include <system_error>

#include "core/ErrorTexts.h"
#include "core/Program.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "playlist/OpisNagrania.h"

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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plik, ec)) return 2;
  TextLineReader r(plik);
  if (!r.IsOpen()) return 2;
  // Guards against binary files without line ends.
  r.SetMaxLine(4096);
  int n = 0;
  for (; n < kSingliWZestawie; ++n) {
    std::string tytul, adres;
    if (!r.ReadLine(tytul)) break;
    const bool maAdres = r.ReadLine(adres);
    Singiel& s = z.Single[static_cast<size_t>(n)];
    s.Tytul = tytul;
    s.Adres = maAdres ? adres : std::string();
    s.Trwanie = 0;
    s.NaAntenie = false;
    if (!maAdres) {
      ++n;
      break;
    }
  }
  if (przeczytane) *przeczytane = n;
  return 0;
}

void PoliczTrwania(Program& p, ZestawSingli& z) {
  for (Singiel& s : z.Single)
    s.Trwanie = s.Adres.empty() ? 0 : DziesiateSekundy(CzasTrwaniaZbioru(p, s.Adres));
}

}  // namespace pelorix
