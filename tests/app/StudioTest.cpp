#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QDialog>
#include <QTimer>

#include "app/Studio.h"
#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "library/BazaNagran.h"
#include "mainwindow/TPelo.h"
#include "playlist/Silnik.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/PanelSingli.h"
#include "singles/TPaneleSingli.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

// The whole console on the simulated clock and a virtual sound device.
struct StudioFixture : ::testing::Test {
  test::KeepCurrentPath keepCwd;  // first: restored after the studio has ended
  QApplication& app = test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  std::unique_ptr<Studio> studio;

  void SetUp() override {
    test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKanal1=1\r\n");
    studio = std::make_unique<Studio>(clock, op, backend, dir.Path(), std::vector<std::string>{}, nullptr);
    Playlista& l = studio->Prog().Lista;
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "UTWOR" + std::to_string(i) + ".WAV";
      test::WriteWav16(dir / name, 8000, 1, test::SineSamples(8000 * 20, 1, 8000, 440.0 * i, 0.5));
      PozycjaType p;
      p.Typ = kTypSND;
      p.Ide = "UTWOR" + std::to_string(i);
      p.Adr = studio->Prog().KatalogProgramu + "\\" + name;
      p.Trw = 20000;
      p.Emi = 10 * 3600000 + (i - 1) * 20000;
      p.Tyt = "Tytul " + std::to_string(i);
      p.Wyk = "Wykonawca " + std::to_string(i);
      l.WstawPozycje(i, p);
    }
    l.Biezaca = l.Nastepna = 1;
    ASSERT_TRUE(studio->Pokaz());
  }
};

TEST_F(StudioFixture, EnterStartsTheCurrentItemOnPlayerOne) {
  TPelo& w = studio->Okno();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(studio->Emisja().NaAntenie(1));
  clock.Advance(5000);  // display ticks run on the clock
  EXPECT_EQ(w.EtykietaOdtwarzacza(1)->text().toStdString().size(), 5u);
  EXPECT_EQ(w.EtykietaOdtwarzacza(1)->text(), QStringLiteral("00:15"));  // 20 s item, 5 s played
  const auto& m = studio->Prog().Lista.Odtwarzacz[1];
  EXPECT_EQ(m.Tytul, "Tytul 1");
  EXPECT_EQ(m.PozycjaListy, 1);
  // The bar shows the played part in black.
  const QImage& img = w.Obraz();
  const Prostokat bar = w.Skala().ProstokatSkalaWH(9, 23, 209, 10).Wciety(2);
  EXPECT_EQ(img.pixel(bar.Left + 3, bar.Top + 2) & 0xFFFFFF, kCzarny);
  EXPECT_NE(img.pixel(bar.Right - 3, bar.Top + 2) & 0xFFFFFF, kCzarny);
  // Space stops all.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&w, &space);
  EXPECT_FALSE(studio->Emisja().NaAntenie(1));
}

// Playout leaves the emission counters alone: only the database window
// changes them, and the file is never written behind its back.
TEST_F(StudioFixture, APlayedRecordingLeavesTheDatabaseAsItIs) {
  BazaNagran b;
  b.Pozycje.resize(1);
  b.Pozycje[0].Tytul = "Tytul 1";
  b.Pozycje[0].Adres = studio->Prog().Lista[1].Adr;
  b.SortujWszystko();
  b.OdbudujPozycje();
  const std::string bytes = b.Zapisz();
  test::WriteBytes(dir / "BAZA.BAZ", bytes);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&studio->Okno(), &enter);
  ASSERT_TRUE(studio->Emisja().NaAntenie(1));
  clock.Advance(25000);
  ASSERT_FALSE(studio->Emisja().NaAntenie(1));
  EXPECT_EQ(test::ReadBytes(dir / "BAZA.BAZ"), bytes);
  EXPECT_FALSE(studio->Prog().Baza.BazaWczytana);
}

TEST_F(StudioFixture, AutomatButtonLightsWithTheEngine) {
  TPelo& w = studio->Okno();
  QKeyEvent ctrlT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);  // "Au~tomat"
  QApplication::sendEvent(&w, &ctrlT);
  EXPECT_TRUE(studio->Emisja().TrybAutomat);
  clock.Advance(400);
  EXPECT_TRUE(w.Konsole().Automat.Stan);
}

