/*
 * Builds the fixed-layout "Decyzja o emisji" dialog and runs it modally. Pokaz fills in the texts,
 * places the buttons for the variant and hooks d.Changed so the end time updates while the dialog
 * is open. Every way of closing goes through Zamknij, which stores the answer code.
 */
#include "playlist/TDlgDecyzjaCzas.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/CodePages.h"
#include "core/Event.h"
#include "playlist/DecyzjaCzas.h"

namespace pelorix {
namespace {

// Item texts are in code page 1250 and are converted to UTF-8 for Qt.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

QFont Font(int px, bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

QLabel* Label(QWidget* parent, const QString& text, QRect place, const QFont& font) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(place);
  l->setFont(font);
  return l;
}

QPushButton* Button(QWidget* parent, const QString& caption, int x) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(x, 139, 75, 25);
  // No button becomes default on focus, so Enter always means "Tak", set as default in the
  // constructor.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TDlgDecyzjaCzas::TDlgDecyzjaCzas(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Decyzja o emisji"));
  setFixedSize(392, 172);
  setFont(Font(11, false));
  linia1_ = Label(this, QString(), QRect(12, 10, 368, 18), Font(12, true));
  tytul_ = new QLineEdit(this);
  tytul_->setGeometry(12, 32, 368, 22);
  tytul_->setReadOnly(true);
  tytul_->setFocusPolicy(Qt::NoFocus);
  Label(this, QStringLiteral("Czas trwania:"), QRect(12, 62, 180, 16), Font(11, false));
  Label(this, QStringLiteral("Koniec emisji:"), QRect(200, 62, 180, 16), Font(11, false));
  trwa_ = Label(this, QString(), QRect(12, 80, 180, 30), Font(22, true));
  czas_ = Label(this, QString(), QRect(200, 80, 180, 30), Font(22, true));
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 128, 392, 2);
  tak_ = Button(this, QStringLiteral("Tak"), 63);
  nie_ = Button(this, QStringLiteral("Nie"), 159);
  opusc_ = Button(this, QStringLiteral("Opuść"), 255);
  tak_->setDefault(true);
  connect(tak_, &QPushButton::clicked, this, [this] { Zamknij(kKodTak); });
  connect(nie_, &QPushButton::clicked, this, [this] { Zamknij(kKodNie); });
  connect(opusc_, &QPushButton::clicked, this, [this] { Zamknij(kDecyzjaOpusc); });
}

int TDlgDecyzjaCzas::Pokaz(TimedDecision& d) {
  linia1_->setText(Q(d.Question));
  tytul_->setText(Q(d.Name));
  trwa_->setText(Q(d.Duration));
  czas_->setText(Q(d.End));
  // Variant 2 offers "Tak" and "Nie"; 3 and 4 also "Opuść".
  // The buttons shown stay centred.
  const bool opusc = d.Variant == 3 || d.Variant == 4;
  opusc_->setVisible(opusc);
  // Three buttons sit at 63, 159 and 255. Two buttons at 111 and 207 span 111 to 282, centred on
  // 196, half of the 392-pixel width.
  tak_->move(opusc ? 63 : 111, 139);
  nie_->move(opusc ? 159 : 207, 139);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // The hook refers to d and to this dialog, so it is cleared after exec before either can go
  // away.
  d.Changed = [this, &d] { czas_->setText(Q(d.End)); };
  code_ = kKodNie;
  tak_->setFocus();
  exec();
  d.Changed = nullptr;
  return code_;
}

void TDlgDecyzjaCzas::Zamknij(int code) {
  code_ = code;
  // Every answer closes with accept. The result is code_, not the exec value.
  QDialog::accept();
}

// Esc and the close box answer "Nie".
void TDlgDecyzjaCzas::reject() { Zamknij(kKodNie); }

// Any unknown code gets the "Nie" button.
QPushButton* TDlgDecyzjaCzas::Przycisk(int code) const {
  switch (code) {
    case kKodTak: return tak_;
    case kDecyzjaOpusc: return opusc_;
    default: return nie_;
  }
}

QString TDlgDecyzjaCzas::Linia1() const { return linia1_->text(); }
QString TDlgDecyzjaCzas::Tytul() const { return tytul_->text(); }
QString TDlgDecyzjaCzas::Trwa() const { return trwa_->text(); }
QString TDlgDecyzjaCzas::Czas() const { return czas_->text(); }

}  // namespace pelorix
