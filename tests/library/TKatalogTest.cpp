#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QTimer>
#include <filesystem>

#include "core/CodePages.h"
#include "library/TKatalog.h"
#include "ui/QtOperator.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgStan.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/Zrzuty.h"
#include "ui/QtKlawisze.h"

namespace pelorix {
namespace {

using test::WriteBytes;

struct TKatalogFixture : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  StanZdarzen events;
  std::unique_ptr<TKatalog> win;
  std::vector<std::string> played;

  void SetUp() override {
    f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
    win = std::make_unique<TKatalog>(f.Prog, events);
    OperacjeKatalogu op;
    op.Odsluch = [this](const std::string&, const std::string& path) { played.push_back(path); };
    win->WypelnijZadania(op);
  }
  void Files(const std::string& folder, int n) {
    for (int i = 1; i <= n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "F%02d.MP2", i);
      WriteBytes(f.Dir / folder / name, std::string(static_cast<size_t>(i), 'x'));
    }
  }
  KatStan Request(const std::string& folder, const std::string& mask = ".MP2:.MP3") {
    KatStan r = win->Zadania().Nagrania;
    r.Folder = folder;
    r.Maska = mask;
    return r;
  }
  Kolor At(int x, int y) const { return win->Obraz().pixel(x, y) & 0xFFFFFF; }
  bool Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return win->Klawisz(KodKlawiszaQt(qtKey, mods));
  }
  // Any pixel of the colour in the rectangle.
  bool Has(const Prostokat& r, Kolor c) const {
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x)
        if (At(x, y) == c) return true;
    return false;
  }
  bool Shown(const std::string& text) const {
    for (const auto& s : f.Operator.Shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(QtKlawisze, QtKeysGiveTheBiosCodes) {
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_A, Qt::NoModifier), 0x1E61);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_A, Qt::ShiftModifier), 0xFFFF);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier), 0xFFFF);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_1, Qt::ControlModifier), 0xFFFF);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_L, Qt::ControlModifier), 0x260C);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_X, Qt::AltModifier), 0x2D00);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_F11, Qt::NoModifier), 0x4500);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_F12, Qt::NoModifier), 0x8600);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_F11, Qt::ShiftModifier), 0xFFFF);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_F9, Qt::ControlModifier), 0x6600);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Enter, Qt::KeypadModifier), 0x1C0D);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Plus, Qt::KeypadModifier), 0x4E2B);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Plus, Qt::NoModifier), 0xFFFF);  // "+" of the main keyboard
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Minus, Qt::KeypadModifier), 0x4A2D);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_7, Qt::KeypadModifier), 0x4737);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_7, Qt::NoModifier), 0x0837);
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Home, Qt::KeypadModifier), 0x4700);  // keypad without Num Lock
  EXPECT_EQ(KodKlawiszaQt(Qt::Key_Adiaeresis, Qt::NoModifier), 0xFFFF);
}

