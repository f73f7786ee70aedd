/*
 * Tests of the database window TBaza. The fixture writes a BAZA.BAZ built by `BazaNagran`, starts
 * the program with an ini text, builds the window and installs a pre-listen hook that records
 * "name|path". It then opens the window. Checks read the window's image for row colours, send Qt
 * key events straight to the window, and search the texts the test operator showed. `Start` must
 * run before any of the helpers, since they all go through `win`. The last test runs only when
 * PELORIX_XSERVER is set, and opens the window from the main window's button.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/Studio.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "library/TBaza.h"
#include "mainwindow/TPelo.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/XServer.h"
#include "ui/QtKlawisze.h"
#include "ui/QtOperator.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;
using test::WriteBytes;

// Every entry gets the same time " 3:00"; only performer, title, emission counter and address
// vary.
PozycjaBazy E(const std::string& wyk, const std::string& tyt, uint16_t emisji, const std::string& adres) {
  PozycjaBazy p;
  p.Artysta = wyk;
  p.Tytul = tyt;
  p.Czas = " 3:00";
  p.Adres = adres;
  p.Emisji = emisji;
  return p;
}

// A database of the test folder written as the program writes it.
std::string Plik(std::vector<PozycjaBazy> entries) {
  BazaNagran b;
  b.Pozycje = std::move(entries);
  b.SortujWszystko();
  b.OdbudujPozycje();
  return b.Zapisz();
}

// Members are initialised in declaration order, so the QApplication exists before the program
// fixture and the window are built.
struct TBazaFixture : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  StanZdarzen events;
  std::unique_ptr<TBaza> win;
  // Filled by the `Odsluch` hook installed in `Start`, one "name|path" string per pre-listen.
  std::vector<std::string> played;

  // extra: more keys of "Baza nagran".
  void Start(const std::vector<PozycjaBazy>& entries, const std::string& extra = "") {
    // The database file is in place before `StartWith` runs.
    WriteBytes(f.Dir / "BAZA.BAZ", Plik(entries));
    // The extra keys sit between the "[Baza nagran]" header and "[System]", so they belong to that
    // section; DyskC points at the fixture's folder.
    f.StartWith("[Baza nagran]\r\n" + extra + "[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
    win = std::make_unique<TBaza>(f.Prog, events);
    OperacjeBazy op;
    op.Odsluch = [this](const std::string& name, const std::string& path) { played.push_back(name + "|" + path); };
    // The operations are set before `Otworz`, so the hook is already in place when the window
    // opens.
    win->UstawOperacje(op);
    win->Otworz();
  }
  // A backslash path under the program folder, in the form the database stores.
  std::string C(const std::string& name) const { return f.Prog.KatalogProgramu + "\\" + name; }
  // Masks off the top byte so pixels compare with the 0xRRGGBB `Kolor` constants.
  Kolor At(int x, int y) const { return win->Obraz().pixel(x, y) & 0xFFFFFF; }
  // Both bounds are inclusive; it returns on the first matching pixel.
  bool Has(const Prostokat& r, Kolor c) const {
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x)
        if (At(x, y) == c) return true;
    return false;
  }
  // The colour of the text of a page row (0-based), or black when empty.
  Kolor Row(int i) const {
    // A strip from 8 to 400 px right of the list's left edge, 1 to 11 px below the row's Y. Red is
    // tested first, so a row with any red pixel counts as red even if it also holds white.
    const Prostokat r{ListaBazy::kLista.Left + 8, ListaBazy::YWiersza(i) + 1, ListaBazy::kLista.Left + 400,
                      ListaBazy::YWiersza(i) + 11};
    if (Has(r, kCzerwony)) return kCzerwony;
    if (Has(r, kBialy)) return kBialy;
    return kCzarny;
  }
  // Returns `Zakonczono`, so a caller can tell whether the key closed the window.
  bool Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, qtKey, mods);
    QApplication::sendEvent(win.get(), &e);
    return win->Zakonczono();
  }
  std::string Current() const {
    // `BiezacaPozycja` gives an index into `Prog.Baza`, and 0 means no entry; the empty string
    // stands for that case.
    const int e = win->Lista().BiezacaPozycja();
    return e ? f.Prog.Baza[e].Tytul : std::string();
  }
  // A substring match, so a caller can pass a full "Kind: text" line or just part of the text.
  bool Shown(const std::string& text) const {
    for (const auto& s : f.Operator.Shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TBazaFixture, RowColoursFollowTheEmissionCounter) {
  // Hours 0-24 free: every entry is listed whatever its counter.
  Start({E("A1", "zero", 0, "C:\\A.WAV"), E("A2", "one", 1, "C:\\B.WAV"), E("A3", "two", 2, "C:\\C.WAV"),
         E("A4", "ten", 10, "C:\\D.WAV"), E("A5", "eleven", 11, "C:\\E.WAV")},
        "BazaPasmo1Koniec=24\r\n");
  ASSERT_EQ(win->Lista().Liczba, 5);
  // Counters 0, 1, 2, 10 and 11 map to white, red, white, white and red in this data.
  const Kolor expected[] = {kBialy, kCzerwony, kBialy, kBialy, kCzerwony};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(i), expected[i]) << "row " << i;
  // `Edit1` shows the number of listed entries.
  EXPECT_EQ(win->Edit1->text(), QStringLiteral("5"));
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Baza nagrań"));
}

TEST_F(TBazaFixture, EmittedEntriesAreHiddenOutsideTheFreeHoursAndLettersChooseTheList) {
  Start({E("Abba", "Mamma", 0, "C:\\A.WAV"), E("Aha", "Take", 2, "C:\\B.WAV"), E("Budka", "Jolka", 0, "C:\\C.WAV"),
         E("2Pac", "Changes", 0, "C:\\D.WAV")});
  EXPECT_EQ(win->Lista().Liczba, 1);  // 10:00, no free band: "Aha" (2 emissions) is hidden
  Key(Qt::Key_B);
  EXPECT_EQ(Current(), "Jolka");
  Key(Qt::Key_B, Qt::ShiftModifier);  // capital letters choose the same
  EXPECT_EQ(Current(), "Jolka");
  // Letter B is button offset 2, so the letters count from A = 1.
  EXPECT_TRUE(win->Przycisk(kBazLitera + 2).Stan);
  Key(Qt::Key_5);  // digits choose "_"
  EXPECT_EQ(Current(), "Changes");
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaLitera, 27);
  Key(Qt::Key_Right);  // after 27 comes 1
  EXPECT_EQ(Current(), "Mamma");
  Key(Qt::Key_Tab);  // title order, letter A: nothing
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaSort, kWgTytulu);
  EXPECT_EQ(win->Lista().Liczba, 0);
  EXPECT_TRUE(Has({ListaBazy::kLista.Left + 11, ListaBazy::kLista.Top + 5, ListaBazy::kLista.Left + 80,
                   ListaBazy::kLista.Top + 15},
                  kBialy));  // "Nie ma nagrań"
  Key(Qt::Key_Tab);
  // Three of the four entries, because "Aha" stays hidden.
  EXPECT_EQ(win->Lista().Liczba, 3);  // time order lists every visible entry
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  // Two Downs from row 1 reach row 3.
  EXPECT_EQ(win->Lista().Biezacy, 3);
  Key(Qt::Key_Home);
  EXPECT_EQ(win->Lista().Biezacy, 1);
  EXPECT_TRUE(win->Przycisk(kBazCzas).Stan);
}

TEST_F(TBazaFixture, SearchShowsResultsOrSaysNothingWasFound) {
  Start({E("Abba", "Dancing Queen", 0, "C:\\A.WAV"), E("Queen", "Bohemian", 0, "C:\\B.WAV")});
  win->TytulSzukajEdit->setText(QStringLiteral("nic takiego"));
  // The keypad "+" runs the search.
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_TRUE(Shown("Informacja: Nie znaleziono nagrań"));
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaSort, kWgWykonawcy);  // the previous list stays
  // Only one of the two entries is listed: the performer list is still on its letter.
  EXPECT_EQ(win->Lista().Liczba, 1);

  win->TytulSzukajEdit->setText(QStringLiteral("queen"));
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaSort, kWynikiSzukania);
  // Only the title field holds "queen", and only the title "Dancing Queen" matches it; the
  // performer "Queen" is not found through that field.
  EXPECT_EQ(win->Lista().Liczba, 1);
  EXPECT_EQ(Current(), "Dancing Queen");
  EXPECT_TRUE(win->Przycisk(kBazSzukaj).Stan);
  Key(Qt::Key_Tab);  // from search results to performer order
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaSort, kWgWykonawcy);

  win->TytulSzukajEdit->clear();
  win->WykonawcaSzukajEdit->clear();
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_TRUE(Shown("Błąd: Nie podano tytułu lub wykonawcy"));

  // Clearing the fields keeps quality and times.
  win->JakoscEdit->setText(QStringLiteral("A1"));
  win->CzasOdComboBox->setEditText(QStringLiteral("02:00"));
  win->GenderSzukajComboBox->setEditText(QStringLiteral("M - Male (wokalista)"));
  win->Mysz(30, 395);  // "Kasuj"
  EXPECT_TRUE(Shown("Decyzja2: Czy skasować pola szukania?"));
  // A cleared title field shows the "any" placeholder text, not an empty string.
  EXPECT_EQ(win->TytulSzukajEdit->text(), QStringLiteral("<<< DOWOLNY >>>"));
  EXPECT_EQ(win->GenderSzukajComboBox->currentText(), QString());
  EXPECT_EQ(win->JakoscEdit->text(), QStringLiteral("A1"));
  EXPECT_EQ(win->CzasOdComboBox->currentText(), QStringLiteral("02:00"));
}

TEST_F(TBazaFixture, DeleteAsksTwiceAndRemovesOnlyRecordingsFromTheDisk) {
  WriteBytes(f.Dir / "A.WAV", "x");
  WriteBytes(f.Dir / "NOTES.TXT", "x");
  // The addresses are empty at start and only then point at files in the program folder.
  Start({E("Abba", "Mamma", 0, ""), E("Aha", "Notes", 0, "")});
  f.Prog.Baza[1].Adres = C("A.WAV");
  f.Prog.Baza[2].Adres = C("NOTES.TXT");
  // Reopened so that the list uses the addresses just set.
  win->Otworz();
  Key(Qt::Key_Delete);
  // Paths are compared after `Cp1250ToUtf8`, because the shown texts are in UTF-8.
  EXPECT_TRUE(Shown("Decyzja2: Czy usunąć nagranie z bazy danych ? | " + Cp1250ToUtf8(C("A.WAV"))));
  EXPECT_TRUE(Shown("Decyzja2: Czy usunąć nagranie z dysku ? | " + Cp1250ToUtf8(C("A.WAV"))));
  // The operator's default answers agree to both questions, so the WAV file is gone.
  EXPECT_FALSE(fs::exists(f.Dir / "A.WAV"));
  EXPECT_EQ(f.Prog.Baza.Liczba(), 1);
  BazaNagran file;
  // The file on disk has been rewritten without the deleted entry.
  file.Czytaj(test::ReadBytes(f.Dir / "BAZA.BAZ"));
  ASSERT_EQ(file.Liczba(), 1);
  EXPECT_EQ(file[1].Tytul, "Notes");

  // A file that is not of the scanned types is never offered for deletion.
  f.Operator.Shown.clear();
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Shown("Czy usunąć nagranie z bazy danych ?"));
  EXPECT_FALSE(Shown("Czy usunąć nagranie z dysku ?"));
  EXPECT_TRUE(fs::exists(f.Dir / "NOTES.TXT"));
  EXPECT_EQ(f.Prog.Baza.Liczba(), 0);
  // An empty list: nothing to delete, accept does nothing.
  f.Operator.Shown.clear();
  Key(Qt::Key_Delete);
  EXPECT_TRUE(f.Operator.Shown.empty());
  // Return on an empty list does not end the window.
  EXPECT_FALSE(Key(Qt::Key_Return));
}

TEST_F(TBazaFixture, PressingTheCurrentRowAcceptsAndEditingOffHidesButtons) {
  WriteBytes(f.Dir / "B.WAV", "x");
  Start({E("Abba", "Mamma", 0, "C:\\MUZYKA\\Mamma Mia.wav"), E("Aha", "Take", 0, "C:\\B.WAV")},
        "BazaEdycjaJest=0\r\n");
  for (uint16_t hidden : {kBazUtworz, kBazZeruj, kBazCzytaj, kBazZapisz, kBazUsun})
    EXPECT_FALSE(win->Przycisk(hidden).Widoczny) << hidden;
  // With editing off, Delete neither asks nor removes anything.
  const std::string before = test::ReadBytes(f.Dir / "BAZA.BAZ");
  // This address points at a real file, so a working Delete would have something to remove.
  f.Prog.Baza[2].Adres = C("B.WAV");
  Key(Qt::Key_Down);
  Key(Qt::Key_Delete);
  EXPECT_FALSE(Shown("Czy usunąć nagranie"));
  EXPECT_EQ(f.Prog.Baza.Liczba(), 2);
  EXPECT_TRUE(fs::exists(f.Dir / "B.WAV"));
  // The database file is byte for byte unchanged.
  EXPECT_EQ(test::ReadBytes(f.Dir / "BAZA.BAZ"), before);
  // Restores the address that the later pre-listen check expects.
  f.Prog.Baza[2].Adres = "C:\\B.WAV";
  Key(Qt::Key_Up);
  EXPECT_TRUE(win->Przycisk(kBazSzukaj).Widoczny);
  const int x = ListaBazy::kLista.Left + 50;
  // Rows are 14 px apart: row 1 is clicked at Top+6, row 2 at Top+14+6.
  const int row2 = ListaBazy::kLista.Top + 14 + 6;
  EXPECT_FALSE(win->Mysz(x, row2));  // another row only moves the cursor
  EXPECT_EQ(Current(), "Take");
  Key(Qt::Key_P, Qt::ControlModifier);  // "~Play"
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], "B|C:\\B.WAV");
  // The first click moves the cursor to row 1; the second, on the current row, accepts and ends.
  win->Mysz(x, ListaBazy::kLista.Top + 6);
  EXPECT_TRUE(win->Mysz(x, ListaBazy::kLista.Top + 6));
  EXPECT_EQ(win->WybranaSciezka(), "C:\\MUZYKA\\Mamma Mia.wav");
  // The name is the file name without extension, in capitals: "Mamma Mia.wav" gives "MAMMA MIA".
  EXPECT_EQ(win->WybranaNazwa(), "MAMMA MIA");
}

TEST_F(TBazaFixture, DodajDescribesAChosenRecordingAndInfoTheCurrentEntry) {
  Start({E("Abba", "Mamma", 0, "C:\\MUZYKA\\Mamma Mia.wav")});
  std::vector<SygnalType> opened;
  OperacjeBazy op;
  op.Opis = [&opened](const SygnalType& s) { opened.push_back(s); };
  win->UstawOperacje(op);
  const Prostokat r = win->Przycisk(kBazDodaj).R;
  // An empty choice from the file dialog opens no description.
  f.Operator.Files = {""};  // nothing chosen: nothing opens
  win->Mysz(r.Left + 5, r.Top + 5);
  EXPECT_TRUE(Shown("Katalog: Nagrania"));
  EXPECT_EQ(f.Operator.LastRequest.Mask, ".WAV:.MP2:.MP3");
  EXPECT_TRUE(opened.empty());

  f.Operator.Files = {"C:\\NOWE\\Nowy utwor.mp3"};
  win->Mysz(r.Left + 5, r.Top + 5);
  ASSERT_EQ(opened.size(), 1u);
  // The WAV placeholder with the chosen path and name.
  EXPECT_EQ(opened[0].Rodzaj, kRodzajWav);
  EXPECT_EQ(opened[0].Adres, "C:\\NOWE\\Nowy utwor.mp3");
  EXPECT_EQ(opened[0].Nazwa, "NOWY UTWOR");
  // The new recording reaches the database only at the next build.
  EXPECT_EQ(f.Prog.Baza.Liczba(), 1);
  EXPECT_FALSE(f.Prog.Baza.BazaZmieniona);
  EXPECT_FALSE(win->Zakonczono());

  Key(Qt::Key_I, Qt::ControlModifier);  // "~Info": the current entry's recording
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].Adres, "C:\\MUZYKA\\Mamma Mia.wav");
  EXPECT_EQ(opened[1].Nazwa, "MAMMA MIA");
}

TEST_F(TBazaFixture, WithoutADatabaseBuildingIsOfferedAndTheListIsEmpty) {
  // No "Baza nagran" section and no BAZA.BAZ file.
  f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
  win = std::make_unique<TBaza>(f.Prog, events);
  // The operator answers "no" to the build question, so no database is created.
  f.Operator.Say(kKodNie);
  win->Otworz();
  EXPECT_TRUE(Shown("Decyzja2: Czy utworzyć bazę nagrań ?"));
  EXPECT_TRUE(Shown("Informacja: Nie znaleziono bazy nagrań"));
  EXPECT_EQ(win->Lista().Liczba, 0);
  EXPECT_TRUE(Key(Qt::Key_Escape));
  EXPECT_EQ(win->WybranaSciezka(), "");
}

// "~Baza" of the main window on a real X server with a window manager: the
// database window comes up at its size, modal, over the running console.
TEST(XServer, BazaButtonOpensTheDatabaseWindowAtItsSize) {
  // Without PELORIX_XSERVER the test is skipped, with the reason from PELORIX_XSERVER_UNAVAILABLE
  // added when that is set.
  if (!std::getenv("PELORIX_XSERVER")) {
    const char* why = std::getenv("PELORIX_XSERVER_UNAVAILABLE");
    GTEST_SKIP() << "needs a real X server (scripts/with-xvfb)" << (why ? std::string(": ") + why : std::string());
  }
  test::KeepCurrentPath keepCwd;
  test::TempDir dir;
  WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nDyskC=" + dir.Path().string() +
                                      "\r\n");
  WriteBytes(dir / "BAZA.BAZ", Plik({E("Abba", "Mamma", 0, "C:\\A.WAV")}));
  SimulatedClock clock{test::TestMorning()};
  QtOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  Studio studio(clock, op, backend, dir.Path(), {}, nullptr);
  studio.PolaczOperatora(op);
  ASSERT_TRUE(studio.Pokaz());
  TPelo& w = studio.Okno();
  QSize size, frame;
  bool visible = false, modal = false;
  // The timer runs inside the modal window's event loop, which the click below starts. `sendEvent`
  // returns only after the Esc sent here closes the window, so the checks that follow see the
  // values recorded here.
  QTimer::singleShot(0, [&] {
    TBaza& b = studio.Baza();
    // However long the window manager takes on a busy machine: until it has
    // framed the window (at most 20 s).
    test::WaitFor([&] { return b.isVisible() && b.frameGeometry().height() > b.height(); }, 20000);
    visible = b.isVisible();
    modal = QApplication::activeModalWidget() == &b;
    size = b.size();
    frame = b.frameGeometry().size();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&b, &esc);
  });
  const Prostokat r = w.Konsole().Baza.R;
  // The centre of the console's "~Baza" button, in window coordinates.
  const QPointF at((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(modal);
  EXPECT_EQ(size, QSize(TBaza::kSzerokosc, TBaza::kWysokosc));
  EXPECT_EQ(size, QSize(576, 459));
  EXPECT_GT(frame.height(), size.height());  // the window manager's frame around it
  EXPECT_EQ(studio.Prog().Lista.Liczba, 0);  // cancelled: nothing inserted
  studio.Zakoncz();
}

}  // namespace
}  // namespace pelorix
