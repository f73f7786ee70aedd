/*
 * Holds one ObrazFali and paints it: Ustaw stores the image and schedules a repaint, paintEvent
 * clears to black and hands the stored image to RysujFale, and the mouse handlers pass the press
 * position and button, the move position and the release to the owner's callbacks, each only when
 * that callback is set.
 */
#include "recordings/TWidokFali.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace pelorix {

TWidokFali::TWidokFali(QWidget* parent) : QWidget(parent) {
  // The widget paints every pixel itself (paintEvent fills the whole rectangle black), so Qt need
  // not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events arrive only while a button is held, so NaRuch sees drags only.
  setMouseTracking(false);
}

void TWidokFali::Ustaw(ObrazFali obraz) {
  obraz_ = std::move(obraz);
  update();
}

void RysujFale(QPainter& g, const ObrazFali& o) {
  const WidokFali& v = o.Widok;
  const int h = v.Height;
  const int mid = h / 2;
  g.fillRect(0, 0, v.Width, h, Qt::black);
  // The paint box: from the pixel of time 0 to that of the end.
  const int left = std::max(v.X(0), 0), right = std::min(v.X(o.Total), v.Width - 1);
  // When the recording's span lies wholly outside the view, right is below left and no dark blue
  // box is filled.
  if (right >= left) g.fillRect(left, 0, right - left + 1, h, QColor(0, 0, 64));
  const QColor silver(192, 192, 192);
  for (const KolumnaFali& k : KolumnyFali(v, o.Koperta, o.Total, o.Przeglad)) {
    g.setPen(k.Srebrna ? silver : o.Fala);
    // Envelope columns rise from the bottom edge; overview columns are symmetric about the middle
    // axis.
    if (k.Obwiednia) {
      if (k.Wysokosc > 0) g.drawLine(k.X, h - k.Wysokosc, k.X, h - 1);
    } else if (k.Wysokosc > 0) {
      g.drawLine(k.X, mid - k.Wysokosc, k.X, mid + k.Wysokosc);
    }
  }
  // The envelope's outline: new beginning (bottom), fade-in and fade-out
  // (top), new end (bottom).
  QPolygon outline;
  outline << QPoint(v.X(o.Koperta.NewStart), h - 1) << QPoint(v.X(o.Koperta.FadeIn), 0)
          << QPoint(v.X(o.Koperta.FadeOut), 0) << QPoint(v.X(o.Koperta.NewEnd), h - 1);
  g.setPen(Qt::white);
  g.drawPolyline(outline);
  g.setPen(QColor(128, 128, 128));
  g.drawLine(0, mid, v.Width - 1, mid);
  for (const auto& l : o.Linie) {
    g.setPen(l.Kolor);
    const int x = v.X(l.Czas);
    g.drawLine(x, 0, x, h - 1);
  }
  for (const auto& k : o.Kwadraty) g.fillRect(k.X, k.Y, k.W, k.H, QColor(255, 255, 0));
}

void TWidokFali::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), Qt::black);
  RysujFale(g, obraz_);
}

void TWidokFali::mousePressEvent(QMouseEvent* e) {
  if (NaWcisniecie) NaWcisniecie(e->position().toPoint().x(), e->position().toPoint().y(), e->button());
}

void TWidokFali::mouseMoveEvent(QMouseEvent* e) {
  if (NaRuch) NaRuch(e->position().toPoint().x(), e->position().toPoint().y());
}

void TWidokFali::mouseReleaseEvent(QMouseEvent*) {
  if (NaZwolnienie) NaZwolnienie();
}

}  // namespace pelorix
