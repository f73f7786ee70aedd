#pragma once
// A waveform view drawn from a WidokFali: the overview's bars (or the
// envelope fill), the white outline of the fade envelope, the axis, the
// cursor and marker lines and the marker squares. Mouse presses, moves and
// releases are handed to the owner in the view's pixels. Used by the
// description dialog and meant for the mix editor.
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "recordings/WidokFali.h"

namespace pelorix {

struct ObrazFali {
  WidokFali Widok;
  Obwiednia Koperta;
  int64_t Total = 0;
  const std::vector<uint8_t>* Przeglad = nullptr;  // nullptr: the envelope fill
  QColor Fala = Qt::white;
  struct Linia {
    int64_t Czas;
    QColor Kolor;
  };
  std::vector<Linia> Linie;  // cursor, intro, outro
  struct Kwadrat {
    int X, Y, W, H;
  };
  std::vector<Kwadrat> Kwadraty;
};

class TWidokFali : public QWidget {
  Q_OBJECT

 public:
  explicit TWidokFali(QWidget* parent = nullptr);

  void Ustaw(ObrazFali obraz);
  const ObrazFali& Obraz() const { return obraz_; }

  std::function<void(int x, int y, Qt::MouseButton b)> NaWcisniecie;
  std::function<void(int x, int y)> NaRuch;
  std::function<void()> NaZwolnienie;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  ObrazFali obraz_;
};

// Paints a view into any painter (the widget, or an image in the tests and
// the mix editor).
void RysujFale(QPainter& g, const ObrazFali& o);

}  // namespace pelorix
