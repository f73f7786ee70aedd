/*
 * Checks the window-free helpers behind the playlist view and the multitrack panel. They cover
 * scrolling and page alignment, cursor keys and the scrollbar mapping, and each item's time box,
 * marker boxes and description lines. The tests also cover music and commercial block lengths, row
 * geometry at 1030 by 746, zoom steps and jumps to the nearest item of a class. Item builds a bare
 * item of a given class and length starting at 10:00:00, and lists are filled by appending at
 * Liczba + 1.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "mainwindow/Wieloslad.h"
#include "mainwindow/WidokListy.h"

namespace pelorix {
namespace {

PozycjaType Item(uint8_t typ, int32_t trw = 180000) {
  PozycjaType p;
  p.Typ = typ;
  p.Trw = trw;
  p.Emi = 10 * 3600000;
  return p;
}

TEST(WidokListy, ScrollingAndPageAlignment) {
  EXPECT_EQ(PrzewinListe(1, 8, 7, 20, false), 2);    // one row below the window
  // With seven rows, pages begin at 1, 8 and 15, and cursor 20 lies on the page starting at 15.
  EXPECT_EQ(PrzewinListe(1, 20, 7, 20, false), 15);  // End: aligned to pages
  EXPECT_EQ(PrzewinListe(5, 4, 7, 20, false), 4);    // one row above
  EXPECT_EQ(PrzewinListe(10, 3, 7, 20, false), 1);   // far above
  // Centred, the first row is 10 - 3 = 7; near the top it clamps at 1.
  EXPECT_EQ(PrzewinListe(1, 10, 7, 20, true), 7);    // centred: the cursor is the fourth row
  EXPECT_EQ(PrzewinListe(1, 2, 7, 20, true), 1);
  // An empty list leaves the first row at 1.
  EXPECT_EQ(PrzewinListe(1, 0, 7, 0, false), 1);
}

TEST(WidokListy, CursorKeysAndStrip) {
  EXPECT_EQ(RuchKursora(kKursorWDol, 20, 7, 20), 20);
  EXPECT_EQ(RuchKursora(kKursorWGore, 1, 7, 20), 1);
  // Page down adds seven rows, 10 + 7 = 17; moves clamp to 1 and to the last item 20.
  EXPECT_EQ(RuchKursora(kKursorStronaWDol, 10, 7, 20), 17);
  EXPECT_EQ(RuchKursora(kKursorStronaWGore, 5, 7, 20), 1);
  EXPECT_EQ(RuchKursora(kKursorOstatnia, 5, 7, 20), 20);
  EXPECT_EQ(RuchKursora(kKursorPierwsza, 5, 7, 20), 1);
  EXPECT_EQ(KursorZPaska(50, 0, 100, 25), 12);  // 12.5 rounds to even
  EXPECT_EQ(KursorZPaska(0, 0, 100, 25), 1);
  // The thumb spans the visible share of a 200-pixel track: 7 of 70 rows gives 0 to 20, a first
  // row of 64 starts at 63 / 70 * 200 = 180, and an empty list fills the track.
  EXPECT_EQ(SuwakListy(1, 7, 0, 200), (std::pair<int, int>{0, 200}));
  EXPECT_EQ(SuwakListy(1, 7, 70, 200), (std::pair<int, int>{0, 20}));
  EXPECT_EQ(SuwakListy(64, 7, 70, 200), (std::pair<int, int>{180, 200}));
  EXPECT_EQ(SuwakListy(2, 7, 6000, 200), (std::pair<int, int>{0, 6}));  // at least 6 high
}

TEST(WidokListy, TimeBoxByClassAndMarks) {
  const struct {
    uint8_t typ;
    Kolor tlo;
    const char* text;
  } cases[] = {
      {kTypSND, kGranatowy, " 10:00:00"}, {kTypBRK, kZielony, " 10:00:00"}, {kTypREK, kCzerwony, " 10:00:00"},
      {kTypDJ, kNiebieski, " 10:00:00"},  {kTypJNG, kTeal, " 10:00:00"},    {kTypPRO, kPurpurowy, " 10:00:00"},
      {kTypSPO, kFuksja, " 10:00:00"},    {kTypAUD, kCzarny, " 10:00:00"},  {kTypWHI, kBordowy, " 10:00:00"},
      {kTypINF, kTloPrzycisku, " 10:00:00"}, {kTypSND | 0x40, kTloPrzycisku, "+10:00:00"},
      {kTypSND | 0xC0, kTloPrzycisku, "+10:00:00"}, {kTypSND | 0x80, kGranatowy, "-10:00:00"},
  };
  // The emitted bit 0x40, with or without 0x80, gives the button background and a plus; 0x80 alone
  // keeps the class colour and shows a minus; text is black on emitted items, yellow otherwise.
  for (const auto& c : cases) {
    const auto box = PoleCzasuPozycji(Item(c.typ));
    EXPECT_EQ(box.Tlo, c.tlo) << int{c.typ};
    EXPECT_EQ(box.Tekst, c.text) << int{c.typ};
    EXPECT_EQ(box.KolorTekstu, Wyemitowana(c.typ) ? kCzarny : kZolty);
  }
  PozycjaType none = Item(kTypSND);
  // A negative emission time prints dashes.
  none.Emi = -1;
  EXPECT_EQ(PoleCzasuPozycji(none).Tekst, " --:--:--");
}

TEST(WidokListy, MarkerBoxes) {
  PozycjaType p = Item(kTypSND);
  p.Int = 12000;
  p.NwP = 12000;
  p.Out = 9000;
  p.Mix = 100000;
  auto z = ZnacznikiPozycji(p);
  EXPECT_FALSE(z.Intro);           // an intro equal to the new start shows no box
  // Out is shown in whole seconds as two digits: 9000 gives 09.
  EXPECT_EQ(z.Outro, "09");
  EXPECT_EQ(z.Mix, "^^");          // more than two digits
  EXPECT_TRUE(z.Kontynuacja);
  EXPECT_FALSE(z.Aut);
  p.NwP = 0;
  p.Mix = 5000;
  p.Aut = 1;
  p.NwK = p.Trw - 4000;  // the outro counted from the new end
  z = ZnacznikiPozycji(p);
  EXPECT_EQ(z.Intro, "12");
  // With NwK 4000 before the end, the 9000 outro shows 9 - 4 = 5 seconds.
  EXPECT_EQ(z.Outro, "05");
  EXPECT_EQ(z.Mix, "05");
  EXPECT_TRUE(z.Aut);
  EXPECT_FALSE(ZnacznikiPozycji(Item(kTypBRK)).Kontynuacja);
  EXPECT_FALSE(ZnacznikiPozycji(Item(kTypJNG)).Mix);  // mix not set
}

TEST(WidokListy, BlockLengths) {
  Playlista l;
  const uint8_t types[] = {kTypBRK, kTypSND, kTypSND, kTypSND, kTypBRK, kTypSND, kTypINF, kTypREK, kTypREK, kTypSND};
  // Items 2 to 4 form a three-song block and 8 to 9 a two-spot block, each item 61000 ms; a length
  // is reported only on a block's last item, and a lone song gets none.
  for (uint8_t t : types) l.WstawPozycje(l.Liczba + 1, Item(t, 61000));
  EXPECT_EQ(DlugoscBlokuMuzyki(l, 4), 183000);  // three songs, under the third
  EXPECT_FALSE(DlugoscBlokuMuzyki(l, 3));       // not the block's end
  EXPECT_FALSE(DlugoscBlokuMuzyki(l, 6));       // a single song
  EXPECT_EQ(DlugoscBlokuReklam(l, 9), 122000);
  EXPECT_FALSE(DlugoscBlokuReklam(l, 8));
  // 183000 ms is 183 s, printed as 3m03s after the padding.
  EXPECT_EQ(TekstDlugosciBloku(183000), "    3m03s");
}

TEST(WidokListy, DescriptionLines) {
  PozycjaType s = Item(kTypSND);
  s.Adr = "C:\\MUZYKA\\piosenka.wav";
  s.Utwor = "Bardzo dluga nazwa utworu muzycznego";
  s.Tempo = "96";
  s.Trw = 185000;
  s.NwP = 5000;
  auto o = OpisPozycji(s);
  EXPECT_EQ(o.Linia1, "PIOSENKA.WAV");  // no performer: the file name
  EXPECT_EQ(o.Kolor1, kNiebieski);
  EXPECT_EQ(o.Linia2, "Bardzo dluga nazwa utworu ");  // 26 with a tempo
  EXPECT_EQ(o.Tempo, "bpm  96");
  // The time shown is Trw less NwP: 185000 - 5000 = 180000 ms, which prints as 03:00.
  EXPECT_EQ(o.Czas, "03:00");
  s.Wyk = "Wykonawca";
  s.Tempo.clear();
  s.Trw = 0;
  o = OpisPozycji(s);
  EXPECT_EQ(o.Linia1, "Wykonawca");
  // A zero length puts the missing-recording notice in the second line.
  EXPECT_EQ(o.Linia2, T("!!! Nie ma nagrania !!!"));
  PozycjaType r = Item(kTypREK);
  r.Ide = "SPOT01";
  r.Tyt = "Reklama sklepu";
  o = OpisPozycji(r);
  EXPECT_EQ(o.Linia1, "SPOT01");
  EXPECT_EQ(o.Kolor1, kCzerwony);
  EXPECT_TRUE(o.Reklama);
  EXPECT_EQ(o.TytulReklamy, "Reklama sklepu");
  // An information item has no time field; a break shows one only when its length is non-zero.
  EXPECT_FALSE(OpisPozycji(Item(kTypINF)).Czas);
  EXPECT_FALSE(OpisPozycji(Item(kTypBRK, 0)).Czas);
  EXPECT_TRUE(OpisPozycji(Item(kTypBRK, 1000)).Czas);
}

TEST(WidokListy, RowGeometry) {
  SkalaEkranu s;
  s.Ustaw(1030, 746);
  const auto u = UlozListe(s, false);
  EXPECT_EQ(u.Wierszy, 7);
  EXPECT_EQ(u.Zewn, s.ProstokatSkala(0, 78, 453, 314));
  EXPECT_EQ(u.Lista.Left, u.Zewn.Left + 4);
  // Rows lie a scaled 32 apart, and WierszPod gives -1 for a point above the list.
  EXPECT_EQ(u.Wiersz(1).Top, u.Lista.Top + s.SkalaY(32));
  EXPECT_EQ(u.WierszPod(u.Lista.Left + 10, u.Wiersz(2).Top + 3), 2);
  EXPECT_EQ(u.WierszPod(u.Lista.Left + 10, u.Lista.Top - 3), -1);
  EXPECT_EQ(UlozListe(s, true).Wierszy, 12);
}

TEST(Wieloslad, ZoomLimitsAndBreakAndDjNavigation) {
  int zoom = 1000;
  // Repeated zoom plus stops at 8000; zoom minus halves 8000 to 4000 and cannot go below 1; Norm
  // returns to 1000.
  for (int i = 0; i < 8; ++i) zoom = ZoomPo(kWieloZoomPlus, zoom);
  EXPECT_EQ(zoom, 8000);
  EXPECT_EQ(ZoomPo(kWieloZoomMinus, 1), 1);
  EXPECT_EQ(ZoomPo(kWieloZoomMinus, 8000), 4000);
  EXPECT_EQ(ZoomPo(kWieloNorm, 8), 1000);

  Playlista l;
  const uint8_t types[] = {kTypBRK, kTypSND, kTypDJ, kTypSND, kTypBRK, kTypSND, kTypDJ | kZnakEmisji};
  for (uint8_t t : types) {
    PozycjaType p;
    p.Typ = t;
    l.WstawPozycje(l.Liczba + 1, p);
  }
  // The search runs from the cursor in the given direction and returns 0 when no item of the class
  // lies that way; the emitted flag does not hide an item's class.
  EXPECT_EQ(NajblizszaKlasy(l, 4, kTypBRK, -1), 1);
  EXPECT_EQ(NajblizszaKlasy(l, 4, kTypBRK, +1), 5);
  EXPECT_EQ(NajblizszaKlasy(l, 5, kTypBRK, +1), 0);  // none after: the cursor stays
  EXPECT_EQ(NajblizszaKlasy(l, 4, kTypDJ, +1), 7);   // emitted items count by their class
  EXPECT_EQ(NajblizszaKlasy(l, 2, kTypDJ, -1), 0);
}

}  // namespace
}  // namespace pelorix
