// pelorix render LIST -o OUT.WAV [--config PATH] [--from hh:mm:ss]
//   [--seconds N] [--timeline FILE] [--history DIR]: the program on the
// simulated clock and the virtual device, as fast as the machine allows,
// automat on from the current item; the mix of players 1-4 as heard goes to
// OUT.WAV (16-bit stereo, 44,100 Hz).
//
// A render is a simulation: it writes nothing of the station's (history,
// RDS file, event log). With --history DIR the history, RDS file and event
// log that the run would write go into DIR instead.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "app/Przerwanie.h"
#include "app/RenderSingli.h"
#include "app/WavRenderu.h"
#include "app/ZapisZdarzen.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "core/Identity.h"
#include "core/Paths.h"
#include "core/RealTimeLoop.h"
#include "core/SimulatedClock.h"
#include "playlist/Silnik.h"
#include "station/CyklProgramu.h"
#include "station/Program.h"
#include "station/StartUp.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

constexpr int kCzestotliwoscRenderu = 44100;
// Without --seconds the render ends with the list, and at the latest here.
constexpr int64_t kNajdluzszyRender = 48LL * 3600 * 1000;
// Without --seconds, silence this long with automat on while the engine
// neither starts an item nor moves on to another means nothing more can
// start (every item left fails or waits for nothing): the render ends.
constexpr int64_t kCiszaBezZmian = 10'000;

struct Opcje {
  std::string Lista, Wyjscie, Konfiguracja, OsCzasu, Historia;
  int32_t Od = -1;         // --from, ms since midnight
  int64_t Sekundy = -1;    // --seconds
  OpcjeSingliRenderu Single;  // --singles, --timelist, --press
};

int Blad(std::ostream& err, const std::string& text, int status = 2) {
  err << "pelorix render: " << text << '\n';
  return status;
}

// The item automat starts from: with --from the first sound item planned at
// or after that time, else the current item.
int PierwszaPozycja(const Playlista& l, int32_t od) {
  if (od < 0) return l.Biezaca;
  for (int n = 1; n <= l.Liczba; ++n) {
    const PozycjaType& it = l[n];
    if (KlasaDzwiekowa(KlasaPozycji(it.Typ)) && it.Emi >= 0 && it.Emi + it.NwP >= od) return n;
  }
  return 0;
}

