#pragma once
// The catalog window: draws the catalog's logic (Katalog) with the kit and
// turns key and mouse presses into its commands. Modal; created once and
// reused for every request.
#include <QEventLoop>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "library/Katalog.h"
#include "library/ZadaniaKatalogu.h"
#include "ui/TRForm.h"

namespace pelorix {

class Program;
class QtOperator;
struct StanZdarzen;

class TKatalog : public TRForm {
  Q_OBJECT

 public:
  // events: the pointer and posted event shared by the drawn windows.
  TKatalog(Program& program, StanZdarzen& events, QWidget* parent = nullptr);

  static constexpr int kSzerokosc = 532;
  static constexpr int kWysokosc = 353;

  // Shows the window modally for the request and returns it changed; true
  // when a file (or in folder mode a folder) was chosen.
  bool PokazKatalog(KatStan& request);
  // A file choice asked through the operator port, answered with one of
  // the start requests.
  std::optional<std::string> WybierzZbior(const FileRequest& r);
  // Makes the operator port's file choice open this window.
  void ObslugujWybor(QtOperator& op);

  // The five requests filled at start, with the operations of their buttons.
  ZadaniaKatalogu& Zadania() { return zadania_; }
  void WypelnijZadania(const OperacjeKatalogu& op);

  // The steps of a showing, also used by tests without a modal loop:
  // prepare and draw, feed events, close.
  void Otworz(const KatStan& request);
  // One pass for a key code or a mouse press (1 left, 2 right, 3 middle);
  // true when the window has finished.
  bool Klawisz(uint16_t code);
  bool Mysz(int button, int x, int y);
  bool Zakonczono() const { return wynik_ != Katalog::Wynik::Dalej; }
  bool Wybrano() const { return wynik_ == Katalog::Wynik::Wybrano; }
  KatStan Zamknij();

  Katalog& Logika() { return katalog_; }
  const BUTTONType& Przycisk(uint16_t command) const;
  // The rectangle of the cursor frame for page row k (1..10).
  static Prostokat RamkaWiersza(int k);
  static const Prostokat kLista;
  static const Prostokat kPasek;
  static const Prostokat kStatus;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Uloz();
  void Przetworz();
  void Wykonaj(uint16_t command);
  void RysujWszystko();
  void RysujPolaFolderu();
  void RysujListe();
  void RysujWiersze();
  void RysujPasek();
  void RysujKursor(bool on);
  void RysujRamke(int row, bool on);
  void RysujStatus();
  void RysujLiczniki();
  void UstawPrzyciskiSortu();
  void Zakoncz(Katalog::Wynik w);

  Program& program_;
  StanZdarzen& events_;
  Katalog katalog_;
  ZadaniaKatalogu zadania_;
  Katalog::Wynik wynik_ = Katalog::Wynik::Dalej;
  QEventLoop* petla_ = nullptr;

  std::array<BUTTONType, 14> foldery_;
  BUTTONType nadkatalog_, nazwa_, typ_, data_, rozmiar_, tryb_, pgUp_, pgDn_, pierwsza_, ostatnia_;
  BUTTONType szukaj_, kopiuj_, kasuj_, zmien_, znacz_, odznacz_, calosc_, extra1_, extra2_, extra3_, opusc_,
      akceptuj_;
  std::vector<BUTTONType*> kolejnosc_;  // the order in which buttons take an event
};

}  // namespace pelorix
