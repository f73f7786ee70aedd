#pragma once
// The mix editor's commands: the preview, DJ recording into the join
// (arming, the start when the preview passes the recording range, the
// automatic stops, the end that fills the overlay slot), laying an existing
// voice file, clearing a slot, going to another transition, accepting and
// leaving. The window draws the model and turns buttons, keys and the mouse
// into these calls.
#include <functional>
#include <string>

#include "audio/SoundInput.h"
#include "mixeditor/EdycjaMiksow.h"
#include "mixeditor/NagranieDJ.h"
#include "mixeditor/PodgladMiksow.h"

namespace pelorix {

class InputDriver;
class Program;
class Wyjscia;

class EdytorMiksow {
 public:
  EdytorMiksow(Program& p, Wyjscia& wyjscia, InputDriver& wejscie);
  ~EdytorMiksow();
  EdytorMiksow(const EdytorMiksow&) = delete;
  EdytorMiksow& operator=(const EdytorMiksow&) = delete;

  // Sets up the transition at the playlist's cursor, opens the input and
  // chooses the DJ file. False (after "Nie można ustawić miksów" with the
  // reason) when there is no transition to edit.
  bool Otworz();

  void PlayStop();
  // The preview stops; with the stop command a running recording ends too.
  void Stop(bool koniecNagrania = true);
  void WgrajDJ();
  void WstawDJ();
  void UsunDJ();
  void WyczyscSlot(int slot);
  void PoprzedniMix();
  void NastepnyMix();
  // "Akceptuj" / "Opuść": the window closes once the input has handed back
  // its buffers (Zamknij is called then).
  void Akceptuj();
  void Opusc();
  // The window's own close: everything stops at once.
  void Zamykanie();

  // The input meter (-60..0) and the recording time label.
  int Wskaznik() const { return PoziomWskaznika(wejscie_.OstatniSzczyt); }
  enum class KolorCzasu { Aqua, Limonka, Czerwony };
  std::string CzasWgrania(KolorCzasu& kolor) const;

  EdycjaMiksow Model;
  PodgladMiksow Podglad;
  NagranieDJ Nagranie;

  int Cel = 0;  // slot being recorded into (3 or 4), 0 none
  bool Uzbrojony = false;
  int64_t StartUzbrojenia = 0;
  bool Zamykany = false;
  std::function<void()> Zamknij;  // the window may close now
  std::function<void()> Odswiez;  // the model changed: redraw

 private:
  void PoTikuPodgladu();
  void KoniecNagrania();
  // When modified: asks, applies the changes to the playlist on "Tak", and
  // copies the new links to the network folder (on "Akceptuj" whatever the
  // answer, otherwise after "Tak").
  void ZastosujIZamien(bool akceptuj);
  void Przejdz(bool naprzod);
  int TrafionySlot(int64_t t) const;

  Program& p_;
  Wyjscia& wyjscia_;
  WejscieDzwieku wejscie_;
};

}  // namespace pelorix