TEST_F(TKatalogFixture, FaceButtonsAndTheirVisibility) {
  Files("m", 3);
  win->Otworz(Request("C:\\M"));
  EXPECT_EQ(win->width(), 532);
  EXPECT_EQ(win->height(), 353);
  // The list is a black field; the lit sort button ("~Nazwa") is red.
  EXPECT_EQ(At(200, 270), kCzarny);
  EXPECT_EQ(At(450, 100), kCzerwony);
  EXPECT_EQ(At(450, 125), kSzary);  // "~Data" not lit
  EXPECT_TRUE(win->Przycisk(kKatSortTyp).Widoczny);
  EXPECT_FALSE(win->Przycisk(kKatKasuj).Widoczny);  // the recordings request may not delete
  EXPECT_EQ(win->Przycisk(kKatPrzycisk2).Tytul, "~Play");
  EXPECT_EQ(At(320, 330), kSzary);  // "~Akt." drawn
  EXPECT_FALSE(win->Przycisk(kKatFolder1 + 7).Widoczny);

  // Singles sets: a single extension hides "~Typ"; deleting is offered.
  KatStan sets = win->Zadania().Palety;
  sets.Folder = "C:\\M";
  win->Otworz(sets);
  EXPECT_FALSE(win->Przycisk(kKatSortTyp).Widoczny);
  EXPECT_TRUE(win->Przycisk(kKatKasuj).Widoczny);
  EXPECT_FALSE(win->Przycisk(kKatPrzycisk1).Widoczny);
  EXPECT_EQ(At(450, 170), kTloPrzycisku);  // where "~Typ" would be
  // An empty folder of files says so in white.
  EXPECT_TRUE(Has({20, 85, 300, 120}, kBialy));

  // Fourteen folder buttons in two rows.
  f.Prog.Konfiguracja.Katalogi.Czy14Katalogow = true;
  win->Otworz(Request("C:\\M"));
  EXPECT_TRUE(win->Przycisk(kKatFolder1 + 13).Widoczny);
  EXPECT_EQ(win->Przycisk(kKatFolder1 + 13).R.Top, 20);
  EXPECT_EQ(win->Przycisk(kKatFolder1).R.Top, 4);
}

TEST_F(TKatalogFixture, ExactlyTenFilesEndAndPageDown) {
  Files("m", 10);
  f.Prog.Konfiguracja.Katalogi.CzyNadkatalog = false;
  win->Otworz(Request("C:\\M"));
  ASSERT_EQ(win->Logika().Liczba(), 10);
  const Prostokat first = TKatalog::RamkaWiersza(1), tenth = TKatalog::RamkaWiersza(10);
  EXPECT_EQ(At(first.Left, first.Top), kBialy);  // the frame on row 1
  Key(Qt::Key_End);
  EXPECT_EQ(win->Logika().Pierwszy(), 1);
  EXPECT_EQ(win->Logika().WierszKursora(), 10);
  EXPECT_EQ(At(tenth.Left, tenth.Top), kBialy);
  EXPECT_EQ(At(first.Left, first.Top), kCzarny);  // the old frame erased
  EXPECT_EQ(At(first.Right + 1, first.Bottom + 1), kCzarny);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(win->Logika().Pierwszy(), 1);
  EXPECT_EQ(win->Logika().WierszKursora(), 10);
  // The "1" button goes back to the first entry.
  const Prostokat one = win->Przycisk(kKatPierwsza).R;
  win->Mysz(1, one.Right, one.Bottom);  // the edge pixel still presses it
  EXPECT_EQ(win->Logika().WierszKursora(), 1);
}

