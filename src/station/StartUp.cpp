#include "station/StartUp.h"

#include <cstdlib>
#include <iostream>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/Identity.h"
#include "core/Paths.h"
#include "core/Text.h"

namespace pelorix {
namespace {

constexpr const char* kPlikKonfiguracji = "PELORIX.INI";

// The native configuration file: the first argument (a native path, or a
// logical one with a drive letter), else PELORIX.INI in the working folder.
fs::path NativeConfiguration(const fs::path& cwd, const std::vector<std::string>& args) {
  if (!ArgumentNamesConfiguration(args)) return LookUpNoCase(cwd, kPlikKonfiguracji);
  const std::string& arg = args.front();
  const std::string logical = Utf8ToCp1250(arg);
  if (DriveOf(logical) != 0 && logical.size() > 2 && logical[2] == '\\') {
    if (auto native = DriveMap().Resolve(logical)) return *native;
  }
  const fs::path path(arg);
  return path.is_absolute() ? path : cwd / path;
}

void ApplyLiveStates(Program& p) {
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  p.TrybAutoStop = e.AutoStop;
  p.BadanieStolu = e.StartStol;
  p.Single.Autostop = e.SingleInitAutostopJest;
  p.Single.Kaczka = e.SingleInitKaczkaJest;
  p.Single.Zapytaj.fill(e.SingleInitZapytajJest);
  p.Single.Kolejno.fill(e.SingleInitKolejnoJest);
}

}  // namespace

bool ArgumentNamesConfiguration(const std::vector<std::string>& args) {
  return !args.empty() && Utf8ToCp1250(args.front()).size() >= 5;
}

std::string FindProgramFolder(Program& p, const fs::path& workingDirectory) {
  const fs::path cwd = fs::absolute(workingDirectory).lexically_normal();
  UstawieniaSystemu& system = p.Konfiguracja.System;
  system.DyskTymczasowy = 0;
  auto folder = p.Dyski().ToLogical(cwd);
  std::string note;
  if (!folder) {
    // The station's map stays as it is: the folder gets a drive of its own
    // for this run.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      if (system.Dyski.IsMapped(letter)) continue;
      system.Dyski.Set(letter, "/");
      system.DyskTymczasowy = letter;
      folder = p.Dyski().ToLogical(cwd);
      note = T("Katalog programu poza dyskami sekcji System - przyjęto na czas pracy dysk ") + letter + ": = /";
      break;
    }
    if (!folder) note = T("Katalog programu poza dyskami sekcji System - brak wolnej litery dysku");
  }
  // A drive root loses its backslash ("C:"), so names are folder + "\" + name.
  p.KatalogProgramu = WithoutTrailingBackslash(folder.value_or("C:"));
  p.KatalogProgramuNatywny = cwd;
  return note;
}

void StartProgram(Program& p, const fs::path& workingDirectory, const std::vector<std::string>& args, StartLog log) {
  const fs::path cwd = fs::absolute(workingDirectory).lexically_normal();
  const fs::path config = NativeConfiguration(cwd, args);
  const bool accepted = IsOwnConfiguration(config, kNazwaProgramu);

  // The drive map comes first: it decides what the program folder and every
  // folder key are called.
  p.Konfiguracja.System.SetDefaults();
  if (accepted) p.Konfiguracja.ReadSystem(config);
  const std::string outsideDrives = FindProgramFolder(p, cwd);

  // 1. Identity and log.
  if (log == StartLog::Write) p.Log.Start(LookUpNoCase(cwd, std::string(kNazwaProgramu) + ".LOG"));
  p.Log.ZapiszLog(T("Uruchomienie programu ") + kNazwaProgramu + T(" wersja ") + kWersja);
  p.Log.ZapiszLog(T("Katalog początkowy: ") + p.KatalogProgramu);
  if (!outsideDrives.empty()) {
    p.Log.ZapiszLog(outsideDrives);
    std::cerr << Cp1250ToUtf8(outsideDrives) << '\n';
  }
  std::srand(static_cast<unsigned>(p.Zegar.Now().CzasDnia()));

  // 4. Configuration: defaults, then the file when it is the program's own.
  const FolderContext folders = p.Foldery();
  p.Konfiguracja.SetDefaults(folders);
  if (ArgumentNamesConfiguration(args)) {
    const auto logical = p.Dyski().ToLogical(config);
    p.PlikKonfiguracji = logical ? *logical : Utf8ToCp1250(config.string());
  } else {
    p.PlikKonfiguracji = p.WKataloguProgramu(kPlikKonfiguracji);
  }
  p.PlikKonfiguracjiNatywny = config;
  p.KonfiguracjaPrzyjeta = accepted;
  std::error_code ec;
  if (ArgumentNamesConfiguration(args) && !fs::exists(config, ec))
    p.Log.ZapiszLog(T("Brak zbioru konfiguracyjnego: ") + p.PlikKonfiguracji);
  if (accepted) {
    p.Log.ZapiszLog(T("Zbior konfiguracyjny: ") + p.PlikKonfiguracji);
    p.Konfiguracja.Read(config, folders);
  }
  p.Konfiguracja.Complete();
  ApplyLiveStates(p);
}

}  // namespace pelorix
