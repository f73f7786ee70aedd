/*
 * Tests TRForm's drawing routines by reading single pixels back from its image, which the fixture
 * sizes to 200 by 120 and fills with the button background colour before each case. The cases
 * check line end points, bevelled fields, exclusive-or drawing, button states, a progress bar and
 * a seven-segment digit against the palette constants.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "support/QtApp.h"
#include "ui/TRForm.h"

namespace pelorix {
namespace {

struct CanvasFixture : ::testing::Test {
  CanvasFixture() {
    form.UstawRozmiarObrazu(200, 120);
    form.PoleKolorE({0, 0, 199, 119}, kTloPrzycisku);
  }
  // QImage::pixel returns ARGB, so masking with 0xFFFFFF drops the alpha byte and lets the value
  // compare equal to the plain colour constants.
  Kolor At(int x, int y) const { return form.Obraz().pixel(x, y) & 0xFFFFFF; }
  // Declared before form so the application exists when TRForm is constructed, since members are
  // initialised in declaration order.
  QApplication& app = test::QtApp();
  TRForm form;
};

TEST_F(CanvasFixture, LinesLeaveOutTheirEndPoint) {
  // From 10 to 20 the line fills columns 10 through 19, leaving column 20 in the background
  // colour.
  form.LiniaHKolorE(10, 20, 5, kCzerwony);
  EXPECT_EQ(At(10, 5), kCzerwony);
  EXPECT_EQ(At(19, 5), kCzerwony);
  EXPECT_EQ(At(20, 5), kTloPrzycisku);
  EXPECT_EQ(form.KolorPiora(), kCzarny);  // the pen colour is put back
  // The light line covers rows 10 to 19 of column 30, and its dark shadow sits one column right
  // and one row lower, rows 11 to 20.
  form.LiniaVCienE(30, 10, 20, kBialy, kCzarny);
  EXPECT_EQ(At(30, 10), kBialy);
  EXPECT_EQ(At(30, 20), kTloPrzycisku);
  EXPECT_EQ(At(31, 11), kCzarny);
  EXPECT_EQ(At(31, 20), kCzarny);
}

TEST_F(CanvasFixture, FieldsAndBevels) {
  const Prostokat r{10, 10, 40, 30};
  form.PoleWypukleE(r, kSzary, kCzarny, kBialy);
  EXPECT_EQ(At(11, 11), kSzary);
  EXPECT_EQ(At(39, 29), kSzary);
  EXPECT_EQ(At(10, 10), kBialy);   // top and left light
  EXPECT_EQ(At(25, 10), kBialy);
  EXPECT_EQ(At(40, 30), kCzarny);  // bottom and right dark
  EXPECT_EQ(At(40, 20), kCzarny);
  EXPECT_EQ(At(10, 30), kBialy);   // the corner the light line ends in
  form.ProstokatKolorE({50, 10, 60, 20}, kCzerwony);
  for (auto [x, y] : {std::pair{50, 10}, {60, 10}, {60, 20}, {50, 20}}) EXPECT_EQ(At(x, y), kCzerwony);
  EXPECT_EQ(At(55, 15), kTloPrzycisku);
  EXPECT_EQ(At(61, 15), kTloPrzycisku);
}

TEST_F(CanvasFixture, ExclusiveOrDrawnTwiceRestores) {
  form.PoleKolorE({0, 0, 199, 119}, kTeal);
  const QImage before = form.Obraz();
  // In exclusive-or mode the second identical line cancels the first; copy mode is restored before
  // comparing whole images.
  form.g_xorput();
  form.UstawKolorPiora(kBialy);
  form.linia(5, 5, 100, 60);
  EXPECT_NE(form.Obraz(), before);
  form.linia(5, 5, 100, 60);
  form.g_copyput();
  EXPECT_EQ(form.Obraz(), before);
}

TEST_F(CanvasFixture, PressedButtonIsRedWithItsBevelReversed) {
  BUTTONType b;
  BUTTON_Init(b, {20, 20, 80, 44}, "~Play", 1);
  form.BUTTON_Draw(b);
  EXPECT_EQ(At(21, 22), kSzary);
  EXPECT_EQ(At(20, 20), kBialy);
  EXPECT_EQ(At(80, 44), kCzarny);
  form.BUTTON_ON(b);
  EXPECT_TRUE(b.Stan);
  EXPECT_EQ(At(21, 22), kCzerwony);
  // Once pressed, the light and dark edges swap, so the left edge turns black and the bottom-right
  // corner white.
  EXPECT_EQ(At(20, 25), kCzarny);
  EXPECT_EQ(At(80, 44), kBialy);
  // The caption is written in white somewhere inside.
  bool white = false;
  for (int y = 21; y < 44; ++y)
    for (int x = 21; x < 80; ++x) white = white || At(x, y) == kBialy;
  EXPECT_TRUE(white);
  b.Widoczny = false;
  form.PoleKolorE({0, 0, 199, 119}, kTloPrzycisku);
  form.BUTTON_Draw(b);
  EXPECT_EQ(At(50, 30), kTloPrzycisku);
}

TEST_F(CanvasFixture, ProgressBarFilling) {
  PASEKType p;
  PASEK_Init(p, {10, 10, 110, 24});  // inner 12..108
  form.PASEK_Draw(p, kCzarny, kLimonka, 0, 0);
  EXPECT_EQ(At(13, 15), kLimonka);
  EXPECT_EQ(At(106, 15), kLimonka);
  EXPECT_EQ(At(107, 15), kCzarny);  // the last column stays in the rest colour
  form.PASEK_Draw(p, kCzarny, kLimonka, 100, 0);
  EXPECT_EQ(At(13, 15), kCzarny);
}

TEST_F(CanvasFixture, SevenSegmentDigitOne) {
  form.CYFRAPisz('1', 10, 10, 12, 20, kZolty);
  EXPECT_EQ(At(22, 11), kZolty);   // upper right lit
  EXPECT_EQ(At(10, 11), kCzarny);  // upper left unlit
  EXPECT_EQ(At(11, 10), kCzarny);  // top unlit
  // After the digit the pen is left white, unlike the line routines that put black back.
  EXPECT_EQ(form.KolorPiora(), kBialy);
}

}  // namespace
}  // namespace pelorix
