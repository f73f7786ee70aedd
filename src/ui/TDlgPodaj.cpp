#include "ui/TDlgPodaj.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "core/Event.h"

namespace pelorix {

// Typing stops at ten characters; a longer starting text may stay or be
// shortened.
class DziesiecZnakow : public QValidator {
 public:
  explicit DziesiecZnakow(QObject* parent) : QValidator(parent) {}
  // The length of the text the box starts with.
  void Start(qsizetype length) { dlugosc_ = length; }
  State validate(QString& input, int&) const override {
    // The edit has already taken the change when it asks; a text longer
    // than ten characters may only stay as long or get shorter.
    if (input.size() > 10 && input.size() > dlugosc_) return Invalid;
    dlugosc_ = input.size();
    return Acceptable;
  }

 private:
  mutable qsizetype dlugosc_ = 0;
};

TDlgPodaj::TDlgPodaj(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Podaj"));
  setFixedSize(368, 95);
  QFont normal(QStringLiteral("Liberation Sans"));
  normal.setPixelSize(11);
  setFont(normal);
  QFont bold = normal;
  bold.setBold(true);
  prompt_ = new QLabel(this);
  prompt_->setGeometry(8, 7, 352, 16);
  prompt_->setFont(bold);
  edit_ = new QLineEdit(this);
  edit_->setGeometry(8, 28, 353, 21);
  limit_ = new DziesiecZnakow(edit_);
  edit_->setValidator(limit_);
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 60, 368, 2);
  cancel_ = new QPushButton(QStringLiteral("Opuść"), this);
  cancel_->setGeometry(107, 67, 75, 25);
  cancel_->setAutoDefault(false);
  accept_ = new QPushButton(QStringLiteral("Akceptuj"), this);
  accept_->setGeometry(203, 67, 75, 25);
  accept_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(accept_, &QPushButton::clicked, this, [this] {
    code_ = edit_->text().isEmpty() ? kKodOpusc : kKodAkceptuj;
    QDialog::accept();
  });
}

int TDlgPodaj::Pokaz(const QString& prompt, QString& text, bool haslo) {
  edit_->setEchoMode(haslo ? QLineEdit::Password : QLineEdit::Normal);
  prompt_->setText(prompt);
  limit_->Start(text.size());
  edit_->setText(text);
  edit_->selectAll();
  edit_->setFocus();
  code_ = kKodOpusc;
  exec();
  text = code_ == kKodAkceptuj ? edit_->text() : QString();
  edit_->clear();
  return code_;
}

}  // namespace pelorix
