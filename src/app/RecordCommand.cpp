// pelorix record OUT.WAV [--seconds N] [--device N]: records from a sound
// input exactly as a DJ link is recorded (the same file layout, blocks and
// maximising) and prints the file's length and peak, so a station can check
// its microphone path without the console.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "audio/InputDriver.h"
#include "audio/PortAudioBackend.h"
#include "audio/SoundInput.h"
#include "core/Paths.h"
#include "mixeditor/NagranieDJ.h"
#include "recordings/Descriptions.h"
#include "recordings/LevelAnalysis.h"

namespace pelorix {
namespace {

RealTimeLoop* gLoop = nullptr;

extern "C" void OnRecordSignal(int) {
  if (gLoop) gLoop->RequestQuit();
}

bool ParseNumber(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0';
}

}  // namespace

int RecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  long long seconds = -1, device = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--seconds" || a == "--device") && i + 1 < args.size()) {
      long long& v = a == "--seconds" ? seconds : device;
      if (!ParseNumber(args[++i], v) || v < 0 || (a == "--seconds" && v == 0)) {
        err << "pelorix record: " << a << " needs a positive number, not \"" << args[i] << "\"\n";
        return 2;
      }
    } else if (file.empty() && !(a.size() > 1 && a[0] == '-')) {
      file = a;
    } else {
      err << "pelorix record: unknown argument \"" << a << "\"\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "pelorix record: which file? pelorix record OUT.WAV [--seconds N] [--device N]\n";
    return 2;
  }

  HeadlessProgram h(err);
  Program& p = h.Prog;
  std::error_code ec;
  const auto logical = p.Dyski().ToLogical(std::filesystem::absolute(file, ec));
  if (!logical) {
    err << "pelorix record: " << file << " is not on a mapped drive\n";
    return 2;
  }
  PortAudioBackend backend;
  if (!backend.Available()) {
    err << "pelorix record: the sound system cannot start: " << backend.InitError() << '\n';
    return 1;
  }
  if (backend.InputDevices().empty()) {
    err << "pelorix record: there is no sound input: no sound card input and no sound server is there "
           "(see pelorix devices)\n";
    return 1;
  }
  if (device >= static_cast<long long>(backend.InputDevices().size())) {
    err << "pelorix record: there is no input device " << device << " (see pelorix devices)\n";
    return 2;
  }

  // The recording goes into a new temporary file beside the target, renamed
  // over it only when complete: a failed start never empties an existing file.
  const std::string temp = FolderOf(*logical) + "\\." + FileNameOf(*logical) + "." + std::to_string(::getpid()) +
                           ".tmp.WAV";
  const auto nativeTemp = p.Dyski().Resolve(temp);
  const auto nativeTarget = p.Dyski().Resolve(*logical);
  if (!nativeTemp || !nativeTarget) {
    err << "pelorix record: " << file << " is not on a mapped drive\n";
    return 2;
  }
  struct Sprzatanie {
    std::filesystem::path Plik;
    bool Zostaw = false;
    ~Sprzatanie() {
      std::error_code e;
      if (!Zostaw) std::filesystem::remove(Plik, e);
    }
  } sprzatanie{*nativeTemp};

  // A device that cannot take the recording's format is mostly one that is
  // not there at all (the default input without a sound server).
  PortAudioInput driver(backend.InputDeviceId(static_cast<int>(device)));
  const std::string nazwa = backend.InputDevices()[static_cast<size_t>(device)].Name;
  if (!driver.FormatSupported()) {
    err << "pelorix record: the input device " << device << " (" << nazwa
        << ") does not answer: no sound server or sound card input is there for 16-bit mono at 44100 Hz; " << file
        << " is unchanged\n";
    return 1;
  }
  NagranieDJ nagranie(p);
  if (!nagranie.Utworz(temp)) return 1;
  WejscieDzwieku wejscie(h.Clock, p.Operator, driver);
  // The length asked, in bytes of 16-bit mono sound: blocks are taken whole
  // (a DJ file holds whole input blocks) until that much has come in, so
  // the file is at most one block longer.
  const int64_t cel = seconds > 0 ? seconds * kWejscieCzestotliwosc * 2 : -1;
  bool zamykany = false;
  const auto zamknij = [&] {
    if (!std::exchange(zamykany, true)) wejscie.Zamykaj();
  };
  wejscie.PoBloku = [&](const std::vector<uint8_t>& block) {
    if (cel >= 0) {
      const int64_t reszta = cel - nagranie.Dane();
      if (reszta <= 0) return zamknij();
    }
    nagranie.Blok(block);
    if (!nagranie.Nagrywa() || (cel >= 0 && nagranie.Dane() >= cel)) zamknij();
  };
  wejscie.PoZamknieciu = [&] { h.Clock.Quit(); };
  wejscie.Otworz();
  if (!wejscie.UrzadzenieOtwarte) {
    err << "pelorix record: the input device " << device << " (" << nazwa << ") cannot be opened; " << file
        << " is unchanged\n";
    return 1;
  }
  nagranie.Rozpocznij();
  out << "Recording " << file << " from " << nazwa
      << (seconds > 0 ? "" : " (Ctrl+C ends)") << '\n'
      << std::flush;

  // The recording ends when the length asked has come in, or on a signal;
  // the blocks still in flight come back before the device closes. A device
  // that stops delivering is given up a few seconds after the length asked.
  Timer koniec;
  if (seconds > 0)
    koniec = Timer(h.Clock, static_cast<int>(seconds * 1000 + 5000), [&] {
      koniec.SetEnabled(false);
      zamknij();
    });
  gLoop = &h.Clock;
  std::signal(SIGINT, OnRecordSignal);
  std::signal(SIGTERM, OnRecordSignal);
  h.Clock.Run();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  gLoop = nullptr;
  if (!wejscie.UrzadzenieZamkniete) {
    // Ended by a signal: the blocks in flight are handed back and appended.
    zamknij();
    if (!wejscie.UrzadzenieZamkniete) h.Clock.Run();
  }
  const uint16_t blad = nagranie.Blad();
  const NagranieDJ::Wynik w = nagranie.Zakoncz();
  if (blad != 0) return 1;
  std::error_code renameError;
  std::filesystem::rename(*nativeTemp, *nativeTarget, renameError);
  if (renameError) {
    err << "pelorix record: cannot put the recording in place as " << file << ": " << renameError.message() << '\n';
    return 1;
  }
  sprzatanie.Zostaw = true;

  SygnalType s;
  SetPlaceholder(s, 2);
  s.Adres = *logical;
  ReadDescription(p, s, false);
  const Szczyt sz = FindPeak(p, s, s.DanePocz, s.DaneKon);
  const int peak = sz.Najwyzsza == INT32_MIN ? 0 : std::max(sz.Najwyzsza, sz.Najnizsza == -32768 ? 32767 : -sz.Najnizsza);
  char czas[32];
  std::snprintf(czas, sizeof czas, "%02d:%02d.%03d", w.Czas / 60000, w.Czas / 1000 % 60, w.Czas % 1000);
  out << "Recorded " << czas << " (" << nagranie.Dane() << " bytes of audio), peak " << peak << '\n';
  return 0;
}

}  // namespace pelorix
