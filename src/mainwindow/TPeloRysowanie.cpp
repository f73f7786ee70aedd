// Drawing the main window: its panels, the playlist, the counter, the
// descriptions and the multitrack view.
#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "station/Program.h"
#include "core/Text.h"
#include "mainwindow/TPelo.h"
#include "singles/TPaneleSingli.h"

namespace pelorix {
namespace {

Prostokat Grown(const Prostokat& r, int d) { return r.Wciety(-d); }

// The multitrack marker's exclusive-or pen. Pure lime turned grey and teal
// into almost the same colour (128 ^ 255 = 127); this light green flips the
// top bit of red and blue, so every background changes by at least 128 in
// two channels, and grey becomes green.
constexpr Kolor kPioroZnacznika = 0x80FF80;

}  // namespace

// Paints the whole window back to front: the background fill first, then each panel, so nothing
// from an earlier mode or layout survives. The list frame is drawn before the rows so the rows sit
// inside it. The lower panel is skipped only in kEkranDluga mode.
void TPelo::RysujWszystko() {
  PoleKolorE({0, 0, width() - 1, height() - 1}, kTloPrzycisku);
  RysujPanelOdtwarzacza(1);
  RysujPanelOdtwarzacza(2);
  RysujPanelZegara();
  RysujKolumne();
  RysujRamkeListy();
  RysujListe();
  RysujNazweListy();
  // Before UstawPanele supplies the panels, the timelist area gets an empty raised field instead,
  // so the background fill is not left bare there.
  if (panele_)
    panele_->RysujTListe();
  else
    PoleWypukleE(skala_.ProstokatSkala(454, 315, 640, 438), kTloPrzycisku, kCzarny, kBialy);
  RysujStacje();
  RysujPrzyciski();
  if (konsola_.Tryb() != kEkranDluga) RysujDolnyPanel();
}

// Sets the lit state of AutoStop, Automat and Przesun from the current program and console state
// just before drawing, so every redraw shows the live state rather than the state at the last
// press.
void TPelo::RysujPrzyciski() {
  konsola_.AutoStop.Stan = program_.TrybAutoStop;
  // Testing the std::function first makes an unset Automat read as unlit instead of throwing
  // bad_function_call.
  konsola_.Automat.Stan = Automat && Automat();
  konsola_.Przesun.Stan = konsola_.TrybPrzesuwania();
  for (BUTTONType* b : konsola_.PrzyciskiKomend()) BUTTON_Draw(*b);
  for (int p = 0; p < 2; ++p) {
    BUTTON_Draw(konsola_.Stop[p]);
    BUTTON_Draw(konsola_.FOut[p]);
  }
}

// n is 1 or 2. The raised frame is placed in unscaled units at x 0 or 227, and each panel is 227
// units wide. The black strip's left edge is computed separately in scaled pixels, with one extra
// pixel for player 1.
void TPelo::RysujPanelOdtwarzacza(int n) {
  const int x0 = n == 1 ? 0 : 227;
  PoleWypukleE(skala_.ProstokatSkala(x0, 0, x0 + 226, 77), kTloPrzycisku, kCzarny, kBialy);
  const int stripLeft = n == 1 ? skala_.SkalaX(10) + 1 : skala_.SkalaX(237);
  PoleKolorE({stripLeft, skala_.SkalaY(3), stripLeft + skala_.SkalaX(206) - 1, skala_.SkalaY(21)}, kCzarny);
  PoleWklesleE(skala_.ProstokatSkala(x0 + 10, 35, x0 + 111, 49), kCzarny, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(x0 + 122, 36, x0 + 226 - 10, 71), kCzarny, kCzarny, kBialy);
  PASEK_Draw(paski_[n - 1], kTeal, kCzarny, 0, 0);
  // The frames just painted cover the status and time, so their cached copies are emptied before
  // AktualizujOdtwarzacz runs with nothing recorded as shown.
  shownStatus_[n - 1].clear();
  shownTime_[n - 1].clear();
  AktualizujOdtwarzacz(n);
}

void TPelo::RysujPanelZegara() {
  PoleWypukleE(skala_.ProstokatSkala(454, 0, 640, 77), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(464, 36, 630, 71), kCzarny, kCzarny, kBialy);
}

void TPelo::RysujStacje() {
  const auto& n = program_.Konfiguracja.Nastawy;
  char num[8];
  // %3d right-aligns the station number in three places, so 7 becomes "  7" and the label reads
  // "Nr:  7, " followed by the Id; the whole text is cut to 28 characters.
  std::snprintf(num, sizeof num, "%3d", n.Numer);
  PiszPoleWklesleCentrE(skala_.ProstokatSkala(464, 4, 568, 18), kCzarny, kCzarny, kBialy,
                        CutTo("Nr:" + std::string(num) + ", " + n.Id, 20 + 8));
}

void TPelo::RysujKolumne() {
  PoleWypukleE(skala_.ProstokatSkala(454, 78, 640, 314), kTloPrzycisku, kCzarny, kBialy);
  // Five shadowed horizontal lines, at these unscaled y values, divide the command column into its
  // groups.
  for (int y : {109, 159, 210, 238, 266}) LiniaHCienE(skala_.SkalaX(464), skala_.SkalaX(630), skala_.SkalaY(y), kBialy, kCzarny);
}

void TPelo::RysujNazweListy() {
  PiszPoleWklesleE(skala_.ProstokatSkala(551, 114, 636, 132), kCzarny, kTloPrzycisku, kBialy, program_.Lista.Nazwa);
}

void TPelo::RysujRamkeListy() {
  PoleWypukleE(lista_.Zewn, kTloPrzycisku, kCzarny, kBialy);
  // Both sunken frames are grown by one pixel, so the edges sit just outside the areas that the
  // rows and the scroll thumb fill.
  PoleWklesleE(Grown(lista_.Lista, 1), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(Grown(lista_.Pasek, 1), kTloPrzycisku, kCzarny, kBialy);
  // The heading goes 18 pixels above the rows, into the band that UlozListe leaves between
  // Zewn.Top and Lista.Top.
  PiszxyCienE(lista_.Lista.Left + 6, lista_.Lista.Top - 18, "Emisja:                 Opis:");
}

// Recomputes the first visible row so the cursor stays on screen, then redraws every row slot, the
// strip and the counter. The info and multitrack views both depend on l.Biezaca, so whichever one
// is showing is redrawn too.
void TPelo::RysujListe(bool centre) {
  Playlista& l = program_.Lista;
  // A PierwszyWiersz of 0 or less is treated as 1, and the scrolled value is stored back in the
  // playlist.
  l.PierwszyWiersz = PrzewinListe(std::max(l.PierwszyWiersz, 1), l.Biezaca, lista_.Wierszy, l.Liczba, centre);
  for (int k = 0; k < lista_.Wierszy; ++k) RysujWiersz(l.PierwszyWiersz + k);
  // The empty-list message is written over the first row slot, which RysujWiersz has just blanked.
  if (l.Liczba == 0) PiszxyKolorE(lista_.Lista.Left + 11, lista_.Lista.Top + 5, T("Nie ma elementów"), kCzarny);
  RysujPasekListy();
  RysujLicznik();
  if (konsola_.Tryb() == kEkranInfo) RysujInformacje();
  if (konsola_.Tryb() == kEkranWieloslad) RysujWieloslad();
}

void TPelo::RysujPasekListy() {
  const Playlista& l = program_.Lista;
  const Prostokat& s = lista_.Pasek;
  PoleKolorE(s, kCzarny);
  // The thumb covers pixels m to e below the strip's top. For example, with first 1, 7 rows, 28
  // items and a 200-pixel strip, it spans 0 to 50.
  const auto [m, e] = SuwakListy(std::max(l.PierwszyWiersz, 1), lista_.Wierszy, l.Liczba, s.Bottom - s.Top);
  PoleWypukleE({s.Left, s.Top + m, s.Right, s.Top + e}, kTloPrzycisku, kCzarny, kBialy);
}

void TPelo::RysujLicznik() {
  const Playlista& l = program_.Lista;
  const Prostokat& o = lista_.Zewn;
  // Clears a width of "0000/0000" plus 3 pixels before writing, so a shorter counter leaves no
  // digits behind. The counter is then right-aligned against the same edge.
  PoleKolorE({o.Right - SzerokoscTekstu("0000/0000") - 3, o.Top + 1, o.Right - 1, o.Top + 16}, kTloPrzycisku);
  const std::string counter = CutTo(std::to_string(l.Biezaca), 5) + "/" + CutTo(std::to_string(l.Liczba), 4);
  PiszxyCienE(o.Right - 3 - SzerokoscTekstu(counter), o.Top + 1, counter);
  // The 180 by 15 status box is red and sunken while l.Status holds text; otherwise it is erased
  // to the button background.
  const Prostokat status = ProstokatWH(o.Left + 200, o.Top + 1, 180, 15);
  if (!l.Status.empty())
    PiszPoleWklesleE(status, kCzerwony, kCzarny, kBialy, l.Status);
  else
    PoleKolorE(status, kTloPrzycisku);
}

// Returns -1 when no player holds item a, -2 when its player's channel is not playing, and 0 when
// the total length is not positive. Otherwise it returns elapsed over total in thousandths,
// clamped to 0 to 1000. Players are searched from 3 down to 1, so if several hold a, the highest
// number wins.
int TPelo::PostepPozycji(int a, int* player) const {
  *player = 0;
  for (int n = 3; n >= 1; --n)
    if (program_.Lista.Odtwarzacz[n].PozycjaListy == a) {
      *player = n;
      break;
    }
  if (*player == 0) return -1;
  const StanKanalu k = KanalGracza(*player);
  if (!k.Gra) return -2;
  const MIXMagnetType& m = program_.Lista.Odtwarzacz[*player];
  const StanPanelu s = PanelOdtwarzacza(m, &program_.Lista[a], k.Otwarty, k.Gra, k.Pozycja, k.Dlugosc,
                                        program_.Konfiguracja.Emisja);
  if (s.Calosc <= 0) return 0;
  // The 64-bit product avoids int32 overflow once Uplyw passes 2,147,483. For example, Uplyw 30000
  // and Calosc 120000 give 250.
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(s.Uplyw) * 1000 / s.Calosc, 0, 1000));
}

