#include "library/Katalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr int kWierszy = 10;
constexpr const char* kRozszerzeniaAktualizacji[] = {".MP2", ".MP3", ".WAV", ".DAT", ".SEL", ".PRG", ".MIX"};

bool IsDriveRoot(const std::string& folder) { return folder.size() == 2 && folder[1] == ':'; }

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
  return sys_days{d}.time_since_epoch().count();
}

// Whole days from the date of a packed file time to the date given.
int64_t WiekWDniach(uint32_t packed, const DataCzas& today) {
  const int64_t file = DzienKalendarza(static_cast<int>(packed >> 25) + 1980, static_cast<int>((packed >> 21) & 15),
                                       static_cast<int>((packed >> 16) & 31));
  return DzienKalendarza(today.Rok, today.Miesiac, today.Dzien) - file;
}

std::string DateAndTime(uint32_t packed) {
  char text[40];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u    %02u:%02u:%02u", (packed >> 25) + 1980, (packed >> 21) & 15,
                (packed >> 16) & 31, (packed >> 11) & 31, (packed >> 5) & 63, (packed & 31) * 2);
  return text;
}

std::string DateOnly(uint32_t packed) { return DateAndTime(packed).substr(0, 10); }

std::string RightAligned(std::string s, size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Splits a name at its first "." within the first 12 characters.
void SplitName(const std::string& full, TInfoZb& e) {
  const size_t dot = full.find('.');
  if (dot != std::string::npos && dot > 0 && dot < 12) {
    e.Nazwa = full.substr(0, dot);
    e.Rozszerzenie = full.substr(dot);
  } else {
    e.Nazwa = full;
    e.Rozszerzenie.clear();
  }
}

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
  if (mode_ == 3 && request_.TrybOpisu.empty()) mode_ = 2;
  if (mode_ == 4 && request_.TrybInformacji.empty()) mode_ = 2;
  folder_ = WithoutTrailingBackslash(request_.Folder);
  if (!FolderExists(program_.Dyski(), folder_)) folder_ = program_.KatalogProgramu;
  Listuj();
  first_ = 1;
  row_ = 1;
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
  if (!native || !fs::is_directory(*native, ec)) return 3;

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
  if ((k.CzyNadkatalog || k.CzyPodkatalogi) && !IsDriveRoot(folder_) && k.CzyNadkatalog) {
    TInfoZb up;
    up.Nazwa = "..";
    up.Atrybuty = kAtrybutKatalog;
    folders.push_back(up);
  }
  fs::directory_iterator it(*native, ec);
  if (ec) return KodBleduZbioru(ec, false);
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    if (static_cast<int>(entries_.size() + folders.size() + files.size()) >= kMaxWpisow) break;
    const std::string name = Utf8ToCp1250(it->path().filename().string());
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;
    TInfoZb e;
    SplitName(name, e);
    e.Czas = PackedTime(st.st_mtime);
    if (S_ISDIR(st.st_mode)) {
      if (!k.CzyPodkatalogi) continue;
      e.Atrybuty = kAtrybutKatalog;
      folders.push_back(e);
    } else if (S_ISREG(st.st_mode)) {
      const std::string ext = UpperAscii(ExtensionOf(name));
      if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
      e.Rozmiar = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, 0xFFFFFFFFu));
      e.Atrybuty = (st.st_mode & S_IWUSR) ? 0 : kAtrybutTylkoOdczyt;
      files.push_back(e);
    }
  }
  folders_ = static_cast<int>(folders.size());
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  Sortuj();

  if (DyskLokalny()) {
    const std::string second = T("Proszę uporządkować katalog");
    if (k.MaxNum > 0 && LiczbaZbiorow() > k.MaxNum)
      program_.Dlg.PokazInfo(T("Liczba zbiorów w katalogu (") + std::to_string(LiczbaZbiorow()) +
                                 T(") większa od założonej (") + std::to_string(k.MaxNum) + ")",
                             second);
    if (k.MinRozm > 0) {
      const auto free = WolneMiejsce();
      if (free && *free / 1048576 < static_cast<uint64_t>(k.MinRozm))
        program_.Dlg.PokazInfo(T("Wolny rozmiar dysku (") + std::to_string(*free / 1048576) +
                                   T("MB) mniejszy od założonego (") + std::to_string(k.MinRozm) + "MB)",
                               second);
    }
    // The oldest listed file against the allowed age in days.
    if (k.MaxDni > 0 && LiczbaZbiorow() > 0) {
      uint32_t oldest = UINT32_MAX;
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
  const auto folderBegin = entries_.begin() + drives_;
  const auto fileBegin = folderBegin + folders_;
  std::stable_sort(folderBegin, fileBegin, [](const TInfoZb& a, const TInfoZb& b) {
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
      case 3: return a.Czas < b.Czas;
      case 4: return a.Rozmiar < b.Rozmiar;
      default: return UpperName(a) < UpperName(b);
    }
  });
}

