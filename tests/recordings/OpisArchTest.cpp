// The archive attributes dialog: loaded from the recording, written back
// without lifting what the operator did not change.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "recordings/Descriptions.h"
#include "recordings/RecordingFixture.h"
#include "recordings/TDlgOpisArch.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

using namespace test;

// Fixture whose helpers write a four-second canonical WAV with a known description and read that
// description back, so each test can compare fields before and after the dialog writes.
class OpisArchTest : public RecordingTest {
 protected:
  std::string Make(const std::string& iobw, const std::string& idah, const std::string& iarh) {
    const std::string path = Put("A.WAV", CanonicalWav(Audio(44100 * 4)));
    SygnalType s;
    s.Adres = path;
    // Reading first fills Prog.SygnalOpis from the new file, so the write below changes only the
    // fields set here.
    ReadDescription(Prog, s, true);
    SygnalOpisType& o = Prog.SygnalOpis;
    o.Tyt = "Audycja";
    o.Aut = "Autor";
    o.iprg = "Program";
    o.IKEY = "klucze";
    o.ICRD = "2004-01-15";
    o.Wyk = "Wykonawca";
    o.iobw = iobw;
    o.idah = idah;
    o.iarh = iarh;
    // The write starts from the shared Prog.SygnalOpis, so every field not assigned above keeps
    // what was just read.
    WriteDescription(Prog, s);
    EXPECT_EQ(Prog.LastIoResult, 0);
    return path;
  }
  // Returns a copy of Prog.SygnalOpis, so a later read into Prog does not change values a test is
  // still checking.
  SygnalOpisType Read(const std::string& path) {
    SygnalType s;
    s.Adres = path;
    ReadDescription(Prog, s, true);
    return Prog.SygnalOpis;
  }
};

TEST_F(OpisArchTest, LoadsTheRecordAndAcceptingUnchangedKeepsIt) {
  // With "30", "1" and "0", the period is a month, the recording is for the archive and is not
  // archived. The deletion date is ICRD 2004-01-15 plus 30 days, which is 2004-02-14.
  const std::string path = Make("30", "1", "0");
  OpisArch a(Prog);
  ASSERT_TRUE(a.Otworz(path));
  EXPECT_EQ(a.Okres, OkresWaznosci::Miesiac);
  EXPECT_TRUE(a.DoArchiwum);
  EXPECT_FALSE(a.Zarchiwizowany);
  EXPECT_EQ(a.DataUsunInfo, "2004-02-14");
  EXPECT_EQ(a.Opis, "Audycja");
  ASSERT_TRUE(a.Akceptuj());
  const SygnalOpisType o = Read(path);
  EXPECT_EQ(o.iobw, "30");
  EXPECT_EQ(o.idah, "1");
  EXPECT_EQ(o.iarh, "0");
  EXPECT_EQ(o.Wyk, "Wykonawca");  // the rest of the description stays
}

TEST_F(OpisArchTest, KasujEmptiesOnlyItsFourTexts) {
  const std::string path = Make("7", "1", "1");
  OpisArch a(Prog);
  ASSERT_TRUE(a.Otworz(path));
  // Kasuj asks the operator before clearing, and the question is the last message shown.
  ASSERT_TRUE(a.Kasuj());
  EXPECT_EQ(Operator.Shown.back(), "Decyzja2: Czy skasować pola informacji ?");
  // A period with no limit writes iobw "0". Kasuj leaves idah and iarh at their "1" values, and
  // ICRD and Wyk are not among its four texts.
  a.Okres = OkresWaznosci::BezOgraniczen;
  ASSERT_TRUE(a.Akceptuj());
  const SygnalOpisType o = Read(path);
  EXPECT_EQ(o.Tyt, "");
  EXPECT_EQ(o.Aut, "");
  EXPECT_EQ(o.iprg, "");
  EXPECT_EQ(o.IKEY, "");
  EXPECT_EQ(o.iobw, "0");
  EXPECT_EQ(o.idah, "1");
  EXPECT_EQ(o.iarh, "1");
  EXPECT_EQ(o.ICRD, "2004-01-15");
  EXPECT_EQ(o.Wyk, "Wykonawca");
}