TEST_F(TKatalogFixture, LetterJumpsToFilesOnlyAndMouseSelects) {
  std::filesystem::create_directories(f.Dir / "m" / "Kfolder");
  WriteBytes(f.Dir / "m" / "alfa.mp2", "1");
  WriteBytes(f.Dir / "m" / "kappa.mp2", "1");
  WriteBytes(f.Dir / "m" / "Kilo.mp3", "1");
  win->Otworz(Request("C:\\M"));
  // .., Kfolder, alfa, kappa, Kilo
  ASSERT_EQ(win->Logika().Liczba(), 5);
  Key(Qt::Key_K);
  EXPECT_EQ(win->Logika().Kursor()->NazwaPelna(), "kappa.mp2");
  EXPECT_EQ(At(TKatalog::RamkaWiersza(4).Left, TKatalog::RamkaWiersza(4).Top), kBialy);

  // A left press moves the cursor; a right press marks (status in red);
  // a second left press on the cursor's row accepts.
  const Prostokat row5 = TKatalog::RamkaWiersza(5);
  EXPECT_FALSE(win->Mysz(1, 100, row5.Top + 5));
  EXPECT_EQ(win->Logika().WierszKursora(), 5);
  win->Mysz(2, 100, TKatalog::RamkaWiersza(3).Top + 5);
  EXPECT_TRUE(win->Logika().Wpisy()[2].Zaznaczony);
  EXPECT_TRUE(Has(TKatalog::kStatus.Wciety(2), kCzerwony));
  const Prostokat row3 = TKatalog::RamkaWiersza(3);
  EXPECT_TRUE(Has({20, row3.Top + 2, 400, row3.Bottom - 2}, 0x0000FF));  // the marked row is blue
  Key(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_FALSE(win->Logika().Wpisy()[2].Zaznaczony);
  EXPECT_FALSE(Has(TKatalog::kStatus.Wciety(2), kCzerwony));
  // A picture of the window for anyone to look at, in the build folder.
  test::SaveScreenshot(win->Obraz(), "katalog.png");
  EXPECT_TRUE(win->Mysz(1, 100, TKatalog::RamkaWiersza(3).Top + 5));
  EXPECT_TRUE(win->Wybrano());
  const KatStan out = win->Zamknij();
  EXPECT_EQ(out.WybranyZbior, "alfa.mp2");
  EXPECT_EQ(out.WybranaNazwa, "alfa");
  EXPECT_EQ(out.WybranaSciezka, "C:\\M\\alfa.mp2");
}

TEST_F(TKatalogFixture, GuardsAnswerThroughTheDialogs) {
  Files("m", 2);
  KatStan lists = win->Zadania().Playlisty;
  lists.Maska = ".MP2";
  lists.Folder = "C:\\M";
  lists.WybranaSciezka = "C:\\M\\F01.MP2";  // the file in use
  win->Otworz(lists);
  Key(Qt::Key_Down);
  ASSERT_EQ(win->Logika().Kursor()->NazwaPelna(), "F01.MP2");
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Shown("Nie można skasować - zbiór używany")) << ::testing::PrintToString(f.Operator.Shown);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "m" / "F01.MP2"));

  // "Katalo~g .." by its hot key in a drive root.
  win->Otworz(Request("C:"));
  Key(Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(Shown("(katalog główny dysku)"));
  EXPECT_FALSE(win->Zakonczono());

  // "~Akt." without a network folder.
  win->Otworz(Request("C:\\M"));
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(Shown("Nie ma katalogu sieciowego:"));
  // "~Play" hands the cursor's file to the pre-listen hook.
  Key(Qt::Key_Down);
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(played, (std::vector<std::string>{"C:\\M\\F01.MP2"}));
  // Escape cancels.
  EXPECT_TRUE(Key(Qt::Key_Escape));
  EXPECT_FALSE(win->Wybrano());
}

TEST_F(TKatalogFixture, FolderButtonsAndParentFolder) {
  Files("m/sub", 1);
  f.Prog.Konfiguracja.Katalogi.Przyciski[1] = {"MUZYKA", "C:\\M"};
  win->Otworz(Request("C:\\M\\SUB"));
  Key(Qt::Key_F2);
  EXPECT_EQ(win->Logika().Folder(), "C:\\M");
  EXPECT_EQ(win->Logika().PrzyciskBiezacegoFolderu(), 2);
  const Prostokat b2 = win->Przycisk(kKatFolder1 + 1).R;
  EXPECT_EQ(At(b2.Left + 3, b2.Top + 3), kCzerwony);  // lit for the current folder
  // Enter on the "sub" folder changes into it; "Katalo~g .." goes back up.
  Key(Qt::Key_Down);
  ASSERT_EQ(win->Logika().Kursor()->Nazwa, "sub");
  Key(Qt::Key_Return);
  EXPECT_EQ(win->Logika().Folder(), "C:\\M\\sub");
  EXPECT_FALSE(win->Zakonczono());
  const Prostokat up = win->Przycisk(kKatNadkatalog).R;
  win->Mysz(1, up.Left + 2, up.Top + 2);
  EXPECT_EQ(win->Logika().Folder(), "C:\\M");
}

