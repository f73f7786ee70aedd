#include "mixeditor/TEdycjaMiksow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/InputDriver.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "playlist/PlaylistFixture.h"
#include "support/ListingWatch.h"
#include "support/QtApp.h"
#include "support/Zrzuty.h"

namespace pelorix {
namespace {

using test::Hms;

struct WindowFixture : test::PlaylistFixture {
  VirtualBackend Backend{Clock, 2};
  Wyjscia Outputs{Clock, Backend};
  PortAudioInput NoInput{-1};
  std::unique_ptr<TEdycjaMiksow> W;
  WindowFixture() {
    test::QtApp();
    Outputs.CreateOutputs(Prog.Konfiguracja.Emisja);
    PozycjaType a = test::Item(kTypSND, Hms(10, 0, 0), 60000, "A", 3000);
    PozycjaType b = test::Item(kTypSND, Hms(10, 0, 57), 60000, "B", 3000);
    PozycjaType c = test::Item(kTypSND, Hms(10, 1, 54), 60000, "C", 3000);
    Set({a, b, c});
    L().Biezaca = 1;
    W = std::make_unique<TEdycjaMiksow>(Prog, Outputs, NoInput);
    W->resize(1000, 600);
  }
};

TEST(TEdycjaMiksow, OpensWithTheTransitionDrawnAndSaysWhenThereIsNoInput) {
  WindowFixture f;
  EXPECT_EQ(f.W->windowTitle(), QStringLiteral("Edycja playlisty"));
  EXPECT_EQ(f.W->minimumSize(), QSize(645, 300));
  ASSERT_TRUE(f.W->Otworz());
  // No input device: the platform's message, and the editor goes on.
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.back(), "Komunikat: Problem creating record handle: Error");
  EXPECT_EQ(f.W->ZakresLabel()->text().left(8), QStringLiteral("zakres: "));
  EXPECT_EQ(f.W->PozycjaLabel()->text(), QStringLiteral("Pozycja: 10:00:55.000"));

  // Recording 1 has no overview: its envelope is filled navy inside its box.
  const EdycjaMiksow& m = f.W->Edytor().Model;
  int gora, h;
  f.W->Pas(1, gora, h);
  const int x = m.PikselCzasu(Hms(10, 0, 30));
  ASSERT_GE(x, 0);
  ASSERT_LT(x, f.W->Wykres().width());
  EXPECT_EQ(f.W->Wykres().pixelColor(x, gora + h / 2), QColor(0x00, 0x00, 0x80));

  // Closing without an input completes at once.
  bool closed = false;
  f.W->Edytor().Zamknij = [&] { closed = true; };
  f.W->Edytor().Opusc();
  EXPECT_TRUE(closed);
}

TEST(TEdycjaMiksow, KeysAndDragsKeepTheirBounds) {
  WindowFixture f;
  ASSERT_TRUE(f.W->Otworz());
  EdycjaMiksow& m = f.W->Edytor().Model;
  EXPECT_TRUE(f.W->Klawisz(0x5100));  // Page Down: Zoom -
  EXPECT_EQ(m.Zoom, 16);
  EXPECT_TRUE(f.W->Klawisz(0x4900));
  EXPECT_TRUE(f.W->Klawisz(0x4900));
  EXPECT_EQ(m.Zoom, 4);
  const int64_t pos = m.Pozycja;
  f.W->Klawisz(0x4D00);
  f.W->Klawisz(0x5000);
  EXPECT_EQ(m.Pozycja, pos + 990);

  // Dragging recording 2 ten pixels left moves it by ten pixels of time.
  int gora, h;
  f.W->Pas(2, gora, h);
  const int64_t start2 = m.S[2].Start;
  const int x = m.PikselCzasu(m.S[2].Start + 20000);
  f.W->Nacisnij(x, gora + h / 2, Qt::LeftButton);
  f.W->Przeciagnij(x - 10, gora + h / 2);
  f.W->Pusc(x - 10, gora + h / 2);
  EXPECT_EQ(m.S[2].Start, start2 - 10 * 10 * m.Zoom);
  EXPECT_TRUE(m.Zmieniony);

  // Recording 1's fade-out cannot pass the end of its box.
  f.W->Pas(1, gora, h);
  const int xf = m.PikselCzasu(m.S[1].PoczatekFOu);
  f.W->Nacisnij(xf, gora + 2, Qt::LeftButton);
  f.W->Przeciagnij(xf + 400, gora + 2);
  f.W->Pusc(xf + 400, gora + 2);
  EXPECT_EQ(m.S[1].PoczatekFOu, m.S[1].Koniec());
  EXPECT_EQ(m.S[1].NowyKoniec, m.S[1].Koniec());

  // A click on the background moves the play position there.
  f.W->Nacisnij(5, 2, Qt::LeftButton);
  EXPECT_EQ(m.Pozycja, m.CzasPiksela(5));
}

// Arming a slot for a recording shows its duck, the configured one, on the
// "Kaczka" bar.
TEST(TEdycjaMiksow, ArmingSetsTheDuckBar) {
  WindowFixture f;
  f.Prog.Konfiguracja.Wgrywanie.KaczkaPoziomdB = 18;
  ASSERT_TRUE(f.W->Otworz());
  auto* bar = f.W->findChild<QSlider*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 30);
  EXPECT_EQ(bar->value(), 0);
  f.W->Przycisk(QStringLiteral("Wgraj DJ"))->click();
  ASSERT_TRUE(f.W->Edytor().Uzbrojony);
  EXPECT_EQ(bar->value(), 18);
  f.W->Edytor().Stop();
}

