/*
 * Builds and orders the catalog window's list and keeps its cursor in range. Otworz copies the
 * request, takes sort and mode from the settings, enters the start folder and calls Listuj. Listuj
 * gathers drive entries, folders and the files of the mask into entries_ in that order, records
 * how many drives and folders lead, and has Sortuj order each group. drives_ and folders_ must
 * agree with entries_, because Sortuj and the age check index by them. The cursor is a page start
 * first_ plus a row row_; Normalizuj pulls it back after the list changes, and Zamknij returns
 * sort and mode.
 */
#include "library/Katalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "core/Text.h"
#include "library/KatalogWewnetrzne.h"

namespace pelorix {
namespace {

// Splits at ':' into at most six upper-cased extensions and skips empty pieces. Example:
// ".wav::.mp3" gives ".WAV" and ".MP3"; an empty mask gives none, so no file matches.
std::vector<std::string> MaskExtensions(const std::string& mask) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= mask.size() && out.size() < 6) {
    const size_t colon = mask.find(':', start);
    const std::string ext = mask.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!ext.empty()) out.push_back(UpperAscii(ext));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

// Years before 1980 are raised to 1980 so the year field never goes negative, while month and day
// are kept. Seconds are halved to fit five bits, so 31 seconds are stored as 15.
uint32_t PackedTime(time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  const int year = std::max(tm.tm_year + 1900, 1980);
  return static_cast<uint32_t>((year - 1980) << 25 | (tm.tm_mon + 1) << 21 | tm.tm_mday << 16 | tm.tm_hour << 11 |
                               tm.tm_min << 5 | tm.tm_sec / 2);
}

// Days since 1970-01-01 of a calendar date.
int64_t DzienKalendarza(int year, int month, int day) {
  using namespace std::chrono;
  const year_month_day d{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                         std::chrono::day{static_cast<unsigned>(day)}};
  // Whole days from the calendar alone; WiekWDniach subtracts two of these, so the hour of either
  // time plays no part.
  return sys_days{d}.time_since_epoch().count();
}

// Whole days from the date of a packed file time to the date given.
int64_t WiekWDniach(uint32_t packed, const DataCzas& today) {
  // Only the year, month and day fields are unpacked; the time bits are ignored.
  const int64_t file = DzienKalendarza(static_cast<int>(packed >> 25) + 1980, static_cast<int>((packed >> 21) & 15),
                                       static_cast<int>((packed >> 16) & 31));
  return DzienKalendarza(today.Rok, today.Miesiac, today.Dzien) - file;
}

// Splits a name at its first "." within the first 12 characters.
void SplitName(const std::string& full, TInfoZb& e) {
  const size_t dot = full.find('.');
  // Only a first dot at positions 1..11 splits the name. A name starting with '.', or with its
  // first dot further in, keeps the whole text as Nazwa, and "A.B.WAV" gives Nazwa "A" with
  // Rozszerzenie ".B.WAV".
  if (dot != std::string::npos && dot > 0 && dot < 12) {
    e.Nazwa = full.substr(0, dot);
    e.Rozszerzenie = full.substr(dot);
  } else {
    e.Nazwa = full;
    e.Rozszerzenie.clear();
  }
}

// The sort key, compared case-insensitively through code-page-1250 upper case.
std::string UpperName(const TInfoZb& e) { return Cp1250UpperText(e.Nazwa + e.Rozszerzenie); }

}  // namespace

Katalog::Katalog(Program& program, KopiujFn kopiuj) : program_(program), kopiuj_(std::move(kopiuj)) {}

bool Katalog::DyskLokalny() const { return program_.Konfiguracja.Katalogi.DyskLokalny(DriveOf(folder_)); }

void Katalog::Otworz(const KatStan& request) {
  request_ = request;
  inUse_ = request.WybranaSciezka;
  const auto& k = program_.Konfiguracja.Katalogi;
  sort_ = k.Sortowanie;
  mode_ = k.Tryb;
  // Description and information modes need the caller's mode text; without it the window starts in
  // mode 2.
  if (mode_ == 3 && request_.TrybOpisu.empty()) mode_ = 2;
  if (mode_ == 4 && request_.TrybInformacji.empty()) mode_ = 2;
  folder_ = WithoutTrailingBackslash(request_.Folder);
  if (!FolderExists(program_.Dyski(), folder_)) folder_ = program_.KatalogProgramu;
  Listuj();
  first_ = 1;
  row_ = 1;
  // Places the cursor on the requested file: first_ is the start of the page holding index i, and
  // row_ is the entry's row on it. Example with 10 rows a page: i = 23 gives first_ 21 and row_ 4,
  // so IndeksKursora is 24, the 1-based number of entries_[23].
  for (int i = 0; i < Liczba(); ++i) {
    if (!request_.WybranyZbior.empty() && Cp1250EqualNoCase(entries_[i].NazwaPelna(), request_.WybranyZbior)) {
      first_ = i / kWierszy * kWierszy + 1;
      row_ = i - first_ + 2;
      break;
    }
  }
}

