// The description dialog's window, offscreen: its tabs and buttons in both
// modes, the controls of "Opisy", the views' drawing and the mouse on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "audio/AudioFixtures.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/RecordingFixture.h"
#include "recordings/TDlgOpisNagr.h"
#include "recordings/TWidokFali.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

using namespace test;

class TDlgOpisNagrTest : public RecordingTest {
 protected:
  TDlgOpisNagrTest() : backend(Clock, 2, 44100, 10), wyjscia(Clock, backend) { QtApp(); }

  std::string Make(double amplitude = 0.5) {
    EXPECT_TRUE(WriteWav16(Dir / "A.WAV", 44100, 2, SineSamples(44100 * 5, 2, 44100, 440, amplitude)));
    SygnalType s;
    s.Adres = "D:\\A.WAV";
    ReadDescription(Prog, s, true);
    Prog.SygnalOpis.Tyt = Utf8ToMazovia("Żółta łódź");
    Prog.SygnalOpis.Ktg = "Muzyka";
    WriteDescription(Prog, s);
    return s.Adres;
  }
  SygnalType Record(const std::string& path) {
    SygnalType s;
    SetPlaceholder(s, 1);
    s.Adres = path;
    return s;
  }
  static QRgb Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y) & 0xFFFFFF; }

  VirtualBackend backend;
  Wyjscia wyjscia;
};

TEST_F(TDlgOpisNagrTest, ModesShowTheirButtons) {
  const std::string path = Make();
  TDlgOpisNagr d(Prog, &wyjscia);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Informacja o nagraniu"));
  ASSERT_EQ(d.Zakladki()->count(), 2);
  EXPECT_EQ(d.Zakladki()->tabText(0), QStringLiteral("Opisy"));
  EXPECT_EQ(d.Zakladki()->tabText(1), QStringLiteral("Czasy"));

  d.Przygotuj(Record(path), true);
  EXPECT_EQ(d.Zakladki()->currentIndex(), 1);
  EXPECT_FALSE(d.AkceptujButton()->isHidden());
  EXPECT_FALSE(d.CzyscButton()->isHidden());
  EXPECT_FALSE(d.ArchiwumButton()->isHidden());
  EXPECT_LT(d.OpuscButton()->geometry().right(), d.AkceptujButton()->geometry().left());

  d.Przygotuj(Record(path), false);
  EXPECT_TRUE(d.AkceptujButton()->isHidden());
  EXPECT_TRUE(d.CzyscButton()->isHidden());
  EXPECT_TRUE(d.ArchiwumButton()->isHidden());
  EXPECT_EQ(d.OpuscButton()->geometry().left(), d.AkceptujButton()->geometry().left());
}

TEST_F(TDlgOpisNagrTest, OpisyShowsTheTextsAndFactsAndSavesEdits) {
  const std::string path = Make();
  TDlgOpisNagr d(Prog, &wyjscia);
  d.Przygotuj(Record(path), true);
  auto* utwor = qobject_cast<QLineEdit*>(d.Kontrolka(kUtworEdit));
  ASSERT_NE(utwor, nullptr);
  EXPECT_EQ(utwor->text(), QStringLiteral("Żółta łódź"));
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Kontrolka(kKategoriaComboBox))->currentText(), QStringLiteral("Muzyka"));
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Kontrolka(kTyp1ComboBox))->count(), 39);
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TypEdit"))->text(), QStringLiteral("liniowy PCM,    16 bitów"));
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("CzestProbkEdit"))->text(), QStringLiteral("44100 Hz"));
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TrybEdit"))->text(), QStringLiteral("stereo"));
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("CzasEdit"))->text(), QStringLiteral(" 0m05s000"));
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("AdresEdit"))->text(), QStringLiteral("D:\\A.WAV"));

  utwor->setText(QStringLiteral("Zielona łąka"));
  Q_EMIT utwor->textEdited(utwor->text());
  d.AkceptujButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  SygnalType s = Record(path);
  ReadDescription(Prog, s, true);
  EXPECT_EQ(MazoviaToUtf8(Prog.SygnalOpis.Tyt), "Zielona łąka");
}

