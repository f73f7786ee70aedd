#pragma once
// The mix editor window "Edycja playlisty": the tracks of one transition
// drawn as waveforms on a common time axis, the buttons, the duck track bar,
// the input meter, the keys and the mouse drags of the markers. It draws the
// editor's model and turns input into the editor's commands.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "mixeditor/EdytorMiksow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace pelorix {

class InputDriver;
class PrzegladyNagran;
class Program;
class Wyjscia;

class TEdycjaMiksow : public QDialog {
  Q_OBJECT

 public:
  TEdycjaMiksow(Program& p, Wyjscia& wyjscia, InputDriver& wejscie, QWidget* parent = nullptr);
  ~TEdycjaMiksow() override;

  // Opens the editor on the transition at the playlist's cursor and shows
  // it modally (the engine's ticks go on); returns when it has closed.
  // False when the transition could not be set up.
  bool Pokaz();
  // The steps of a showing without a modal loop, for tests.
  bool Otworz();

  EdytorMiksow& Edytor() { return edytor_; }
  // Handles one key code of the kit; true when the editor took it.
  bool Klawisz(uint16_t code);
  // The drawing of the tracks, as last drawn.
  const QImage& Wykres() const { return obraz_; }
  // The drawing area's height: the window's height minus the button rows.
  int WysokoscWykresu() const { return height() - 156; }
  // Lane geometry of a track: its box's top and height.
  void Pas(int sciezka, int& gora, int& wysokosc) const;
  // The labels of a track, drawn in the row under its box: the emission
  // time ("Godzina emisji", recording 2 and the overlays), the title
  // ("Tytul nagrania") and the author, each with its place on the drawing.
  struct Napis {
    QString Tekst;
    QRect Miejsce;
  };
  std::vector<Napis> Napisy(int sciezka) const;
  QPushButton* Przycisk(const QString& caption) const;
  QLabel* ZakresLabel() const { return zakres_; }
  QLabel* PozycjaLabel() const { return pozycja_; }

  // Mouse on the drawing (coordinates of the drawing area).
  void Nacisnij(int x, int y, Qt::MouseButton button, bool podwojnie = false);
  void Przeciagnij(int x, int y);
  void Pusc(int x, int y);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rysuj();
  // What the drawing of the tracks depends on: equal values, equal drawing.
  std::vector<int64_t> PodpisSciezek() const;
  void RysujSciezke(QPainter& g, int n);
  void Etykiety();
  // Asks the overview worker for the overviews of the tracks not asked yet
  // (an .OBW file beside the recording, else computed from the audio); each
  // is drawn when it arrives.
  void ZadajPrzeglady();
  const std::vector<uint8_t>* Szczyty(const SciezkaMiksu& t) const;
  enum class Uchwyt {
    Brak, Tlo, Przewin, Nagranie2, Nakladka, FOut1, NowyKoniec1, Outro1, FIn2, NowyPoczatek2, Intro2,
    NowyPoczatekN, NowyKoniecN, KFI, KFO, Wzmocnienie
  };

  Program& p_;
  EdytorMiksow edytor_;
  std::unique_ptr<PrzegladyNagran> przeglady_;
  // The tracks' overviews by address (one peak byte per 10 ms); nothing
  // while asked or when there is none.
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> szczyty_;
  QWidget* wykres_;
  QImage obraz_;
  QImage tlo_;  // the tracks without the moving lines
  std::vector<int64_t> podpis_;
  QLabel* zakres_;
  QLabel* pozycja_;
  QLabel* wgraj_;
  QProgressBar* wskaznik_;
  QSlider* kaczka_;
  QPushButton* play_;
  std::vector<QPushButton*> przyciski_;
  QTimer* meter_;
  Uchwyt uchwyt_ = Uchwyt::Brak;
  int uchwytSlot_ = 0;
  int ostatnieX_ = 0;
};

}  // namespace pelorix
