/*
 * Edits the description of a WAV recording. Otworz reads it into opis_ and copies the editable
 * fields and display texts into the public members. Akceptuj cuts the edited fields to length,
 * writes them through p_.SygnalOpis and WriteDescription, and replaces the kept copies only if the
 * write succeeds. Kasuj clears the four text fields once the operator confirms. Akceptuj builds on
 * opis_ and s_, so it needs a successful Otworz first.
 */
#include "recordings/OpisArch.h"

#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Archive.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {

const char* TekstOkresu(OkresWaznosci o) {
  switch (o) {
    case OkresWaznosci::Dzien: return "1";
    case OkresWaznosci::Tydzien: return "7";
    case OkresWaznosci::Miesiac: return "30";
    case OkresWaznosci::BezOgraniczen: return "0";
    case OkresWaznosci::Brak: break;
  }
  return "";
}

// Any text other than "1", "7", "30" or "0" maps to Brak, which TekstOkresu writes as an empty
// string.
OkresWaznosci OkresZTekstu(const std::string& iobw) {
  if (iobw == "7") return OkresWaznosci::Tydzien;
  if (iobw == "30") return OkresWaznosci::Miesiac;
  if (iobw == "0") return OkresWaznosci::BezOgraniczen;
  if (iobw == "1") return OkresWaznosci::Dzien;
  return OkresWaznosci::Brak;
}

bool OpisArch::Otworz(const std::string& path) {
  zapisano_ = false;
  if (UpperAscii(ExtensionOf(path)) != ".WAV") {
    p_.Dlg.PokazBladKod(kBladFormatu, "", path);
    return false;
  }
  s_ = SygnalType{};
  SetPlaceholder(s_, 1);
  s_.Adres = path;
  // Reset first, so an earlier error is not taken as this read's failure.
  p_.LastIoResult = 0;
  ReadDescription(p_, s_, true);
  if (p_.LastIoResult != 0) {
    p_.Dlg.PokazBladKod(p_.LastIoResult, "", path);
    return false;
  }
  // ReadDescription leaves the description in p_.SygnalOpis.
  opis_ = p_.SygnalOpis;
  Opis = opis_.Tyt;
  Autor = opis_.Aut;
  ProgramNazwa = opis_.iprg;
  Klucze = opis_.IKEY;
  Okres = OkresZTekstu(opis_.iobw);
  DoArchiwum = opis_.idah == "1";
  Zarchiwizowany = opis_.iarh == "1";

  TytulInfo = MazoviaToCp1250(s_.Tytul);
  const int32_t ms = RecordingDuration(s_);
  char line[64];
  // For example, 125400 ms gives "2m05s".
  std::snprintf(line, sizeof line, "%dm%02ds", ms / 60000, ms / 1000 % 60);
  CzasInfo = line;
  CzestInfo = std::to_string(s_.CzestProbk) + " Hz";
  SladowInfo = s_.Kanaly == 1 ? "mono" : s_.Kanaly == 2 ? "stereo" : std::to_string(s_.Kanaly);
  DataUtwInfo = MazoviaToCp1250(opis_.ICRD);
  DataUsunInfo = ExpiryDate(opis_.ICRD, opis_.iobw);
  AdresTekst = path;
  return true;
}

bool OpisArch::Kasuj() {
  if (p_.Dlg.PokazDecyzja(T("Czy skasować pola informacji ?"), "", 2) != kKodTak) return false;
  Opis.clear();
  Autor.clear();
  ProgramNazwa.clear();
  Klucze.clear();
  return true;
}

bool OpisArch::Akceptuj() {
  SygnalOpisType o = opis_;
  o.Tyt = CutTo(Opis, 62);
  o.Aut = CutTo(Autor, 60);
  o.iprg = CutTo(ProgramNazwa, 60);
  o.IKEY = CutTo(Klucze, 62);
  // A period is written only when one is chosen; a mark left off where
  // the description had none stays empty.
  if (Okres != OkresWaznosci::Brak) o.iobw = TekstOkresu(Okres);
  // When on, the mark is "1". When off, it is "0" if the description had a mark and stays empty if
  // it had none.
  const auto znak = [](bool on, const std::string& byl) { return on ? std::string("1") : byl.empty() ? byl : "0"; };
  o.idah = znak(DoArchiwum, opis_.idah);
  o.iarh = znak(Zarchiwizowany, opis_.iarh);
  SygnalType s = s_;
  // The record's title follows the edited description.
  s.Tytul = o.Tyt;
  p_.SygnalOpis = o;
  p_.LastIoResult = 0;
  WriteDescription(p_, s);
  if (p_.LastIoResult != 0) {
    p_.Dlg.PokazBladKod(p_.LastIoResult, "", s.Adres);
    return false;
  }
  // A failed write leaves both copies as they were, so Akceptuj can be tried again.
  opis_ = o;
  s_ = s;
  zapisano_ = true;
  return true;
}

}  // namespace pelorix