TEST_F(TKatalogFixture, ChoosingThroughTheOperatorPortIsModalAndRemembered) {
  Files("lists", 3);
  WriteBytes(f.Dir / "lists" / "DZIEN.MIX", "x");
  FileRequest r;
  r.Folder = "C:\\LISTS";
  r.Mask = ".PRG:.SEL:.MIX";
  r.Chosen = "DZIEN.MIX";
  bool wasVisible = false;
  QTimer::singleShot(0, [&] {
    wasVisible = win->isVisible();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(win.get(), &enter);
  });
  const auto chosen = win->WybierzZbior(r);
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(win->isVisible());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, "C:\\LISTS\\DZIEN.MIX");
  EXPECT_EQ(win->Zadania().Playlisty.Folder, "C:\\LISTS");

  // Cancelled: nothing chosen; the recordings request opens in mode 3 when asked.
  FileRequest rec;
  rec.Mask = ".WAV:.MP2:.MP3";
  rec.Tryb = 3;
  rec.BezOdsluchu = true;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(win->Logika().Tryb(), 3);
    EXPECT_FALSE(win->Przycisk(kKatPrzycisk2).Widoczny);
    win->close();
  });
  EXPECT_FALSE(win->WybierzZbior(rec).has_value());
  EXPECT_EQ(f.Prog.Konfiguracja.Katalogi.Tryb, 3);  // the mode is kept on closing
}

// Opened again in the same mode, the catalog stands on the file chosen last
// time there, not on "..".
TEST_F(TKatalogFixture, ReopensOnTheFileChosenLastTime) {
  Files("m", 3);
  FileRequest r;
  r.Folder = "C:\\M";
  r.Mask = ".WAV:.MP2:.MP3";
  QTimer::singleShot(0, [&] {
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(win.get(), &enter);
  });
  const auto chosen = win->WybierzZbior(r);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, "C:\\M\\F02.MP2");

  FileRequest again;
  again.Mask = ".WAV:.MP2:.MP3";
  std::string at;
  QTimer::singleShot(0, [&] {
    at = win->Logika().Kursor() ? win->Logika().Kursor()->NazwaPelna() : "";
    win->close();
  });
  EXPECT_FALSE(win->WybierzZbior(again).has_value());
  EXPECT_EQ(at, "F02.MP2");
}

// The text pixels of grid columns [from, to) on page row k, inside the
// cursor frame's edges.
Prostokat RowArea(int k, float from, float to) {
  const Prostokat r = TKatalog::RamkaWiersza(k);
  return {SiatkaX(from), r.Top + 2, SiatkaX(to) - 1, r.Bottom - 2};
}

TEST_F(TKatalogFixture, DescriptionMarksStayReadableAndScreenshotsOfTheFourModes) {
  Files("m", 3);
  KatStan r = Request("C:\\M");
  r.Opis = [](const std::string& path) -> std::string {
    if (path.find("F01") != std::string::npos) return T("| >>> Brak DATY ważności <<<");
    if (path.find("F02") != std::string::npos) return "|Stara audycja";
    return "Audycja";
  };
  f.Prog.Konfiguracja.Katalogi.Tryb = 3;
  win->Otworz(r);
  ASSERT_EQ(win->Logika().Tryb(), 3);
  // Rows: "..", F01, F02, F03. The marked texts keep their black on a
  // light ground of their own; an unmarked one is white shadow text.
  const auto readableBlack = [&](int k) {
    const Prostokat area = RowArea(k, 17.5f, 44.5f);
    int ground = 0, ink = 0;
    for (int y = area.Top; y <= area.Bottom; ++y)
      for (int x = area.Left; x <= area.Right; ++x) {
        if (At(x, y) == kTloPrzycisku) ++ground;
        // black ink with the light ground beside it
        if (At(x, y) == kCzarny && x > area.Left && At(x - 1, y) == kTloPrzycisku) ++ink;
      }
    return ground > 100 && ink > 10;
  };
  EXPECT_TRUE(readableBlack(2));
  EXPECT_TRUE(readableBlack(3));
  EXPECT_FALSE(Has(RowArea(4, 17.5f, 44.5f), kTloPrzycisku));
  EXPECT_TRUE(Has(RowArea(4, 17.5f, 44.5f), kBialy));

  for (int mode = 1; mode <= 4; ++mode) {
    f.Prog.Konfiguracja.Katalogi.Tryb = mode;
    win->Otworz(r);
    EXPECT_EQ(win->Logika().Tryb(), mode);
    EXPECT_TRUE(test::SaveScreenshot(win->Obraz(), "katalog-tryb" + std::to_string(mode) + ".png"));
  }
}

