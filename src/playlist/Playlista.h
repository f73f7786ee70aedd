#pragma once
// The playlist table (6000 items, numbered from 1), its cursor and next
// item, the working item, the list's name and file, and the four players
// (MIXMagnetType) into which items are loaded when they go on air.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "playlist/Pozycja.h"
#include "recordings/Description.h"

namespace pelorix {

constexpr int kMaxPozycji = 6000;
inline constexpr std::string_view kNieMa = "Nie_ma";

// One player. The on-screen panel belongs to the main window.
struct MIXMagnetType {
  SygnalType Sygnal;
  int32_t CzasZero = 0;         // time of day of the recording's position 0
  int32_t NajdluzszyCzas = 0;   // largest total duration seen while playing
  int32_t NajdluzszyUplyw = 0;  // largest elapsed time seen while playing
  int32_t Pozostalo = 0;
  int32_t Intro = 0;
  int32_t Outro = 0;
  int32_t CzasStart = 0;
  int32_t CzasFIn = 0;
  int32_t CzasKoniec = 0;
  int32_t CzasFOu = 0;
  int32_t CzasMix = 0;
  int32_t Wzmocnienie = 0;
  int32_t PoziomKaczki = 0;
  int32_t CzasKFI = 0;
  int32_t CzasKFO = 0;
  int32_t PozycjaListy = 0;     // playlist number of the loaded item, 0 = not from the playlist
  std::string Stan;             // status text, up to 12 characters
  std::string Tytul;            // up to 32
  std::string Wykonawca;        // up to 50
  std::string CzasStartuTekst;  // "hh:mm:ss" of the wall clock at the start
  uint8_t ZatrzymanyAutoStop = 0;
  uint8_t AutoStopWygaszanie = 0;
  uint8_t AutoStopZadanie = 0;
  int32_t AutoStopPoziom = 0;
  int32_t AutoStopKrok = 0;
  uint8_t ZnacznikTListy = 0;
  int32_t Postep = 0;           // largest played fraction, thousandths
  int32_t Wyciszony = 0;        // ms of the recording played below -60 dB (not heard)
  int32_t PozycjaWidziana = -1; // channel position at the last display tick, -1 before the first
  int32_t PostepRysowany = 0;
  uint8_t FlagaStartu = 0;
  uint8_t Typ = 0;
};

// The empty player: placeholder description "Nie_ma", status "nie_ma",
// title "--------", all times, counters and flags 0.
void ZerujOdtwarzacz(MIXMagnetType& m);
// The item's times as the player uses them (Emi plus the item's positions).
void UstawCzasyOdtwarzacza(MIXMagnetType& m, const PozycjaType& p);
// The player's plan moved by delta ms (the on-air clock jumped): its time
// of position 0 stays on the day circle and every other time keeps its
// distance from it, so what the player plays and when it fades and ends
// in its recording do not change.
void PrzesunCzasyOdtwarzacza(MIXMagnetType& m, int64_t delta);

class Playlista {
 public:
  Playlista();

  // Items 1..6000; slot 0 is never used.
  PozycjaType& operator[](int n) { return pozycje_[static_cast<size_t>(n)]; }
  const PozycjaType& operator[](int n) const { return pozycje_[static_cast<size_t>(n)]; }

  int Liczba = 0;
  int Biezaca = 0;
  int Nastepna = 0;
  int PierwszyWiersz = 0;    // first visible row (display)
  std::string Nazwa{kNieMa};  // list name without folder and extension
  std::string Plik;           // the file the list was read from or saved as
  PozycjaType Robocza;        // the working item

  // Move mode: the item being moved and where it goes.
  struct TrybPrzesuwania {
    bool Aktywny = false;
    int Zrodlo = 0;
    int Cel = 0;
  } Przesuwanie;
  // The status text of the main window ("Przesuwanie elementu", "Nie ma
  // nagrań", ...), empty when none.
  std::string Status;
  // The folder the lists catalog shows first: the last one used.
  std::string KatalogList;

  // Players 1 to 4 (index 0 unused) and whether each is on air.
  std::array<MIXMagnetType, 5> Odtwarzacz;
  std::array<bool, 5> NaAntenie{};

  // Every slot to the empty item; count, cursor and next item 0.
  void WyczyscWszystko();
  void Zamien(int a, int b);
  void DoRoboczej(int n) { Robocza = (*this)[n]; }
  void ZRoboczej(int n) { (*this)[n] = Robocza; }
  void ZerujOdtwarzacz(int n);
  // Sets the emission mark of the item player n holds, when it holds one.
  void OznaczWyemitowana(int odtwarzacz);

  // Removes item n: the items below move up one place, the last slot is
  // emptied and the count falls by one. Indices are not adjusted.
  void UsunPozycje(int n);
  // Makes room at n (the items from n move down one place) and stores p
  // there; the count grows by one. False when the table is full.
  bool WstawPozycje(int n, const PozycjaType& p);
  // True when player 1 or 2 is on air.
  bool GraNaAntenie() const { return NaAntenie[1] || NaAntenie[2]; }

 private:
  std::vector<PozycjaType> pozycje_;
};

}  // namespace pelorix
