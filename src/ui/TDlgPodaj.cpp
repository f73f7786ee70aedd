#include "ui/TDlgPodaj.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Event.h"

namespace pelorix {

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
  edit_->setMaxLength(10);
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

int TDlgPodaj::Pokaz(const QString& prompt, QString& text) {
  prompt_->setText(prompt);
  edit_->setText(text.left(10));
  edit_->selectAll();
  edit_->setFocus();
  code_ = kKodOpusc;
  exec();
  text = code_ == kKodAkceptuj ? edit_->text() : QString();
  return code_;
}

}  // namespace pelorix