// Where the run's history, RDS file and event log go: nowhere, or the
// folder of --history (given a drive letter of its own for the run when
// no mapped drive holds it).
bool UstawZapisyStacji(Program& p, const std::string& folder, std::ostream& err) {
  EmisjaMix& e = p.Konfiguracja.Emisja;
  if (folder.empty()) {
    e.CzyHST = false;
    e.CzyRDSZbior = false;
    return true;
  }
  std::error_code ec;
  const fs::path natywny = fs::absolute(folder).lexically_normal();
  fs::create_directories(natywny, ec);
  if (!fs::is_directory(natywny, ec)) {
    Blad(err, "--history needs a folder: cannot make " + folder);
    return false;
  }
  auto logiczny = p.Dyski().ToLogical(natywny);
  for (char letter = 'Z'; !logiczny && letter >= 'C'; --letter) {
    if (p.Dyski().IsMapped(letter)) continue;
    p.Konfiguracja.System.Dyski.Set(letter, natywny.string());
    logiczny = p.Dyski().ToLogical(natywny);
  }
  if (!logiczny) {
    Blad(err, "--history: no free drive letter for " + folder);
    return false;
  }
  const std::string kat = WithoutTrailingBackslash(*logiczny);
  e.KatHST = kat;
  e.KatRDSZbior = kat;
  p.Log.Start(natywny / (std::string(kNazwaProgramu) + ".LOG"));
  return true;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Opcje o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (const int taken = o.Single.Opcja(args, i, err); taken != 0) {
      if (taken < 0) return 2;
      continue;
    }
    const bool withValue = a == "-o" || a == "--config" || a == "--from" || a == "--seconds" || a == "--timeline" ||
                           a == "--history";
    if (withValue && i + 1 >= args.size()) return Blad(err, a + " needs a value");
    if (a == "-o") {
      o.Wyjscie = args[++i];
    } else if (a == "--config") {
      o.Konfiguracja = args[++i];
    } else if (a == "--timeline") {
      o.OsCzasu = args[++i];
    } else if (a == "--history") {
      o.Historia = args[++i];
    } else if (a == "--from") {
      if (!CzytajGodzine(args[++i], o.Od)) return Blad(err, "--from needs a time hh:mm:ss, not \"" + args[i] + "\"");
    } else if (a == "--seconds") {
      char* end = nullptr;
      o.Sekundy = std::strtoll(args[++i].c_str(), &end, 10);
      if (*end != '\0' || args[i].empty() || o.Sekundy <= 0 || o.Sekundy > 7 * 86400)
        return Blad(err, "--seconds needs a number of seconds (1 to 604800), not \"" + args[i] + "\"");
    } else if (o.Lista.empty() && !(a.size() > 1 && a[0] == '-')) {
      o.Lista = a;
    } else {
      return Blad(err, "unknown argument \"" + a + "\"");
    }
  }
  if (o.Lista.empty() || o.Wyjscie.empty())
    return Blad(err,
                "usage: pelorix render LIST -o OUT.WAV [--config PATH] [--from hh:mm:ss] [--seconds N] "
                "[--timeline FILE] [--history DIR] [--singles SET.SIN] [--timelist T.LST] "
                "[--press hh:mm:ss=KEY]...");
  std::vector<std::string> startArgs;
  if (!o.Konfiguracja.empty()) {
    startArgs = {o.Konfiguracja};
    if (!ArgumentNamesConfiguration(startArgs))
      return Blad(err, "a configuration path needs at least five characters");
  }

  // SIGINT and SIGTERM end the render with what it has written so far.
  PrzerwanieSygnalem przerwanie;

  // Today's date; the time of day of the start comes from --from or from
  // the first item.
  DataCzas dzis = LocalNow();
  dzis.Godzina = dzis.Minuta = dzis.Sekunda = dzis.Milisekunda = 0;
  SimulatedClock clock(dzis);
  if (o.Od >= 0) clock.Advance(o.Od);
  ProgramBezOkien studio(clock, err);
  Program& p = studio.Prog;
  StartProgram(p, fs::current_path(), startArgs, StartLog::Leave);
  if (!startArgs.empty() && !p.KonfiguracjaPrzyjeta)
    err << "pelorix render: " << o.Konfiguracja
        << " is missing or not a Pelorix configuration file; the defaults are in force\n";
  if (!UstawZapisyStacji(p, o.Historia, err)) return 2;

  VirtualBackend backend(clock, 1, kCzestotliwoscRenderu, 10);
  // The file outlives the engine, whose closing device mixes its last bit.
  WavRenderu wav;
  Silnik s(p, backend);
  s.Wyjscia_().OtwieranieZawczasu = false;
  PrzygotujProgram(p, s);
  if (!CzytajListePolecenia(p, o.Lista, "render", err)) return 1;
  Playlista& l = p.Lista;
  const int pierwsza = PierwszaPozycja(l, o.Od);
  if (pierwsza < 1 || pierwsza > l.Liczba) return Blad(err, "the list has no item to play" + std::string(o.Od >= 0 ? " at or after --from" : ""), 1);
  l.Biezaca = l.Nastepna = pierwsza;
  if (o.Od < 0) {
    const PozycjaType& it = l[pierwsza];
    if (it.Emi >= 0) clock.Advance(ZawinCzas(int64_t{it.Emi} + it.NwP));
  }

  // Every player sounds on the one virtual device, open from the start, so
  // the file's time 0 is the start of the render.
  if (const std::error_code ec = wav.Otworz(fs::absolute(o.Wyjscie).string(), kCzestotliwoscRenderu))
    return Blad(err, "cannot write " + o.Wyjscie + ": " + ec.message(), 1);
  backend.Record(0).Sink = [&wav](const int16_t* pcm, size_t frames) { wav.Dopisz(pcm, frames); };
  auto urzadzenie = backend.OpenOutput(0, kCzestotliwoscRenderu);
  const int64_t poczatek = clock.Elapsed();

  std::ofstream os;
  if (!o.OsCzasu.empty()) {
    os.open(o.OsCzasu, std::ios::binary | std::ios::trunc);
    if (!os) return Blad(err, "cannot write " + o.OsCzasu + ": " + std::error_code(errno, std::generic_category()).message(), 1);
    os << NaglowekOsiCzasu() << '\n';
  }
  int starty = 0;
  s.Obserwator = [&](const ZdarzenieSilnika& z) {
    if (z.Co == ZdarzenieSilnika::Rodzaj::Start) ++starty;
    if (os.is_open()) os << LiniaOsiCzasu(z, clock.Elapsed() - poczatek) << '\n';
  };
  // A timeline line that cannot be written: the stream keeps the failure,
  // errno its cause.
  std::error_code bladOsi;
  const auto sprawdzOs = [&] {
    if (os.is_open() && !bladOsi && !os) bladOsi = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  };

  // The singles set, the timelist and the keys, made before the engine's
  // ticks so that their timers follow the device's mixing like the ticks.
  RenderSingli single(p, s, o.Single);
  if (!single.Przygotuj(err)) return 1;

  s.TrybAutomat = true;
  s.WlaczTimery(true);
  s.Play();
  const int64_t limit = o.Sekundy > 0 ? o.Sekundy * 1000 : kNajdluzszyRender;
  int64_t ciszaOd = -1;
  int ostatniaNastepna = l.Nastepna, ostatnieStarty = starty;
  while (clock.Elapsed() - poczatek < limit) {
    clock.Advance(std::min<int64_t>(100, limit - (clock.Elapsed() - poczatek)));
    sprawdzOs();
    if (wav.Blad() || bladOsi || PrzerwanieSygnalem::Sygnal() != 0) break;
    if (o.Sekundy > 0) continue;
    bool gra = false;
    for (int n = 1; n <= 4; ++n) gra = gra || s.NaAntenie(n) || s.Gra(n);
    if (gra) {
      ciszaOd = -1;
      continue;
    }
    // A key still to press or a timelist element still to start keeps the
    // render going.
    if (single.CosCzeka()) {
      ciszaOd = -1;
      continue;
    }
    if (!s.TrybAutomat) break;
    if (ciszaOd < 0 || l.Nastepna != ostatniaNastepna || starty != ostatnieStarty) ciszaOd = clock.Elapsed();
    ostatniaNastepna = l.Nastepna;
    ostatnieStarty = starty;
    if (clock.Elapsed() - ciszaOd >= kCiszaBezZmian) break;
  }
  const int64_t czas = clock.Elapsed() - poczatek;
  ZakonczProgram(p, s);
  s.WlaczTimery(false);
  s.Obserwator = nullptr;
  // Closing the device mixes up to this moment into the file.
  urzadzenie.reset();
  backend.Record(0).Sink = nullptr;

  int status = 0;
  if (const std::error_code ec = wav.Zamknij()) {
    Blad(err, "cannot write " + o.Wyjscie + ": " + ec.message());
    status = 1;
  }
  if (os.is_open()) {
    os.close();
    sprawdzOs();
    if (!bladOsi && os.fail()) bladOsi = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    if (bladOsi) {
      Blad(err, "cannot write " + o.OsCzasu + ": " + bladOsi.message());
      status = 1;
    }
  }
  if (PrzerwanieSygnalem::Sygnal() != 0) {
    Blad(err, "interrupted after " + std::to_string(czas / 1000) + " s; " + o.Wyjscie + " holds the sound up to there");
    return PrzerwanieSygnalem::Status();
  }
  if (status != 0) return status;
  out << "Rendered " << czas / 1000 << '.' << (czas % 1000) / 100 << " s, " << starty << " starts, to " << o.Wyjscie
      << '\n';
  return 0;
}

}  // namespace pelorix
