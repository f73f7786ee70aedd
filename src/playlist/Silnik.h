#pragma once
// The playout engine: the on-air clock taken from the playing recording,
// automatic starts at the planned times, fades and ducking of the music
// players, the stop of each player at its end, AutoStop, the desk's start
// and stop edges, the commercial block and the end detection of the
// display tick. Every start and stop of a player goes through here, from
// the ticks, the main window's commands, the singles, the timelist and
// crash recovery. Nothing here draws: the windows read the state.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "audio/Outputs.h"
#include "core/ClockPort.h"
#include "playlist/Playlista.h"

namespace pelorix {

class PoziomAnteny;
class Program;
class Stol;

// Intervals of the engine's timers, ms.
constexpr int kInterwalSilnika = 50;        // Timer1
constexpr int kInterwalWyswietlacza = 200;  // TimerWyswietlacz
constexpr int kInterwalBlokuReklam = 100;   // GrajBlokReklamy

// Kinds of StartPozycji.
constexpr int kStartBiezacej = 1;   // the item at Biezaca
constexpr int kStartNastepnej = 4;  // the item at Nastepna
constexpr int kStartRoboczej = 2;   // the working item as the caller prepared it

// One thing the engine did, for the render timeline and the headless log.
struct ZdarzenieSilnika {
  enum class Rodzaj { Start, Stop, Poziom, Blad };
  Rodzaj Co = Rodzaj::Start;
  int64_t ZegarMs = 0;       // wall clock (the clock port), ms since midnight of its day
  int32_t CzasEmisji = -1;   // the on-air clock at that moment (set by the engine)
  int Odtwarzacz = 0;        // 1..4
  int Pozycja = 0;           // playlist number, 0 when not from the playlist
  uint8_t Typ = 0;           // type code of the item
  std::string Ide;           // identifier (code page 1250)
  int32_t Planowany = -1;    // planned start: Emi + NwP
  int32_t Poziom = 0;        // level set (Poziom), hundredths of a dB
  int Procent = 0;           // percent played (Stop)
  double OpoznienieMs = 0;   // a start on its exact sample sounds this long after the event
  std::string Tekst;         // the error text (Blad)
  std::string Wykonawca, Tytul;  // the item's performer and title (Start; code page 1250)
};

class Silnik {
 public:
  // The engine of program p, playing on the devices of backend. The desk
  // may be absent (no desk control). Registers itself as p.Emisja.
  Silnik(Program& p, AudioBackend& backend, Stol* stol = nullptr);
  ~Silnik();
  Silnik(const Silnik&) = delete;
  Silnik& operator=(const Silnik&) = delete;

  // Four mixers on the configured devices, one channel each; the playing
  // state memory cleared.
  void UtworzWyjscia();
  // Timer1 and the display tick on or off (the commercial-block tick runs
  // from creation).
  void WlaczTimery(bool on);

  // --- The ticks ---
  void Timer1Timer();
  void TimerWyswietlaczTimer();
  void GrajBlokReklamyTimer();

  // --- Starts and stops ---
  void StartPozycji(int odtwarzacz, int rodzaj);
  void ZaladujIGraj(int odtwarzacz, int rodzaj);
  void ZatrzymajOdtwarzacz(int odtwarzacz);
  // Players 1-3 stopped (history lines written), automat off, the clock
  // stopped.
  void ZatrzymajWszystko();

  // --- The main window's commands ---
  void PrzelaczAutomat();   // "Au~tomat"
  void PrzelaczAutoStop();  // "~AutoStop"
  void Stop(int odtwarzacz) { ZatrzymajOdtwarzacz(odtwarzacz); }  // "STOP" (1001; keys 1011, 1012)
  // "FOut" (1002; keys 1021, 1022): the player on air fades away now, as
  // AutoStop fades it, in any mode; false (nothing lit) when it cannot.
  bool FOut(int odtwarzacz);
  // Play (3102): the item at the cursor, started by the operator's hand. It
  // sounds at once at its level: a DJ link or whisper on player 3, anything
  // else on a free player 1 or 2; the on-air clock follows it from its
  // start. Nothing starts when its player is taken.
  void Play();

  // Starts the working item on player n (1..4) so that its first sample
  // sounds opoznienieMs from now (at once when 0); with przekazanie the
  // recording still playing on that player plays out its last samples
  // under it instead of being cut.
  void StartRoboczej(int n, double opoznienieMs, bool przekazanie = false);
  // The on-air time of the sound the devices mix next, ms since midnight
  // with its fraction: from the channel that tells the clock, else the
  // running clock as of its last step plus the time since (CzasEmisji is
  // only as fresh as the last tick).
  double CzasMiksuTeraz();

  // --- State ---
  int32_t CzasEmisji = 0;
  bool ZegarBiegnie = false;  // the clock-running flag
  bool TrybAutomat = false;
  bool BlokReklam = false;
  int OdtwarzaczBloku = 1;
  bool ZnacznikStartuStolu = false;
  bool Bezczynny = true;               // the idle flag: clear while a modal playlist operation runs
  bool BadanieStoluDozwolone = true;   // clear while the tape window or a decision dialog is open
  // The autostart setting ("Autouruchomienie"): the crash-recovery check at
  // the first tick acts only while it is on.
  bool Autouruchomienie = false;
  // The playlist or a player changed: the window redraws the list.
  bool ListaZmieniona = false;

