/*
 * Checks the drawing kit's pure helpers without any window: grid and screen scaling, key codes
 * built from a key and its modifiers, button hot keys and hit tests, posted commands, fitting text
 * to a width, list rows, the progress bar split and seven-segment masks. Events are built by hand
 * with ZapiszKlawisz and ZapiszMysz and handed to the functions under test, which turn a matching
 * event into a command code.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "ui/KitControls.h"
#include "ui/KitGeometry.h"
#include "ui/KodKlawisza.h"

namespace pelorix {
namespace {

TEST(Kit, GridAndScale) {
  EXPECT_EQ(SiatkaY(6), 100);
  EXPECT_EQ(SiatkaY(1), 4);
  EXPECT_EQ(SiatkaX(3.5f), 20);
  EXPECT_EQ(SiatkaX(1), 0);
  SkalaEkranu s;
  // Before Ustaw, scaling leaves values unchanged.
  EXPECT_EQ(s.SkalaX(100), 100);
  s.Ustaw(1030, 746);
  // The 32-bit factor is a hair below 1030/648: the full width truncates to 1029.
  EXPECT_EQ(s.SkalaX(648), 1029);
  // The vertical factor 746 / 507 is also a hair low, so the full height gives 745, not 746.
  EXPECT_EQ(s.SkalaY(507), 745);
  EXPECT_EQ(s.SkalaX(10), 15);  // 15.89 truncated
  // The arguments are x, y, width and height. The right edge is the scaled x + w: 20 × 1.589 =
  // 31.8, cut to 31. The bottom is 20 × 1.471 = 29.4, cut to 29.
  EXPECT_EQ(s.ProstokatSkalaWH(10, 10, 10, 10), (Prostokat{15, 14, 31, 29}));
}

TEST(Kit, KeyCodes) {
  const Modyfikatory none, ctrl{false, false, true}, alt{false, true, false}, shift{true, false, false},
      ctrlAlt{false, true, true};
  const struct {
    Klawisz key;
    Modyfikatory mods;
    // 0xFFFF marks combinations that have no code, such as Alt+A, Shift+A, Ctrl+Alt+A and an
    // unknown key.
    uint16_t code;
  } cases[] = {
      {Klawisz::Enter, none, 0x1C0D},  {Klawisz::Enter, ctrl, 0x1C0A},   {Klawisz::Esc, none, 0x011B},
      {Klawisz::A, none, 0x1E61},      {Klawisz::Z, none, 0x2C7A},       {Klawisz::A, ctrl, 0x1E01},
      {Klawisz::L, ctrl, 0x260C},      {Klawisz::C, alt, 0x2E00},        {Klawisz::W, alt, 0x1100},
      {Klawisz::X, alt, 0x2D00},       {Klawisz::A, alt, 0xFFFF},        {Klawisz::A, shift, 0xFFFF},
      {Klawisz::A, ctrlAlt, 0xFFFF},   {Klawisz::Cyfra1, ctrl, 0xFFFF},  {Klawisz::Cyfra0, none, 0x0B30},
      {Klawisz::Cyfra1, none, 0x0231}, {Klawisz::Cyfra9, none, 0x0A39},  {Klawisz::Num0, none, 0x5230},
      {Klawisz::Num5, none, 0x4C35},   {Klawisz::NumPlus, none, 0x4E2B}, {Klawisz::NumKropka, none, 0x532E},
      {Klawisz::F1, none, 0x3B00},     {Klawisz::F10, none, 0x4400},     {Klawisz::F11, none, 0x4500},
      {Klawisz::F12, none, 0x8600},    {Klawisz::F1, ctrl, 0x5E00},      {Klawisz::F10, ctrl, 0x6700},
      {Klawisz::F11, ctrl, 0x6701},    {Klawisz::F12, ctrl, 0x6702},     {Klawisz::F3, alt, 0x6A00},
      {Klawisz::F4, alt, 0xFFFF},      {Klawisz::PageUp, ctrl, 0x8400},  {Klawisz::PageDown, ctrl, 0xFFFF},
      {Klawisz::Insert, ctrl, 0x0400}, {Klawisz::Delete, ctrl, 0x0600},  {Klawisz::Spacja, none, 0x3920},
      {Klawisz::Inny, none, 0xFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KodKlawisza(c.key, c.mods), c.code) << static_cast<int>(c.key);
}

TEST(Kit, ButtonsTakeTheirHotKeyOrAPressInside) {
  BUTTONType multi, konf, other;
  // "~" marks the hot letter. In "Wie~loślad" it is "l" at index 3, the title is stored without
  // the tilde, and the key code equals that of Ctrl+L in the table above.
  BUTTON_Init(multi, {10, 10, 50, 30}, T("Wie~loślad"), 33);
  BUTTON_Init(konf, {60, 10, 90, 30}, "Konf.", 44);
  BUTTON_Init(other, {100, 10, 120, 30}, "~Lista", 55);
  EXPECT_EQ(multi.KodKlawisza, 0x260C);
  EXPECT_EQ(BUTTON_Napis(multi), T("Wieloślad"));
  EXPECT_EQ(BUTTON_GoracaLitera(multi), 3);
  EXPECT_EQ(konf.KodKlawisza, 0);
  BUTTONType polish;
  // A Polish letter after the tilde gets no key code.
  BUTTON_Init(polish, {}, T("~Łatwy"), 1);
  EXPECT_EQ(polish.KodKlawisza, 0);
  BUTTONType longTitle;
  BUTTON_Init(longTitle, {}, "Bardzo dluga nazwa", 1);
  // The title is cut to eleven characters.
  EXPECT_EQ(longTitle.Tytul, "Bardzo dlug");

  StanZdarzen s;
  Zdarzenie z;
  // Two buttons with the same hot letter: the first one tested takes the key.
  ZapiszKlawisz(z, 0x260C);
  // || stops at the first true result, so only multi is tested. It takes the key and turns the
  // event into command 33.
  EXPECT_TRUE(BUTTON_Selected(multi, z, s) || BUTTON_Selected(other, z, s));
  EXPECT_TRUE(z.JestKomenda(33));
  // The key is gone from the event once it became a command, so other no longer matches.
  EXPECT_FALSE(BUTTON_Selected(other, z, s));
  // A press on the right or bottom edge pixel still selects.
  ZapiszMysz(z, s, 1, 90, 30);
  EXPECT_FALSE(BUTTON_Selected(multi, z, s));
  EXPECT_TRUE(BUTTON_Selected(konf, z, s));
  EXPECT_TRUE(z.JestKomenda(44));
  ZapiszMysz(z, s, 1, 91, 30);
  EXPECT_FALSE(BUTTON_Selected(konf, z, s));
  // An invisible button takes nothing.
  konf.Widoczny = false;
  ZapiszMysz(z, s, 1, 70, 20);
  EXPECT_FALSE(BUTTON_Selected(konf, z, s));
  // A press that no button takes stays a mouse event.
  EXPECT_EQ(z.Rodzaj, kZdarzenieMysz);
}

TEST(Kit, PostedCommandRunsOnTheNextPass) {
  StanZdarzen s;
  Zdarzenie z;
  EXPECT_FALSE(WezOdlozone(z, s));
  PostujKomende(s, 107);
  EXPECT_TRUE(WezOdlozone(z, s));
  EXPECT_TRUE(z.JestKomenda(107));
  // A posted command is taken once; the queue is then empty again.
  EXPECT_FALSE(WezOdlozone(z, s));
}

TEST(Kit, TextFitting) {
  // Every character measures 8 pixels.
  const auto eight = [](const std::string& t) { return static_cast<int>(t.size()) * 8; };
  const std::string text = "Bardzo dlugi tytul";
  EXPECT_EQ(DopasujTekst(text, 0, 40, Dopasowanie::Obciete, eight), "Bar>");
  EXPECT_EQ(DopasujTekst("Abc", 0, 40, Dopasowanie::Obciete, eight), "Abc");
  EXPECT_EQ(DopasujTekst(text, 0, 40, Dopasowanie::TrzyKropki, eight), "...");
  // Three dots need 24 pixels, more than the 7 available, so nothing is drawn.
  EXPECT_EQ(DopasujTekst(text, 0, 7, Dopasowanie::TrzyKropki, eight), "");
  EXPECT_EQ(DopasujTekst(text, 0, 7, Dopasowanie::ObcieteCentr, eight), "");
  // 12 pixels hold only the single ">" marker.
  EXPECT_EQ(DopasujTekst(text, 0, 12, Dopasowanie::ObcieteCentr, eight), ">");
  EXPECT_EQ(DopasujTekst(text, 0, 8, Dopasowanie::Obciete, eight), text + ">");
  // 100 pixels take at most 12 characters, and the result keeps four from each end around the
  // dots.
  EXPECT_EQ(DopasujTekst(text, 0, 100, Dopasowanie::TrzyKropki, eight), "Bard...ytul");
}

TEST(Kit, ListPanelRowsAndCounter) {
  LISTAType l;
  l.Lista = {10, 20, 200, 160};
  l.Liczba = 0;
  l.Widocznych = 10;
  Prostokat r;
  EXPECT_FALSE(LISTA_RamkaWiersza(l, r));
  // An empty list has no current row frame, and its counter reads "1/0".
  EXPECT_EQ(LISTA_Licznik(l), "1/0");
  l.Liczba = 3;
  l.Biezacy = 2;
  ASSERT_TRUE(LISTA_RamkaWiersza(l, r));
  // Biezacy counts from 1 and rows are 14 pixels high, inside a 4-pixel inset. Row 2 therefore
  // spans x 10 + 4 = 14 to 200 - 4 = 196, and y 20 + 4 + 14 = 38 to 38 + 13 = 51.
  EXPECT_EQ(r, (Prostokat{14, 38, 196, 51}));
  Zdarzenie z;
  StanZdarzen s;
  // y = 58 lies (58 - 24) / 14 = 2.4 rows down, so the press lands in the third row and makes it
  // current.
  ZapiszMysz(z, s, 1, 50, 20 + 2 * 14 + 10);  // third row
  EXPECT_TRUE(LISTA_WierszPod(l, z));
  EXPECT_EQ(l.Biezacy, 3);
  ZapiszMysz(z, s, 1, 50, 20 + 5 * 14 + 10);  // below the last row of the list
  // y = 100 falls in row 6, past the three rows that Liczba allows.
  EXPECT_FALSE(LISTA_WierszPod(l, z));
}

TEST(Kit, ProgressBarSplit) {
  const Prostokat inner{10, 10, 110, 20};  // m = 99
  // A total of 0 gives the full width, and a value over the total is held at 99.
  EXPECT_EQ(PasekPodzial(inner, 0, 5), 99);
  EXPECT_EQ(PasekPodzial(inner, 100, 0), 1);
  // 50 of 100 gives 99 × 0.5 = 49.5, cut to 49.
  EXPECT_EQ(PasekPodzial(inner, 100, 50), 49);
  EXPECT_EQ(PasekPodzial(inner, 100, 500), 99);
}

TEST(Kit, SevenSegmentDigits) {
  EXPECT_EQ(SegmentyCyfry('8'), 0x7F);
  EXPECT_EQ(SegmentyCyfry('1'), 0x24);
  EXPECT_EQ(SegmentyCyfry('-'), 0x08);
  EXPECT_EQ(SegmentyCyfry(' '), 0);
  // Any character that is not a digit or "-" lights no segment.
  EXPECT_EQ(SegmentyCyfry('x'), 0);
}

}  // namespace
}  // namespace pelorix
