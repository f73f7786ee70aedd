/*
 * Scans the marked drives for recordings and judges the result before a database is replaced.
 * SkanujDyski first records the root folder of every mapped drive. A single Skaner then walks each
 * marked drive depth first, turning each matching file into a PozycjaBazy through PozycjaZOpisu
 * and collecting counts and unreadable folders in its Wynik. The progress callbacks are asked at
 * every folder and file, and once one answers true the whole scan stops. OcenBudowe turns the
 * SkanBazy into messages and decides, against the entries of the file in place, whether the new
 * database may replace it.
 */
#include "library/BazaSkan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

using Wezel = std::pair<dev_t, ino_t>;

// One directory item as listed: Natywna opens it, Nazwa forms the database path and Klucz orders
// it.
struct Wpis {
  std::string Natywna;  // the name on disk (UTF-8)
  std::string Nazwa;    // code page 1250
  std::string Klucz;    // upper case, for the order
};

// A text of the description as the database keeps it.
std::string Pole(const std::string& text, size_t cap) {
  // The text is cut to the field first; then line breaks become spaces and the ends are trimmed.
  // Leading spaces therefore count toward cap: "  ABC" with cap 4 gives "  AB" and then "AB".
  std::string out = CutTo(text, cap);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return std::string(TrimSpaces(out));
}

// Keeps one result across drives. Dysk sets the letter, device and excluded roots of a drive
// before walking it, and Katalog reads them throughout the recursion.
class Skaner {
 public:
  Skaner(Program& p, const PostepSkanu& postep) : p_(p), postep_(postep), typy_(TypyBazy(p.Konfiguracja.Baza.BazaTypy)) {}

  void Dysk(char litera, const std::set<Wezel>& inne) {
    const fs::path root = p_.Dyski().Folder(litera);
    const std::string logical{litera, ':'};
    struct stat st {};
    // A root that cannot be stat'ed, or is no folder, is reported as an unreadable drive and not
    // walked.
    if (::stat(root.c_str(), &st) != 0) {
      Wynik.NieczytelneDyski.push_back({logical + "\\", root.string(), {errno, std::generic_category()}});
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      Wynik.NieczytelneDyski.push_back({logical + "\\", root.string(), std::make_error_code(std::errc::not_a_directory)});
      return;
    }
    litera_ = litera;
    // The root's device bounds the walk, so a folder on another file system mounted below it is
    // not entered.
    dev_ = st.st_dev;
    inne_ = inne;
    // The drive's own root is removed from the set, and the roots of other drives found inside
    // this one are skipped, so no recording is listed under two letters.
    inne_.erase({st.st_dev, st.st_ino});
    if (Stop(postep_.Folder(logical + "\\"))) return;
    Katalog(root, logical, true);
  }

  SkanBazy Wynik;

 private:
  // Once set, Przerwano stays set. Every later Stop returns true even when the button is not
  // pressed, which unwinds the recursion.
  bool Stop(bool pressed) {
    if (pressed) Wynik.Przerwano = true;
    return Wynik.Przerwano;
  }
  bool Pelna() const { return static_cast<int>(Wynik.Pozycje.size()) >= kMaxBazy; }

