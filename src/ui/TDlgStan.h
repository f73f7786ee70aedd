#pragma once
// The progress window "Stan pracy": modeless, on top of every window, no
// close box; a text, one or two gauges and "Przerwij".
#include <QDialog>

class QLabel;
class QPushButton;

namespace pelorix {

class Wskaznik;

class TDlgStan : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgStan(QWidget* parent = nullptr);

  void Start(const QString& text, bool interrupt, bool gauge1, bool gauge2);
  void UstawProcent(int gauge, int percent);
  void Koniec();
  // Lets pending input be handled; true once "Przerwij" was pressed.
  bool Przerwano();

  int Procent(int gauge) const;
  QPushButton* Przerwij() const { return interrupt_; }

 protected:
  // The window has no close box: neither Esc nor the window manager
  // closes it while the work runs.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* text_;
  Wskaznik* gauge1_;
  Wskaznik* gauge2_;
  QPushButton* interrupt_;
  bool interrupted_ = false;
};

// The about box "Informacja o programie".
class TDlgAutor : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgAutor(QWidget* parent = nullptr);
};

}  // namespace pelorix
