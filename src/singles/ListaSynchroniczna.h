#pragma once
// The timelist (synchronous list): up to 1000 recordings bound to times of
// day, the cursor and its keys, the synchronous 200 ms tick that decides
// the first waiting element due before its next tick and starts it on the
// sample where the on-air clock reads its time (groups with the same time
// back to back on one player, automat suspended meanwhile and brought back
// whenever the timelist no longer holds it), and the panel's operations.
// Nothing here draws.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClockPort.h"
#include "playlist/Pozycja.h"
#include "singles/ElementyTListy.h"

namespace pelorix {

class Program;
class Silnik;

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
  ~ListaSynchroniczna();
  ListaSynchroniczna(const ListaSynchroniczna&) = delete;
  ListaSynchroniczna& operator=(const ListaSynchroniczna&) = delete;

  // Runs a command of the panel or the keys; false when it is not the
  // timelist's.
  bool Wykonaj(uint16_t komenda);

  // The synchronous tick (also run by its timer every 200 ms).
  void Tik();
  // Run at the end of every engine tick: an element waiting for a free
  // player starts as soon as one is, the group goes on as soon as its
  // player is free (on the sample its recording ends when that comes
  // before the next tick).
  void PoTikuSilnika();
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
  // Stop all: the group, the element waiting for a player and the automat
  // suspension are forgotten.
  void ZatrzymajGrupe();
  // The element due and decided that waits for a free main player (0: none).
  int Oczekujacy() const { return oczekuje_; }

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
  class Zajety;
  bool Istnieje(int n) const;
  void Pomin(int n, const char* dlaczego);
  void PrzesunKursorPoGraniu();
  void PrzesunKursor(uint16_t komenda);
  void WznowAutomat();
  void WstrzymajAutomat(Silnik& s);
  void OperatorZdecydowal();
  // Automat back when nothing of the timelist holds it any more: no group
  // playing, no element waiting for a player or (AutoStop off) for silence.
  void PilnujAutomatu();
  void TestObecnosci();
  void Podlacz();
  // Plays the element at the cursor; naCzas: the on-air time (ms since
  // midnight) it is due at, -1 when played by hand; przekazanieMs: the
  // group's next element handed over on the sample the previous one ends,
  // that long from now (-1: no hand-over).
  void Graj(bool pytaj, int32_t naCzas, double przekazanieMs);
  // Starts element nr as the working item w: it plays, no player could
  // take it, or the start failed on a free player.
  enum class Start { Gra, BrakOdtwarzacza, Nieudany };
  Start Uruchom(int nr, const PozycjaType& w, int32_t naCzas, double przekazanieMs, bool poCzekaniu);
  void KrokGrupy(Silnik& s);
  // The cursor element continues the group (missing ones skipped).
  bool GrupaTrwa();
  void KrokSynchro(Silnik& s);
  void ProbujOczekujacy();

  Program& p_;
  std::vector<TElemTListy> e_;  // slot 0 unused
  Timer timer_;
  bool zajety_ = false;
  Silnik* podlaczony_ = nullptr;
  // The element due and decided that waits for a free player, its time.
  int oczekuje_ = 0;
  int32_t oczekujeCzas_ = -1;
  // The element due waits for both players to fall silent (AutoStop off).
  bool czekaNaCisze_ = false;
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
