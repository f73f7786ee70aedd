#pragma once
// The item code window "Kod pozycji playlisty": one button for each kind of
// item that can be inserted by code, and "Opuść". The answer is the code of
// the button pressed, 0 for "Opuść", Esc or the close box.
#include <QDialog>
#include <map>

class QPushButton;

namespace pelorix {

class TDlgKod : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgKod(QWidget* parent = nullptr);

  // Shows the window modally; the item code chosen (1-7, 9, 11-14) or 0.
  int Pokaz();

  // The button of a code (0 for "Opuść"); nullptr for a code without one.
  QPushButton* Przycisk(int code) const;

 protected:
  void reject() override;

 private:
  std::map<int, QPushButton*> buttons_;
  int code_ = 0;
};

}  // namespace pelorix