TEST_F(TDlgOpisNagrTest, ViewsShowTheEnvelopeThenTheOverview) {
  const std::string path = Make(0.25);
  TDlgOpisNagr d(Prog, &wyjscia);
  d.Przygotuj(Record(path), true);
  TWidokFali* whole = d.Widok(kWidokCalosc);
  const int x = whole->width() / 2, h = whole->height();
  // The envelope quadrilateral filled in blue while the overview is pending.
  EXPECT_EQ(Pixel(whole, x, h / 2 - 3), 0x0000FFu);
  EXPECT_EQ(Pixel(whole, x, 6), 0x0000FFu);
  for (int i = 0; i < 2000 && d.Logika().Przeglad_() == nullptr; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock.RunPending();
  }
  ASSERT_NE(d.Logika().Przeglad_(), nullptr);
  // A quarter-scale sine: bars a quarter of the height either side of the middle.
  EXPECT_EQ(Pixel(whole, x, h / 2 - 3), 0x0000FFu);
  EXPECT_EQ(Pixel(whole, x, h / 2 - 10), 0x0000FFu);
  EXPECT_NE(Pixel(whole, x, 6), 0x0000FFu);
  EXPECT_EQ(d.TrwaLabel()->text(), QStringLiteral("00:05.000"));
}

TEST_F(TDlgOpisNagrTest, MouseDragsAMarkerAndRightPressPreListens) {
  const std::string path = Make();
  TDlgOpisNagr d(Prog, &wyjscia);
  d.Przygotuj(Record(path), true);
  TWidokFali* begin = d.Widok(kWidokPoczatek);
  const int h = begin->height();
  const auto send = [&](QEvent::Type type, int x, int y, Qt::MouseButton b) {
    QMouseEvent e(type, QPointF(x, y), begin->mapToGlobal(QPointF(x, y)), b, b, Qt::NoModifier);
    QApplication::sendEvent(begin, &e);
  };
  // The new-beginning square sits at the bottom left of time 0.
  send(QEvent::MouseButtonPress, 3, h - 3, Qt::LeftButton);
  send(QEvent::MouseMove, 53, h - 3, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 53, h - 3, Qt::LeftButton);
  EXPECT_EQ(d.Logika().Czasy().NewStart, 500);
  EXPECT_EQ(d.Logika().Czasy().FadeIn, 500);
  EXPECT_EQ(d.IntroLabel()->text(), QStringLiteral("00:00.0"));  // intro before the new start
  EXPECT_EQ(d.TrwaLabel()->text(), QStringLiteral("00:04.500"));
  send(QEvent::MouseButtonPress, 100, h / 2, Qt::RightButton);
  EXPECT_TRUE(d.Logika().Odsluch());
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("S T O P"));
  d.PlayButton()->click();
  EXPECT_FALSE(d.Logika().Odsluch());
  EXPECT_EQ(d.PlayButton()->text(), QStringLiteral("P L A Y"));
}