const TInfoZb* Katalog::Kursor() const {
  const int i = IndeksKursora();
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
  if (row_ < 1) {
    if (first_ <= 1) {
      row_ = 1;
    } else {
      first_ = std::max(first_ - kWierszy, 1);
      row_ = std::min(kWierszy, n - first_ + 1);
    }
  } else if (row_ > kWierszy || first_ + row_ - 1 > n) {
    if (row_ > kWierszy && first_ + kWierszy <= n) {
      first_ += kWierszy;
      row_ = 1;
    } else {
      row_ = std::min(kWierszy, n - first_ + 1);
    }
  }
}

uint16_t Katalog::KomendaKlawisza(uint16_t code) {
  switch (code) {
    case 0x011B: return kKatOpusc;
    case 0x1C0D: return kKatAkceptuj;
    case 0x3920: return kKatZaznacz;
    case 0x4A2D: return kKatOdznacz;
    case 0x4E2B: return kKatWybierzKatalog;
    case 0x4700: return kKatPierwsza;
    case 0x4F00: return kKatOstatnia;
    case 0x4B00: return kKatPoprzedni;
    case 0x4D00: return kKatNastepny;
    case 0x4800: return kKatWierszWGore;
    case 0x5000: return kKatWierszWDol;
    case 0x4900: return kKatStronaWGore;
    case 0x5100: return kKatStronaWDol;
    case 0x5200: return kKatZmien;
    case 0x5300: return kKatKasuj;
    default: break;
  }
  if (code >= 0x3B00 && code <= 0x4100 && (code & 0xFF) == 0) return static_cast<uint16_t>(kKatFolder1 + ((code >> 8) - 0x3B));
  // Any other key: the cursor goes to the first file starting with its character.
  const char c = Cp1250Upper(static_cast<char>(code & 0xFF));
  if (c == 0 || code == 0xFFFF) return 0;
  for (int i = LiczbaKatalogow(); i < Liczba(); ++i) {
    const std::string& name = entries_[i].Nazwa;
    if (!name.empty() && Cp1250Upper(name[0]) == c) {
      first_ = i / kWierszy * kWierszy + 1;
      row_ = i - first_ + 2;
      break;
    }
  }
  return 0;
}

Katalog::Wynik Katalog::KliknijWiersz(int k, int button) {
  if (k < 1 || k > kWierszy || first_ + k - 1 > Liczba()) return Wynik::Dalej;
  if (button == 1) {
    if (k == row_) return Wykonaj(kKatAkceptuj);
    row_ = k;
    return Wynik::Dalej;
  }
  if (button == 2) {
    row_ = k;
    return Wykonaj(kKatZaznacz);
  }
  return Wynik::Dalej;
}

void Katalog::KliknijPasek(int y, int top, int height) {
  const int n = Liczba();
  if (n == 0 || height <= 0) return;
  // Rounded half to even, as the platform's rounding does.
  int entry = static_cast<int>(std::nearbyint(static_cast<double>(y - top) * n / height));
  entry = std::clamp(entry, 1, n);
  first_ = (entry - 1) / kWierszy * kWierszy + 1;
  row_ = entry - first_ + 1;
}