// a is a 1-based playlist item and k is its 0-based slot on screen; items outside the visible
// slots are ignored. Slots past the end of the list are erased instead of drawn, and the cursor
// row is drawn red while the others are grey.
void TPelo::RysujWiersz(int a) {
  const Playlista& l = program_.Lista;
  const int k = a - std::max(l.PierwszyWiersz, 1);
  if (k < 0 || k >= lista_.Wierszy) return;
  const Prostokat row = lista_.Wiersz(k);
  if (a > l.Liczba || l.Liczba == 0 || a < 1) {
    PoleKolorE({row.Left, row.Top, row.Right, row.Bottom}, kTloPrzycisku);
    return;
  }
  const PozycjaType& p = l[a];
  PoleWypukleE(row, a == l.Biezaca ? kCzerwony : kSzary, kCzarny, kBialy);
  const PoleCzasuWiersza box = PoleCzasuPozycji(p);
  PoleWklesleE(lista_.PoleCzasu(k), box.Tlo, kCzarny, kBialy);
  PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(3), row.Top + skala_.SkalaY(3), box.Tekst, box.KolorTekstu);
  int player = 0;
  const int progress = PostepPozycji(a, &player);
  // A result of -2 skips RysujOpis here. Any other negative is passed on as -1, which is drawn as
  // the unplayed look.
  if (progress != -2) RysujOpis(a, progress < 0 ? -1 : progress);
  // drawnProgress_ is indexed by player number 1 to 3 and keeps the thousandths last drawn for
  // that player.
  if (player > 0 && progress >= 0) drawnProgress_[player] = progress;

  const int32_t right = lista_.Lista.Right;
  const ZnacznikiWiersza z = ZnacznikiPozycji(p);
  // Each mark box is placed by its distance from the list's right edge: 90, 64 and 38 units.
  // MyszNaLiscie hit-tests lista_.Znacznik with the same three offsets.
  const auto marker = [&](const std::optional<std::string>& value, int offset, const char* label) {
    if (!value) return;
    PoleWklesleE(lista_.Znacznik(k, offset), kTloPrzycisku, kCzarny, kBialy);
    PiszxyKolorE(right - skala_.SkalaX(offset), row.Top + skala_.SkalaY(2) - 4, label, kCzarny);
    PiszxyKolorE(right - skala_.SkalaX(offset - 4), row.Top + skala_.SkalaY(16), *value, kCzarny);
  };
  marker(z.Intro, 90, "intro");
  marker(z.Outro, 64, "outro");
  marker(z.Mix, 38, "mix");
  // The continuation box is red with a "V" when Aut is set and an empty frame otherwise; clicking
  // it in MyszNaLiscie toggles Aut.
  if (z.Kontynuacja) {
    const Prostokat box = lista_.Kontynuacja(k);
    if (z.Aut) {
      PoleWklesleE(box, kCzerwony, kCzarny, kBialy);
      PiszxyKolorE(right - skala_.SkalaX(10) - 1, row.Top + skala_.SkalaY(16), "V", kCzarny);
    } else {
      ProstokatWewnatrzE(box, kCzarny, kBialy);
    }
  }
  // A total is returned only on the last item of a block of two or more, so at most one total
  // appears per block.
  if (const auto block = DlugoscBlokuMuzyki(l, a))
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(28), row.Top + skala_.SkalaY(15), TekstDlugosciBloku(*block),
                 kBialy);
  if (const auto block = DlugoscBlokuReklam(l, a))
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(20), row.Top + skala_.SkalaY(15), TekstDlugosciBloku(*block),
                 kBialy);
}

// A negative progress draws the plain field, yellow for the next item (l.Nastepna) and white
// otherwise. Zero draws it all aqua. Otherwise the played share is drawn in the button colour and
// the rest in aqua: for a 260-pixel field at 250, w is 65.
void TPelo::RysujOpis(int a, int progress) {
  const Playlista& l = program_.Lista;
  const int k = a - std::max(l.PierwszyWiersz, 1);
  if (k < 0 || k >= lista_.Wierszy || a < 1 || a > l.Liczba) return;
  const Prostokat field = lista_.PoleOpisu(k);
  const int32_t y = lista_.Wiersz(k).Top;
  if (progress < 0) {
    PoleWklesleE(field, a == l.Nastepna ? kZolty : kBialy, kCzarny, kBialy);
  } else if (progress == 0) {
    PoleWklesleE(field, kAqua, kCzarny, kBialy);
  } else {
    const int w = static_cast<int>(static_cast<int64_t>(progress) * (field.Right - field.Left) / 1000);
    PoleWklesleE({field.Left, field.Top, field.Left + w, field.Bottom}, kTloPrzycisku, kCzarny, kBialy);
    // At 1000, w equals the full width, so no aqua part is drawn.
    if (field.Left + w < field.Right) PoleWklesleE({field.Left + w, field.Top, field.Right, field.Bottom}, kAqua, kCzarny, kBialy);
  }
  const LinieOpisu o = OpisPozycji(l[a]);
  const int32_t x = lista_.Lista.Left + skala_.SkalaX(83), right = lista_.Lista.Right;
  PiszxyKolorE(x, y + skala_.SkalaY(3), o.Linia1, o.Kolor1);
  if (!o.Linia2.empty()) PiszxyKolorE(x, y + skala_.SkalaY(15), o.Linia2, kCzarny);
  if (o.Reklama) {
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(155), y + skala_.SkalaY(3), o.TytulReklamy, kCzarny);
    PiszxyKolorE(right - skala_.SkalaX(80), y + skala_.SkalaY(3), "Reklama", kCzarny);
  }
  if (o.Czas) PiszxyKolorE(right - skala_.SkalaX(122), y + skala_.SkalaY(3), *o.Czas, kCzarny);
  if (!o.Tempo.empty()) PiszxyKolorE(right - skala_.SkalaX(134), y + skala_.SkalaY(16), o.Tempo, kSzary);
}

