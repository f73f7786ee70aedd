#pragma once
// The error, information and decision boxes: a coloured disc with its sign,
// two lines in a bevelled box, and the buttons of the kind of box.
#include <QDialog>
#include <QPushButton>
#include <array>

class QFrame;
class QLabel;

namespace pelorix {

class TDlgKomunikat : public QDialog {
  Q_OBJECT

 public:
  enum class Rodzaj { Blad, Info, Decyzja };

  explicit TDlgKomunikat(Rodzaj rodzaj, QWidget* parent = nullptr);

  // Texts in UTF-8 (the operator layer converts).
  void UstawLinie(const QString& line1, const QString& line2);
  // Decision variants: 2 "Tak"/"Nie", 3 adds "Opuść", 4 adds "Tak Wsz.".
  void UstawWariant(int variant);
  // Shows the box modally; the command code of the button (6, 7, 8, 10) for
  // a decision, 0 for the error and information boxes.
  int Pokaz();

  QPushButton* Przycisk(int code) const;
  QString Linia1() const;
  QString Linia2() const;

 protected:
  void reject() override;

 private:
  void Zamknij(int code);
  static constexpr int kSzerokoscLinii = 322;
  Rodzaj rodzaj_;
  QFrame* box_;
  QFrame* separator_;
  QLabel* line1_;
  QLabel* line2_;
  QPushButton* takWsz_ = nullptr;
  QPushButton* tak_ = nullptr;
  QPushButton* nie_ = nullptr;
  QPushButton* opusc_ = nullptr;
  int code_ = 0;
};

}  // namespace pelorix
