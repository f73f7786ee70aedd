#include "mixeditor/TEdycjaMiksow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "audio/AudioFixtures.h"
#include "audio/InputDriver.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "playlist/PlaylistFixture.h"
#include "support/QtApp.h"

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

}  // namespace
}  // namespace pelorix
