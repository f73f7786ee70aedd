#pragma once
// The main window's logic: the command buttons and their layout, the event
// pass (player panel buttons, command buttons, key table, mouse map), the
// dispatcher with its "only when idle" and move-mode rules, the screen
// modes, and the texts of the clock and player panels.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "mainwindow/WidokListy.h"
#include "ui/KitControls.h"

namespace pelorix {

class Program;
struct MIXMagnetType;
struct EmisjaMix;

enum KomendaPelo : uint16_t {
  kPeloOpusc = 10,
  kPeloStop = 1001,
  kPeloFOut = 1002,
  kPeloAutoStop = 3001,
  kPeloCzytaj = 3011,
  kPeloDoklej = 3012,
  kPeloZapisz = 3013,
  kPeloX = 3014,
  kPeloAutomat = 3021,
  kPeloStopWszystko = 3101,
  kPeloPlay = 3102,
  kPeloUsun = 3105,
  kPeloWstaw = 3106,
  kPeloInfo = 3107,
  kPeloUstaw = 3109,
  kPeloKod = 3110,
  kPeloZmien = 3111,
  kPeloMiksy = 3113,
  kPeloBaza = 3114,
  kPeloPrzesun = 3119,
  kPeloNastepna = 3120,
  kPeloKonf = 3121,
  kPeloOdczytProfilu = 3122,
  kPeloZapisProfilu = 3123,
  kPeloOpis = 3124,
  kPeloDluga = 3125,
  kPeloWieloslad = 3126,
};

// Screen modes.
enum TrybEkranu : int { kEkranSingle = 0, kEkranDluga = 1, kEkranInfo = 2, kEkranWieloslad = 3 };

class Konsola {
 public:
  explicit Konsola(Program& program);

  // Lays the buttons out for the scale and the settings (emission-only
  // layout, maroon faces with the extra keyboard).
  void Uloz(const SkalaEkranu& skala);

  // The event pass for one key or mouse event: the player panels' buttons,
  // the command buttons, the key table, the mouse map; then the command is
  // executed. Returns the command executed (0 for none).
  uint16_t Obsluz(Zdarzenie& z, StanZdarzen& s);
  // Executes a command through the dispatcher's rules.
  void Wykonaj(uint16_t command);

  // The key table: the command of a key no button took (0 for none).
  static uint16_t KomendaKlawisza(uint16_t key);
  // Commands ignored while player 1 or 2 is on air.
  static bool TylkoBezczynny(uint16_t command);
  bool NaAntenie() const;

  // What each command does; commands without an entry do nothing. The
  // screen-mode commands and the cursor keys are built in.
  std::map<uint16_t, std::function<void()>> Operacje;
  // Mouse presses no button took, in window pixels (the playlist view, the
  // timelist, the multitrack view); returns the command to execute, 0 for none.
  std::function<uint16_t(const Zdarzenie&)> MapaMyszy;

  // Screen mode and the mode buttons.
  int Tryb() const { return tryb_; }
  void UstawTryb(int tryb);
  // Move mode (the playlist's): only Esc, Enter and the cursor keys act.
  bool TrybPrzesuwania() const;

  // The command buttons in the order they try an event, and the panel buttons.
  std::vector<BUTTONType*> PrzyciskiKomend();
  std::array<BUTTONType, 2> Stop{};  // "STOP" of players 1 and 2
  std::array<BUTTONType, 2> FOut{};  // "FOut" of players 1 and 2
  BUTTONType AutoStop, Automat, Ustaw, X, Doklej, Czytaj, Zapisz, Wstaw, Usun, Info, Przesun, Kod, Zmien, Opis,
      Dluga, Wieloslad, Miksy, Baza, Odcz, Zapis, Konf;
  // Extra buttons of other panels, tried after the command buttons.
  std::vector<BUTTONType*> PrzyciskiPaneli;

  // Set when the playlist needs drawing again (served by the display tick).
  bool OdswiezListe = false;

  // Draws one button at once (the window sets it). An operation's button
  // is lit while the operation runs; "Przesuń" stays lit through move mode.
  std::function<void(BUTTONType&)> RysujPrzycisk;
  // The button lit while a command's operation runs; nullptr for none
  // (the AutoStop, automat and screen-mode buttons show states instead).
  BUTTONType* PrzyciskOperacji(uint16_t command);

 private:
  void Zapal(BUTTONType& b, bool on);
  Program& program_;
  int tryb_ = 0;
};

// The deviation of the on-air clock from the computer's clock, as the
// DeltaT label shows it.
struct TekstDeltaT {
  std::string Tekst;
  Kolor KolorTekstu;
};
TekstDeltaT DeltaT(bool naAntenie, int32_t teraz, int32_t czasEmisji);

// One player panel's figures for a display tick.
struct StanPanelu {
  int32_t Uplyw = 0;       // elapsed
  int32_t Pozostalo = 0;   // remaining
  int32_t Calosc = 0;      // total
  int32_t CzasPokazany = 0;
  Kolor KolorCzasu = kTeal;
  std::string DuzyCzas;    // "mm:ss"
  std::string Status;      // the status field
  Kolor KolorStatusu = kTeal;
};
// open/playing: the player's channel; position and length in ms.
StanPanelu PanelOdtwarzacza(const MIXMagnetType& m, const PozycjaType* item, bool open, bool playing,
                            int32_t position, int32_t length, const EmisjaMix& e);

// The clock label's click: the first item due later than now and at most
// 599,999 ms later, else the last item; 0 for an empty list.
int PozycjaWKrotce(const Playlista& l, int32_t teraz);

}  // namespace pelorix
