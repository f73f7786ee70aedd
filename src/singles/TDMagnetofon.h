#pragma once
// The tape window "Magnetofon": pre-listens one recording on the PFL output,
// shows its path and running time, and closes at the recording's end, on
// "Opuść", Escape or any mouse button released over it.
#include <QDialog>
#include <cstdint>
#include <string>

#include "singles/Magnetofon.h"

class QLabel;
class QPushButton;

namespace pelorix {

struct StanZdarzen;

class TDMagnetofon : public QDialog {
  Q_OBJECT

 public:
  // events: the pointer of the drawn windows (the window opens 12 pixels
  // above the last press in the calling window).
  TDMagnetofon(Program& program, PolaczeniaMagnetofonu polaczenia, const StanZdarzen* events = nullptr,
               QWidget* parent = nullptr);
  ~TDMagnetofon() override;

  // Shows the window modally while path (logical) plays from startMs;
  // returns when it has closed. Nothing is shown when both main players are
  // in use or the recording cannot be played.
  void PlayOnTape(const std::string& path, int64_t startMs);
  // The catalog's pre-listen hook.
  void PreListen(const std::string& name, const std::string& path);

  Magnetofon& Logika() { return logika_; }
  QLabel* AdresLabel() const { return adres_; }
  QLabel* MagnetPFLLabel() const { return czas_; }
  QPushButton* OpuscButton() const { return opusc_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Program& program_;
  Magnetofon logika_;
  const StanZdarzen* events_;
  QLabel* adres_;
  QLabel* czas_;
  QPushButton* opusc_;
};

}  // namespace pelorix