  // The folder's files of each type, then its subfolders, depth first.
  void Katalog(const fs::path& native, const std::string& logical, bool dysk = false) {
    std::vector<Wpis> pliki, foldery;
    std::error_code ec;
    fs::directory_iterator it(native, ec);
    // A folder that cannot be opened is recorded, as a drive when it is the root, and the walk
    // goes on with the folders after it.
    if (ec) {
      (dysk ? Wynik.NieczytelneDyski : Wynik.NieczytelneFoldery)
          .push_back({dysk ? logical + "\\" : logical, native.string(), ec});
      return;
    }
    // An error while advancing ends this folder's listing with the items gathered so far, and it
    // is not reported.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;  // hidden
      // A control character (a line break) cannot stand in a line of the file.
      if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) continue;
      const std::string cp = Utf8ToCp1250(name);
      // A name that does not survive the conversion to code page 1250 and back is skipped.
      if (Cp1250ToUtf8(cp) != name) continue;  // cannot be written in the station's files
      struct stat st {};
      // lstat does not follow links, so a symbolic link is neither a file nor a folder here and is
      // skipped.
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      Wpis w{name, cp, Cp1250UpperText(cp)};
      if (S_ISREG(st.st_mode)) {
        pliki.push_back(std::move(w));
      } else if (S_ISDIR(st.st_mode) && st.st_dev == dev_ && !inne_.count({st.st_dev, st.st_ino})) {
        foldery.push_back(std::move(w));
      }
    }
    const auto order = [](const Wpis& a, const Wpis& b) {
      // Orders case-insensitively by Klucz, with the native name breaking ties, so names differing
      // only in case keep a fixed order.
      return a.Klucz != b.Klucz ? a.Klucz < b.Klucz : a.Natywna < b.Natywna;
    };
    std::sort(pliki.begin(), pliki.end(), order);
    std::sort(foldery.begin(), foldery.end(), order);

    bool pominietyTu = false;
    // Types are the outer loop and files the inner one, so all files of the first type come before
    // those of the second, each group in name order.
    for (const std::string& typ : typy_) {
      for (const Wpis& w : pliki) {
        if (Stop(postep_.Przerwij())) return;
        if (UpperAscii(ExtensionOf(w.Nazwa)) != typ) continue;
        const std::string adres = logical + "\\" + w.Nazwa;
        // A path that is too long is counted before the fullness check, so it counts as too long
        // even when the table is full.
        if (adres.size() > pojemnoscBazy::Adres) {
          if (Wynik.ZaDlugie++ == 0) Wynik.PierwszaZaDluga = adres;
          continue;
        }
        // Once kMaxBazy entries are in, the table no longer grows, and only counts and folder
        // names are kept.
        if (Pelna()) {
          // Counted, so the operator learns how many did not fit and where.
          ++Wynik.Pominiete;
          // A folder is counted once however many of its files are skipped. At most
          // kFolderyPominietych folders are named and the rest are only counted. A two-character
          // logical path is a drive root and gets its backslash.
          if (!std::exchange(pominietyTu, true)) {
            if (Wynik.FolderyPominietych.size() < kFolderyPominietych)
              Wynik.FolderyPominietych.push_back(logical.size() == 2 ? logical + "\\" : logical);
            ++Wynik.LiczbaFolderowPominietych;
          }
          continue;
        }
        Wynik.Pozycje.push_back(PozycjaZOpisu(p_, adres));
        // Counts entries per drive letter; OcenBudowe compares this with the entries the old file
        // holds on that drive.
        ++Wynik.NaDysku[static_cast<size_t>(litera_ - 'A')];
      }
    }
    for (const Wpis& w : foldery) {
      const std::string sub = logical + "\\" + w.Nazwa;
      if (Stop(postep_.Folder(sub))) return;
      Katalog(native / w.Natywna, sub);
      // Checked after each subfolder, because an interruption inside it returns from that call
      // only.
      if (Wynik.Przerwano) return;
    }
  }

  Program& p_;
  const PostepSkanu& postep_;
  std::vector<std::string> typy_;
  char litera_ = 'C';
  dev_t dev_ = 0;
  std::set<Wezel> inne_;
};

}  // namespace

std::array<bool, 26> DyskiBazy(const std::string& dyski) {
  std::array<bool, 26> out{};
  // Letters in either case mark their drive and other characters are ignored, so "cd:" marks C and
  // D.
  for (char c : UpperAscii(dyski))
    if (c >= 'A' && c <= 'Z') out[static_cast<size_t>(c - 'A')] = true;
  return out;
}

