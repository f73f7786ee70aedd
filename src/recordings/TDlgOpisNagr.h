#pragma once
// The recording description dialog "Informacja o nagraniu": the tab
// "Opisy" with the description's texts and the file's facts, the tab
// "Czasy" with the three waveform views, the markers and pre-listening, and
// the buttons "Czyść", "Początkowe", "Opuść", "Akceptuj". The logic is
// OpisNagr; this window shows it and hands it the operator's input.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "recordings/OpisNagr.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace pelorix {

class TWidokFali;
class TDlgOpisArch;

class TDlgOpisNagr : public QDialog {
  Q_OBJECT

 public:
  // pfl: the outputs whose PFL mixer pre-listening uses (none: silent).
  TDlgOpisNagr(Program& program, Wyjscia* pfl, QWidget* parent = nullptr);
  ~TDlgOpisNagr() override;

  // Shows the dialog modally for s (Adres and Nazwa set); editable shows
  // "Akceptuj" and "Czyść". True when the description was written.
  bool ShowDescription(const SygnalType& s, bool editable);
  // The catalog's "~Info" hook.
  bool EditFileDescription(const std::string& name, const std::string& path);
  // Fills the dialog for s without showing it (ShowDescription's first half).
  void Przygotuj(const SygnalType& s, bool editable);

  OpisNagr& Logika() { return logika_; }
  QTabWidget* Zakladki() const { return tabs_; }
  TWidokFali* Widok(int n) const { return widoki_[n]; }
  QPushButton* AkceptujButton() const { return akceptuj_; }
  QPushButton* CzyscButton() const { return czysc_; }
  QPushButton* OpuscButton() const { return opusc_; }
  QPushButton* PoczatkoweButton() const { return poczatkowe_; }
  QPushButton* PlayButton() const { return play_; }
  QPushButton* ArchiwumButton() const { return archiwum_; }
  QLabel* KursorLabel() const { return kursor_; }
  QLabel* TrwaLabel() const { return trwa_; }
  QLabel* IntroLabel() const { return intro_; }
  QLabel* OutroLabel() const { return outro_; }
  QScrollBar* ScrollPoczatek() const { return scrollP_; }
  QScrollBar* ScrollKoniec() const { return scrollK_; }
  QWidget* Kontrolka(int n) const { return kontrolki_[n]; }
  QPushButton* PrzyciskZnacznika(Znacznik z) const;

  // Draws the views and labels from the logic again.
  void Odswiez();

 protected:
  void done(int r) override;

 private:
  void Zbuduj();
  void WypelnijOpisy();
  void NaWcisniecie(int widok, int x, int y, Qt::MouseButton b);
  void Czysc();
  void Poczatkowe();
  void Akceptuj();
  void OtworzArchiwum();

  Program& program_;
  OpisNagr logika_;
  bool wypelnianie_ = false;
  QTabWidget* tabs_ = nullptr;
  std::array<TWidokFali*, 3> widoki_{};
  std::array<QWidget*, kLiczbaKontrolek> kontrolki_{};
  QLineEdit* typ_ = nullptr;
  QLineEdit* czest_ = nullptr;
  QLineEdit* tryb_ = nullptr;
  QLineEdit* wgral_ = nullptr;
  QLineEdit* programEdit_ = nullptr;
  QLineEdit* data_ = nullptr;
  QLineEdit* adres_ = nullptr;
  QLineEdit* czas_ = nullptr;
  QCheckBox* opener_ = nullptr;
  QPushButton* archiwum_ = nullptr;
  QLabel* intro_ = nullptr;
  QLabel* kursor_ = nullptr;
  QLabel* trwa_ = nullptr;
  QLabel* outro_ = nullptr;
  QScrollBar* scrollP_ = nullptr;
  QScrollBar* scrollK_ = nullptr;
  QPushButton* play_ = nullptr;
  std::array<QPushButton*, 6> znaczniki_{};
  QPushButton* czysc_ = nullptr;
  QPushButton* poczatkowe_ = nullptr;
  QPushButton* opusc_ = nullptr;
  QPushButton* akceptuj_ = nullptr;
};

}  // namespace pelorix