// "MIX >" and "< MIX" (and a double click on recording 2) go from one
// transition to the next; a changed transition is applied first when the
// operator agrees; the list's cursor follows; past the second-last item
// nothing more happens.
TEST(TEdycjaMiksow, NavigationMovesBetweenTransitionsAndAppliesChangesFirst) {
  WindowFixture f;
  ASSERT_TRUE(f.W->Otworz());
  EdycjaMiksow& m = f.W->Edytor().Model;
  ASSERT_EQ(m.S[1].Indeks, 1);
  ASSERT_EQ(m.S[2].Indeks, 2);
  // Recording 2 two seconds earlier, then "MIX >": asked, applied.
  ASSERT_TRUE(m.PrzesunNagranie2(-2000));
  f.W->Przycisk(QStringLiteral("MIX >"))->click();
  EXPECT_NE(std::find(f.Operator.Shown.begin(), f.Operator.Shown.end(), "Decyzja2: Czy modyfikować playlistę?"),
            f.Operator.Shown.end());
  EXPECT_EQ(f.L()[2].Emi, Hms(10, 0, 55));
  EXPECT_EQ(f.L()[3].Emi, Hms(10, 1, 52));
  EXPECT_EQ(m.S[1].Indeks, 2);
  EXPECT_EQ(m.S[2].Indeks, 3);
  EXPECT_EQ(f.L().Biezaca, 2);
  EXPECT_FALSE(m.Zmieniony);
  // On the second-last item "MIX >" changes nothing.
  const size_t shown = f.Operator.Shown.size();
  f.W->Przycisk(QStringLiteral("MIX >"))->click();
  EXPECT_EQ(m.S[1].Indeks, 2);
  EXPECT_EQ(f.Operator.Shown.size(), shown);
  f.W->Przycisk(QStringLiteral("< MIX"))->click();
  EXPECT_EQ(m.S[1].Indeks, 1);
  EXPECT_EQ(f.L().Biezaca, 1);
  // A double click on recording 2's box is "MIX >".
  int gora, h;
  f.W->Pas(2, gora, h);
  const int x = m.PikselCzasu(m.S[2].Start + 10000);
  f.W->Nacisnij(x, gora + h / 2, Qt::LeftButton, true);
  EXPECT_EQ(m.S[1].Indeks, 2);
  // Not while the preview runs.
  f.W->Edytor().PlayStop();
  ASSERT_TRUE(f.W->Edytor().Podglad.Gra());
  EXPECT_FALSE(f.W->Przycisk(QStringLiteral("< MIX"))->isEnabled());
  f.W->Edytor().PoprzedniMix();
  EXPECT_EQ(m.S[1].Indeks, 2);
  f.W->Edytor().PlayStop();
}

