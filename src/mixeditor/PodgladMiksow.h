#pragma once
// The mix editor's preview on the pre-listen output: one mixer with one
// channel per track, started when the preview time enters a track's span,
// levelled every 30 ms from the fades, the gains and the summed ducks of the
// overlays, and stopped 20 pixels before the window's right edge. The
// tracks' files are opened on a worker thread as soon as the transition is
// set up; a track whose file is still being opened when the preview starts
// joins it when the file is ready, at the preview's position.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "audio/DSMixer.h"
#include "core/ClockPort.h"
#include "audio/OtwieraczNagran.h"

namespace pelorix {

class EdycjaMiksow;
class Program;
class Wyjscia;

class PodgladMiksow {
 public:
  static constexpr int kTik = 30;

  PodgladMiksow(Program& p, EdycjaMiksow& e, Wyjscia& wyjscia);
  ~PodgladMiksow();
  PodgladMiksow(const PodgladMiksow&) = delete;
  PodgladMiksow& operator=(const PodgladMiksow&) = delete;

  // Opens the files of the tracks whose file changed (closing what they
  // had), without waiting for them.
  void Przygotuj();
  // Stops the track's channel and closes its file.
  void Zwolnij(int sciezka);
  // True while a track's file is still being opened.
  bool Otwiera() const { return otwieracz_.Oczekuje(); }
  // Opens the tracks' files (as Przygotuj) and starts the 30 ms ticks from
  // the play position.
  void Start();
  // Stops every channel (positions back to 0) and the ticks.
  void Stop();
  bool Gra() const { return gra_; }

  // While a DJ link is recorded into this slot its full duck is added.
  int SlotNagrania = 0;
  // After each tick (the preview may have stopped by itself).
  std::function<void()> PoTiku;

  // One tick (public for a test that drives it).
  void Tik();
  TDSMixerChannel* Kanal(int sciezka) { return kanaly_.at(static_cast<size_t>(sciezka)).get(); }

 private:
  Program& p_;
  EdycjaMiksow& e_;
  Wyjscia& wyjscia_;
  std::array<std::unique_ptr<TDSMixer>, 9> miksery_;
  std::array<std::unique_ptr<TDSMixerChannel>, 9> kanaly_;
  std::array<std::string, 9> plik_;  // the native file each channel has or is opening
  Timer timer_;
  bool gra_ = false;
  OtwieraczNagran otwieracz_;
};

}  // namespace pelorix
