#pragma once
// A program for the list readers: silent operator, simulated clock, and a
// scratch folder as drive D: in which list files are symbolic links to
// the in-memory fuzz files, so the readers open them by logical path with
// the extension they look at. Drive C: is left unmapped.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzFile.h"
#include "station/HeadlessOperator.h"
#include "station/Program.h"
#include "core/SimulatedClock.h"
#include "playlist/Pozycja.h"
#include "playlist/Playlista.h"
#include "playlist/PlikMix.h"

namespace pelorix::fuzz {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

class FuzzProgram {
 public:
  FuzzProgram() : silent_(&null_), log_(clock_), port_(log_, silent_), prog_(clock_, port_) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelorix-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    prog_.Konfiguracja.System.Dyski.Clear('C');
    prog_.Konfiguracja.System.Dyski.Set('D', dir_.string());
    prog_.KatalogProgramu = "D:";
    prog_.KatalogProgramuNatywny = dir_;
    prog_.Konfiguracja.SetDefaults(prog_.Foldery());
    prog_.Konfiguracja.Complete();
  }
  ~FuzzProgram() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Program& Prog() { return prog_; }
  const std::filesystem::path& Dir() const { return dir_; }

  // D:\<name> as a link to the fuzz file; returns the logical path.
  std::string Link(const std::string& name, const std::filesystem::path& target) {
    const auto where = dir_ / name;
    std::error_code ec;
    std::filesystem::create_directories(where.parent_path(), ec);
    std::filesystem::remove(where, ec);
    std::filesystem::create_symlink(target, where, ec);
    if (ec) std::abort();
    std::string logical = "D:\\" + name;
    for (char& c : logical)
      if (c == '/') c = '\\';
    return logical;
  }

 private:
  SimulatedClock clock_{DataCzas{2004, 3, 7, 12, 0, 0, 0, 1}};
  NullBuffer null_;
  std::ostream silent_;
  EventLog log_;  // never started: nothing is written
  HeadlessOperator port_;
  Program prog_;
  std::filesystem::path dir_;
};

// What every list read must leave: a count within the table, known type
// codes without gaps, texts within their capacities, empty slots after
// the last item.
inline void CheckPlaylist(const Playlista& l) {
  if (l.Liczba < 0 || l.Liczba > kMaxPozycji) std::abort();
  if (l.Biezaca < 0 || l.Biezaca > l.Liczba) std::abort();
  for (int n = 1; n <= l.Liczba; ++n) {
    const PozycjaType& it = l[n];
    if (SlowoTypu(it.Kod()).empty()) std::abort();
    if (it.Ide.size() > pojemnosc::Ide || it.Adr.size() > pojemnosc::Adr || it.Tyt.size() > pojemnosc::Tyt ||
        it.Utwor.size() > pojemnosc::Utwor || it.Wyk.size() > pojemnosc::Wyk ||
        it.Kompozytor.size() > pojemnosc::Kompozytor || it.Zak.size() > pojemnosc::Zak)
      std::abort();
    if (it.Emi < -1) std::abort();
  }
  if (l.Liczba < kMaxPozycji && l[l.Liczba + 1] != PozycjaType{}) std::abort();
}

// Empties the items in use (the whole table takes long to clear for every
// input); the readers never fill a slot beyond the count.
inline void Empty(Playlista& l) {
  for (int n = 1; n <= l.Liczba; ++n) WyczyscPozycje(l[n]);
  l.Liczba = l.Biezaca = l.Nastepna = 0;
}

// The items in use.
inline std::vector<PozycjaType> Items(const Playlista& l) {
  std::vector<PozycjaType> v;
  for (int n = 1; n <= l.Liczba; ++n) v.push_back(l[n]);
  return v;
}

// A text as the file gives it back: line ends written as spaces, spaces
// trimmed at both ends.
inline std::string AsRead(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// The fields the playlist file stores, as a read of the file gives them
// back: texts as AsRead gives them, an empty identifier is not written
// (the reader's default comes back), an unset intro or outro is not
// written, Aut is a flag, the full title is the short one.
inline PozycjaType AsStored(const PozycjaType& it) {
  PozycjaType s;
  s.Typ = it.Kod();
  s.Aut = it.Aut != 0 ? 1 : 0;
  s.Ide = AsRead(it.Ide);
  if (s.Ide.empty()) s.Ide = kIdePusty;
  s.Adr = AsRead(it.Adr);
  s.Emi = it.Emi;
  s.Trw = it.Trw;
  s.NwP = it.NwP;
  s.FIn = it.FIn;
  s.NwK = it.NwK;
  s.FOu = it.FOu;
  s.Mix = it.Mix;
  s.Int = it.Int < 0 ? 0 : it.Int;
  s.Out = it.Out < 0 ? 0 : it.Out;
  s.Wzm = it.Wzm;
  s.Kac = it.Kac;
  s.KFI = it.KFI;
  s.KFO = it.KFO;
  s.Tyt = AsRead(it.Tyt);
  s.Wyk = AsRead(it.Wyk);
  s.Zak = AsRead(it.Zak);
  return s;
}

// The playlist as it stands, written as a .MIX file into written and read
// back from its logical name writtenList, gives the same items.
inline void CheckMixRoundTrip(Program& p, FuzzFile& written, const std::string& writtenList) {
  Playlista& l = p.Lista;
  const std::vector<PozycjaType> first = Items(l);
  const std::string text = TekstListyMix(p);
  written.Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  Empty(l);
  if (CzytajListe(p, writtenList, 0) != 0) std::abort();
  if (l.Liczba != static_cast<int>(first.size())) std::abort();
  for (int n = 1; n <= l.Liczba; ++n)
    if (AsStored(l[n]) != AsStored(first[static_cast<size_t>(n - 1)])) std::abort();
}

}  // namespace pelorix::fuzz
