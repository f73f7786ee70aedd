#pragma once
// The timed decision window "Decyzja o emisji": the question, the item's
// name, its duration and the end-of-emission time kept current while it is
// shown; "Tak" 6, "Nie" 7 (also Esc and the close box), "Opuść" 8.
#include <QDialog>

#include "core/OperatorPort.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelorix {

class TDlgDecyzjaCzas : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgDecyzjaCzas(QWidget* parent = nullptr);

  // Shows the question modally, centred on the desktop; the end time
  // follows d.End until an answer is given. Texts in code page 1250.
  int Pokaz(TimedDecision& d);

  QPushButton* Przycisk(int code) const;
  QString Linia1() const;
  QString Tytul() const;
  QString Trwa() const;
  QString Czas() const;

 protected:
  void reject() override;

 private:
  void Zamknij(int code);
  QLabel* linia1_;
  QLineEdit* tytul_;
  QLabel* trwa_;
  QLabel* czas_;
  QPushButton* tak_;
  QPushButton* nie_;
  QPushButton* opusc_;
  int code_ = 7;
};

}  // namespace pelorix
