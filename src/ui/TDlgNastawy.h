#pragma once
// The settings dialog "Nastawy programu": tabs of controls built from the
// table of NastawyDialogu, loaded from the settings in force at every
// opening; "Opuść" stores nothing, "Akceptuj" stores what the operator
// changed and, with CheckBox13, rewrites the configuration file.
#include <QDialog>
#include <string>
#include <vector>

#include "ui/NastawyDialogu.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace pelorix {

class Program;

class TDlgNastawy : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgNastawy(Program& program, QWidget* parent = nullptr);

  // Shows the dialog modally; 20 after "Akceptuj", 10 otherwise.
  int Pokaz();
  // Loads every control from the settings in force (done at every showing).
  void FormShow();
  // The value of every control, in the order of PolaNastaw().
  std::vector<std::string> Wartosci() const;
  // The "..." button beside a folder control.
  void WybierzFolder(const std::string& nazwa);

  QTabWidget* Strony() const { return strony_; }
  QCheckBox* CheckBox13() const { return zapisPliku_; }
  QPushButton* Akceptuj() const { return akceptuj_; }
  QPushButton* Opusc() const { return opusc_; }
  PamiecNastaw& Pamiec() { return pamiec_; }

 protected:
  void showEvent(QShowEvent* event) override;

 public slots:
  void reject() override;

 private:
  struct Kontrolka {
    const PoleNastaw* Pole = nullptr;
    QLabel* Etykieta = nullptr;
    QCheckBox* Check = nullptr;
    QLineEdit* Edit = nullptr;
    QSpinBox* Spin = nullptr;
    QSlider* Suwak = nullptr;
    QButtonGroup* Radio = nullptr;
    QPushButton* Przycisk = nullptr;
    std::vector<QWidget*> Widzety;  // everything of the control, for hiding and disabling
  };

  void Zbuduj();
  void Dodaj(Kontrolka& k, QGridLayout* grid, int row, int& col);
  void Ustaw(Kontrolka& k, const std::string& value);
  std::string Wartosc(size_t i) const;
  Kontrolka* Znajdz(const std::string& nazwa);
  void NaAkceptuj();

  Program& program_;
  PamiecNastaw pamiec_;
  QTabWidget* strony_;
  QPushButton* opusc_;
  QPushButton* akceptuj_;
  QCheckBox* zapisPliku_;
  std::vector<Kontrolka> kontrolki_;
  std::vector<std::string> wczytane_;
  bool laduje_ = false;
  int kod_ = 10;
};

}  // namespace pelorix
