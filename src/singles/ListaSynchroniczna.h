#pragma once
// The timelist (synchronous list): up to 1000 recordings bound to times of
// day, the cursor and its keys, the synchronous 200 ms tick that starts the
// first waiting element at its time on the on-air clock (groups with the
// same time back to back on one player, automat suspended meanwhile), and
// the panel's operations. Nothing here draws.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClockPort.h"
#include "singles/ElementyTListy.h"

namespace pelorix {

class Program;

constexpr int kInterwalTListy = 200;  // TListaSynchroKolejnoTimer, ms
constexpr int kWierszyTListy = 11;

enum KomendaTListy : uint16_t {
  kTListaSynchro = 5001,
  kTListaCzytaj = 5002,
  kTListaZapisz = 5003,
  kTListaX = 5004,
  kTListaWstaw = 5005,
  kTListaUsun = 5006,
  kTListaGraj = 5007,
  kTListaInfo = 5008,
  kTListaPytaj = 5009,
  kTListaMinus = 5010,
  kTListaWGore = 5201,
  kTListaWDol = 5202,
  kTListaStronaWGore = 5203,
  kTListaStronaWDol = 5204,
  kTListaPierwszy = 5205,
  kTListaOstatni = 5206,
  kTListaPlayL = 6001,
  kTListaTerazL = 6002,
  kTListaRekL = 6003,
};

class ListaSynchroniczna {
 public:
  explicit ListaSynchroniczna(Program& p);
  ListaSynchroniczna(const ListaSynchroniczna&) = delete;
  ListaSynchroniczna& operator=(const ListaSynchroniczna&) = delete;

  // Runs a command of the panel or the keys; false when it is not the
  // timelist's.
  bool Wykonaj(uint16_t komenda);

  // The synchronous tick (also run by its timer every 200 ms).
  void Tik();
  // Plays the element at the cursor (key, second click, "+" on the keypad).
  void GrajKursor(bool pytaj = true);

  void PrzelaczSynchro();  // "Sync~h."
  void PrzelaczPytaj() { Pytaj = !Pytaj; }
  void Wstaw();
  void Usun();
  void Minus();
  void Wyczysc();
  void Zapisz();
  void Czytaj();
  void RekL();
  void Info();
  // Reads the file at the logical path from element 1 as "Czytaj" does after
  // the choice; kopie: the local copies when so configured. 0 or the
  // file-error number (already reported).
  int Wczytaj(const std::string& plik, bool kopie);
  // Stop all: the group and the automat suspension are forgotten.
  void ZatrzymajGrupe();

  // The elements 1..Liczba.
  TElemTListy& El(int n) { return e_[static_cast<size_t>(n)]; }
  const TElemTListy& El(int n) const { return e_[static_cast<size_t>(n)]; }
  std::vector<TElemTListy> Elementy() const;
  // Replaces the elements (at most 1000 are kept); cursor and first row 1.
  void Ustaw(std::vector<TElemTListy> elementy);

  int Liczba = 0;
  int Kursor = 0;
  int PierwszyWiersz = 1;
  std::string Nazwa{"Nie_ma"};
  std::string Plik;
  bool Synchro = false;
  bool Pytaj = false;
  bool GrupaGra = false;
  int OdtwarzaczGrupy = 1;
  bool AutomatWstrzymany = false;
  int32_t DoEmisji = 0;  // ms to the next emission ("DO EMISJI:")
  // The folder of the timelist catalog (the program folder at start).
  std::string FolderList;
  bool Przerysuj = true;
  // The description dialog for the address (identifier = the title).
  std::function<void(const std::string& adres, const std::string& ide)> Opis;

 private:
  class Pauza;
  bool Istnieje(int n) const;
  void Pomin(int n, const char* dlaczego);
  void PrzesunKursorPoGraniu();
  void PrzesunKursor(uint16_t komenda);
  void WznowAutomat();
  void TestObecnosci();

  Program& p_;
  std::vector<TElemTListy> e_;  // slot 0 unused
  Timer timer_;
  bool zajety_ = false;
};

// The countdown label beside "DO EMISJI:": the text and whether it is red
// (the last minute) or grey (synchronous mode off); hidden at 0.
struct EtykietaDoEmisji {
  std::string Tekst;
  bool Czerwona = false;
  bool Szara = false;
  bool Widoczna = true;
};
EtykietaDoEmisji DoEmisjiTekst(bool synchro, int32_t doEmisjiMs);

// One timelist row as drawn: mark, time (or 13 spaces within a group) and
// title; the group's total ("1m30s", right-aligned in 9) on its last row.
struct WierszTListy {
  std::string Tekst;
  std::string Suma;  // empty when the row does not end a group
};
WierszTListy WierszElementu(const ListaSynchroniczna& l, int n);

}  // namespace pelorix
