#pragma once
// The database window "Baza nagrań": order and letter buttons, a drawn list
// of 14 rows over the recording database, the search fields below, and the
// buttons that build, read, save and edit the database. Modal; created
// once and reused.
#include <QEventLoop>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/BazaNagran.h"
#include "library/ListaBazy.h"
#include "recordings/Description.h"
#include "ui/TRForm.h"

class QComboBox;
class QLineEdit;

namespace pelorix {

class Program;

// What the window's buttons reach outside the database.
struct OperacjeBazy {
  // "~Info" and "Dodaj": the description dialog on a recording, editable.
  std::function<void(const SygnalType& s)> Opis;
  // "~Play": pre-listening in the tape window.
  std::function<void(const std::string& name, const std::string& path)> Odsluch;
};

class TBaza : public TRForm {
  Q_OBJECT

 public:
  TBaza(Program& program, StanZdarzen& events, QWidget* parent = nullptr);

  static constexpr int kSzerokosc = 576;
  static constexpr int kWysokosc = 459;

  void UstawOperacje(OperacjeBazy op) { op_ = std::move(op); }

  // Shows the window modally; the chosen recording's path, or nothing.
  std::optional<std::string> PokazBaze();

  // The steps of a showing, also used by tests without a modal loop.
  void Otworz();
  bool Klawisz(uint16_t code);
  bool Mysz(int x, int y);
  bool Zakonczono() const { return zakonczono_; }

  // The results of the last opening.
  const std::string& WybranaSciezka() const { return sciezka_; }
  const std::string& WybranaNazwa() const { return nazwa_; }

  const ListaBazy& Lista() const { return lista_; }
  const BUTTONType& Przycisk(uint16_t command) const;

  QLineEdit* TytulSzukajEdit;
  QLineEdit* WykonawcaSzukajEdit;
  QComboBox* CzasOdComboBox;
  QComboBox* CzasDoComboBox;
  QComboBox* GenderSzukajComboBox;
  QComboBox* TypSzukajComboBox;
  QComboBox* NastrojSzukajComboBox;
  QComboBox* NarodowoscSzukajComboBox;
  QLineEdit* JakoscEdit;
  QLineEdit* Edit1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void Uloz();
  void UtworzKontrolki();
  void OddajFokus();
  void Przetworz();
  void Wykonaj(uint16_t command);
  void Zakoncz(bool accepted);
  void RysujWszystko();
  void RysujPasekLiter();
  void ZrobListe();
  void RysujWiersze();
  void RysujPasek();
  void RysujKursor(bool on);
  void RysujLicznik();
  void Przesun(uint16_t command);
  void Porzadek(int porzadek);
  void Litera(int litera);
  void Szukaj();
  void Usun();
  void Zeruj();
  void Kasuj();
  void Dodaj();
  void UstawPrzyciski();
  // Runs an operation with its button lit.
  void Podswietl(BUTTONType& b, const std::function<void()>& run);
  std::string NazwaPozycji(int e) const;
  int& Porzadek_();
  int& Litera_();

  Program& program_;
  StanZdarzen& events_;
  OperacjeBazy op_;
  ListaBazy lista_;
  bool zakonczono_ = false;
  std::string sciezka_, nazwa_;
  QEventLoop* petla_ = nullptr;

  BUTTONType wykonawca_, tytul_, czas_, dodaj_, info_, play_, pierwszy_, pgUp_, pgDn_, ostatni_, kasuj_, szukaj_,
      czytaj_, zapisz_, utworz_, usun_, zeruj_, opusc_, akceptuj_, inna_;
  std::array<BUTTONType, 26> litery_;
  std::vector<BUTTONType*> kolejnosc_;
};

}  // namespace pelorix