Katalog::Wynik Katalog::Wykonaj(uint16_t command) {
  const int n = Liczba();
  switch (command) {
    case kKatOpusc:
      request_.WybranyZbior.clear();
      request_.WybranaNazwa.clear();
      request_.WybranaSciezka.clear();
      return Wynik::Anulowano;
    case kKatAkceptuj: return Akceptuj();
    case kKatWybierzKatalog:
      if (!request_.TrybKatalogow()) return Wynik::Dalej;
      request_.Folder = folder_;
      return Wynik::Wybrano;
    case kKatPierwsza:
      first_ = row_ = 1;
      break;
    case kKatOstatnia:
      first_ = std::max(n - kWierszy + 1, 1);
      row_ = n - first_ + 1;
      break;
    case kKatPoprzedni:
    case kKatWierszWGore: --row_; break;
    case kKatNastepny:
    case kKatWierszWDol: ++row_; break;
    case kKatStronaWGore:
      if (first_ - kWierszy > 0) {
        first_ -= kWierszy;
        row_ = 1;
      }
      break;
    case kKatStronaWDol:
      if (first_ + kWierszy <= n) {
        first_ += kWierszy;
        row_ = 1;
      }
      break;
    case kKatZaznacz:
      if (TInfoZb* e = const_cast<TInfoZb*>(Kursor()); e && !e->JestKatalogiem()) e->Zaznaczony = !e->Zaznaczony;
      break;
    case kKatOdznacz:
      for (auto& e : entries_) e.Zaznaczony = false;
      break;
    case kKatNadkatalog: Nadkatalog(); break;
    case kKatTryb:
      do {
        mode_ = mode_ % 4 + 1;
      } while ((mode_ == 3 && request_.TrybOpisu.empty()) || (mode_ == 4 && request_.TrybInformacji.empty()));
      break;
    case kKatSortNazwa:
    case kKatSortTyp:
    case kKatSortData:
    case kKatSortRozmiar:
      sort_ = command % 10;
      Sortuj();
      break;
    case kKatKasuj: Kasuj(); break;
    case kKatZmien: ZmienNazwe(); break;
    case kKatPrzycisk1:
      if (request_.Operacja1 && Kursor()) request_.Operacja1(Kursor()->NazwaPelna(), SciezkaKursora());
      break;
    case kKatPrzycisk2:
      if (request_.Operacja2 && Kursor()) request_.Operacja2(Kursor()->NazwaPelna(), SciezkaKursora());
      break;
    case kKatPrzycisk3:
      if (request_.Operacja3) request_.Operacja3(folder_);
      break;
    default:
      if (command >= kKatFolder1 && command < kKatFolder1 + 14) PrzyciskFolderu(command - kKatFolder1 + 1);
      break;
  }
  Normalizuj();
  return Wynik::Dalej;
}

bool Katalog::WejdzDo(const std::string& folder) {
  const std::string old = folder_;
  folder_ = WithoutTrailingBackslash(folder);
  const int code = Listuj();
  if (code != 0) {
    program_.Dlg.PokazBladKod(code, "", folder_);
    folder_ = old;
    Listuj();
    return false;
  }
  first_ = row_ = 1;
  if (request_.TrybKatalogow()) request_.Folder = folder_;
  return true;
}

Katalog::Wynik Katalog::Akceptuj() {
  const TInfoZb* e = Kursor();
  if (e && e->JestKatalogiem()) {
    std::string target;
    if (IsDriveRoot(e->Nazwa))
      target = e->Nazwa;
    else if (e->Nazwa == "..")
      target = FolderOf(folder_);
    else
      target = JoinPath(folder_, e->NazwaPelna());
    WejdzDo(target);
    return Wynik::Dalej;
  }
  request_.Folder = folder_;
  request_.Sortowanie = sort_;
  request_.Tryb = mode_;
  if (e) {
    request_.WybranyZbior = e->NazwaPelna();
    request_.WybranaNazwa = e->Nazwa;
    request_.WybranaSciezka = SciezkaKursora();
  } else {
    request_.WybranyZbior.clear();
    request_.WybranaNazwa.clear();
    request_.WybranaSciezka.clear();
  }
  return Wynik::Wybrano;
}

void Katalog::Nadkatalog() {
  if (IsDriveRoot(folder_)) {
    program_.Dlg.PokazBlad(T("Nie można wyjść z katalogu."), T("katalog główny dysku"));
    return;
  }
  if (!program_.Konfiguracja.Katalogi.CzyNadkatalog) {
    program_.Dlg.PokazBlad(T("Nie można wyjść z katalogu."), T("nastawa w zbiorze INI"));
    return;
  }
  WejdzDo(FolderOf(folder_));
}