TEST_F(OpisArchTest, OnlyWavRecordingsCarryTheAttributes) {
  Put("A.MP2", Repeat(Mp2Frame(), 20));
  OpisArch a(Prog);
  // An MP2 file is refused with one message. A missing WAV is also refused, but its messages are
  // not counted.
  EXPECT_FALSE(a.Otworz("D:\\A.MP2"));
  EXPECT_EQ(Operator.Shown.size(), 1u);
  EXPECT_FALSE(a.Otworz("D:\\NONE.WAV"));
}

TEST_F(OpisArchTest, WindowShowsTheLoadedChoices) {
  test::QtApp();
  // "1", "0" and "1" load as a one-day period, not for the archive, and already archived.
  const std::string path = Make("1", "0", "1");
  TDlgOpisArch w(Prog);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Informacje o nagraniu"));
  ASSERT_TRUE(w.Przygotuj(path));
  EXPECT_TRUE(w.Okres(OkresWaznosci::Dzien)->isChecked());
  EXPECT_FALSE(w.DoArchiwum()->isChecked());
  EXPECT_TRUE(w.Zarchiwizowany()->isChecked());
  EXPECT_EQ(w.OpisTekst()->text(), QStringLiteral("Audycja"));
  // Choosing a week writes iobw "7". The archived flag was not touched, so iarh stays "1".
  w.Okres(OkresWaznosci::Tydzien)->setChecked(true);
  w.KluczeTekst()->setText(QStringLiteral("nowe"));
  w.AkceptujButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const SygnalOpisType o = Read(path);
  EXPECT_EQ(o.iobw, "7");
  EXPECT_EQ(o.iarh, "1");
  EXPECT_EQ(o.IKEY, "nowe");
}

// An empty validity stays empty, in the window too, until the operator
// chooses a period; the catalog then still shows "Brak DATY ważności".
TEST_F(OpisArchTest, AnEmptyValidityStaysEmptyUnlessChosen) {
  test::QtApp();
  // All three fields are empty, so no period radio button starts checked.
  const std::string path = Make("", "", "");
  TDlgOpisArch w(Prog);
  ASSERT_TRUE(w.Przygotuj(path));
  for (OkresWaznosci o : {OkresWaznosci::Dzien, OkresWaznosci::Tydzien, OkresWaznosci::Miesiac,
                          OkresWaznosci::BezOgraniczen})
    EXPECT_FALSE(w.Okres(o)->isChecked());
  w.KluczeTekst()->setText(QStringLiteral("nowe klucze"));
  // Accepting without choosing a period writes the new keys and leaves all three attributes empty.
  w.AkceptujButton()->click();
  ASSERT_EQ(w.result(), QDialog::Accepted);
  SygnalOpisType o = Read(path);
  EXPECT_EQ(o.IKEY, "nowe klucze");
  EXPECT_EQ(o.iobw, "");
  EXPECT_EQ(o.idah, "");
  EXPECT_EQ(o.iarh, "");

  // Chosen, it is written; the window then shows it.
  TDlgOpisArch again(Prog);
  ASSERT_TRUE(again.Przygotuj(path));
  // Choosing a day writes iobw "1" and checking DoArchiwum writes idah "1". The archived box was
  // never set, so iarh stays empty.
  again.Okres(OkresWaznosci::Dzien)->setChecked(true);
  again.DoArchiwum()->setChecked(true);
  again.AkceptujButton()->click();
  o = Read(path);
  EXPECT_EQ(o.iobw, "1");
  EXPECT_EQ(o.idah, "1");
  EXPECT_EQ(o.iarh, "");
}

}  // namespace
}  // namespace pelorix
