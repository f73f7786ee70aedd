#pragma once
// Desk control: four contact lines of the mixing desk on the status inputs
// of the parallel port, read and debounced by one poll, and the edges the
// playout engine and the tape window act on.
#include <cstdint>

#include "desk/ParallelPort.h"

namespace pelorix {

class Dialogi;

constexpr uint16_t kPortDanych = 888;   // data register
constexpr uint16_t kPortStatusu = 889;  // status register
constexpr uint16_t kPortSterowania = 890;

// Status bits of the desk lines; a line is active when its bit reads 0.
constexpr uint8_t kLiniaStart1 = 0x40;  // ACK: start/stop of player 1
constexpr uint8_t kLiniaPfl1 = 0x20;    // PAPER END: PFL of player 1
constexpr uint8_t kLiniaStart2 = 0x08;  // ERROR: start/stop of player 2
constexpr uint8_t kLiniaPfl2 = 0x10;    // SELECT: PFL of player 2
constexpr uint8_t kMaskaStolu = 0x78;

class Stol {
 public:
  // Without a port (nullptr, or one that could not be claimed) there is no
  // port access: writes do nothing and reads give 0.
  explicit Stol(ParallelPort* port) : port_(port), DostepDoPortow(port && port->Available()) {}

  // One access of size code 0 (byte), 1 (16-bit) or 2 (32-bit).
  void PortZapisz(uint16_t port, int size, uint32_t value);
  uint32_t PortOdczytaj(uint16_t port, int size);
  // One poll; true when the lines changed (nine agreeing reads).
  bool BadajStol();

 private:
  uint8_t JedenOdczyt();
  ParallelPort* port_;

 public:
  bool DostepDoPortow;
  bool SterowanieZeStolu = false;  // from "StartStol" at reading
  uint8_t StanStolu = 0;
  uint8_t PoprzedniStanStolu = 0;
};

// What the engine and the tape window are in when a change comes.
struct WarunkiStolu {
  bool StartStol = false;
  bool StopStol = false;
  bool NaAntenie[2] = {false, false};  // players 1 and 2 on air
  bool SilnikBezczynny = true;         // the engine's idle flag
  bool PflGra = false;                 // the tape window's channel plays
};

// What a change of the lines (previous p, current c) asks for.
struct ReakcjeStolu {
  bool UstawZnacznik = false;        // the desk-start marker is updated ...
  bool ZnacznikStartu = false;       // ... to this value
  bool StartNastepnej[2] = {};       // StartPozycji(n, 4): the item at Nastepna
  bool StartBiezacej[2] = {};        // StartPozycji(n, 1): the item at Biezaca
  bool Stop[2] = {};                 // ZatrzymajOdtwarzacz(n)
  bool PowtorzPfl = false;           // the tape window plays its recording again
};

ReakcjeStolu KrawedzieStolu(uint8_t p, uint8_t c, const WarunkiStolu& w);

// True when a line went active (bit 1 in p, 0 in c) or idle.
inline bool LiniaAktywna(uint8_t p, uint8_t c, uint8_t bit) { return (p & bit) && !(c & bit); }
inline bool LiniaBezczynna(uint8_t p, uint8_t c, uint8_t bit) { return !(p & bit) && (c & bit); }

// The check when the main window is first shown: one poll; with desk
// polling on and no stable reading, "Należy uruchomić program raz jeszcze"
// / "Brak sterowania ze stołu" and false (the program ends).
bool SprawdzStolNaStarcie(Stol& stol, Dialogi& dialogi);

}  // namespace pelorix
