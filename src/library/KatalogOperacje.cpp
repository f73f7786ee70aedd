// The catalog's operations on files: deleting, renaming, and bringing the
// folder up to date by copying from its network counterpart.
#include <algorithm>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "core/Text.h"
#include "library/Katalog.h"

namespace pelorix {
namespace {

// Aktualizuj copies in this order of types, finishing every missing file of one type before it
// looks at the next.
constexpr const char* kRozszerzeniaAktualizacji[] = {".MP2", ".MP3", ".WAV", ".DAT", ".SEL", ".PRG", ".MIX"};

}  // namespace

// The checks run in order: the request allows changes and the cursor is on an entry (a silent
// false otherwise), the entry is a file, the folder is local or network changes are allowed, and
// the file is not the one the window opened with. Every refusal after the first shows its own
// message, with codes given by the caller.
bool Katalog::Straznicy(int folderCode, const char* networkText, int inUseCode) {
  const TInfoZb* e = Kursor();
  if (!request_.MozeKasowac || e == nullptr) return false;
  if (e->JestKatalogiem()) {
    program_.Dlg.PokazBladKod(folderCode, "", "");
    return false;
  }
  if (!DyskLokalny() && !program_.Konfiguracja.Katalogi.CzyKasZmienSiec) {
    program_.Dlg.PokazBlad(T(networkText), "");
    return false;
  }
  // Compared case-insensitively in code page 1250, so a chosen path that differs only in case
  // still counts as in use.
  if (!inUse_.empty() && Cp1250EqualNoCase(inUse_, SciezkaKursora())) {
    program_.Dlg.PokazBladKod(inUseCode, "", "");
    return false;
  }
  return true;
}

// Without the caller's describer, the description is empty.
std::string Katalog::Opis(const std::string& path) const { return request_.Opis ? request_.Opis(path) : std::string(); }

void Katalog::Kasuj() {
  if (!Straznicy(213, "Można kasować zbiory tylko z dysku lokalnego", 210)) return;
  const std::string path = SciezkaKursora();
  if (program_.Dlg.PokazDecyzja(T("Czy skasować zbiór ?"), Kursor()->NazwaPelna(), 2) != kKodTak) return;
  const std::string text = Opis(path);
  // The description's first character decides: ')' refuses, '|' skips the second confirmation, and
  // anything else, an empty description included, asks again.
  const char mark = text.empty() ? '\0' : text.front();
  if (mark == ')') {
    program_.Dlg.PokazInfo(T("Nie można skasować - nagranie do archiwum"), "");
    return;
  }
  if (mark != '|' &&
      program_.Dlg.PokazDecyzja(T("Czy na pewno skasować ?"), T("(Nie upłynął termin ważności)"), 2) != kKodTak)
    return;
  const auto native = program_.Dyski().Resolve(path);
  std::error_code ec;
  if (!native) {
    program_.Dlg.PokazBladKod(3, "", path);
    return;
  }
  if (!fs::remove(*native, ec)) {
    // fs::remove returns false with no error when nothing was there, so a missing-file code is
    // supplied for the message.
    if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    program_.Dlg.PokazBladKod(KodBleduZbioru(ec, true), "", path);
    return;
  }
  // The cursor moves up one row before the relisting, and Normalizuj then pulls it back into
  // range, for instance when the last entry was deleted.
  row_ = std::max(row_ - 1, 1);
  Listuj();
  Normalizuj();
}

void Katalog::ZmienNazwe() {
  if (!Straznicy(214, "Można zmieniać nazwy zbiorów tylko z dysku lokalnego", 211)) return;
  const TInfoZb old = *Kursor();
  program_.Dlg.TekstPodaj = old.Nazwa;
  if (program_.Dlg.PokazPodaj(T("Nową nazwę zbioru")) != kKodAkceptuj) return;
  const std::string typed = program_.Dlg.TekstPodaj;
  // An unchanged name does nothing.
  if (typed == old.Nazwa) return;
  // A name never leaves the folder.
  if (typed.find_first_of("\\/:") != std::string::npos || typed == "." || typed == "..") {
    program_.Dlg.PokazBladKod(17, "", typed);
    return;
  }
  // The typed name gets the old extension, and the whole is passed through CutTo with 12.
  const std::string name = CutTo(typed + old.Rozszerzenie, 12);
  const std::string target = JoinPath(folder_, name);
  // An existing file or folder of that name blocks the rename, so nothing is overwritten.
  if (FileExists(program_.Dyski(), target) || FolderExists(program_.Dyski(), target)) {
    program_.Dlg.PokazBladKod(212, "", name);
    return;
  }
  const auto from = program_.Dyski().Resolve(SciezkaKursora());
  const auto to = program_.Dyski().Resolve(target);
  std::error_code ec;
  if (!from || !to) {
    program_.Dlg.PokazBladKod(3, "", target);
    return;
  }
  fs::rename(*from, *to, ec);
  if (ec) {
    program_.Dlg.PokazBladKod(KodBleduZbioru(ec, true), "", name);
    return;
  }
  Listuj();
  Normalizuj();
}

void Katalog::Aktualizuj() {
  const char drive = DriveOf(folder_);
  // The network letter keeps the drive's distance from 'C': with KatSiecStart 'H', C maps to H and
  // E maps to J. The rest of the path stays the same.
  const char network = static_cast<char>(drive + (program_.Konfiguracja.Katalogi.KatSiecStart - 'C'));
  std::string remote = folder_;
  if (drive != 0) remote[0] = network;
  const DriveMap& map = program_.Dyski();
  // A drive of 0 means the folder has no drive letter, so it has no counterpart.
  if (drive == 0 || !FolderExists(map, remote)) {
    program_.Dlg.PokazInfo(T("Nie ma katalogu sieciowego:"), remote);
    return;
  }
  if (program_.Dlg.PokazDecyzja(T("Czy aktualizować katalog ?"), "", 2) != kKodTak) return;
  const auto native = map.Resolve(remote);
  std::error_code ec;
  bool stop = false;
  for (const char* ext : kRozszerzeniaAktualizacji) {
    if (stop) break;
    std::vector<std::string> names;
    // The remote folder is listed again for each type, and a listing error ends only that type's
    // walk.
    for (fs::directory_iterator it(*native, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = Utf8ToCp1250(it->path().filename().string());
      if (it->is_regular_file(ec) && UpperAscii(ExtensionOf(name)) == ext) names.push_back(name);
    }
    // Names are sorted so the copies run in byte order of the names.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      const std::string target = JoinPath(folder_, name);
      // A local file of the same name is skipped without comparing size or date.
      if (FileExists(map, target)) continue;
      // Without a copy function, every missing file is reported with code 200.
      const WynikKopii result = kopiuj_ ? kopiuj_(JoinPath(remote, name), target) : WynikKopii{200, false};
      if (result.Przerwane) {
        // Answering no here goes on with the next file.
        if (program_.Dlg.PokazDecyzja(T("Czy przerwać aktualizowanie ?"), "", 2) == kKodTak) {
          stop = true;
          break;
        }
      } else if (result.Kod != 0) {
        program_.Dlg.PokazBladKod(result.Kod, "", name);
      }
    }
  }
  // The folder is listed again after every run, including a stopped one, so the copied files
  // appear.
  Listuj();
  Normalizuj();
}

}  // namespace pelorix
