/*
 * Builds the modal error, information and decision boxes and returns the code of the button that
 * closed them. The constructor picks the title, disc colour and sign by kind and lays out fixed
 * pixel geometry. UstawLinie regrows that layout for wrapped text, and UstawWariant picks which
 * decision buttons show. Pokaz runs the box and returns the code that Zamknij stored. Set the
 * lines and the variant before calling Pokaz, because each button, Esc and the close box end in
 * Zamknij.
 */
#include "ui/TDlgKomunikat.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "core/Event.h"

namespace pelorix {
namespace {

// All text in the boxes uses this face at an 11-pixel size; only the weight varies.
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
  // The disc fills the fixed 30x30 widget, with the sign centred on it in white at 16 pixels.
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

// Auto-default is off, so focus alone never makes a button the Enter target; only an explicit
// setDefault does.
QPushButton* Button(QWidget* parent, const QString& caption, int x, int y) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(x, y, 75, 25);
  b->setFont(BoxFont(false));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// The red "!" colours are the starting values, so the error kind keeps them and only the other two
// kinds override them.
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
  // Geometry is absolute, and UstawLinie moves these same widgets by the extra height the wrapped
  // lines need.
  auto* disc = new Znak(colour, sign, this);
  disc->move(11, 11);
  box_ = new QFrame(this);
  box_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box_->setGeometry(54, 10, 330, 55);
  line1_ = new QLabel(this);
  line1_->setGeometry(58, 19, kSzerokoscLinii, 16);
  line1_->setFont(BoxFont(true));
  line1_->setWordWrap(true);
  line1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  line2_ = new QLabel(this);
  line2_->setGeometry(58, 40, kSzerokoscLinii, 16);
  line2_->setFont(BoxFont(true));
  line2_->setWordWrap(true);
  line2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  separator_ = new QFrame(this);
  separator_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator_->setGeometry(0, 80, 392, 2);

  // Only the decision kind creates all four buttons; the other kinds leave takWsz_, tak_ and nie_
  // null, which UstawLinie and Przycisk must tolerate.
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

// The height comes from word-wrapped bounding rectangles, with a 16-pixel minimum per line. For
// example, if line1 needs 32 pixels and line2 needs 16, extra is 16: line2 drops to y 56, the box
// becomes 71 tall, the separator moves to 96, the buttons move to 103 and the dialog becomes 134
// pixels tall.
void TDlgKomunikat::UstawLinie(const QString& line1, const QString& line2) {
  line1_->setText(line1);
  line2_->setText(line2);
  // A line too long for the box wraps, and the box grows by what the
  // extra rows need; short lines keep the layout as it is.
  const auto rows = [](QLabel* l) {
    const QFontMetrics fm(l->font());
    const int h = fm.boundingRect(QRect(0, 0, kSzerokoscLinii, 10000), Qt::TextWordWrap, l->text()).height();
    return std::max(16, h);
  };
  const int h1 = rows(line1_), h2 = rows(line2_);
  const int extra = (h1 - 16) + (h2 - 16);
  line1_->setGeometry(58, 19, kSzerokoscLinii, h1);
  line2_->setGeometry(58, 40 + (h1 - 16), kSzerokoscLinii, h2);
  box_->setGeometry(54, 10, 330, 55 + extra);
  separator_->setGeometry(0, 80 + extra, 392, 2);
  for (QPushButton* b : {takWsz_, tak_, nie_, opusc_})
    if (b) b->move(b->x(), 87 + extra);
  setFixedSize(392, 118 + extra);
}

// The error and information boxes ignore this call, and any variant other than 3 or 4 becomes 2.
// "Tak" and "Nie" are never hidden: variant 3 shows "Opuść", and variant 4 shows "Opuść" and "Tak
// Wsz.".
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
  // The preset matches what reject stores, so a box closed without a button returns "Nie" for a
  // decision and 0 otherwise.
  code_ = rodzaj_ == Rodzaj::Decyzja ? kKodNie : 0;
  if (rodzaj_ == Rodzaj::Decyzja) tak_->setFocus();
  exec();
  return code_;
}

// The code is stored before accept so that Pokaz can read it once exec returns.
void TDlgKomunikat::Zamknij(int code) {
  code_ = code;
  QDialog::accept();
}

void TDlgKomunikat::reject() {
  // Esc and the window's close box act as the cancel button.
  Zamknij(rodzaj_ == Rodzaj::Decyzja ? kKodNie : 0);
}

// Any code not listed, 0 included, gives opusc_. In a non-decision box the other three cases
// return null.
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
