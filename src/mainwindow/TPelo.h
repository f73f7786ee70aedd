#pragma once
// The main window: the two player panels, the clock, the command column,
// the playlist and the lower panel of the screen mode, all drawn with the
// kit; key and mouse presses go through the console's event pass.
#include <QLabel>
#include <array>
#include <functional>
#include <memory>
#include <set>

#include "core/ClockPort.h"
#include "mainwindow/Konsola.h"
#include "mainwindow/WidokListy.h"
#include "mainwindow/Wieloslad.h"
#include "ui/TRForm.h"

namespace pelorix {

class Program;
class TPaneleSingli;

// What the window needs to know of a player's channel.
struct StanKanalu {
  bool Otwarty = false;
  bool Gra = false;
  int32_t Pozycja = 0;  // ms
  int32_t Dlugosc = 0;  // ms
  bool Wygaszanie = false;  // "FOut" requested and running
};

class Etykieta : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> Klik;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class TPelo : public TRForm {
  Q_OBJECT

 public:
  TPelo(Program& program, ClockPort& clock, QWidget* parent = nullptr);
  ~TPelo() override;

  Konsola& Konsole() { return konsola_; }
  const UkladListy& Lista() const { return lista_; }
  const SkalaEkranu& Skala() const { return skala_; }

  // Filled by the program from the playout engine.
  std::function<StanKanalu(int player)> Kanal;
  std::function<int32_t()> CzasEmisji;
  // Pre-listening a playlist item from a position (the tape window).
  std::function<void(int item, int32_t fromMs)> Przesluchaj;
  // Whether the window may close (refused while on air, else the
  // operator is asked); without it the window closes.
  std::function<bool()> Zamykanie;
  // Run at the start of every display tick (the engine's redraw requests).
  std::function<void()> NaTik;
  // The lit state of "Au~tomat".
  std::function<bool()> Automat;

  // The singles and timelist panels (drawn, laid out, ticked and given
  // their buttons and presses from here); lays the window out again.
  void UstawPanele(TPaneleSingli* panele);

  // Starts the display tick (when the window is first shown).
  void Uruchom();
  void TikWyswietlacza();

  void RysujWszystko();
  void RysujListe(bool centre = false);
  void RysujWiersz(int a);
  void RysujOpis(int a, int progress);
  int Zoom() const { return zoom_; }

  Etykieta* EtykietaCzasu() const { return czas_; }
  Etykieta* EtykietaOdtwarzacza(int n) const { return magnet_[n - 1]; }
  QLabel* EtykietaDeltaT() const { return deltaT_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Uloz();
  void RysujPanelOdtwarzacza(int n);
  void RysujPanelZegara();
  void RysujKolumne();
  void RysujRamkeListy();
  void RysujPasekListy();
  void RysujLicznik();
  void RysujDolnyPanel();
  void RysujWieloslad();
  void RysujZnacznikWielosladu();
  void RysujInformacje();
  void RysujStacje();
  void RysujNazweListy();
  void RysujPrzyciski();
  void AktualizujOdtwarzacz(int n);
  void AktualizujZegar();
  uint16_t MyszNaLiscie(const Zdarzenie& z);
  void WykonajWieloslad(uint16_t command);
  int PostepPozycji(int a, int* player) const;
  StanKanalu KanalGracza(int n) const;

  Program& program_;
  ClockPort& clock_;
  TPaneleSingli* panele_ = nullptr;
  Konsola konsola_;
  SkalaEkranu skala_;
  UkladListy lista_;
  int zoom_ = 1000;
  std::optional<int> marker_;       // x of the marker drawn last
  int64_t lastClock_ = -1;
  bool tickBusy_ = false;
  bool stripDrag_ = false;
  // Keys whose press this window took and whose release it has not seen:
  // a repeat of any other key belongs to a press another window took.
  std::set<int> keysHeld_;
  std::array<BUTTONType, 8> wieloPrzyciski_{};
  std::array<PASEKType, 2> paski_{};
  std::array<std::string, 2> shownStatus_{}, shownTime_{};
  std::array<Kolor, 2> shownColour_{};
  std::array<int, 4> drawnProgress_{-1, -1, -1, -1};
  Etykieta* magnet_[2];
  Etykieta* czas_;
  QLabel* deltaT_;
  QLabel* synch_;
  QLabel* tytul_[2];
  QLabel* wykon_[2];
  Timer display_;
};

}  // namespace pelorix
