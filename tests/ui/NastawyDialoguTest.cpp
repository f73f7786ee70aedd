#include <gtest/gtest.h>

#include "support/ProgramFixture.h"
#include "ui/NastawyDialogu.h"

namespace pelorix {
namespace {

size_t Index(const std::string& name) {
  const auto& pola = PolaNastaw();
  for (size_t i = 0; i < pola.size(); ++i)
    if (pola[i].Nazwa == name) return i;
  ADD_FAILURE() << "no control " << name;
  return 0;
}

// A configuration file that cannot be written is reported; the accepted
// values stay in force and nothing is left behind.
TEST(NastawyDialogu, FailedRewriteIsReportedAndTheSettingsStayInForce) {
  test::ProgramFixture f;
  f.StartWith("");
  f.Prog.PlikKonfiguracjiNatywny = f.Dir / "brak" / "PELORIX.INI";
  PamiecNastaw m;
  const auto loaded = WczytajPola({f.Prog.Konfiguracja, m});
  auto now = loaded;
  now[Index("CzasCross")] = "1230";
  EXPECT_TRUE(AkceptujNastawy(f.Prog, m, loaded, now, true));
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.CzasCross, 1230);
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.back().rfind("Błąd: ", 0), 0u) << f.Operator.Shown.back();
  EXPECT_FALSE(f.Operator.ProgressVisible);
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "brak"));
  EXPECT_TRUE(f.Prog.Zdarz.JestKomenda(kKodAkceptuj));
}

}  // namespace
}  // namespace pelorix
