/*
 * Drives the program's Qt dialog boxes through QtOperator and Dialogi. Each test queues its clicks
 * or keys with Then before calling the method that opens a modal box. That call does not return
 * until the box closes, so only the queued action can answer it. The tests check titles, fixed
 * sizes and button places, and which button or key gives which result code. They also check how
 * the input, progress, item-code and timed decision windows behave.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "core/Identity.h"
#include "support/QtApp.h"
#include "support/Zrzuty.h"
#include "ui/QtOperator.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgPodaj.h"
#include "ui/TDlgStan.h"
#include "station/Program.h"
#include "core/SimulatedClock.h"
#include "playlist/DecyzjaCzas.h"
#include "playlist/TDlgDecyzjaCzas.h"
#include "playlist/TDlgKod.h"

namespace pelorix {
namespace {

// Runs action once the modal box is up.
void Then(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// Only a press is sent, with no release. sendEvent delivers it at once, so the dialog has reacted
// before Key returns.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// dlg is declared after op and event because it binds to both. event keeps the command code of the
// last decision, which tests read with JestKomenda.
struct QtDialogs : ::testing::Test {
  QApplication& app = test::QtApp();
  QtOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
};

TEST_F(QtDialogs, AboutBoxShowsNameVersionAndDateAndClosesWithOpusc) {
  TDlgAutor& a = op.Autor();
  EXPECT_EQ(a.windowTitle(), QStringLiteral("Informacja o programie"));
  QStringList texts;
  for (const QLabel* l : a.findChildren<QLabel*>()) texts << l->text();
  for (const char* t : {"Nazwa:", "Wersja:", "Data utworzenia:", kNazwaProgramu, kWersja, kDataUtworzenia})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
  Then([&] {
    EXPECT_TRUE(a.isVisible());
    for (QPushButton* b : a.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Opuść")) b->click();
  });
  // ShowAbout waits in the modal box until the queued action clicks Opuść.
  op.ShowAbout();
  EXPECT_FALSE(a.isVisible());
}

TEST_F(QtDialogs, ErrorBoxShowsTheTableTextAndCloses) {
  EXPECT_EQ(op.Blad().windowTitle(), QStringLiteral("Błąd"));
  // The button is centred in the 392-pixel width: (392 - 75) / 2 = 158.5, placed at 159.
  EXPECT_EQ(op.Blad().size(), QSize(392, 118));
  EXPECT_EQ(op.Blad().Przycisk(0)->geometry(), QRect(159, 87, 75, 25));
  Then([&] { op.Blad().Przycisk(0)->click(); });
  // Code 2 with the file A.WAV gives the table line, and the file name in brackets after a leading
  // space.
  dlg.PokazBladKod(2, "", "A.WAV");
  EXPECT_EQ(op.Blad().Linia1(), QStringLiteral("Nie odnaleziono zbioru"));
  EXPECT_EQ(op.Blad().Linia2(), QStringLiteral(" (A.WAV)"));
  EXPECT_EQ(op.Info().windowTitle(), QStringLiteral("Informacja"));
}

TEST_F(QtDialogs, DecisionButtonsByVariantEnterAndEsc) {
  TDlgKomunikat& d = op.Decyzja();
  // "Tak wszystkie" sits in the leftmost button slot and Opuść in the rightmost one.
  EXPECT_EQ(d.Przycisk(kKodTakWszystkie)->geometry(), QRect(15, 87, 75, 25));
  EXPECT_EQ(d.Przycisk(kKodOpusc)->geometry(), QRect(303, 87, 75, 25));
  Then([&] {
    EXPECT_FALSE(d.Przycisk(kKodOpusc)->isVisibleTo(&d));
    Key(&d, Qt::Key_Escape);
  });
  // Variant 2 hides Opuść. Escape then answers kKodNie, which is also recorded in event.
  EXPECT_EQ(dlg.PokazDecyzja(T("Czy zakończyć ?"), "", 2), kKodNie);
  EXPECT_TRUE(event.JestKomenda(kKodNie));
  Then([&] {
    EXPECT_TRUE(d.Przycisk(kKodOpusc)->isVisibleTo(&d));
    EXPECT_FALSE(d.Przycisk(kKodTakWszystkie)->isVisibleTo(&d));
    Key(&d, Qt::Key_Return);
  });
  // Variant 3 shows Opuść but not "Tak wszystkie", and Return picks kKodTak.
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 3), kKodTak);
  Then([&] { d.Przycisk(kKodTakWszystkie)->click(); });
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 4), kKodTakWszystkie);
  Then([&] { d.Przycisk(kKodOpusc)->click(); });
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 3), kKodOpusc);
}

// Types text into a widget key by key, as the keyboard would.
void Type(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    // A key code of 0 with text makes the line edit insert the text. Each Polish letter here is
    // one QChar.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

void Backspace(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST_F(QtDialogs, InputBoxTakesTenTypedCharacters) {
  TDlgPodaj& p = op.Podaj();
  EXPECT_EQ(p.size(), QSize(368, 95));
  dlg.TekstPodaj = "stara";
  Then([&] {
    EXPECT_EQ(p.Pole()->text(), QStringLiteral("stara"));
    p.Pole()->clear();
    Type(p.Pole(), QStringLiteral("zażółć gęślą jaźń"));
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodAkceptuj);
  // 17 characters were typed but only the first ten are kept: "zażółć" (6), the space (7) and
  // "gęś" (10).
  EXPECT_EQ(dlg.TekstPodaj, T("zażółć gęś"));
  // A longer starting text is shown whole; it can be shortened, not lengthened.
  dlg.TekstPodaj = "abcdefghijkl";
  Then([&] {
    EXPECT_EQ(p.Pole()->text(), QStringLiteral("abcdefghijkl"));
    p.Pole()->end(false);
    Type(p.Pole(), QStringLiteral("m"));
    Backspace(p.Pole());
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodAkceptuj);
  // The twelve starting characters are shown. The typed "m" is refused and Backspace removes the
  // "l", leaving eleven.
  EXPECT_EQ(dlg.TekstPodaj, "abcdefghijk");
  // A password is typed unseen and does not stay in the box.
  dlg.TekstPodaj.clear();
  Then([&] {
    EXPECT_EQ(p.Pole()->echoMode(), QLineEdit::Password);
    Type(p.Pole(), QStringLiteral("TARV"));
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Podaj hasło dostępu", true), kKodAkceptuj);
  EXPECT_EQ(dlg.TekstPodaj, "TARV");
  // The field is cleared after a password is accepted.
  EXPECT_EQ(p.Pole()->text(), QString());
  dlg.TekstPodaj = "jawny";
  Then([&] {
    EXPECT_EQ(p.Pole()->echoMode(), QLineEdit::Normal);
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodAkceptuj);
  Then([&] {
    p.Pole()->clear();
    p.Akceptuj()->click();
  });
  // Accepting an empty field counts as leaving: the result is kKodOpusc and TekstPodaj becomes
  // empty.
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodOpusc);
  EXPECT_EQ(dlg.TekstPodaj, "");
}

TEST_F(QtDialogs, ProgressWindowHeightsAndInterrupt) {
  TDlgStan& s = op.Stan();
  dlg.StanStart("a", "Przerwij", true);
  EXPECT_EQ(s.height(), 120);
  EXPECT_TRUE(s.Przerwij()->isVisible());
  // The Przerwij button sits two button heights above the bottom: 120 - 25 - 25 = 70.
  EXPECT_EQ(s.Przerwij()->y(), 120 - 25 - 25);
  dlg.StanStart2("a", "", true);
  // With an empty button caption the window is 130 high and has no button; with false as the last
  // argument it shrinks to 80.
  EXPECT_EQ(s.height(), 130);
  EXPECT_FALSE(s.Przerwij()->isVisible());
  dlg.StanStart2("a", "", false);
  EXPECT_EQ(s.height(), 80);
  dlg.StanRazem = 4;
  dlg.StanStart("a", "Przerwij", true);
  dlg.StanPostep(1);
  // One step of StanRazem = 4 gives 1 / 4 = 25 percent.
  EXPECT_EQ(s.Procent(1), 25);
  EXPECT_FALSE(dlg.StanPrzerwij());
  s.Przerwij()->click();
  // The click sets the flag that StanPrzerwij reports.
  EXPECT_TRUE(dlg.StanPrzerwij());
  dlg.StanKoniec();
  EXPECT_FALSE(s.isVisible());
}

TEST_F(QtDialogs, ItemCodeWindowGivesTheCodeOfEachButton) {
  TDlgKod& k = op.Kod();
  EXPECT_EQ(k.windowTitle(), QStringLiteral("Kod pozycji playlisty"));
  // Code 8 has no button, which is checked after the loop.
  const std::pair<int, const char*> buttons[] = {
      {1, "Nagranie"}, {2, "Info"},     {3, "Break"},    {4, "Alarm"},    {5, "Reklama"},
      {6, "Dzwięk DJ"}, {7, "Reklama o"}, {9, "Jingiel"}, {11, "Promos"}, {12, "Sponsor"},
      {13, "Audycja"}, {14, "Whisper"},  {0, "Opuść"}};
  Then([&] {
    test::SaveScreenshot(k.grab().toImage(), "kod_pozycji.png");
    k.Przycisk(0)->click();
  });
  // The first opening is left by button 0 (Opuść), which gives 0.
  EXPECT_EQ(op.ChooseItemCode(), 0);
  for (const auto& [code, caption] : buttons) {
    QPushButton* b = k.Przycisk(code);
    ASSERT_NE(b, nullptr) << code;
    EXPECT_EQ(b->text(), QString::fromUtf8(caption));
    // Each button must lie wholly inside the window.
    EXPECT_TRUE(k.rect().contains(b->geometry())) << code;
    Then([b] { b->click(); });
    EXPECT_EQ(op.ChooseItemCode(), code);
  }
  EXPECT_EQ(k.Przycisk(8), nullptr);
  // Esc after a chosen code: the code is reset when the window opens.
  Then([&] { k.Przycisk(5)->click(); });
  EXPECT_EQ(op.ChooseItemCode(), 5);
  Then([&] { Key(&k, Qt::Key_Escape); });
  EXPECT_EQ(op.ChooseItemCode(), 0);
  Then([&] { k.close(); });
  // Closing the window from its frame also gives 0.
  EXPECT_EQ(op.ChooseItemCode(), 0);
}

TEST_F(QtDialogs, TimedDecisionWindowFollowsTheClock) {
  DataCzas ten;
  ten.Godzina = 10;
  // Only the hour is set, so the clock starts at 10:00:00.
  SimulatedClock clock(ten);
  Program p(clock, op);
  TDlgDecyzjaCzas& d = op.DecyzjaCzas();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Decyzja o emisji"));
  QString before, after;
  Then([&] {
    EXPECT_EQ(d.Linia1(), QStringLiteral("Czy wyemitować nagranie?"));
    EXPECT_EQ(d.Tytul(), QStringLiteral("DZWONEK"));
    EXPECT_EQ(d.Trwa(), QStringLiteral("03:00.000"));
    EXPECT_TRUE(d.Przycisk(kKodTak)->isVisibleTo(&d));
    EXPECT_TRUE(d.Przycisk(kKodNie)->isVisibleTo(&d));
    EXPECT_FALSE(d.Przycisk(kDecyzjaOpusc)->isVisibleTo(&d));
    before = d.Czas();
    test::SaveScreenshot(d.grab().toImage(), "decyzja_o_emisji.png");  // for anyone to look at, in the build folder
    clock.Advance(1000);
    after = d.Czas();
    Key(&d, Qt::Key_Escape);
  });
  // A duration of 180000 ms is shown as 03:00.000. The window shows the end time, 10:00:00 plus 3
  // minutes = 10:03:00. One simulated second later it shows 10:03:01.
  EXPECT_EQ(ZapytajOEmisji(p, T("Czy wyemitować nagranie?"), "DZWONEK", 180000, 2), kKodNie);
  EXPECT_EQ(before, QStringLiteral("10:03:00"));
  EXPECT_EQ(after, QStringLiteral("10:03:01"));
  // Closed: the clock no longer reaches the window.
  clock.Advance(5000);
  EXPECT_EQ(d.Czas(), QStringLiteral("10:03:01"));

  Then([&] {
    EXPECT_TRUE(d.Przycisk(kDecyzjaOpusc)->isVisibleTo(&d));
    d.Przycisk(kDecyzjaOpusc)->click();
  });
  // Variant 3 shows Opuść, which answers kDecyzjaOpusc. In variant 4, Return answers kKodTak. A
  // variant-2 window closed from its frame answers kKodNie.
  EXPECT_EQ(ZapytajOEmisji(p, "a", "b", 1000, 3), kDecyzjaOpusc);
  Then([&] { Key(&d, Qt::Key_Return); });
  EXPECT_EQ(ZapytajOEmisji(p, "a", "b", 1000, 4), kKodTak);
  Then([&] { d.close(); });
  EXPECT_EQ(ZapytajOEmisji(p, "a", "b", 1000, 2), kKodNie);
}

}  // namespace
}  // namespace pelorix
