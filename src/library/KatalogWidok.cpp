// What the catalog shows: its rows, sizes, free space and status line.
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "core/Text.h"
#include "library/Katalog.h"
#include "library/KatalogWewnetrzne.h"

namespace pelorix {
namespace {

// Unpacks a 32-bit time into year (from bit 25, plus 1980), month, day, hour and minute. The 5-bit
// seconds field counts in twos, so a field of 29 prints as 58.
std::string DateAndTime(uint32_t packed) {
  char text[40];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u    %02u:%02u:%02u", (packed >> 25) + 1980, (packed >> 21) & 15,
                (packed >> 16) & 31, (packed >> 11) & 31, (packed >> 5) & 63, (packed & 31) * 2);
  return text;
}

// The first 10 characters are the "YYYY-MM-DD" part of the format above.
std::string DateOnly(uint32_t packed) { return DateAndTime(packed).substr(0, 10); }

std::string RightAligned(std::string s, size_t width) {
  // Shorter text is padded on the left; longer text is returned whole, not cut.
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

uint64_t Katalog::RozmiarWpisow() const {
  uint64_t total = 0;
  for (const auto& e : entries_) total += e.Rozmiar;
  return total;
}

std::optional<uint64_t> Katalog::WolneMiejsce() const {
  const auto native = program_.Dyski().Resolve(folder_);
  std::error_code ec;
  // A folder that does not resolve to a native path, or a failed space query, gives no value
  // instead of a size.
  if (!native) return std::nullopt;
  const auto space = fs::space(*native, ec);
  if (ec) return std::nullopt;
  // Gives the space available to the process, which can be less than the total free space.
  return space.available;
}

std::string Katalog::NativeLabel(char drive) const { return Utf8ToCp1250(program_.Dyski().Folder(drive)); }

std::string Katalog::OpisDysku() const {
  // The prefix depends on whether the current folder's drive is local; the label is the drive's
  // native folder converted to the catalog's code page.
  return (DyskLokalny() ? std::string("lok.:") : T("sieć:")) + NativeLabel(DriveOf(folder_));
}

std::string Katalog::TekstRozmiaru(uint64_t v) {
  uint64_t unit = 1;
  const char* name = " B";
  // The unit is the largest power of 1024 up to and including v.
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
  // The fraction is truncated to three digits: 1536 gives unit 1024, whole 1 and fraction 512 *
  // 1000 / 1024 = 500, so the result is "   1,500 KB".
  const uint64_t fraction = (v % unit) * 1000 / unit;
  std::string number = std::to_string(whole);
  // A zero fraction prints no comma, so 2048 gives "       2 KB".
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
    // A dot goes before each group of three digits counted from the right: 1234567 becomes
    // "1.234.567", padded to 11 characters.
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
  // Marked entries take over the line, shown in red with their count and total size, whatever the
  // cursor is on.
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
    // A drive entry asks the configuration whether its letter is local.
    if (IsDriveRoot(e->Nazwa))
      return program_.Konfiguracja.Katalogi.DyskLokalny(e->Nazwa[0]) ? T("napęd dyskowy lokalny")
                                                                      : T("napęd dyskowy sieciowy");
    return e->Nazwa == ".." ? T("katalog nadrzędny") : std::string("podkatalog");
  }
  colour = kBialy;
  // Files are described only by the read-only attribute.
  return (e->Atrybuty & kAtrybutTylkoOdczyt) ? T("zbiór tylko do odczytu") : T("zbiór do odczytu i zapisu");
}

std::vector<FragmentWiersza> Katalog::Wiersz(int k) const {
  std::vector<FragmentWiersza> out;
  const int i = first_ + k - 1;
  // k is a page row from 1 to kWierszy and i is the entry's 1-based number; a row past the end
  // gives no pieces.
  if (k < 1 || k > kWierszy || i > Liczba()) return out;
  const TInfoZb& e = entries_[i - 1];
  // The first drives_ entries are drives, and they get a bracketed native label instead of size
  // and date.
  const bool drive = i <= drives_;
  // Folders are always yellow whether or not they are marked, so only files show the marked
  // colour.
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
      // A description longer than 35 characters is cut to 34 and ends with "> ".
      if (text.size() > 35) text = text.substr(0, 34) + "> ";
      FragmentWiersza piece{17.5f, text, colour};
      // A leading "|" is dropped and the text drawn black with the last field false.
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
      // Only entries that are not drives and have a nonzero time get the short date.
      if (!drive && e.Czas != 0) out.push_back({44.5f, DateOnly(e.Czas), colour});
      break;
    }
    default: {
      out.push_back({3.5f, CutTo(e.Nazwa, 10), colour});
      out.push_back({12.5f, CutTo(e.Rozszerzenie, 4), colour});
      // Mode 4, and any other mode value, asks the request's information callback for files, and
      // shows nothing without a callback.
      std::string text =
          e.JestKatalogiem() || !request_.Informacja ? std::string() : request_.Informacja(JoinPath(folder_, e.NazwaPelna()));
      // Text longer than 34 characters is cut to 32 and ends with "> ".
      if (text.size() > 34) text = text.substr(0, 32) + "> ";
      out.push_back({17.5f, text, colour});
      break;
    }
  }
  return out;
}

}  // namespace pelorix
