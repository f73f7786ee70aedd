/*
 * Shows a modeless, always-on-top progress window with a text, up to two percentage gauges and an
 * interrupt button, and also builds a fixed-layout about box. Start sizes the window to the gauges
 * asked for, resets both gauges to zero and clears the interrupt flag. The caller then moves the
 * gauges with UstawProcent and polls Przerwano, which handles pending events so that a click on
 * the button can set the flag. Koniec hides the window, and close requests from the window manager
 * are ignored, so only Koniec takes it away.
 */
#include "ui/TDlgStan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/Identity.h"

namespace pelorix {

// A gauge: a green bar on a dark ground with the percentage in bold black.
class Wskaznik : public QWidget {
 public:
  explicit Wskaznik(QWidget* parent) : QWidget(parent) { setFixedSize(400, 17); }
  void Ustaw(int percent) {
    percent_ = percent;
    // repaint draws at once instead of queueing a paint, so the bar moves even while the caller's
    // work keeps the event loop busy.
    repaint();
  }
  int Procent() const { return percent_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 64, 0));
    // The green part is width*percent/100 in integer arithmetic: at 400 pixels, 37 percent fills
    // 148 pixels.
    p.fillRect(0, 0, width() * percent_ / 100, height(), QColor(0, 255, 0));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, QString::number(percent_) + QStringLiteral("%"));
  }

 private:
  int percent_ = 0;
};

TDlgStan::TDlgStan(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Stan pracy"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setModal(false);
  setFixedSize(428, 117);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  setFont(f);
  text_ = new QLabel(this);
  text_->setGeometry(14, 14, 400, 16);
  gauge1_ = new Wskaznik(this);
  gauge1_->move(16, 32);
  gauge2_ = new Wskaznik(this);
  gauge2_->move(16, 56);
  interrupt_ = new QPushButton(QStringLiteral("Przerwij"), this);
  interrupt_->resize(75, 25);
  // The button only sets the flag; the work loop sees it on its next Przerwano call.
  connect(interrupt_, &QPushButton::clicked, this, [this] { interrupted_ = true; });
}

void TDlgStan::Start(const QString& text, bool interrupt, bool gauge1, bool gauge2) {
  int height = 80;
  // Both gauges give a height of 130, the first gauge alone gives 120, and any other choice gives
  // 80.
  if (gauge2) height = gauge1 ? 130 : 80;
  else if (gauge1) height = 120;
  setFixedSize(428, height);
  gauge1_->setVisible(gauge1);
  gauge2_->setVisible(gauge2);
  interrupt_->setVisible(interrupt);
  // The button is centred and its top sits 50 pixels above the bottom: at height 120 it lands at x
  // 176, y 70.
  interrupt_->move((428 - 75) / 2, height - 25 - 25);
  text_->setText(text);
  gauge1_->Ustaw(0);
  gauge2_->Ustaw(0);
  interrupted_ = false;
  show();
  raise();
  repaint();
}

// Any gauge number other than 2 addresses the first gauge; Procent below follows the same rule.
void TDlgStan::UstawProcent(int gauge, int percent) { (gauge == 2 ? gauge2_ : gauge1_)->Ustaw(percent); }

void TDlgStan::Koniec() { hide(); }

// Ignoring the event keeps the window up; only Koniec hides it.
void TDlgStan::closeEvent(QCloseEvent* event) { event->ignore(); }

bool TDlgStan::Przerwano() {
  // Handling queued events here lets the button's click reach the flag during a long loop that
  // never returns to the event loop.
  QApplication::processEvents();
  return interrupted_;
}

int TDlgStan::Procent(int gauge) const { return (gauge == 2 ? gauge2_ : gauge1_)->Procent(); }

TDlgAutor::TDlgAutor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Informacja o programie"));
  setFixedSize(300, 130);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  setFont(f);
  QFont bold = f;
  bold.setBold(true);
  // Each row is a label and its bold value, each 22 pixels below the one before and starting at y
  // 14; both strings are read as UTF-8.
  const std::pair<const char*, const char*> rows[] = {
      {"Nazwa:", kNazwaProgramu}, {"Wersja:", kWersja}, {"Data utworzenia:", kDataUtworzenia}};
  int y = 14;
  for (const auto& [label, value] : rows) {
    auto* l = new QLabel(QString::fromUtf8(label), this);
    l->setGeometry(16, y, 110, 16);
    auto* v = new QLabel(QString::fromUtf8(value), this);
    v->setGeometry(130, y, 150, 16);
    v->setFont(bold);
    y += 22;
  }
  auto* close = new QPushButton(QStringLiteral("Opuść"), this);
  close->setGeometry((300 - 75) / 2, 94, 75, 25);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace pelorix
