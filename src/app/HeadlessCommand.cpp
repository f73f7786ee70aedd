// pelorix --headless [--config PATH] [LIST]: the program without windows,
// in real time, on the configured sound devices. Every start and stop is
// one line on standard output; SIGINT and SIGTERM stop all and end.
#include <atomic>
#include <filesystem>
#include <memory>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/Przerwanie.h"
#include "app/ZapisZdarzen.h"
#include "audio/PortAudioBackend.h"
#include "core/CodePages.h"
#include "station/CyklProgramu.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "core/RealTimeLoop.h"
#include "station/StartUp.h"
#include "desk/Desk.h"
#include "desk/ParallelPort.h"
#include "playlist/Silnik.h"
#include "library/BazaOperacje.h"
#include "playlist/Wczytywanie.h"
#include "stream/StrumienStacji.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

std::atomic<RealTimeLoop*> gPetla{nullptr};

void NaSygnal() {
  if (RealTimeLoop* petla = gPetla.load()) petla->RequestQuit();
}

}  // namespace

int HeadlessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string lista, konfiguracja;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config" && i + 1 < args.size()) {
      konfiguracja = args[++i];
    } else if (lista.empty() && !(args[i].size() > 1 && args[i][0] == '-')) {
      lista = args[i];
    } else {
      err << "pelorix --headless: unknown argument \"" << args[i] << "\"\n";
      return 2;
    }
  }
  std::vector<std::string> startArgs;
  if (!konfiguracja.empty()) {
    startArgs = {konfiguracja};
    if (!ArgumentNamesConfiguration(startArgs)) {
      err << "pelorix --headless: a configuration path needs at least five characters\n";
      return 2;
    }
  }

  // A signal at any moment ends the command: before the loop runs it is
  // seen when the loop would start.
  PrzerwanieSygnalem przerwanie(NaSygnal);
  RealTimeLoop loop;
  ProgramBezOkien studio(loop, err);
  Program& p = studio.Prog;
  StartProgram(p, fs::current_path(), startArgs);
  if (!startArgs.empty() && !p.KonfiguracjaPrzyjeta)
    err << "pelorix --headless: " << konfiguracja
        << " is missing or not a Pelorix configuration file; the defaults are in force\n";

  PortAudioBackend backend;
  // A streaming-only machine plays to the stream without a sound system.
  const bool strumien = !p.Konfiguracja.System.StrumienSerwer.empty();
  if (!backend.Available() && !strumien) {
    err << "pelorix --headless: the sound system cannot start: " << backend.InitError() << '\n';
    return 1;
  }
  std::unique_ptr<PpdevPort> portStolu;
  std::unique_ptr<Stol> stol;
  if (p.BadanieStolu) {
    portStolu = std::make_unique<PpdevPort>(p.Konfiguracja.System.PortStolu);
    stol = std::make_unique<Stol>(portStolu.get());
  }
  StrumienStacji strumienStacji(p, backend);
  Silnik s(p, strumienStacji.Urzadzenia(), stol.get());
  strumienStacji.Podlacz(s);
  PrzygotujProgram(p, s);
  s.Obserwator = [&](const ZdarzenieSilnika& z) {
    if (z.Co == ZdarzenieSilnika::Rodzaj::Start || z.Co == ZdarzenieSilnika::Rodzaj::Stop)
      out << LiniaEmisji(z) << '\n' << std::flush;
  };

  if (!lista.empty()) {
    const auto logical = p.Dyski().ToLogical(fs::absolute(lista));
    if (!logical) {
      err << "pelorix --headless: " << lista << " is not on a drive of the drive map\n";
      return 2;
    }
    if (!FileExists(p.Dyski(), *logical)) {
      err << "pelorix --headless: " << lista << " does not exist\n";
      return 2;
    }
    WczytajListe(p, *logical, ZrodloListy::Katalog, "");
  } else {
    // Without a list: the crash-recovery list, if there is one.
    s.Autouruchomienie = true;
  }
  if (!PokazProgram(p, s, stol.get())) return 1;
  if (!lista.empty()) {
    s.TrybAutomat = p.Lista.Liczba > 0;
    s.Play();
  }

  gPetla = &loop;
  if (PrzerwanieSygnalem::Sygnal() == 0) loop.Run();
  gPetla = nullptr;
  s.WlaczTimery(false);
  ZakonczProgram(p, s);
  return 0;
}

}  // namespace pelorix
