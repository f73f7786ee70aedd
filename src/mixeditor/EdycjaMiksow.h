#pragma once
// The mix editor's model: a working copy of the playlist on one continuous
// time axis, the eight tracks of the transition at the cursor (recording 1
// and 2, overlays 3 and 4, the overlays of the neighbouring transitions, the
// music before and after), the editing positions, the buttons' and drags'
// operations, the preview levels, and applying the result to the playlist.
// Times here are milliseconds on the continuous axis (64-bit): a transition
// across midnight lies on one line.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "playlist/Pozycja.h"

namespace pelorix {

class Program;

// An item of the playlist after applying the editor: `teraz` (as the
// playlist holds it now) with every field the editor changed from `przed`
// to `po`; the emission marks always stay those of `teraz`.
PozycjaType ZmianyEdytora(const PozycjaType& przed, const PozycjaType& po, const PozycjaType& teraz);

// Music items (recording 1 or 2) and overlay items (tracks 3 to 6).
bool PozycjaMuzyczna(const PozycjaType& p);
bool PozycjaNakladki(const PozycjaType& p);

struct SciezkaMiksu {
  bool Jest = false;
  int Indeks = 0;      // item of the working copy
  int Porzadek = 0;    // music items from item 1 up to it (its lane)
  bool Zastepczy = false;  // a break, or a recording whose file is missing
  bool BrakPliku = false;  // not a break, and its file is not there ("Nie ma nagrania!!!")
  bool Wybrana = false;    // overlays: selected
  uint8_t Kolor = 0;       // the item's class: SND navy, BRK green, DJ_ blue...
  std::string Adr;
  std::string Tytul, Wykonawca;
  int64_t Start = 0;
  int32_t Czas = 0;
  int32_t Int = 0, Out = 0;
  int64_t NowyPoczatek = 0, KoniecFIn = 0, PoczatekFOu = 0, NowyKoniec = 0;
  int64_t KoniecKFI = 0, PoczatekKFO = 0;
  int32_t Wzm = 0, Kac = 0;
  bool DoKopii = false;    // a new DJ link: copied to the network folder on applying
  bool NagranaTu = false;  // recorded in this editor: erased when the slot is cleared

  int64_t Koniec() const { return Start + Czas; }
  // Moves every position by d.
  void Przesun(int64_t d);
};

class EdycjaMiksow {
 public:
  static constexpr int kSciezki = 8;
  static constexpr int kZoomStart = 8;

  explicit EdycjaMiksow(Program& p) : p_(p) {}

  // Opening from the main window: copies the playlist and sets up the
  // transition at the cursor. An empty text when it opened, otherwise the
  // second line of "Nie można ustawić miksów".
  std::string Otworz();
  // Sets up the transition at the working copy's cursor again.
  bool Ustaw();

  // "< MIX" / "MIX >": the cursor moves to the previous / next transition.
  // False with the reason when none is found (the transition at the old
  // cursor is then set up again). Changes must be applied before.
  bool Poprzedni(std::string& powod);
  bool Nastepny(std::string& powod);

  // Buttons.
  void ZoomMinus();
  void ZoomPlus();
  void Zoom1();
  void Reset();
  void Poczatek();
  void Koniec();
  void FOut();
  void Pocz();       // recording 2 alone to the play position
  void PoczFOut();   // recording 2's new start = recording 1's fade-out start
  void PoczKon();    // recording 2's new start = recording 1's new end

  // Drags. Each keeps its marker within the bounds of the table and
  // returns false when the step was refused.
  bool PrzesunNagranie2(int64_t d);
  bool PrzesunNakladke(int slot, int64_t d);
  void UstawFOut1(int64_t t);
  void UstawNowyKoniec1(int64_t t);
  void UstawOutro1(int64_t t);
  void UstawFIn2(int64_t t);
  void UstawNowyPoczatek2(int64_t t);
  void UstawIntro2(int64_t t);
  void UstawNowyPoczatekNakladki(int slot, int64_t t);
  void UstawNowyKoniecNakladki(int slot, int64_t t);
  void UstawKFI(int slot, int64_t t);
  void UstawKFO(int slot, int64_t t);
  void UstawWzmocnienie(int slot, int32_t wzm);
  void UstawKaczke(int slot, int pozycjaSuwaka);  // 0..30 dB
  void Wybierz(int slot);
  // The overlay range worked out again after a drag of overlay 3.
  void ZakresNakladekPoPuszczeniu();

  // The time axis: 10 x zoom ms per pixel over a box `Szerokosc` pixels wide.
  int64_t Zakres() const { return int64_t{Szerokosc} * 10 * Zoom + 1; }
  int64_t Poczatek0() const;
  int64_t CzasPiksela(int x) const { return int64_t{x} * 10 * Zoom + Poczatek0(); }
  int PikselCzasu(int64_t t) const { return static_cast<int>((t - Poczatek0()) / (10 * Zoom)); }

  // Applying the tracks to the working copy. False (with the playlist's own
  // message shown) when the working copy would hold more items than the
  // playlist can.
  bool Zastosuj();
  // The working copy replaces the playlist; the players' items, the current
  // and the next item keep pointing at their items.
  void DoPlaylisty();
  // The overlays' files to copy to the network folder.
  std::vector<std::string> DoSkopiowania() const;

  // Preview levels at preview time b: a music track's level (without the
  // duck) and the sum of the ducks of the overlays that play.
  int32_t PoziomMuzyki(int sciezka, int64_t b) const;
  int32_t Kaczka(int sciezka, int64_t b) const;

  // The working copy: slots 0..6000, and each item's time on the axis.
  std::vector<PozycjaType> Kopia;
  std::vector<int64_t> Emi;
  std::vector<int> Pochodzenie;  // the playlist index each item came from, 0 for new ones
  std::vector<PozycjaType> Oryginal;  // the playlist as it was copied (by its own indices)
  int Liczba = 0;
  int Kursor = 0;

  std::array<SciezkaMiksu, kSciezki + 1> S;  // 1..8
  int64_t Pozycja = 0;        // play position
  int64_t WgrajPocz = 0, WgrajKon = 0;    // recording range
  int64_t StrefaPocz = 0, StrefaKon = 0;  // recording zone
  int64_t DJPocz = 0, DJKon = 0;          // overlay range
  int Zoom = kZoomStart;
  int64_t Przesuniecie = 0;  // scroll offset
  int Szerokosc = 645;       // width of the boxes in pixels
  bool Zmieniony = false;
  // Overlay slots that held an item at set-up (removed on applying when emptied).
  std::array<int, kSciezki + 1> BylaPozycja{};

 private:
  struct Zapis {
    std::array<SciezkaMiksu, kSciezki + 1> S;
    int64_t Pozycja, WgrajPocz, WgrajKon, StrefaPocz, StrefaKon, DJPocz, DJKon;
  };
  void Ciaglosc();
  void Wypelnij(int sciezka, int indeks);
  void ZakresNakladek();
  int NakladkiPrzejscia(int64_t od, int64_t doCzasu) const;
  int64_t Srodek(int sciezka) const { return S[sciezka].Start + S[sciezka].Czas / 2; }
  void PrzesunNagranie2IZakres(int64_t d, bool zKoncemZakresu);
  bool Przejdz(int krok, std::string& powod);

  Program& p_;
  Zapis zapis_{};
  int64_t start2Ustawiony_ = 0;
};

}  // namespace pelorix
