#pragma once
// The archive attributes dialog "Informacje o nagraniu" of a WAV recording
// (logic: OpisArch).
#include <QDialog>
#include <string>

#include "core/KodowanieOpisow.h"
#include "recordings/OpisArch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelorix {

class TDlgOpisArch : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgOpisArch(Program& program, QWidget* parent = nullptr);

  // Fills the dialog for the recording (logical path); false when its
  // description cannot be read.
  bool Przygotuj(const std::string& path);
  // Shows it modally; true when the attributes were written.
  bool Pokaz(const std::string& path);

  OpisArch& Logika() { return logika_; }
  QLineEdit* OpisTekst() const { return opis_; }
  QLineEdit* AutorTekst() const { return autor_; }
  QLineEdit* ProgramTekst() const { return program_; }
  QLineEdit* KluczeTekst() const { return klucze_; }
  QRadioButton* Okres(OkresWaznosci o) const { return okres_[static_cast<int>(o)]; }
  QCheckBox* DoArchiwum() const { return doArch_; }
  QCheckBox* Zarchiwizowany() const { return zarch_; }
  QLabel* DataUsunInfo() const { return dataUsun_; }
  QPushButton* AkceptujButton() const { return akceptuj_; }
  QPushButton* KasujButton() const { return kasuj_; }

 private:
  void Pobierz();

  OpisArch logika_;
  QLabel* tytul_;
  QLabel* czas_;
  QLabel* czest_;
  QLabel* sladow_;
  QLabel* dataUtw_;
  QLabel* dataUsun_;
  QLabel* adres_;
  QLineEdit* opis_;
  QLineEdit* autor_;
  QLineEdit* program_;
  QLineEdit* klucze_;
  QRadioButton* okres_[4];
  QCheckBox* doArch_;
  QCheckBox* zarch_;
  QPushButton* kasuj_;
  QPushButton* opusc_;
  QPushButton* akceptuj_;
};

// Description texts (Mazovia bytes) shown in a window, and typed text back,
// for the code page of the file that keeps them (1250: WAV tags).
QString ZMazovii(const std::string& mazovia, CodePage strona = CodePage::Cp1250);
std::string DoMazovii(const QString& text, CodePage strona = CodePage::Cp1250);
QString Z1250(const std::string& cp1250);

}  // namespace pelorix