  bool TrybAutoStop() const;
  bool NaAntenie(int n) const;
  // The player's channel plays.
  bool Gra(int n);
  // The level set on the player's channel, hundredths of a dB.
  int32_t Poziom(int n);
  // What the player panel shows.
  const MIXMagnetType& Odtwarzacz(int n) const;
  // Remaining time of a playing player in ms (0 when it does not play).
  int32_t Pozostalo(int n);
  // The played fraction of the player's item in thousandths (the bar).
  int32_t Postep(int n) const { return Odtwarzacz(n).Postep; }
  // The on-air clock minus the wall clock, ms, in -12 h..12 h.
  int32_t DeltaT() const;
  // The player's channel (read access for the panels and the tests).
  TDSMixerChannel& Kanal(int n) { return wyjscia_.Kanal(n); }
  Wyjscia& Wyjscia_() { return wyjscia_; }
  // Loudness normalisation and the silence watchdog ("System" keys).
  PoziomAnteny& Antena() { return *poziomAnteny_; }

  // Run at the end of stop all: the singles' sequence and the timelist's
  // group end with it.
  std::function<void()> PoZatrzymaniuWszystkiego;
  // Run at the end of every engine tick, once the players that ended are
  // free (the timelist's element waiting for a player, its group).
  std::function<void()> PoTiku;

  // Told of every start, stop, level change and error.
  std::function<void(const ZdarzenieSilnika&)> Obserwator;
  // Further observers of the same events (the stream's titles).
  std::vector<std::function<void(const ZdarzenieSilnika&)>> Sluchacze;
  // Told of every recording that played long enough to count as emitted
  // (the address; the recording database counts it).
  std::function<void(const std::string& adres)> PoEmisji;

  // The recovery files, checked once per run at the first tick.
  void SprawdzAwarie();

 private:
  struct Zajetosc;
  void KrokZegara();
  bool KontynuacjaAktywna() const;
  void AutomatycznyStart(int R);
  int32_t PoziomDocelowy(int n, bool& ustaw);
  void PoziomyIKaczka();
  void KoniecOdtwarzaczy();
  void KrokAutoStop();
  void AutoStopOdtwarzacza(int n);
  void KrokStolu();
  // The level, zaMs from now on its exact sample (at once when 0).
  void UstawPoziom(int n, int32_t poziom, double zaMs = 0.0);
  // Begins a player's AutoStop fade; wAutomacie: it runs to its end in
  // automat too (FOut, the operator's start), else automat ends it.
  void ZacznijWygaszanie(int n, bool wAutomacie);
  void ZegarZaRecznymStartem(int n, const PozycjaType& w);
  bool ZajetyPrzezStart() const;
  void PrzesunNastepna();
  void PominPozycje(int nr);
  bool UrzadzenieUtracone(int n);
  bool Wyczerpany(int n);
  // The player's channel plays and has sound left to play.
  bool Brzmi(int n);
  void GrajBlokReklam();
  bool PlikIstnieje(const std::string& adr) const;
  void ZglosBlad(int odtwarzacz, const std::string& tekst, const std::string& szczegol);
  void Zglos(ZdarzenieSilnika z);
  int NajwiekszaPozycjaListy() const;
  // The recordings of the items due next (Nastepna, Biezaca) are opened on
  // a worker thread before they start, so no start opens a file on the tick.
  void OtworzZawczasu();
  std::array<std::string, 2> zawczasu_;

  Program& p_;
  Playlista& l_;
  Stol* stol_;
  Wyjscia wyjscia_;
  bool wyjsciaUtworzone_ = false;
  bool zajety_ = false;
  bool zajetyWyswietlacz_ = false;
  bool awariaSprawdzona_ = false;
  // Automat ended with the list: the items still on air keep their levels
  // and ends until they have stopped.
  bool dokonczenie_ = false;
  // The part of a millisecond the clock's channel position had at the last
  // clock step, and the wait of a start due before the next tick (ms).
  double ulamekZegara_ = 0.0;
  double opoznienieStartu_ = 0.0;
  // The on-air clock of the sound being mixed: CzasEmisji (the sound
  // heard) plus the output latency of the channel it follows.
  int32_t czasMiksu_ = 0;
  // A spot of a block handed over to the next on its sample: the player's
  // item is stopped, its channel plays out its last samples.
  bool przekazanie_ = false;
  // The list item of the spot the commercial block played last.
  int pozycjaBloku_ = 0;
  bool zostawKanal_ = false;
  // The clock port's ms at the last clock step (the running clock's base).
  double tikZegara_ = 0.0;
  // AutoStop of players 1 and 2: where the fade asked for begins (the
  // sample of the start that asked for it) and where its next step is due,
  // clock port ms; the steps keep the tick interval from the first one.
  std::array<double, 3> autoStopOd_{};
  std::array<double, 3> autoStopKrok_{};
  std::array<bool, 3> wygaszanieWAutomacie_{};
  // A start by the operator's hand (Play, the desk) is under way.
  bool reczny_ = false;
  // Clock port ms of the last start of a list item on player 1 or 2: no
  // second one follows within the same tick.
  int64_t ostatniStartGlowny_ = -1;
  // After a sound device failed: automatic starts wait until then (clock
  // port ms), and the failure is told once until a start succeeds.
  int64_t wstrzymajDo_ = 0;
  bool bladUrzadzenia_ = false;
  std::array<bool, 5> graTeraz_{};
  std::array<bool, 5> gralPoprzednio_{};
  std::unique_ptr<PoziomAnteny> poziomAnteny_;
  Timer timer1_;
  Timer timerWyswietlacz_;
  Timer timerBlokuReklam_;
};

}  // namespace pelorix