// "~Baza" and "Miks~y" open their windows: cancelled or refused, nothing
// changes and the engine's idle flag is set again.
TEST_F(StudioFixture, BazaAndMiksyLeaveTheListAsItWasWhenCancelled) {
  TPelo& w = studio->Okno();
  Konsola& k = w.Konsole();
  Playlista& l = studio->Prog().Lista;
  const auto press = [&w](const BUTTONType& b) {
    const QPointF at((b.R.Left + b.R.Right) / 2, (b.R.Top + b.R.Bottom) / 2);
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  // "~Baza" asks for a recording through the database window; cancelled,
  // nothing is inserted.
  press(k.Baza);
  ASSERT_FALSE(op.Shown.empty());
  EXPECT_EQ(op.Shown.back(), "Baza: Baza nagrań");
  EXPECT_EQ(l.Liczba, 3);
  EXPECT_TRUE(studio->Emisja().Bezczynny);
  // "Miks~y" on the last item: there is no transition after it.
  l.Biezaca = 3;
  press(k.Miksy);
  ASSERT_FALSE(op.Shown.empty());
  EXPECT_EQ(op.Shown.back(), "Informacja: Nie można ustawić miksów | (nie ma następnego nagrania)");
  EXPECT_TRUE(studio->Emisja().Bezczynny);
}

// "Miks~y" opens the mix editor modally while player 1 is on air: the
// engine's ticks go on (the item keeps playing and its time runs), the
// desk's edges are held off (the idle flag is clear) until it closes.
TEST_F(StudioFixture, MiksyOpensTheEditorWhileTheListPlaysOn) {
  TPelo& w = studio->Okno();
  Silnik& s = studio->Emisja();
  s.Play();
  ASSERT_TRUE(s.NaAntenie(1));
  const int32_t left = s.Pozostalo(1);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edycja playlisty"));
    EXPECT_FALSE(s.Bezczynny);
    clock.Advance(3000);
    EXPECT_TRUE(s.NaAntenie(1));
    EXPECT_NEAR(s.Pozostalo(1), left - 3000, 300);
    seen = true;
    editor->reject();
  });
  const BUTTONType& b = w.Konsole().Miksy;
  const QPointF at((b.R.Left + b.R.Right) / 2, (b.R.Top + b.R.Bottom) / 2);
  QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(s.Bezczynny);
  EXPECT_TRUE(s.NaAntenie(1));
}

const BUTTONType* ButtonCaptioned(const std::vector<BUTTONType*>& all, const std::string& caption) {
  for (const BUTTONType* b : all)
    if (BUTTON_Napis(*b) == caption) return b;
  return nullptr;
}

// The singles panel drawn with its set and singles; F1 plays on player 1
// and turns its button red at the next display tick; Ctrl+F2 changes the
// set; a press on "Wstaw" lights it.
TEST_F(StudioFixture, SinglesPanelDrawsPlaysAndTakesKeysAndClicks) {
  TPelo& w = studio->Okno();
  KartaSingli& karta = studio->Single();
  Singiel& s = karta.Zestaw().Single[0];
  s.Tytul = "DZWONEK";
  s.Adres = studio->Prog().KatalogProgramu + "\\UTWOR2.WAV";
  s.Trwanie = 200;
  karta.Przerysuj = true;
  clock.Advance(200);
  std::vector<BUTTONType*> all = w.Konsole().PrzyciskiPaneli;
  const BUTTONType* f1 = ButtonCaptioned(all, "F1");
  ASSERT_NE(f1, nullptr);
  const QImage& img = w.Obraz();
  const auto face = [&](const BUTTONType& b) { return img.pixel(b.R.Left + 3, (b.R.Top + b.R.Bottom) / 2) & 0xFFFFFF; };
  const QRgb before = face(*f1);
  QKeyEvent f1key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&w, &f1key);
  EXPECT_TRUE(studio->Emisja().NaAntenie(1));
  clock.Advance(400);
  EXPECT_TRUE(s.NaAntenie);
  EXPECT_NE(face(*f1), before);
  // The set button of set 1 gets its red frame.
  const BUTTONType* set1 = ButtonCaptioned(all, "1");
  ASSERT_NE(set1, nullptr);
  EXPECT_EQ(img.pixel(set1->R.Left - 2, (set1->R.Top + set1->R.Bottom) / 2) & 0xFFFFFF, kCzerwony);

  QKeyEvent ctrlF2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
  QApplication::sendEvent(&w, &ctrlF2);
  EXPECT_EQ(karta.Biezacy, 2);
  const BUTTONType* wstaw = ButtonCaptioned(all, "Wstaw");
  ASSERT_NE(wstaw, nullptr);
  const QPointF at((wstaw->R.Left + wstaw->R.Right) / 2, (wstaw->R.Top + wstaw->R.Bottom) / 2);
  QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
  EXPECT_EQ(karta.Tryb, kSingleWstaw);
  EXPECT_TRUE(wstaw->Stan);
  // Alt+C reads a set: the singles catalog is asked (cancelled here).
  QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier);
  QApplication::sendEvent(&w, &altC);
  ASSERT_FALSE(op.Shown.empty());
  EXPECT_NE(op.Shown.back().find("Palety singli"), std::string::npos);
}