void Katalog::PrzyciskFolderu(int n) {
  const auto& buttons = program_.Konfiguracja.Katalogi.Przyciski;
  if (n < 1 || n > static_cast<int>(buttons.size())) return;
  WejdzDo(buttons[n - 1].Adres);
}

int Katalog::PrzyciskBiezacegoFolderu() const {
  const auto& buttons = program_.Konfiguracja.Katalogi.Przyciski;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Cp1250EqualNoCase(WithoutTrailingBackslash(buttons[i].Adres), folder_)) return static_cast<int>(i) + 1;
  return 0;
}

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
  if (!inUse_.empty() && Cp1250EqualNoCase(inUse_, SciezkaKursora())) {
    program_.Dlg.PokazBladKod(inUseCode, "", "");
    return false;
  }
  return true;
}

std::string Katalog::Opis(const std::string& path) const { return request_.Opis ? request_.Opis(path) : std::string(); }

void Katalog::Kasuj() {
  if (!Straznicy(213, "Można kasować zbiory tylko z dysku lokalnego", 210)) return;
  const std::string path = SciezkaKursora();
  if (program_.Dlg.PokazDecyzja(T("Czy skasować zbiór ?"), Kursor()->NazwaPelna(), 2) != kKodTak) return;
  const std::string text = Opis(path);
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
    if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    program_.Dlg.PokazBladKod(KodBleduZbioru(ec, true), "", path);
    return;
  }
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
  if (typed == old.Nazwa) return;
  // A name never leaves the folder.
  if (typed.find_first_of("\\/:") != std::string::npos || typed == "." || typed == "..") {
    program_.Dlg.PokazBladKod(17, "", typed);
    return;
  }
  const std::string name = CutTo(typed + old.Rozszerzenie, 12);
  const std::string target = JoinPath(folder_, name);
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
  const char network = static_cast<char>(drive + (program_.Konfiguracja.Katalogi.KatSiecStart - 'C'));
  std::string remote = folder_;
  if (drive != 0) remote[0] = network;
  const DriveMap& map = program_.Dyski();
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
    for (fs::directory_iterator it(*native, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = Utf8ToCp1250(it->path().filename().string());
      if (it->is_regular_file(ec) && UpperAscii(ExtensionOf(name)) == ext) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      const std::string target = JoinPath(folder_, name);
      if (FileExists(map, target)) continue;
      const WynikKopii result = kopiuj_ ? kopiuj_(JoinPath(remote, name), target) : WynikKopii{200, false};
      if (result.Przerwane) {
        if (program_.Dlg.PokazDecyzja(T("Czy przerwać aktualizowanie ?"), "", 2) == kKodTak) {
          stop = true;
          break;
        }
      } else if (result.Kod != 0) {
        program_.Dlg.PokazBladKod(result.Kod, "", name);
      }
    }
  }
  Listuj();
  Normalizuj();
}

uint64_t Katalog::RozmiarWpisow() const {
  uint64_t total = 0;
  for (const auto& e : entries_) total += e.Rozmiar;
  return total;
}

std::optional<uint64_t> Katalog::WolneMiejsce() const {
  const auto native = program_.Dyski().Resolve(folder_);
  std::error_code ec;
  if (!native) return std::nullopt;
  const auto space = fs::space(*native, ec);
  if (ec) return std::nullopt;
  return space.available;
}

std::string Katalog::NativeLabel(char drive) const { return Utf8ToCp1250(program_.Dyski().Folder(drive)); }

std::string Katalog::OpisDysku() const {
  return (DyskLokalny() ? std::string("lok.:") : T("sieć:")) + NativeLabel(DriveOf(folder_));
}

std::string Katalog::TekstRozmiaru(uint64_t v) {
  uint64_t unit = 1;
  const char* name = " B";
  if (v >= 1073741824ull) {
    unit = 1073741824ull;
    name = " GB";
  } else if (v >= 1048576) {
    unit = 1048576;
    name = " MB";
  } else if (v >= 1024) {
    unit = 1024;
    name = " KB";
  }
  const uint64_t whole = v / unit;
  const uint64_t fraction = (v % unit) * 1000 / unit;
  std::string number = std::to_string(whole);
  if (fraction != 0) {
    char f[16];
    std::snprintf(f, sizeof f, "%03u", static_cast<unsigned>(fraction));
    number += ",";
    number += f;
  }
  return RightAligned(number, 8) + name;
}

