#include "ui/TDlgKomunikat.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

#include "core/Event.h"

namespace pelorix {
namespace {

QFont BoxFont(bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  f.setBold(bold);
  return f;
}

// The round sign at the left of a box.
class Znak : public QWidget {
 public:
  Znak(QColor colour, QString sign, QWidget* parent) : QWidget(parent), colour_(colour), sign_(std::move(sign)) {
    setFixedSize(30, 30);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    p.drawEllipse(0, 0, 29, 29);
    QFont f = BoxFont(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, sign_);
  }

 private:
  QColor colour_;
  QString sign_;
};

QPushButton* Button(QWidget* parent, const QString& caption, int x, int y) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(x, y, 75, 25);
  b->setFont(BoxFont(false));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TDlgKomunikat::TDlgKomunikat(Rodzaj rodzaj, QWidget* parent) : QDialog(parent), rodzaj_(rodzaj) {
  setFixedSize(392, 118);
  setFont(BoxFont(false));
  QColor colour(255, 0, 0);
  QString sign = QStringLiteral("!");
  switch (rodzaj) {
    case Rodzaj::Blad: setWindowTitle(QStringLiteral("Błąd")); break;
    case Rodzaj::Info:
      setWindowTitle(QStringLiteral("Informacja"));
      colour = QColor(0, 160, 0);
      sign = QStringLiteral("i");
      break;
    case Rodzaj::Decyzja:
      setWindowTitle(QStringLiteral("Decyzja"));
      colour = QColor(0, 0, 255);
      sign = QStringLiteral("?");
      break;
  }
  auto* disc = new Znak(colour, sign, this);
  disc->move(11, 11);
  auto* box = new QFrame(this);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setGeometry(54, 10, 330, 55);
  line1_ = new QLabel(this);
  line1_->setGeometry(58, 19, 322, 16);
  line1_->setFont(BoxFont(true));
  line2_ = new QLabel(this);
  line2_->setGeometry(58, 40, 322, 16);
  line2_->setFont(BoxFont(true));
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 80, 392, 2);

  if (rodzaj == Rodzaj::Decyzja) {
    takWsz_ = Button(this, QStringLiteral("Tak Wsz."), 15, 87);
    tak_ = Button(this, QStringLiteral("Tak"), 111, 87);
    nie_ = Button(this, QStringLiteral("Nie"), 207, 87);
    opusc_ = Button(this, QStringLiteral("Opuść"), 303, 87);
    connect(takWsz_, &QPushButton::clicked, this, [this] { Zamknij(kKodTakWszystkie); });
    connect(tak_, &QPushButton::clicked, this, [this] { Zamknij(kKodTak); });
    connect(nie_, &QPushButton::clicked, this, [this] { Zamknij(kKodNie); });
    connect(opusc_, &QPushButton::clicked, this, [this] { Zamknij(kKodOpusc); });
    UstawWariant(2);
  } else {
    opusc_ = Button(this, QStringLiteral("Opuść"), 159, 87);
    opusc_->setDefault(true);
    connect(opusc_, &QPushButton::clicked, this, [this] { Zamknij(0); });
  }
}

void TDlgKomunikat::UstawLinie(const QString& line1, const QString& line2) {
  line1_->setText(line1);
  line2_->setText(line2);
}

void TDlgKomunikat::UstawWariant(int variant) {
  if (rodzaj_ != Rodzaj::Decyzja) return;
  if (variant != 3 && variant != 4) variant = 2;
  takWsz_->setVisible(variant == 4);
  opusc_->setVisible(variant >= 3);
  // "Tak" is the default every time (Enter presses it); Esc presses "Nie".
  tak_->setDefault(true);
  tak_->setFocus();
}

int TDlgKomunikat::Pokaz() {
  code_ = rodzaj_ == Rodzaj::Decyzja ? kKodNie : 0;
  if (rodzaj_ == Rodzaj::Decyzja) tak_->setFocus();
  exec();
  return code_;
}

void TDlgKomunikat::Zamknij(int code) {
  code_ = code;
  QDialog::accept();
}

void TDlgKomunikat::reject() {
  // Esc and the window's close box act as the cancel button.
  Zamknij(rodzaj_ == Rodzaj::Decyzja ? kKodNie : 0);
}

QPushButton* TDlgKomunikat::Przycisk(int code) const {
  switch (code) {
    case kKodTakWszystkie: return takWsz_;
    case kKodTak: return tak_;
    case kKodNie: return nie_;
    default: return opusc_;
  }
}

QString TDlgKomunikat::Linia1() const { return line1_->text(); }
QString TDlgKomunikat::Linia2() const { return line2_->text(); }

}  // namespace pelorix
