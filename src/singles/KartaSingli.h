#pragma once
// The singles cart: six sets of twelve singles on F1 to F12, the set
// choice, the play / insert / delete / information modes, the question and
// the sequence ("Kolejno", a 300 ms timer), the set files, the presence
// test and the local copies after reading, and the on-air flags that the
// display tick refreshes. Windows draw it; nothing here draws.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ClockPort.h"
#include "singles/ZestawSingli.h"

namespace pelorix {

class Program;

constexpr int kInterwalKolejno = 300;  // KolejnoTimer, ms

// Operation modes of the F keys.
enum TrybSingli : int { kSingleGraj = 1, kSingleWstaw = 2, kSingleUsun = 3, kSingleInfo = 4 };

// Commands of the singles panel and keys.
enum KomendaSingli : uint16_t {
  kSingleZestaw1 = 4001,  // .. 4006
  kSingleX = 4010,
  kSingleNowy = 4011,
  kSingleCzytaj = 4012,
  kSingleZapisz = 4013,
  kSingleWstawKom = 4014,
  kSingleUsunKom = 4015,
  kSingleInfoKom = 4016,
  kSingleKaczka = 4017,
  kSingleAutostop = 4018,
  kSingleZapytaj = 4019,
  kSingleKolejno = 4020,
  kSinglePoprzedni = 4101,
  kSingleNastepny = 4102,
  kSingleF1 = 4201,  // .. 4212
};

// What the cart needs of the windows; each may be absent.
struct PolaczeniaKarty {
  // The tape window pre-listening the address from a position.
  std::function<void(const std::string& adres, int32_t odMs)> Odsluch;
  // The description dialog for the address (identifier = the title).
  std::function<void(const std::string& adres, const std::string& ide)> Opis;
  // An F button drawn pressed (true) or released while its action runs.
  std::function<void(int c, bool wcisniety)> Wcisniety;
};

class KartaSingli {
 public:
  explicit KartaSingli(Program& p);
  KartaSingli(const KartaSingli&) = delete;
  KartaSingli& operator=(const KartaSingli&) = delete;

  // The state at start: empty sets named "1" to "6", set 1, play mode, the
  // modes and flags from the "SingleInit" keys, the sequence timer off.
  void Inicjuj();

  // Runs a command of the panel or the keys (4001..4212); false when the
  // command is not the cart's.
  bool Wykonaj(uint16_t komenda);

  // F key c (1..12) in the current mode; a right click pre-listens.
  void KlawiszF(int c);
  void PrawyKlik(int c);
  // Plays single c of the current set as the play mode does.
  void Graj(int c);

  void Wybierz(int n);  // set 1..6
  void Poprzedni();
  void Nastepny();
  void Wyczysc();   // "x"
  void Nowy();      // "Nowy"
  void Zapisz();    // "Zapisz"
  void Czytaj();    // "Czytaj"
  // "Wstaw", "Usuń", "Info": that mode on (the others off), or back to play.
  void PrzelaczTryb(int tryb);
  void PrzelaczKaczka() { Dane.Kaczka = !Dane.Kaczka; }
  void PrzelaczAutostop() { Dane.Autostop = !Dane.Autostop; }
  void PrzelaczZapytaj() { Zestaw().Zapytaj = !Zestaw().Zapytaj; }
  // "Kolejno": the current set's flag, and the 300 ms timer on or off.
  void PrzelaczKolejno();

  // One tick of the sequence timer.
  void TikKolejno();
  // Stop all: the sequence ends.
  void KoniecSekwencji() { Wystartowal = false; }

  // Reads a set file into set n as "Czytaj" does after the choice (clear,
  // read, durations, the copy to the program folder, the presence test and
  // the local copies). 0 or the file-error number (already reported).
  int CzytajZestaw(int n, const std::string& plikLogiczny);

  // The on-air flags of the current set from the players' addresses; bit
  // c-1 set for each single whose flag changed.
  uint32_t OdswiezNaAntenie();
  // Some single of set n is on air (its button's red frame).
  bool ZestawNaAntenie(int n) const;

  ZestawSingli& Zestaw() { return Dane.Zestawy[static_cast<size_t>(Biezacy - 1)]; }
  const ZestawSingli& Zestaw() const { return Dane.Zestawy[static_cast<size_t>(Biezacy - 1)]; }
  ZestawSingli& Zestaw(int n) { return Dane.Zestawy[static_cast<size_t>(n - 1)]; }
  // The singles folder (the singles catalog's, initially the program folder).
  std::string KatalogSingli() const;

  ZestawySingli Dane;
  // The captions of the set buttons (the set names, or a new set's name).
  std::array<std::string, kZestawowSingli> Napisy;
  int Biezacy = 1;
  int Tryb = kSingleGraj;
  bool Zmieniony = false;  // a single was inserted from the catalog
  // The sequence: last position started, started flag and its player.
  int PozycjaSekwencji = 0;
  bool Wystartowal = false;
  int OdtwarzaczSekwencji = 0;
  bool KolejnoTimerWlaczony() const { return kolejnoWlaczony_; }
  // Where the set catalog stands (the program folder at start).
  std::string FolderZestawow;
  // The user profile's name for this run (empty at start).
  std::string NazwaProfilu;
  // Set when the panel needs drawing again.
  bool Przerysuj = true;
  PolaczeniaKarty Polaczenia;

 private:
  void PoAkcji();
  void TestObecnosci(int n);
  void KopiujNaDyskLokalny(int n);
  std::string FolderZestawu(int n) const;

  Program& p_;
  Timer kolejno_;
  bool kolejnoWlaczony_ = false;
  bool tikKolejno_ = false;
};

}  // namespace pelorix
