#pragma once
// The program with its windows, put together: the state read at start, the
// playout engine on a sound backend, the desk, and the windows in their
// order, with the main window's commands wired to the operations. The ports
// come from outside, so a test can build the whole console on the
// simulated clock and the virtual sound device.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "core/ClockPort.h"
#include "station/Program.h"

namespace pelorix {

class InputDriver;
class ParallelPort;
class QtOperator;
class Silnik;
class Stol;
class StrumienStacji;
class TDMagnetofon;
class TDlgOpisNagr;
class TBaza;
class TDlgNastawy;
class TKatalog;
class TPelo;
class KartaSingli;
class ListaSynchroniczna;
class TPaneleSingli;

class Studio {
 public:
  // Reads the configuration (the start-up reading), prepares the empty
  // playlist and the players, creates the windows and wires them. The
  // desk port (made from the device named in the settings) is opened only
  // with desk polling on (key StartStol).
  using PortFactory = std::function<std::unique_ptr<ParallelPort>(const std::string& device)>;
  Studio(ClockPort& clock, OperatorPort& port, AudioBackend& backend, const std::filesystem::path& workingDirectory,
         const std::vector<std::string>& args, PortFactory deskPort);
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  // Makes the file choices of a Qt operator open the catalog window.
  void PolaczOperatora(QtOperator& op);
  // Shows the main window: the desk check, then the ticks run. False when
  // the program must end (start from the desk without a desk).
  bool Pokaz();
  // The end: players stopped with their history lines.
  void Zakoncz();

  Program& Prog() { return program_; }
  Silnik& Emisja() { return *engine_; }
  TPelo& Okno() { return *pelo_; }
  TKatalog& Katalog() { return *katalog_; }
  TDlgOpisNagr& OpisNagrania() { return *opis_; }
  KartaSingli& Single() { return *karta_; }
  ListaSynchroniczna& TLista() { return *tlista_; }
  TPaneleSingli& Panele() { return *panele_; }
  TBaza& Baza() { return *baza_; }
  TDlgNastawy& Nastawy() { return *nastawy_; }

  // The sound input of DJ recording, made when the mix editor opens;
  // without one the editor says so and goes on without a working input.
  std::function<std::unique_ptr<InputDriver>()> WejscieDJ;
  // "Miks~y": the mix editor on the transition at the cursor.
  void OtworzEdytorMiksow();

 private:
  void PodlaczPolecenia();

  Program program_;
  std::unique_ptr<ParallelPort> deskPort_;
  std::unique_ptr<Stol> stol_;
  // Before the engine: the engine plays on the stream's devices.
  std::unique_ptr<StrumienStacji> strumien_;
  std::unique_ptr<Silnik> engine_;
  std::unique_ptr<TPelo> pelo_;
  std::unique_ptr<TKatalog> katalog_;
  std::unique_ptr<TBaza> baza_;
  std::unique_ptr<TDMagnetofon> tape_;
  std::unique_ptr<TDlgOpisNagr> opis_;
  std::unique_ptr<TDlgNastawy> nastawy_;
  std::unique_ptr<KartaSingli> karta_;
  std::unique_ptr<ListaSynchroniczna> tlista_;
  std::unique_ptr<TPaneleSingli> panele_;
  // The DJ file the mix editor's next recording fills, kept between its
  // openings.
  std::string plikDJ_;
  bool ended_ = false;
};

// pelorix [CONFIG]: the program with its windows; without a display it
// runs without windows (pelorix --headless).
int RunWindows(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelorix
