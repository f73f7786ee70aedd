#pragma once
// The program-wide state, owned by main() and passed by reference, so a test
// can build as many programs as it needs.
#include <array>
#include <filesystem>
#include <string>

#include "core/ClockPort.h"
#include "core/Dialogs.h"
#include "core/Event.h"
#include "core/OperatorPort.h"
#include "station/Settings.h"
#include "documentation/EventLog.h"
#include "documentation/Historia.h"
#include "library/BazaNagran.h"
#include "playlist/Playlista.h"
#include "ui/KitControls.h"
#include "recordings/Description.h"

namespace pelorix {

namespace fs = std::filesystem;

class Silnik;

// Singles modes at start-up, from the configuration.
struct StanySingli {
  bool Autostop = false;
  bool Kaczka = false;
  std::array<bool, 6> Zapytaj{};
  std::array<bool, 6> Kolejno{};
};

class Program {
 public:
  Program(ClockPort& clock, OperatorPort& port);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ClockPort& Zegar;
  OperatorPort& Operator;
  Zdarzenie Zdarz;
  // The pointer and the posted event of the drawn windows.
  StanZdarzen Kit;
  Dialogi Dlg;
  EventLog Log;
  // The day of the history file in use.
  Historia Hist;

  // The playout engine, once one is made for this program (it registers
  // itself); the windows, singles and timelist start and stop through it.
  Silnik* Odtwarzanie = nullptr;

  // The program folder: the working directory at start, logical and native.
  std::string KatalogProgramu;
  fs::path KatalogProgramuNatywny;
  // The configuration file as named at start, and whether it was accepted.
  std::string PlikKonfiguracji;
  fs::path PlikKonfiguracjiNatywny;
  bool KonfiguracjaPrzyjeta = false;

  Ustawienia Konfiguracja;

  // Live states the configuration sets at reading.
  bool TrybAutoStop = true;   // the AutoStop mode of playout
  bool BadanieStolu = false;  // desk polling
  StanySingli Single;

  // The shared description record: every read of a description fills it,
  // every write takes its texts from it.
  SygnalOpisType SygnalOpis;
  // Result of the last description file operation: 0, a file-error number,
  // or 215 when a header cannot be read.
  uint16_t LastIoResult = 0;

  // The playlist table, its working item and the four players.
  Playlista Lista;

  // The recording database (BAZA.BAZ) in memory.
  BazaNagran Baza;

  const DriveMap& Dyski() const { return Konfiguracja.System.Dyski; }
  FolderContext Foldery() const { return FolderContext{&Dyski(), KatalogProgramu}; }
  // A file in the program folder: folder + "\" + name.
  std::string WKataloguProgramu(const std::string& name) const { return KatalogProgramu + "\\" + name; }
};

}  // namespace pelorix