// Only the info, multitrack and singles modes draw anything here; every other mode leaves the
// lower area as it is.
void TPelo::RysujDolnyPanel() {
  switch (konsola_.Tryb()) {
    case kEkranInfo: RysujInformacje(); break;
    case kEkranWieloslad: RysujWieloslad(); break;
    case kEkranSingle:
      if (panele_)
        panele_->RysujSingle();
      else
        PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
      break;
    default: break;
  }
}

// The frames are always drawn, but the details appear only for a cursor item inside 1 to Liczba
// whose class is kTypSND.
void TPelo::RysujInformacje() {
  PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
  // The heading's cell starts two pixels above y 318, inside the raised
  // field and above the sunken one.
  PiszxyCienE(skala_.SkalaX(6), skala_.SkalaY(318) - 2, T("Dodatkowa informacja o elemencie playlisty:"));
  PoleWklesleE(skala_.ProstokatSkala(3, 330, 450, 477), kTloPrzycisku, kCzarny, kBialy);
  const Playlista& l = program_.Lista;
  if (l.Liczba == 0 || l.Biezaca < 1 || l.Biezaca > l.Liczba) return;
  const PozycjaType& p = l[l.Biezaca];
  if (KlasaPozycji(p.Typ) != kTypSND) return;
  // Writing each text twice, one pixel apart horizontally, thickens the strokes.
  const auto twice = [&](double x, double y, const std::string& text, Kolor c) {
    PiszxyKolorE(skala_.SkalaX(x), skala_.SkalaY(y), text, c);
    PiszxyKolorE(skala_.SkalaX(x) + 1, skala_.SkalaY(y), text, c);
  };
  twice(10, 330, T("Tytuł: "), kCzarny);
  // The values are cut to 42, 38 or 33 characters, fewer where the label to their left is wider.
  twice(71, 330, CutTo(p.Utwor, 42), kCzarny);
  twice(10, 355, T("Płyta: "), kCzarny);
  twice(71, 355, CutTo(p.Plyta, 42), kCzerwony);
  twice(10, 380, "Wykonawca: ", kCzarny);
  twice(107, 380, CutTo(p.Wyk, 38), 0x0000FF);
  twice(10, 410, "Kompozytor: ", kCzarny);
  twice(120, 410, CutTo(p.Kompozytor, 33), kCzarny);
  twice(10, 430, "Autor: ", kCzarny);
  twice(120, 430, CutTo(p.Autor, 33), kCzarny);
  twice(10, 450, "Producent:  ", kCzarny);
  twice(120, 450, CutTo(p.Producent, 33), kCzarny);
}