std::vector<std::string> TypyBazy(const std::string& typy) {
  std::vector<std::string> out;
  size_t start = 0;
  // Parts are split on ':' and upper-cased. Empty parts are dropped and at most six are kept, so
  // "wav::mp3" gives WAV and MP3.
  while (out.size() < 6) {
    const size_t colon = typy.find(':', start);
    const std::string ext = UpperAscii(typy.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (!ext.empty()) out.push_back(ext);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

PozycjaBazy PozycjaZOpisu(Program& p, const std::string& adres) {
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = adres;
  // The fields below are read from p.SygnalOpis after this call, so it must come first.
  ReadDescription(p, s, true);
  const SygnalOpisType& o = p.SygnalOpis;
  PozycjaBazy e;
  e.Tytul = Pole(o.Tyt, pojemnoscBazy::Tytul);
  e.Artysta = Pole(o.Wyk, pojemnoscBazy::Artysta);
  e.Czas = CzasBazy(RecordingDuration(s));
  e.Adres = adres;
  e.Nastroj = Pole(o.Nas, pojemnoscBazy::Cecha);
  e.Narodowosc = Pole(o.Nar, pojemnoscBazy::Cecha);
  e.Jakosc = Pole(o.Jak, pojemnoscBazy::Cecha);
  e.Gender = Pole(o.Gen, pojemnoscBazy::Cecha);
  e.Typ = Pole(o.Typ, pojemnoscBazy::Cecha);
  return e;
}

SkanBazy SkanujDyski(Program& p, const PostepSkanu& postep) {
  const DriveMap& map = p.Dyski();
  // The folders of every mapped drive: none is listed under another one.
  std::set<Wezel> roots;
  // All of A to Z are checked here, although only C to Z are scanned below, so an A or B root
  // inside a scanned drive is still skipped.
  for (char d = 'A'; d <= 'Z'; ++d) {
    struct stat st {};
    if (map.IsMapped(d) && ::stat(map.Folder(d).c_str(), &st) == 0) roots.insert({st.st_dev, st.st_ino});
  }
  const auto marked = DyskiBazy(p.Konfiguracja.Baza.BazaDyski);
  Skaner s(p, postep);
  for (char d = 'C'; d <= 'Z' && !s.Wynik.Przerwano; ++d) {
    if (!marked[static_cast<size_t>(d - 'A')] || !map.IsMapped(d)) continue;
    s.Dysk(d, roots);
  }
  return std::move(s.Wynik);
}

OcenaBudowy OcenBudowe(const SkanBazy& skan, const std::array<bool, 26>& dyski, const BazaNagran* dotychczasowa) {
  OcenaBudowy o;
  const auto przyczyna = [](const FolderNieczytelny& f) {
    return Utf8ToCp1250(f.Natywny) + ": " + Utf8ToCp1250(f.Blad.message());
  };
  // Each unreadable drive is its own error. Unreadable folders make one error with their count and
  // the first of them.
  for (const FolderNieczytelny& f : skan.NieczytelneDyski) {
    o.Komunikaty.push_back({T("Nie można odczytać dysku ") + f.Folder.substr(0, 2), przyczyna(f), true});
    o.Bledy = true;
  }
  if (!skan.NieczytelneFoldery.empty()) {
    o.Komunikaty.push_back({T("Nie można odczytać folderów: ") + std::to_string(skan.NieczytelneFoldery.size()),
                            skan.NieczytelneFoldery.front().Folder + ": " + przyczyna(skan.NieczytelneFoldery.front()),
                            true});
    o.Bledy = true;
  }
  if (skan.Pominiete > 0) {
    std::string gdzie;
    for (const std::string& f : skan.FolderyPominietych) gdzie += (gdzie.empty() ? "" : ", ") + f;
    // Folders beyond the named ones are given only as a count.
    const int reszta = skan.LiczbaFolderowPominietych - static_cast<int>(skan.FolderyPominietych.size());
    if (reszta > 0) gdzie += T(" i folderów: ") + std::to_string(reszta);
    // When anything is skipped, the table holds exactly kMaxBazy entries, so the total found is
    // the sum: 30 skipped reports kMaxBazy + 30 found.
    o.Komunikaty.push_back({T("Znaleziono nagrań: ") + std::to_string(kMaxBazy + skan.Pominiete) + T(", w bazie mieści się ") +
                                std::to_string(kMaxBazy) + T(", pominięto: ") + std::to_string(skan.Pominiete),
                            T("Pominięte są w: ") + gdzie, false});
  }
  if (dotychczasowa != nullptr) {
    std::array<int, 26> bylo{};
    for (const PozycjaBazy& e : dotychczasowa->Pozycje) {
      const char d = DriveOf(e.Adres);
      if (d >= 'A' && d <= 'Z') ++bylo[static_cast<size_t>(d - 'A')];
    }
    for (size_t i = 0; i < 26; ++i) {
      // A marked drive that held entries in the old file and gave none now refuses replacement. An
      // unreadable drive gives none, so it also refuses when the old file has entries there.
      if (!dyski[i] || bylo[i] == 0 || skan.NaDysku[i] > 0) continue;
      const std::string dysk{static_cast<char>('A' + i), ':'};
      o.Komunikaty.push_back({T("Baza nagrań nie została zastąpiona"),
                              T("Na dysku ") + dysk + T(" nie znaleziono nagrań, a w bazie jest ich ") +
                                  std::to_string(bylo[i]),
                              true});
      o.Zastap = false;
      o.Bledy = true;
    }
  }
  return o;
}

}  // namespace pelorix