KatStan Katalog::Zamknij() {
  program_.Konfiguracja.Katalogi.Sortowanie = sort_;
  program_.Konfiguracja.Katalogi.Tryb = mode_;
  request_.Sortowanie = sort_;
  request_.Tryb = mode_;
  return request_;
}

int Katalog::Listuj() {
  entries_.clear();
  drives_ = folders_ = 0;
  const auto& k = program_.Konfiguracja.Katalogi;
  const DriveMap& map = program_.Dyski();
  const auto native = map.Resolve(folder_);
  std::error_code ec;
  // A folder the map cannot resolve, or one that is not a folder, returns 3 with an empty list.
  if (!native || !fs::is_directory(*native, ec)) return 3;

  // Drive entries appear only at a drive root. C..Z other than the current drive are listed, each
  // only when mapped and fs::space reports a nonzero capacity, and A and B never appear.
  if (IsDriveRoot(folder_) && k.CzyDyski) {
    for (char d = 'C'; d <= 'Z'; ++d) {
      if (d == DriveOf(folder_) || !map.IsMapped(d)) continue;
      const auto space = fs::space(map.Folder(d), ec);
      if (ec || space.capacity == 0) continue;
      TInfoZb e;
      e.Nazwa = std::string{d, ':'};
      e.Atrybuty = kAtrybutKatalog;
      entries_.push_back(e);
      ++drives_;
    }
  }

  std::vector<TInfoZb> folders, files;
  const auto extensions = MaskExtensions(request_.Maska);
  // ".." is added whenever CzyNadkatalog is set and the folder is not a drive root.
  if ((k.CzyNadkatalog || k.CzyPodkatalogi) && !IsDriveRoot(folder_) && k.CzyNadkatalog) {
    TInfoZb up;
    up.Nazwa = "..";
    up.Atrybuty = kAtrybutKatalog;
    folders.push_back(up);
  }
  fs::directory_iterator it(*native, ec);
  if (ec) return KodBleduZbioru(ec, false);
  // A failing increment ends the walk and keeps what was gathered so far.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // The cap counts drive entries too, so drives, folders and files together never exceed
    // kMaxWpisow.
    if (static_cast<int>(entries_.size() + folders.size() + files.size()) >= kMaxWpisow) break;
    const std::string name = Utf8ToCp1250(it->path().filename().string());
    struct stat st {};
    // stat follows symbolic links, so a link to a folder lists as a folder and a broken link is
    // skipped.
    if (::stat(it->path().c_str(), &st) != 0) continue;
    TInfoZb e;
    SplitName(name, e);
    e.Czas = PackedTime(st.st_mtime);
    // Entries that are neither folders nor regular files are dropped.
    if (S_ISDIR(st.st_mode)) {
      if (!k.CzyPodkatalogi) continue;
      e.Atrybuty = kAtrybutKatalog;
      folders.push_back(e);
    } else if (S_ISREG(st.st_mode)) {
      // The mask is matched on ExtensionOf of the full name, not on the Rozszerzenie that
      // SplitName produced.
      const std::string ext = UpperAscii(ExtensionOf(name));
      if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
      // The size field is 32 bits, so larger files show as 0xFFFFFFFF bytes.
      e.Rozmiar = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, 0xFFFFFFFFu));
      e.Atrybuty = (st.st_mode & S_IWUSR) ? 0 : kAtrybutTylkoOdczyt;
      files.push_back(e);
    }
  }
  folders_ = static_cast<int>(folders.size());
  // Folders go after the drives and files after the folders; LiczbaKatalogow and Sortuj depend on
  // this order.
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  Sortuj();

  // The local-disk checks run after every listing; each one only shows a notice and never changes
  // the list.
  if (DyskLokalny()) {
    const std::string second = T("Proszę uporządkować katalog");
    if (k.MaxNum > 0 && LiczbaZbiorow() > k.MaxNum)
      program_.Dlg.PokazInfo(T("Liczba zbiorów w katalogu (") + std::to_string(LiczbaZbiorow()) +
                                 T(") większa od założonej (") + std::to_string(k.MaxNum) + ")",
                             second);
    if (k.MinRozm > 0) {
      const auto free = WolneMiejsce();
      // Free space is compared in whole MiB (divided by 1048576), so 99.9 MiB against a MinRozm of
      // 100 is reported as 99.
      if (free && *free / 1048576 < static_cast<uint64_t>(k.MinRozm))
        program_.Dlg.PokazInfo(T("Wolny rozmiar dysku (") + std::to_string(*free / 1048576) +
                                   T("MB) mniejszy od założonego (") + std::to_string(k.MinRozm) + "MB)",
                               second);
    }
    // The oldest listed file against the allowed age in days.
    if (k.MaxDni > 0 && LiczbaZbiorow() > 0) {
      uint32_t oldest = UINT32_MAX;
      // The smallest packed value is the oldest file, because the DOS form puts the year in the
      // top bits, then month, day and time.
      for (auto e = entries_.begin() + drives_ + folders_; e != entries_.end(); ++e) oldest = std::min(oldest, e->Czas);
      const int64_t days = WiekWDniach(oldest, program_.Zegar.Now());
      if (days > k.MaxDni)
        program_.Dlg.PokazInfo(T("Najstarszy zbiór jest sprzed ") + std::to_string(std::min<int64_t>(days, 9999)) +
                                   " dni (dopuszczalne " + std::to_string(k.MaxDni) + " dni)",
                               second);
    }
  }
  return 0;
}

