// pelorix singles, timelist and profile: the files read as the program
// reads them, printed, and written back byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/CodePages.h"
#include "core/Profil.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
#include "support/TempDir.h"

namespace pelorix::test {
namespace {

int Pelorix(const TempDir& dir, const std::string& args) {
  const std::string line = "cd '" + dir.Path().string() + "' && '" + PELORIX_BINARY + "' " + args + " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SinglesCommands, PrintAndWriteBackTheThreeFiles) {
  TempDir dir;
  ZestawSingli z;
  z.Single[0].Tytul = T("ŁĄKA");
  z.Single[0].Adres = "C:\\NIE\\MA.WAV";
  ASSERT_EQ(ZapiszPlikSingli(dir / "A.SIN", z), 0);
  ASSERT_EQ(Pelorix(dir, "singles A.SIN --save B.SIN"), 0) << ReadBytes(dir / "err.txt");
  EXPECT_EQ(ReadBytes(dir / "B.SIN"), ReadBytes(dir / "A.SIN"));
  ASSERT_EQ(Pelorix(dir, "singles A.SIN --tsv"), 0);
  const std::string tsv = ReadBytes(dir / "out.txt");
  EXPECT_EQ(tsv.substr(0, tsv.find('\n', tsv.find('\n') + 1)), "Nr\tTytul\tAdres\tTrwanie\n1\tŁĄKA\tC:\\NIE\\MA.WAV\t0");

  std::vector<TElemTListy> el(1001);
  for (int i = 0; i < 1001; ++i) {
    el[static_cast<size_t>(i)].Czas = i;
    el[static_cast<size_t>(i)].Tytul = "E" + std::to_string(i);
    el[static_cast<size_t>(i)].Adres = "C:\\E.WAV";
  }
  WriteBytes(dir / "L.LST", TekstPlikuTListy(el));
  ASSERT_EQ(Pelorix(dir, "timelist L.LST --save M.LST"), 0);
  el.resize(1000);
  EXPECT_EQ(ReadBytes(dir / "M.LST"), TekstPlikuTListy(el));
  EXPECT_NE(ReadBytes(dir / "err.txt").find("Maksymalnie 1000"), std::string::npos);
  ASSERT_EQ(Pelorix(dir, "timelist M.LST"), 0);
  EXPECT_EQ(ReadBytes(dir / "out.txt").substr(0, 29), "1\t00:00:00\t 0:00\tE0\tC:\\E.WAV\n");

  Profil p;
  p.Single.Zestawy[3].Nazwa = "NOC";
  ASSERT_EQ(ZapiszProfil(dir / "P.PRO", p), 0);
  ASSERT_EQ(Pelorix(dir, "profile P.PRO --save Q.PRO"), 0);
  EXPECT_EQ(ReadBytes(dir / "Q.PRO"), ReadBytes(dir / "P.PRO"));
  ASSERT_EQ(Pelorix(dir, "profile P.PRO"), 0);
  EXPECT_NE(ReadBytes(dir / "out.txt").find("Zestaw 4\tNOC"), std::string::npos);

  EXPECT_EQ(Pelorix(dir, "singles NIE.SIN"), 1);
  EXPECT_EQ(Pelorix(dir, "timelist"), 2);
  EXPECT_EQ(Pelorix(dir, "profile P.PRO --tsv"), 2);
}

}  // namespace
}  // namespace pelorix::test