// Typed punctuation and Polish letters through the real controls, for a WAV
// recording (tags in code page 1250) and an MP2 (a Mazovia side file): what
// the file can hold comes back exactly, the rest as its plain neighbour,
// never as a Polish letter.
TEST_F(TDlgOpisNagrTest, TypedTextComesBackAsTypedInBothKindsOfFile) {
  const std::string wav = Make();
  const std::string mp2 = Put("B.MP2", Repeat(Mp2Frame(), 100));
  for (const std::string& path : {wav, mp2}) {
    SCOPED_TRACE(path);
    TDlgOpisNagr d(Prog, &wyjscia);
    d.Przygotuj(Record(path), true);
    auto* utwor = qobject_cast<QLineEdit*>(d.Kontrolka(kUtworEdit));
    utwor->setText(QStringLiteral("Don’t Stop • Live Mix – Żółw"));
    Q_EMIT utwor->textEdited(utwor->text());
    auto* wyk = qobject_cast<QLineEdit*>(d.Kontrolka(kWykonawcaEdit));
    wyk->setText(QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ Café"));
    Q_EMIT wyk->textEdited(wyk->text());
    auto* nastroj = qobject_cast<QComboBox*>(d.Kontrolka(kNastrojComboBox));
    nastroj->setCurrentIndex(0);  // "1 – smutny", with an en dash
    ASSERT_EQ(nastroj->currentText(), QStringLiteral("1 – smutny"));
    d.AkceptujButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);

    TDlgOpisNagr again(Prog, &wyjscia);
    again.Przygotuj(Record(path), true);
    // Code page 1250 holds the en dash (away from the letters), Mazovia
    // does not.
    const std::string tytul = path == wav ? "Don't Stop * Live Mix – Żółw" : "Don't Stop * Live Mix - Żółw";
    EXPECT_EQ(qobject_cast<QLineEdit*>(again.Kontrolka(kUtworEdit))->text().toStdString(), tytul);
    EXPECT_EQ(qobject_cast<QLineEdit*>(again.Kontrolka(kWykonawcaEdit))->text(),
              QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ Café"));
    // The mood is kept by side files only (WAV tags have none for it).
    if (path == mp2) {
      EXPECT_EQ(qobject_cast<QComboBox*>(again.Kontrolka(kNastrojComboBox))->currentText(),
                QStringLiteral("1 - smutny"));
    }
    std::ostringstream out, err;
    const std::string file = (Dir / (path == wav ? "A.WAV" : "B.MP2")).string();
    ASSERT_EQ(DescribeCommand({file}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\nTyt=" + tytul + "\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\nWyk=Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ Café\n"), std::string::npos);
    if (path == mp2) {
      EXPECT_NE(out.str().find("\nNas=1 - smutny\n"), std::string::npos);
    }
  }
  // In the WAV file itself the texts are code page 1250.
  EXPECT_NE(ReadBytes(Dir / "A.WAV").find(Utf8ToCp1250("Don't Stop * Live Mix – Żółw")), std::string::npos);
}

// "Czyść" on "Opisy" empties the tab's controls only: the archive marks, the
// validity, the creation date and the other hidden fields are written back.
TEST_F(TDlgOpisNagrTest, ClearingOpisyKeepsTheHiddenFields) {
  const std::string path = Make();
  {
    SygnalType s = Record(path);
    ReadDescription(Prog, s, true);
    SygnalOpisType& o = Prog.SygnalOpis;
    o.Wyk = "Wykonawca";
    o.iobw = "30";
    o.idah = "1";
    o.iarh = "0";
    o.ICRD = "2004-03-01";
    o.IKEY = "klucze";
    o.iprg = "Audycja";
    o.IENG = "OPERATOR";
    WriteDescription(Prog, s);
    ASSERT_EQ(Prog.LastIoResult, 0);
  }
  TDlgOpisNagr d(Prog, &wyjscia);
  d.Przygotuj(Record(path), true);
  d.Zakladki()->setCurrentIndex(0);
  d.CzyscButton()->click();
  EXPECT_EQ(qobject_cast<QLineEdit*>(d.Kontrolka(kUtworEdit))->text(), QString());
  EXPECT_EQ(qobject_cast<QComboBox*>(d.Kontrolka(kKategoriaComboBox))->currentText(), QString());
  d.AkceptujButton()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);

  SygnalType s = Record(path);
  ReadDescription(Prog, s, true);
  const SygnalOpisType& o = Prog.SygnalOpis;
  EXPECT_EQ(o.Wyk, "");
  EXPECT_EQ(o.Ktg, "");
  EXPECT_EQ(o.iobw, "30");
  EXPECT_EQ(o.idah, "1");
  EXPECT_EQ(o.iarh, "0");
  EXPECT_EQ(o.ICRD, "2004-03-01");
  EXPECT_EQ(o.IKEY, "klucze");
  EXPECT_EQ(o.iprg, "Audycja");
  EXPECT_EQ(o.IENG, "OPERATOR");
}

// Every control of "Opisy" lies whole inside the tab, none over another,
// the recording's time among them.
TEST_F(TDlgOpisNagrTest, OpisyControlsDoNotOverlap) {
  const std::string path = Make();
  TDlgOpisNagr d(Prog, &wyjscia);
  d.Przygotuj(Record(path), true);
  d.Zakladki()->setCurrentIndex(0);
  d.show();
  QWidget* page = d.Zakladki()->widget(0);
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(page)) controls.push_back(w);
  ASSERT_GE(controls.size(), 24u * 2 + 8u * 2 + 1u);  // controls with labels, facts with labels, the button
  auto* czas = d.findChild<QLineEdit*>(QStringLiteral("CzasEdit"));
  ASSERT_NE(czas, nullptr);
  EXPECT_TRUE(czas->isVisibleTo(page));
  for (size_t i = 0; i < controls.size(); ++i) {
    const QRect a = controls[i]->geometry();
    EXPECT_TRUE(page->rect().contains(a)) << controls[i]->objectName().toStdString() << " leaves the tab";
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(a.intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
  }
  d.hide();
}

}  // namespace
}  // namespace pelorix