void Katalog::Sortuj() {
  // Drive entries keep their listed order. Folders always sort by name, with ".." first, and only
  // the files follow sort_.
  const auto folderBegin = entries_.begin() + drives_;
  const auto fileBegin = folderBegin + folders_;
  std::stable_sort(folderBegin, fileBegin, [](const TInfoZb& a, const TInfoZb& b) {
    // ".." sorts before every other name, and two ".." compare equal, which keeps the order
    // strict.
    if (a.Nazwa == "..") return b.Nazwa != "..";
    if (b.Nazwa == "..") return false;
    return UpperName(a) < UpperName(b);
  });
  std::stable_sort(fileBegin, entries_.end(), [this](const TInfoZb& a, const TInfoZb& b) {
    switch (sort_) {
      case 2: {
        const std::string ea = UpperAscii(a.Rozszerzenie), eb = UpperAscii(b.Rozszerzenie);
        return ea != eb ? ea < eb : UpperName(a) < UpperName(b);
      }
      // Equal dates or sizes keep their earlier relative order, because the sort is stable.
      case 3: return a.Czas < b.Czas;
      case 4: return a.Rozmiar < b.Rozmiar;
      default: return UpperName(a) < UpperName(b);
    }
  });
}

const TInfoZb* Katalog::Kursor() const {
  const int i = IndeksKursora();
  // IndeksKursora is 1-based; outside 1..Liczba() there is no entry, and Straznicy then refuses
  // silently.
  return i >= 1 && i <= Liczba() ? &entries_[i - 1] : nullptr;
}

std::string Katalog::SciezkaKursora() const {
  const TInfoZb* e = Kursor();
  return e ? JoinPath(folder_, e->NazwaPelna()) : std::string();
}

void Katalog::Normalizuj() {
  const int n = Liczba();
  if (n == 0) {
    first_ = row_ = 1;
    return;
  }
  // Row 0 moves to the last row of the previous page. With 10 rows, first_ 11 and row_ 0 give
  // first_ 1 and row_ 10.
  if (row_ < 1) {
    if (first_ <= 1) {
      row_ = 1;
    } else {
      first_ = std::max(first_ - kWierszy, 1);
      row_ = std::min(kWierszy, n - first_ + 1);
    }
  } else if (row_ > kWierszy || first_ + row_ - 1 > n) {
    // Past the bottom row, the next page opens at row 1 when it exists. Otherwise the row is
    // clamped to the last entry: with n = 23 and first_ 21, row 5 becomes row 3.
    if (row_ > kWierszy && first_ + kWierszy <= n) {
      first_ += kWierszy;
      row_ = 1;
    } else {
      row_ = std::min(kWierszy, n - first_ + 1);
    }
  }
}

}  // namespace pelorix
