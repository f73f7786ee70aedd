#pragma once
// The one-line input box "Podaj": a bold prompt and an edit that takes at
// most 10 typed characters (a longer starting text stays whole);
// "Akceptuj" with a text gives 20, otherwise 10.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelorix {

class DziesiecZnakow;

class TDlgPodaj : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgPodaj(QWidget* parent = nullptr);

  // Shows the box modally with the edit starting at text; returns 20 with
  // the accepted text in text, or 10 with text emptied.
  // haslo: the typed characters are shown as dots.
  int Pokaz(const QString& prompt, QString& text, bool haslo = false);

  QLineEdit* Pole() const { return edit_; }
  QPushButton* Akceptuj() const { return accept_; }
  QPushButton* Opusc() const { return cancel_; }

 private:
  QLabel* prompt_;
  QLineEdit* edit_;
  DziesiecZnakow* limit_;
  QPushButton* cancel_;
  QPushButton* accept_;
  int code_ = 10;
};

}  // namespace pelorix
