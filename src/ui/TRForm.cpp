/*
 * Paints a custom-drawn window into an off-screen RGB image the size of the widget and copies that
 * image to the screen on each paint event. The pixel, fill and text writers clip to the image and
 * honour an XOR mode. Lines are plotted pixel by pixel with Bresenham in the current pen colour,
 * width and dot setting. Frames, bevelled fields, text fields, seven-segment digits and the kit's
 * buttons, labels, lists and bars are built from these writers, many of them by swapping in a pen
 * colour and restoring it afterwards.
 */
#include "ui/TRForm.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

#include "core/CodePages.h"
#include "ui/QtOkna.h"

namespace pelorix {
namespace {

// Strings arrive in code page 1250 and are converted to UTF-8 before Qt sees them.
QString ToQString(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

}  // namespace

TRForm::TRForm(QWidget* parent) : QWidget(parent) {
  UstawCzcionke(QStringLiteral("Liberation Sans"), 11);
  // The paint event covers the whole widget with the image, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  UstawUkladOkien();
}

void TRForm::UstawRozmiarObrazu(int width, int height) {
  // An unchanged size keeps the image as it is.
  if (!image_.isNull() && image_.width() == width && image_.height() == height) return;
  // Sizes below 1 are raised to 1, so the image is never null. The new area gets the grey ground
  // and the old picture is copied to the top-left corner, so growing keeps what was drawn and
  // shrinking crops it.
  QImage next(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  next.fill(QColor(0xD4, 0xD0, 0xC8));
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

void TRForm::UstawCzcionke(const QString& family, int pixelSize) {
  font_ = QFont(family);
  font_.setPixelSize(pixelSize);
  font_.setBold(true);
  // Without antialiasing, text pixels come out in exactly the pen colour with no blended edges.
  font_.setStyleStrategy(QFont::NoAntialias);
}

int TRForm::SzerokoscTekstu(const std::string& text) const {
  return QFontMetrics(font_).horizontalAdvance(ToQString(text));
}

int TRForm::WysokoscTekstu() const { return QFontMetrics(font_).height(); }

void TRForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void TRForm::resizeEvent(QResizeEvent* event) {
  UstawRozmiarObrazu(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

void TRForm::Plot(int x, int y, Kolor c) {
  // Points outside the image are dropped silently; this is the only clipping that lines get.
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
  // In XOR mode only the RGB bits are XORed and alpha stays opaque, so plotting the same point
  // twice in the same colour restores it.
  const QRgb value = 0xFF000000u | c;
  line[x] = xor_ ? (0xFF000000u | ((line[x] ^ value) & 0xFFFFFFu)) : value;
}

void TRForm::Fill(int left, int top, int right, int bottom, Kolor c) {
  // The rectangle is clipped to the image. If top exceeds bottom, no rows run; if left exceeds
  // right, nothing is filled. In both cases update still runs.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width() - 1);
  bottom = std::min(bottom, image_.height() - 1);
  if (left <= right) {
    const QRgb value = 0xFF000000u | c;
    for (int y = top; y <= bottom; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill(line + left, line + right + 1, value);
    }
  }
  update();
}

void TRForm::linia(int x1, int y1, int x2, int y2) {
  // Bresenham from A towards B; B itself is not painted.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // Each step moves x when 2*err >= dy and moves y when 2*err <= dx, or both on a diagonal. From
  // (0,0) to (3,1): dx is 3, dy is -1 and err starts at 2; the painted pixels are (0,0), (1,0) and
  // (2,1), and the line stops at (3,1) without painting it.
  int err = dx + dy, x = x1, y = y1, step = 0;
  // A zero-length line paints nothing but still requests a repaint.
  while (x != x2 || y != y2) {
    // In dotted mode only even steps paint, so every other pixel is skipped; step starts at zero,
    // so A is always painted.
    if (!dotted_ || step % 2 == 0) {
      // A width of 3 or more paints a 3x3 block around each point; otherwise a single pixel is
      // painted.
      if (penWidth_ >= 3) {
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox) Plot(x + ox, y + oy, penColour_);
      } else {
        Plot(x, y, penColour_);
      }
    }
    ++step;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  update();
}

void TRForm::LiniaHKolorE(int x1, int x2, int y, Kolor c) {
  // The colour is swapped in for this one line and then restored, so the caller's pen setting
  // survives.
  const Kolor old = penColour_;
  penColour_ = c;
  linia(x1, y, x2, y);
  penColour_ = old;
}

void TRForm::LiniaVKolorE(int x, int y1, int y2, Kolor c) {
  const Kolor old = penColour_;
  penColour_ = c;
  linia(x, y1, x, y2);
  penColour_ = old;
}

void TRForm::LiniaHCienE(int x1, int x2, int y, Kolor c1, Kolor c2) {
  LiniaHKolorE(x1, x2, y, c1);
  // The shadow line lies one row lower, in the second colour.
  LiniaHKolorE(x1, x2, y + 1, c2);
}

void TRForm::LiniaVCienE(int x, int y1, int y2, Kolor c1, Kolor c2) {
  LiniaVKolorE(x, y1, y2, c1);
  // The vertical shadow lies one column to the right and one row lower.
  LiniaVKolorE(x + 1, y1 + 1, y2 + 1, c2);
}

void TRForm::Text(int x, int y, const std::string& text, Kolor c) {
  // Empty text returns before a painter is made, so it neither draws nor requests a repaint.
  if (text.empty()) return;
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(QColor::fromRgb(0xFF000000u | c));
  // XOR mode maps to Qt's raster XOR composition for text, matching Plot's XOR for single pixels.
  if (xor_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QFontMetrics m(font_);
  // y is the top of the text; adding the ascent gives the baseline that drawText expects.
  p.drawText(x, y + m.ascent(), ToQString(text));
  update();
}

void TRForm::PiszxyE(int x, int y, const std::string& text) { Text(x, y, text, fontColour_); }
void TRForm::PiszxyKolorE(int x, int y, const std::string& text, Kolor c) { Text(x, y, text, c); }

void TRForm::PiszxyCienE(int x, int y, const std::string& text) {
  // The black copy, one pixel down and to the right, is drawn first so that the white text lies
  // over it.
  Text(x + 1, y + 1, text, kCzarny);
  Text(x, y, text, kBialy);
}

void TRForm::PiszxyCienKolorE(int x, int y, const std::string& text, Kolor c) {
  Text(x + 1, y + 1, text, kCzarny);
  Text(x, y, text, c);
  // This variant also leaves c as the font colour for later PiszxyE calls.
  fontColour_ = c;
}

// The float positions become pixels through SiatkaX and SiatkaY.
void TRForm::Piszxy(const std::string& text, float x, float y) { PiszxyE(SiatkaX(x), SiatkaY(y), text); }
void TRForm::PiszxyKolor(const std::string& text, Kolor c, float x, float y) {
  PiszxyKolorE(SiatkaX(x), SiatkaY(y), text, c);
}
void TRForm::PiszxyCien(const std::string& text, Kolor c, float x, float y) {
  Text(SiatkaX(x) + 1, SiatkaY(y) + 1, text, kCzarny);
  Text(SiatkaX(x), SiatkaY(y), text, c);
}
void TRForm::PiszxyCienKolor(const std::string& text, Kolor c, float x, float y) {
  PiszxyCien(text, c, x, y);
  brushColour_ = c;
}

void TRForm::ProstokatKolorE(const Prostokat& r, Kolor c) {
  // A framed rectangle one pixel larger, so that columns Left..Right and
  // rows Top..Bottom are framed.
  const Kolor old = penColour_;
  penColour_ = c;
  // B is never painted, so each of the four lines ends where the next begins and every corner is
  // painted exactly once. This matters in XOR mode, where a corner painted twice would vanish.
  linia(r.Left, r.Top, r.Right, r.Top);
  linia(r.Right, r.Top, r.Right, r.Bottom);
  linia(r.Right, r.Bottom, r.Left, r.Bottom);
  linia(r.Left, r.Bottom, r.Left, r.Top);
  penColour_ = old;
}

void TRForm::ProstokatKasujE(const Prostokat& r, Kolor c) {
  // Framed rectangles under the surface rules: columns Left..Right-1.
  ProstokatKolorE({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, c);
  // The second frame lies one pixel inside the first on every side, giving a two-pixel border in
  // c.
  ProstokatKolorE({r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 2}, c);
}

void TRForm::Prostokat2KolorE(const Prostokat& r, Kolor c1, Kolor c2) {
  const Kolor old = penColour_;
  penColour_ = c1;
  // Bottom and right take c1, while left and top take c2. With dark as c1 (ProstokatWypuklyE) the
  // field looks raised; with the colours swapped (ProstokatWkleslyE) it looks sunk.
  linia(r.Left, r.Bottom, r.Right, r.Bottom);
  linia(r.Right, r.Bottom, r.Right, r.Top);
  penColour_ = c2;
  linia(r.Left, r.Bottom, r.Left, r.Top);
  linia(r.Left, r.Top, r.Right, r.Top);
  penColour_ = old;
}

void TRForm::ProstokatPonadE(const Prostokat& r, Kolor c1, Kolor c2) {
  // The two frames are offset by one pixel diagonally, and the c2 frame is drawn last so it wins
  // where they cross.
  ProstokatKolorE({r.Left + 1, r.Top + 1, r.Right, r.Bottom}, c1);
  ProstokatKolorE({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, c2);
}

void TRForm::ProstokatWewnatrzE(const Prostokat& r, Kolor dark, Kolor light) {
  ProstokatWkleslyE(r.Wciety(-1), dark, light);
  ProstokatWypuklyE(r, dark, light);
}

void TRForm::PoleKolorE(const Prostokat& r, Kolor c) { Fill(r.Left, r.Top, r.Right, r.Bottom, c); }
// The _1 form fills one pixel inside r, leaving the border row and column free for the frame drawn
// after it.
void TRForm::PoleKolorE_1(const Prostokat& r, Kolor c) { Fill(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, c); }

void TRForm::PoleRamkaE(const Prostokat& r, Kolor fill, Kolor frame) {
  PoleKolorE(r, fill);
  ProstokatKolorE(r, frame);
}

void TRForm::PoleWypukleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light) {
  PoleKolorE_1(r, fill);
  ProstokatWypuklyE(r, dark, light);
}

void TRForm::PoleWklesleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light) {
  PoleKolorE_1(r, fill);
  ProstokatWkleslyE(r, dark, light);
}

void TRForm::PoleWewnatrzE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light) {
  PoleKolorE(r, fill);
  ProstokatWewnatrzE(r, dark, light);
}

void TRForm::PiszPoleWklesleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text) {
  PoleWklesleE(r, fill, dark, light);
  const auto width = [this](const std::string& t) { return SzerokoscTekstu(t); };
  // The text is fitted between Left and Right by measuring with this window's font and starts 5
  // pixels in. Its top centres a 10-pixel-high text: for rows 100..120, y is 100 + 5 - 1 = 104.
  PiszxyCienKolorE(r.Left + 5, r.Top + (r.Bottom - r.Top - 10) / 2 - 1,
                   DopasujTekst(text, r.Left, r.Right, Dopasowanie::Obciete, width), kBialy);
}

void TRForm::PiszPoleWklesleKolorE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text,
                                   Kolor c) {
  PoleWklesleE(r, fill, dark, light);
  const auto width = [this](const std::string& t) { return SzerokoscTekstu(t); };
  PiszxyCienKolorE(r.Left + 5, r.Top + (r.Bottom - r.Top - 10) / 2,
                   DopasujTekst(text, r.Left, r.Right, Dopasowanie::Obciete, width), c);
}

void TRForm::PiszPoleWklesleCentrE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light,
                                   const std::string& text) {
  PoleWklesleE(r, fill, dark, light);
  const auto width = [this](const std::string& t) { return SzerokoscTekstu(t); };
  const std::string fitted = DopasujTekst(text, r.Left, r.Right, Dopasowanie::ObcieteCentr, width);
  // The fitted text is centred: for Left 10, Right 110 and a 40-pixel text, x is 10 + 30 = 40. The
  // text sits two pixels higher than in the plain field.
  PiszxyCienKolorE(r.Left + (r.Right - r.Left - SzerokoscTekstu(fitted)) / 2, r.Top + (r.Bottom - r.Top - 10) / 2 - 2,
                   fitted, kBialy);
}

void TRForm::PiszPoleWklesle3KropkiE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light,
                                     const std::string& text) {
  PoleWklesleE(r, fill, dark, light);
  const auto width = [this](const std::string& t) { return SzerokoscTekstu(t); };
  PiszxyCienKolorE(r.Left + 5, r.Top + (r.Bottom - r.Top - 10) / 2,
                   DopasujTekst(text, r.Left, r.Right, Dopasowanie::TrzyKropki, width), kBialy);
}

void TRForm::CYFRAPisz(char digit, int x, int y, int width, int height, Kolor c) {
  const uint8_t lit = SegmentyCyfry(digit);
  // segment walks the bits 1, 2, 4 up to 64, one per segment. Each segment is drawn in c when lit
  // and in black otherwise, so a digit fully overwrites the one drawn before it.
  for (uint8_t segment = 1; segment != 0 && segment <= 64; segment = static_cast<uint8_t>(segment << 1)) {
    Linia lines[3];
    LinieSegmentu(segment, x, y, width, height, lines);
    penColour_ = (lit & segment) != 0 ? c : kCzarny;
    for (const auto& l : lines) linia(l.X1, l.Y1, l.X2, l.Y2);
  }
  // The pen is left white afterwards, not restored to the colour it had before.
  penColour_ = kBialy;
}

void TRForm::BUTTON_Draw(const BUTTONType& b) {
  if (!b.Widoczny) return;
  const std::string caption = BUTTON_Napis(b);
  // A pressed button is red with its bevel colours swapped, so it looks sunk.
  if (b.Stan)
    PoleWypukleE(b.R, kCzerwony, kBialy, kCzarny);
  else
    PoleWypukleE(b.R, b.KolorTla, kCzarny, kBialy);
  const int w = SzerokoscTekstu(caption), h = WysokoscTekstu();
  // The caption is centred over the inclusive width: for Left 0, Right 99 and a 40-pixel caption,
  // x is 30.
  int x = b.R.Left + (b.R.Right - b.R.Left + 1 - w) / 2;
  int y = b.R.Top + (b.R.Bottom - b.R.Top + 1 - h) / 2 - 1;
  // When pressed, the caption moves one pixel right and down along with the face.
  if (b.Stan) {
    ++x;
    ++y;
  }
  PiszxyCienKolorE(x, y, caption, kBialy);
  const int hot = BUTTON_GoracaLitera(b);
  // The letter at index hot is underlined from its left edge for its own width, just below the
  // text height, with a white line and a black shadow row under it.
  if (hot >= 0) {
    const int start = x + SzerokoscTekstu(caption.substr(0, hot));
    const int len = SzerokoscTekstu(caption.substr(hot, 1));
    LiniaHCienE(start, start + len, y + h + 1, kBialy, kCzarny);
  }
}

void TRForm::BUTTON_ON(BUTTONType& b) {
  b.Stan = true;
  BUTTON_Draw(b);
}

void TRForm::BUTTON_OFF(BUTTONType& b) {
  b.Stan = false;
  BUTTON_Draw(b);
}

void TRForm::OPIS_Draw(const OPISType& o) {
  PoleWypukleE(o.Zewn, o.Tlo, o.Ciemny, o.Jasny);
  OPIS_Pisz(o);
}

void TRForm::OPIS_Pisz(const OPISType& o) { PiszPoleWklesleCentrE(o.Wewn, o.TloWewn, o.Ciemny, o.Jasny, o.Tekst); }

void TRForm::LISTA_Ramka(const LISTAType& l) {
  PoleWypukleE(l.Zewn, kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(l.Lista.Wciety(-1), kBialy, kCzarny, kCzarny);
  PoleWklesleE(l.Pasek.Wciety(-1), kTloPrzycisku, kCzarny, kBialy);
  LISTA_Tytul(l);
}

void TRForm::LISTA_Tytul(const LISTAType& l) {
  // The title strip is cleared from inside the outer frame down to two rows above the list, so a
  // new title leaves nothing of the old one.
  PoleKolorE({l.Zewn.Left + 1, l.Zewn.Top + 1, l.Zewn.Right - 1, l.Lista.Top - 2}, kTloPrzycisku);
  PiszxyCienE(l.Zewn.Left + 16, l.Zewn.Top, l.Tytul);
}

void TRForm::LISTA_Kursor(const LISTAType& l, bool on) {
  Prostokat row;
  // The row frame is drawn only when LISTA_RamkaWiersza yields a row; the cursor is erased by
  // drawing it in white, the colour of the list's ground.
  if (LISTA_RamkaWiersza(l, row)) ProstokatKolorE(row, on ? kCzarny : kBialy);
  const std::string counter = LISTA_Licznik(l);
  // The counter area is cleared to the width of "1000/1000", and the new counter is drawn
  // right-aligned 3 pixels in from the right edge.
  PoleKolorE({l.Zewn.Right - SzerokoscTekstu("1000/1000") - 3, l.Zewn.Top + 1, l.Zewn.Right - 3, l.Zewn.Top + 15},
             kTloPrzycisku);
  PiszxyCienE(l.Zewn.Right - 3 - SzerokoscTekstu(counter), l.Zewn.Top, counter);
}

void TRForm::LISTA_Mysz(LISTAType& l, const Zdarzenie& z) {
  // The hit test runs on a copy, so a click on no row leaves the list and its cursor untouched; on
  // a hit, the old cursor is erased before the current row changes.
  LISTAType candidate = l;
  if (!LISTA_WierszPod(candidate, z)) return;
  LISTA_Kursor(l, false);
  l.Biezacy = candidate.Biezacy;
  LISTA_Kursor(l, true);
}

void TRForm::PASEK_Draw(const PASEKType& p, Kolor rest, Kolor done, int64_t total, int64_t part) {
  const Prostokat& in = p.Wewn;
  // n is the width of the done part. The done fill spans columns Left+1..Left+n-1 and is skipped
  // when that span is empty; the rest is filled from Left+n to Right-1.
  const int n = PasekPodzial(in, total, part);
  if (n - 1 >= 1) PoleKolorE({in.Left + 1, in.Top + 1, in.Left + n - 1, in.Bottom - 1}, done);
  PoleKolorE({in.Left + n, in.Top + 1, in.Right - 1, in.Bottom - 1}, rest);
}

}  // namespace pelorix