std::string Katalog::KolumnaRozmiaru(uint64_t v) {
  std::string digits = std::to_string(v);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return RightAligned(grouped, 11);
}

std::string Katalog::LiniaStatusu(Kolor& colour) const {
  int marked = 0;
  uint64_t size = 0;
  for (const auto& e : entries_)
    if (e.Zaznaczony) {
      ++marked;
      size += e.Rozmiar;
    }
  if (marked > 0) {
    colour = kCzerwony;
    return T("zaznaczonych: ") + RightAligned(std::to_string(marked), 3) + "; " + TekstRozmiaru(size);
  }
  const TInfoZb* e = Kursor();
  if (e == nullptr) {
    colour = kBialy;
    return std::string();
  }
  if (e->JestKatalogiem()) {
    colour = kZolty;
    if (IsDriveRoot(e->Nazwa))
      return program_.Konfiguracja.Katalogi.DyskLokalny(e->Nazwa[0]) ? T("napęd dyskowy lokalny")
                                                                      : T("napęd dyskowy sieciowy");
    return e->Nazwa == ".." ? T("katalog nadrzędny") : std::string("podkatalog");
  }
  colour = kBialy;
  return (e->Atrybuty & kAtrybutTylkoOdczyt) ? T("zbiór tylko do odczytu") : T("zbiór do odczytu i zapisu");
}

std::vector<FragmentWiersza> Katalog::Wiersz(int k) const {
  std::vector<FragmentWiersza> out;
  const int i = first_ + k - 1;
  if (k < 1 || k > kWierszy || i > Liczba()) return out;
  const TInfoZb& e = entries_[i - 1];
  const bool drive = i <= drives_;
  const Kolor colour = e.JestKatalogiem() ? kZolty : (e.Zaznaczony ? 0x0000FF : kBialy);
  const std::string label = drive ? "[" + NativeLabel(e.Nazwa[0]) + "]" : std::string();
  switch (mode_) {
    case 1:
      out.push_back({3.5f, CutTo(e.NazwaPelna(), 50), colour});
      if (drive) out.push_back({6.5f, label, colour});
      break;
    case 2:
      out.push_back({3.5f, CutTo(e.Nazwa, 10), colour});
      out.push_back({12.5f, CutTo(e.Rozszerzenie, 4), colour});
      if (drive) {
        out.push_back({6.5f, label, colour});
      } else {
        out.push_back({19.5f, e.JestKatalogiem() ? std::string("    Katalog") : KolumnaRozmiaru(e.Rozmiar), colour});
        if (e.Czas != 0) out.push_back({36.5f, DateAndTime(e.Czas), colour});
      }
      break;
    case 3: {
      out.push_back({3.5f, CutTo(e.Nazwa, 10), colour});
      out.push_back({12.5f, CutTo(e.Rozszerzenie, 4), colour});
      std::string text = e.JestKatalogiem() ? std::string() : Opis(JoinPath(folder_, e.NazwaPelna()));
      if (text.size() > 35) text = text.substr(0, 34) + "> ";
      FragmentWiersza piece{17.5f, text, colour};
      if (!text.empty() && text[0] == '|') {
        piece = {17.5f, text.substr(1), kCzarny, false};
      } else if (!text.empty() && text[0] == ')') {
        const std::string rest = text.substr(1);
        if (program_.Konfiguracja.Archiwum.CzyZarch != 0)
          piece = {17.5f, rest, kZielony, true};
        else if (!rest.empty() && rest[0] == '|')
          piece = {17.5f, rest, kCzarny, false};
        else
          piece = {17.5f, rest, colour, true};
      }
      out.push_back(piece);
      if (!drive && e.Czas != 0) out.push_back({44.5f, DateOnly(e.Czas), colour});
      break;
    }
    default: {
      out.push_back({3.5f, CutTo(e.Nazwa, 10), colour});
      out.push_back({12.5f, CutTo(e.Rozszerzenie, 4), colour});
      std::string text =
          e.JestKatalogiem() || !request_.Informacja ? std::string() : request_.Informacja(JoinPath(folder_, e.NazwaPelna()));
      if (text.size() > 34) text = text.substr(0, 32) + "> ";
      out.push_back({17.5f, text, colour});
      break;
    }
  }
  return out;
}

}  // namespace pelorix