// The timelist panel: rows drawn, the keypad moves the cursor, a second
// click on the cursor's row plays it, Ctrl+H switches synchronous mode on.
TEST_F(StudioFixture, TimelistPanelTakesKeypadClicksAndSynchronousMode) {
  TPelo& w = studio->Okno();
  ListaSynchroniczna& t = studio->TLista();
  std::vector<TElemTListy> el(2);
  for (int i = 0; i < 2; ++i) {
    el[static_cast<size_t>(i)].Tytul = "EL" + std::to_string(i + 1);
    el[static_cast<size_t>(i)].Adres = studio->Prog().KatalogProgramu + "\\UTWOR3.WAV";
    el[static_cast<size_t>(i)].Czas = 11 * 3600 + i;
  }
  t.Ustaw(el);
  clock.Advance(200);
  const UkladTListy u = UlozTListe(w.Skala());
  const QImage& img = w.Obraz();
  // The list's name in its field: "Nie_ma" without one, then the name read.
  const Prostokat pole = studio->Panele().PoleNazwy();
  ASSERT_GE(pole.Right - pole.Left, 40);
  const auto field = [&] { return img.copy(pole.Left, pole.Top, pole.Right - pole.Left, pole.Bottom - pole.Top); };
  const auto white = [](const QImage& f) {
    int n = 0;
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x) n += (f.pixel(x, y) & 0xFFFFFF) == kBialy;
    return n;
  };
  const QImage nieMa = field();
  EXPECT_GT(white(nieMa), 10);
  t.Nazwa = "WIECZOR";
  t.Przerysuj = true;
  clock.Advance(200);
  EXPECT_GT(white(field()), 10);
  EXPECT_NE(field(), nieMa);
  // The cursor's row is aqua.
  EXPECT_EQ(img.pixel(u.Lista.Right - 3, u.Lista.Top + 2) & 0xFFFFFF, kAqua);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_2, Qt::KeypadModifier);
  QApplication::sendEvent(&w, &down);
  EXPECT_EQ(t.Kursor, 2);
  const QPointF row(u.Lista.Left + 20, u.Lista.Top + u.WysokoscWiersza / 2);
  for (int i = 0; i < 2; ++i) {
    QMouseEvent e(QEvent::MouseButtonPress, row, w.mapToGlobal(row), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }
  EXPECT_TRUE(studio->Emisja().NaAntenie(1));
  EXPECT_EQ(t.El(1).Stan, kElementWyemitowany);
  QKeyEvent ctrlH(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier);
  QApplication::sendEvent(&w, &ctrlH);
  EXPECT_TRUE(t.Synchro);
  clock.Advance(400);
  // SynchLabel shows the time of the next waiting element.
  bool shown = false;
  for (QLabel* l : w.findChildren<QLabel*>()) shown = shown || l->text() == QStringLiteral("11:00:01");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(w.Konsole().PrzyciskiPaneli.empty());
}

// "Zapis" writes the profile, "Odcz." reads it back into the cart and the
// AutoStop mode; both only while players 1 and 2 are idle.
TEST_F(StudioFixture, ProfileWriteAndReadRestoreModesNamesAndSingles) {
  TPelo& w = studio->Okno();
  Program& p = studio->Prog();
  KartaSingli& karta = studio->Single();
  karta.Zestaw(2).Nazwa = "WIECZOR";
  karta.Zestaw(2).Kolejno = true;
  karta.Zestaw(2).Single[3].Tytul = "GONG";
  karta.Zestaw(2).Single[3].Adres = p.KatalogProgramu + "\\UTWOR1.WAV";
  karta.Dane.Kaczka = true;
  p.TrybAutoStop = false;
  op.Say(kKodAkceptuj, "OPERATOR_DLUGI");  // cut to OPERATOR_D
  w.Konsole().Wykonaj(kPeloZapisProfilu);
  ASSERT_TRUE(std::filesystem::exists(dir / "OPERATOR_D.PRO"));

  karta.Inicjuj();
  p.TrybAutoStop = true;
  op.Files.push_back(p.KatalogProgramu + "\\OPERATOR_D.PRO");
  w.Konsole().Wykonaj(kPeloOdczytProfilu);
  EXPECT_FALSE(p.TrybAutoStop);
  EXPECT_TRUE(karta.Dane.Kaczka);
  EXPECT_EQ(karta.Napisy[1], "WIECZOR");
  EXPECT_TRUE(karta.Zestaw(2).Kolejno);
  EXPECT_EQ(karta.Zestaw(2).Single[3].Tytul, "GONG");
  EXPECT_EQ(karta.Zestaw(2).Single[3].Trwanie, 200u);
  EXPECT_EQ(karta.NazwaProfilu, "OPERATOR_D");
  clock.Advance(400);
  EXPECT_FALSE(w.Konsole().AutoStop.Stan);

  // Writing again under a name that exists after the cut asks first.
  op.Say(kKodAkceptuj, "OPERATOR_DXYZ");
  op.Say(kKodNie);
  op.Say(kKodOpusc);
  const size_t shown = op.Shown.size();
  w.Konsole().Wykonaj(kPeloZapisProfilu);
  bool asked = false;
  for (size_t i = shown; i < op.Shown.size(); ++i) asked = asked || op.Shown[i].find("istnieje") != std::string::npos;
  EXPECT_TRUE(asked);
  // "Nie_ma" is refused.
  op.Say(kKodAkceptuj, "Nie_ma");
  w.Konsole().Wykonaj(kPeloZapisProfilu);
  EXPECT_FALSE(std::filesystem::exists(dir / "Nie_ma.PRO"));
}

}  // namespace
}  // namespace pelorix
