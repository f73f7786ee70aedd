// Reading a user profile and the configuration file against reading the
// same bytes and splitting their lines, at growing sizes: the files padded
// with comment lines, and with one line of the whole size (no line ends).
// The ratio staying flat from the smallest to the largest file shows that
// the time grows linearly with the file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "core/TextFile.h"
#include "station/Profil.h"
#include "station/Settings.h"

using namespace pelorix;

namespace {

// The baseline: the file's bytes read and split into lines.
long SplitLines(const std::filesystem::path& file) {
  TextLineReader r(file);
  std::string line;
  long n = 0;
  while (r.ReadLine(line)) n += static_cast<long>(line.size()) + 1;
  return n;
}

// The file's own text padded to about size bytes: comment lines (or, with
// oneLine, a single line) before it.
std::string Padded(const std::string& text, size_t size, bool oneLine) {
  std::string pad;
  if (oneLine) {
    pad.assign(size > text.size() ? size - text.size() : 0, 'x');
    pad += "\r\n";
  } else {
    const std::string comment = "; " + std::string(76, '-') + "\r\n";
    while (pad.size() + text.size() < size) pad += comment;
  }
  return pad + text;
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  long checksum = 0;

  Profil profil;
  profil.Single.Zestawy[0].Nazwa = "PORANEK";
  for (auto& z : profil.Single.Zestawy)
    for (auto& s : z.Single) s.Adres = "C:\\SINGLE\\DZINGIEL.WAV";
  const std::string profileText = TekstProfilu(profil);

  Ustawienia defaults;
  defaults.System.SetDefaults();
  const FolderContext folders{&defaults.System.Dyski, "C:"};
  defaults.SetDefaults(folders);
  if (defaults.Rewrite(dir.Path() / "BASE.INI", folders)) std::abort();
  std::string configText;
  {
    std::FILE* f = std::fopen((dir.Path() / "BASE.INI").c_str(), "rb");
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) configText.append(buf, n);
    std::fclose(f);
  }

  bool ok = true;
  for (const bool oneLine : {false, true}) {
    // Time per KB of each reader at the smallest and the largest size.
    double profileSmall = 0, profileLarge = 0, configSmall = 0, configLarge = 0;
    for (const size_t size : {size_t(64) << 10, size_t(1) << 20, size_t(16) << 20}) {
      const int kb = static_cast<int>(size >> 10);
      const std::filesystem::path pro = dir.Path() / "P.PRO", ini = dir.Path() / "PELORIX.INI";
      bench::WriteFile(pro, Padded(profileText, size, oneLine));
      bench::WriteFile(ini, Padded(configText, size, oneLine));
      const int rounds = size > (size_t(1) << 20) ? 3 : 10;
      const auto readProfile = [&] {
        Profil p;
        if (CzytajProfil(pro, p) != 0) std::abort();
        checksum += static_cast<long>(p.Single.Zestawy[0].Nazwa.size());
      };
      const auto readConfig = [&] {
        Ustawienia u;
        u.System.SetDefaults();
        u.ReadSystem(ini);
        u.SetDefaults(folders);
        u.Read(ini, folders);
        checksum += u.Nastawy.HasloINITekst.size();
      };
      const auto splitProfile = [&] { checksum += SplitLines(pro); };
      const auto splitConfig = [&] { checksum += SplitLines(ini); };
      char name[80];
      std::snprintf(name, sizeof name, "profile %5d KB%s", kb, oneLine ? ", one line" : "");
      const auto [tp, bp] = bench::FastestInTurn(rounds, 1, readProfile, splitProfile);
      ok = bench::Report(name, tp, bp, kb, 4.0) && ok;
      std::snprintf(name, sizeof name, "configuration %5d KB%s", kb, oneLine ? ", one line" : "");
      const auto [tc, bc] = bench::FastestInTurn(rounds, 1, readConfig, splitConfig);
      // Two readings of the file (the drive map first, then the sections).
      ok = bench::Report(name, tc, bc, kb, 8.0) && ok;
      (profileSmall == 0 ? profileSmall : profileLarge) = tp / kb;
      (configSmall == 0 ? configSmall : configLarge) = tc / kb;
    }
    // Linear growth: a KB of the largest file costs no more than one of the
    // smallest (whose fixed part, the key lookups, weighs more).
    std::printf("%-40s ratio %5.2f  (goal <= 1.5) %s\n", oneLine ? "profile per KB, 16 MB / 64 KB, one line" : "profile per KB, 16 MB / 64 KB",
                profileLarge / profileSmall, profileLarge / profileSmall <= 1.5 ? "ok" : "MISSED");
    std::printf("%-40s ratio %5.2f  (goal <= 1.5) %s\n",
                oneLine ? "configuration per KB, 16 MB / 64 KB, one line" : "configuration per KB, 16 MB / 64 KB",
                configLarge / configSmall, configLarge / configSmall <= 1.5 ? "ok" : "MISSED");
  }
  std::printf("(items are KB; checksum %ld)\n", checksum);
  return 0;
}