// The labels lie in the row under each box, inside its lane: the emission
// time of recording 2 and the overlays, the title (or "Nie ma nagrania!!!"
// when the file is missing) and the author; nothing is written inside the
// boxes. An overlay is dragged by its title label as by its box.
TEST(TEdycjaMiksow, LabelsAreDrawnUnderTheBoxesAndMoveTheOverlay) {
  test::PlaylistFixture f;
  test::QtApp();
  VirtualBackend backend{f.Clock, 2};
  Wyjscia outputs{f.Clock, backend};
  outputs.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  PortAudioInput noInput{-1};
  for (const char* name : {"A.WAV", "D.WAV", "C.WAV"}) test::WriteBytes(f.Dir / name, test::TestWav(100));
  auto item = [&](uint8_t typ, const char* ide, int32_t emi, int32_t trw, const char* tyt, const char* wyk) {
    PozycjaType p = test::Item(typ, emi, trw, ide, typ == kTypDJ ? 0 : 3000);
    p.Adr = f.Logical(std::string(ide) + ".WAV");  // B.WAV is not there
    p.Tyt = tyt;
    p.Wyk = wyk;
    return p;
  };
  f.Set({item(kTypSND, "A", Hms(10, 0, 0), 60000, "Alfa", "Autor A"),
         item(kTypDJ, "D", Hms(10, 0, 50), 9000, "Zapowiedz", "Prezenter"),
         item(kTypSND, "B", Hms(10, 0, 57), 60000, "Beta", "Autor B"),
         item(kTypSND, "C", Hms(10, 1, 54), 60000, "Gamma", "Autor C")});
  f.L().Biezaca = 1;
  TEdycjaMiksow w(f.Prog, outputs, noInput);
  w.resize(1000, 600);
  ASSERT_TRUE(w.Otworz());
  const EdycjaMiksow& m = w.Edytor().Model;
  ASSERT_EQ(m.S[3].Indeks, 2);

  auto teksty = [&](int n) {
    std::vector<QString> r;
    for (const auto& napis : w.Napisy(n)) r.push_back(napis.Tekst);
    return r;
  };
  EXPECT_EQ(teksty(1), (std::vector<QString>{"Alfa", "Autor A"}));
  EXPECT_EQ(teksty(2), (std::vector<QString>{"10:00:57", "Nie ma nagrania!!!", "Autor B"}));
  EXPECT_EQ(teksty(3), (std::vector<QString>{"10:00:50", "Zapowiedz", "Prezenter"}));
  EXPECT_EQ(teksty(8), (std::vector<QString>{"Gamma", "Autor C"}));

  const QImage& img = w.Wykres();
  // Pixels of white text (smoothed): light grey to white.
  auto biale = [&](const QRect& r) {
    int n = 0;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
      for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += std::min({c.red(), c.green(), c.blue()}) > 150;
      }
    return n;
  };
  test::SaveScreenshot(img, "edycja_miksow_napisy.png");
  const int H = w.WysokoscWykresu();
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    int gora, h;
    w.Pas(n, gora, h);
    const int x0 = std::max(m.PikselCzasu(m.S[n].Start), 0);
    // Under the box, above the lane's lower separator.
    const int dol = n == 3 ? H / 6 + 4 : m.S[n].Porzadek % 2 == 1 ? 3 * H / 6 : 5 * H / 6 - 4;
    for (const auto& napis : w.Napisy(n)) {
      EXPECT_GT(napis.Miejsce.top(), gora + h);
      EXPECT_LE(napis.Miejsce.bottom(), dol);
      EXPECT_GT(biale(napis.Miejsce), 10) << napis.Tekst.toStdString();
    }
    // The top of the box, where a title inside it would go, holds no text.
    EXPECT_EQ(biale(QRect(x0 + 3, gora + 2, 70, 12)), 0);
  }

  // A press on the overlay's title label and a drag 10 pixels left move it.
  const QRect tytul = w.Napisy(3)[1].Miejsce;
  const int64_t start = m.S[3].Start;
  w.Nacisnij(tytul.center().x(), tytul.center().y(), Qt::LeftButton);
  w.Przeciagnij(tytul.center().x() - 10, tytul.center().y());
  w.Pusc(tytul.center().x() - 10, tytul.center().y());
  EXPECT_EQ(m.S[3].Start, start - 10 * 10 * m.Zoom);
  EXPECT_EQ(teksty(3)[0], "10:00:49");
  EXPECT_TRUE(m.S[3].Wybrana);
}

// Setting up lists no folder on the window's thread: the .OBW files of the
// tracks (in another letter case) are looked for on the overview worker, the
// tracks show their envelopes until it answers, and the three recordings of
// one folder share one listing.
TEST(TEdycjaMiksow, OverviewFilesAreLookedForOnTheWorker) {
  test::PlaylistFixture f;
  test::QtApp();
  VirtualBackend backend{f.Clock, 2};
  Wyjscia outputs{f.Clock, backend};
  outputs.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  PortAudioInput noInput{-1};
  std::filesystem::create_directory(f.Dir / "NAGR");
  auto item = [&](const std::string& ide, int32_t emi) {
    test::WriteBytes(f.Dir / "NAGR" / (ide + ".WAV"), test::TestWav(100));
    // A full-scale overview of the whole minute.
    test::WriteBytes(f.Dir / "NAGR" / (std::string(1, static_cast<char>(std::tolower(ide[0]))) + ".obw"), std::string(128, '\0') + std::string(6000, '\x83'));
    PozycjaType p = test::Item(kTypSND, emi, 60000, ide, 3000);
    p.Adr = f.Logical("NAGR\\" + ide + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 57)), item("C", Hms(10, 1, 54))});
  f.L().Biezaca = 1;
  test::ListingWatch watch;
  TEdycjaMiksow w(f.Prog, outputs, noInput);
  w.resize(1000, 600);
  ASSERT_TRUE(w.Otworz());
  const EdycjaMiksow& m = w.Edytor().Model;
  int gora, h;
  w.Pas(1, gora, h);
  const int x = m.PikselCzasu(Hms(10, 0, 30)), srodek = gora + h / 2;
  const QColor navy(0x00, 0x00, 0x80);
  // The envelope fill until the worker answers, then bars either side of
  // the middle line.
  EXPECT_EQ(w.Wykres().pixelColor(x, srodek), navy);
  for (int i = 0; i < 2000 && w.Wykres().pixelColor(x, srodek) == navy; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    f.Clock.RunPending();
  }
  EXPECT_NE(w.Wykres().pixelColor(x, srodek), navy);
  EXPECT_EQ(w.Wykres().pixelColor(x, srodek - 3), navy);
  EXPECT_EQ(w.Wykres().pixelColor(x, srodek + 3), navy);
  const auto listings = watch.Listings();
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_EQ(listings[0].Folder.filename(), "NAGR");
  EXPECT_NE(listings[0].Thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace pelorix
