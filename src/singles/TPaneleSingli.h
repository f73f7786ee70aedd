#pragma once
// The singles panel and the timelist panel drawn on the main window with
// the kit, their buttons in the console's event pass, the timelist's mouse
// map, and their share of the display tick (only what changed is drawn).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "singles/PanelSingli.h"

namespace pelorix {

class KartaSingli;
class ListaSynchroniczna;
class Program;
class TRForm;

class TPaneleSingli {
 public:
  TPaneleSingli(Program& p, TRForm& okno, KartaSingli& karta, ListaSynchroniczna& lista);

  // Lays the buttons out for the scale.
  void Uloz(const SkalaEkranu& s);
  // The buttons the console tries after its own: in the singles mode the
  // cart's, then always the timelist's.
  std::vector<BUTTONType*> Przyciski(bool trybSingli);

  void RysujSingle();
  void RysujTListe();
  // The display tick: the on-air flags of the singles (only buttons whose
  // flag changed), the cart's or timelist's redraw requests, and the
  // countdown while the timelist is synchronous. trybSingli: the singles
  // panel is shown.
  void Tik(bool trybSingli);
  // The time of the timelist's synchronous element ("SynchLabel"),
  // "--:--:--" when none.
  std::string TekstSynchro() const;
  // Presses in the timelist's list and strip.
  uint16_t Mysz(const Zdarzenie& z);

  const PrzyciskiSingli& Single() const { return single_; }
  const PrzyciskiTListy& TLista() const { return tlista_; }
  const UkladTListy& Uklad() const { return uklad_; }
  // The countdown as drawn last.
  const std::string& DoEmisji() const { return doEmisji_; }
  // The field of the list's name.
  Prostokat PoleNazwy() const;

 private:
  void RysujF(int c);
  void RysujZestawy();
  void RysujWierszTListy(int k);
  void RysujNazwe();
  void RysujDoEmisji(bool wymus);

  Program& p_;
  TRForm& okno_;
  KartaSingli& karta_;
  ListaSynchroniczna& lista_;
  SkalaEkranu skala_;
  PrzyciskiSingli single_;
  PrzyciskiTListy tlista_;
  UkladTListy uklad_;
  std::array<bool, 6> ramka_{};
  std::string doEmisji_;
  uint32_t doEmisjiKolor_ = 0;
};

}  // namespace pelorix
