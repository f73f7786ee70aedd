#pragma once
// The tape window's logic: one recording pre-listened on the PFL output,
// its running time, the replay from the desk's PFL lines, and the end of
// the recording ending the pre-listen. The window TDMagnetofon shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/DSMixer.h"
#include "core/ClockPort.h"

namespace pelorix {

class Program;
class Wyjscia;
class Stol;

// What the tape window needs of the rest of the program.
struct PolaczeniaMagnetofonu {
  Wyjscia* Wyjscie = nullptr;  // the PFL output
  Stol* StolPultu = nullptr;   // the desk, when there is one
  // True when players 1 and 2 are both in use.
  std::function<bool()> OdtwarzaczeZajete;
  // True when the PFL output is the device of a main player on air: what
  // is pre-listened there would be heard on air.
  std::function<bool()> PflNaAntenie;
  // Turns the main window's handling of the desk's start keys on or off.
  std::function<void(bool)> StolOknaGlownego;
};

class Magnetofon {
 public:
  Magnetofon(Program& program, PolaczeniaMagnetofonu polaczenia);
  ~Magnetofon();
  Magnetofon(const Magnetofon&) = delete;
  Magnetofon& operator=(const Magnetofon&) = delete;

  PolaczeniaMagnetofonu& Polaczenia() { return polaczenia_; }

  // Starts playing path (logical) from startMs on a new PFL mixer and
  // starts the 100 ms timer; after each tick poTiku learns whether the
  // window must close. False when nothing is to be shown: both main players
  // in use, or the recording cannot be opened (the error is shown).
  bool Start(const std::string& path, int64_t startMs, std::function<void(bool zamknij)> poTiku);
  // After the window closed: stops, frees the channel and the mixer, and
  // gives the desk back to the main window.
  void Zakoncz();

  // One tick of the timer; true when the window must close.
  bool Tick();
  // "mm:ss" of the position shown.
  const std::string& CzasTekst() const { return czas_; }
  bool Pokazany() const { return mixer_ != nullptr; }
  TDSMixerChannel* Kanal() { return channel_.get(); }

 private:
  bool Gra() const;

  Program& program_;
  PolaczeniaMagnetofonu polaczenia_;
  std::unique_ptr<TDSMixer> mixer_;
  std::unique_ptr<TDSMixerChannel> channel_;
  Timer timer_;
  std::function<void(bool)> poTiku_;
  int64_t start_ = 0;
  bool started_ = false;
  std::string czas_ = "00:00";
};

// "mm:ss" of a position in ms (minutes not limited to two digits).
std::string CzasMagnetofonu(int64_t ms);

// The catalog's "~Play": a .WAV, .MP2 or .MP3 file of non-zero playing time
// on a local drive (or a network drive with "CzyGranieSiec" 1) is played
// with playOnTape from 0; a network file otherwise gets the error box.
void PreListenFile(Program& p, const std::string& name, const std::string& path,
                   const std::function<void(const std::string& path, int64_t startMs)>& playOnTape);

}  // namespace pelorix