TEST_F(TKatalogFixture, ParentFolderShowsNoDate) {
  Files("m/sub", 1);
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    f.Prog.Konfiguracja.Katalogi.Tryb = mode;
    win->Otworz(Request("C:\\M"));
    ASSERT_EQ(win->Logika().Wpisy()[0].Nazwa, "..");
    ASSERT_EQ(win->Logika().Wpisy()[1].Nazwa, "sub");
    const float date = mode == 2 ? 36.5f : 44.5f;
    // "sub" shows its date in yellow; ".." shows none.
    EXPECT_FALSE(Has(RowArea(1, date, 52.5f), kZolty));
    EXPECT_TRUE(Has(RowArea(2, date, 52.5f), kZolty));
  }
}

// A click as the window system gives it: to the button's top-level window,
// which delivers it only when no modal window blocks that window.
void ClickThroughItsWindow(QWidget* button) {
  QWidget* top = button->window();
  ASSERT_NE(top->windowHandle(), nullptr);
  const QPointF at = button->mapTo(top, button->rect().center());
  const QPointF global = button->mapToGlobal(button->rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &press);
  QApplication::sendEvent(top->windowHandle(), &release);
}

TEST(TKatalogModal, PrzerwijStopsAnUpdateStartedInTheModalCatalog) {
  test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  QtOperator op;
  Program prog{clock, op};
  // C:\M is local and empty; its network counterpart H:\M holds a large
  // recording and a small one.
  WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nDyskC=" + dir.Path().string() +
                                      "\r\nDyskH=" + (dir / "h").string() + "\r\n");
  std::filesystem::create_directories(dir / "m");
  WriteBytes(dir / "h" / "m" / "A.MP2", "");
  std::filesystem::resize_file(dir / "h" / "m" / "A.MP2", 48u << 20);
  WriteBytes(dir / "h" / "m" / "B.MP2", "small");
  StartProgram(prog, dir.Path(), {});
  StanZdarzen events;
  TKatalog win(prog, events);
  win.WypelnijZadania({});
  KatStan request = win.Zadania().Nagrania;
  request.Folder = "C:\\M";

  bool asked = false, clicked = false, partial = false;
  QTimer operatorHand;  // answers the boxes and presses "Przerwij" once the copy is under way
  operatorHand.setInterval(2);
  QObject::connect(&operatorHand, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<TDlgKomunikat*>(QApplication::activeModalWidget())) {
      if (box->Linia1() == QStringLiteral("Czy przerwać aktualizowanie ?")) asked = true;
      box->Przycisk(kKodTak)->click();
      return;
    }
    TDlgStan& progress = op.Stan();
    if (!clicked && progress.isVisible() && progress.Procent(1) >= 2) {
      clicked = true;
      partial = !std::filesystem::is_empty(dir / "m");
      ClickThroughItsWindow(progress.Przerwij());
    }
  });
  operatorHand.start();
  QTimer::singleShot(0, [&] {
    // "~Akt." (Ctrl+A) runs the whole update; then Esc leaves the catalog.
    QKeyEvent akt(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&win, &akt);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&win, &esc);
  });
  win.PokazKatalog(request);
  operatorHand.stop();

  EXPECT_TRUE(clicked);
  EXPECT_TRUE(partial);  // the copy had written part of the file when stopped
  EXPECT_TRUE(asked);
  EXPECT_FALSE(op.Stan().isVisible());
  // No half file under the final name nor beside it, and nothing more copied.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "m"));
}

}  // namespace
}  // namespace pelorix