// Repainting the track area wipes out the exclusive-or marker. marker_ is therefore forgotten,
// because erasing it again by redrawing at its old position would paint it back in.
void TPelo::RysujWieloslad() {
  PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(3, 318, 450, 438), kSzary, kCzarny, kBialy);
  const std::pair<int, Kolor> lines[] = {{345, 0x000080}, {375, 0x000080}, {405, kTeal}, {435, kCzerwony}};
  for (const auto& [y, c] : lines) LiniaHKolorE(skala_.SkalaX(4), skala_.SkalaX(449), skala_.SkalaY(y), c);
  for (auto& b : wieloPrzyciski_) BUTTON_Draw(b);
  marker_.reset();
  for (const auto& bar : PaskiWielosladu(program_.Lista, program_.Lista.Biezaca, zoom_)) {
    const Prostokat r = skala_.ProstokatSkala(bar.Lewy, bar.Gora, bar.Prawy, bar.Gora + 25);
    PoleWypukleE(r, bar.KolorPaska, kCzarny, kBialy);
    if (bar.Kursor)
      for (int d = 0; d < 3; ++d) ProstokatKolorE(r.Wciety(d), kCzerwony);
    if (!bar.Wykonawca.empty() || !bar.Tytul.empty()) {
      PiszxyKolorE(r.Left + skala_.SkalaX(12), r.Top + 2, bar.Wykonawca, kBialy);
      PiszxyKolorE(r.Left + skala_.SkalaX(12), r.Top + skala_.SkalaY(16), bar.Tytul, kBialy);
    }
    // The end of the intro and the start of the outro are white vertical lines, shifted by the
    // same 3 units as the marker and spanning the bar's full 26-unit height.
    const auto vline = [&](const std::optional<int>& x) {
      if (x) LiniaVKolorE(skala_.SkalaX(*x + 3), r.Top, r.Top + skala_.SkalaY(26), kBialy);
    };
    vline(bar.KoniecIntro);
    vline(bar.PoczatekOutro);
    const auto box = [&](const std::optional<int>& x, int from, int to, int top) {
      if (!x) return;
      PoleRamkaE({skala_.SkalaX(*x + from), r.Top + skala_.SkalaY(top), skala_.SkalaX(*x + to),
                  r.Top + skala_.SkalaY(top + 6)},
                 kBialy, kCzarny);
    };
    // Boxes for start points reach right of x (3 to 9) and boxes for end points reach left (-3 to
    // 3). The new start and new end sit at the bar's bottom, the fade boxes at its top.
    box(bar.NowyPoczatek, 3, 9, 20);
    box(bar.KoniecFIn, 3, 9, 0);
    box(bar.PoczatekFOu, -3, 3, 0);
    box(bar.NowyKoniec, -3, 3, 20);
  }
}

// The marker is drawn with the exclusive-or pen, so drawing the same lines twice restores the
// background. The old position is drawn again first to erase it, then the new one is drawn and
// remembered. Without CzasEmisji nothing changes.
void TPelo::RysujZnacznikWielosladu() {
  if (!CzasEmisji) return;
  const int64_t origin = PoczatekWielosladu(program_.Lista, program_.Lista.Biezaca, zoom_);
  const int x = XWielosladu(CzasEmisji(), origin, zoom_);
  const auto draw = [&](int at) {
    // g_xorput and g_copyput bracket only the two marker lines, so every other drawing runs after
    // g_copyput.
    g_xorput();
    const int px = skala_.SkalaX(at + 3);
    LiniaVKolorE(px, skala_.SkalaY(320), skala_.SkalaY(436), kPioroZnacznika);
    LiniaVKolorE(px + 1, skala_.SkalaY(320), skala_.SkalaY(436), kPioroZnacznika);
    g_copyput();
  };
  if (marker_) draw(*marker_);
  marker_.reset();
  // Only x from 0 to 444 is drawn, which keeps the marker inside the track area. Out of that range
  // the old marker is still erased and marker_ stays empty.
  if (x >= 0 && x < 445) {
    draw(x);
    marker_ = x;
  }
}

}  // namespace pelorix
