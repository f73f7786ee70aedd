/*
 * Keeps the daily history file and the RDS title file. OtworzHistorie stores the current day in
 * p.Hist. Before each line, DopiszHistorie compares that day with the clock and reopens the file
 * when they differ. Each write result passes through p.Hist.Utrata, and any message it returns
 * goes to standard error and the event log. AktualizujPostep accumulates per-mille progress and
 * the largest elapsed and total times, which Zagrana and DostatecznieDluga test when the player
 * stops.
 */
#include "documentation/Historia.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "station/Program.h"

namespace pelorix {
namespace {

std::string SciezkaHistorii(const Program& p, const DataCzas& d) {
  return p.Konfiguracja.Emisja.KatHST + "\\" + NazwaPlikuHistorii(d);
}

bool TenSamDzien(const Historia& h, const DataCzas& d) {
  return h.Rok == d.Rok && h.Miesiac == d.Miesiac && h.Dzien == d.Dzien;
}

}  // namespace

std::string NazwaPlikuHistorii(const DataCzas& d) {
  char b[32];
  // The year is taken modulo 100, so 19 August 2002 gives "02_08_19.HST".
  std::snprintf(b, sizeof b, "%02d_%02d_%02d.HST", d.Rok % 100, d.Miesiac % 100, d.Dzien % 100);
  return b;
}

void OtworzHistorie(Program& p) {
  if (!p.Konfiguracja.Emisja.CzyHST) return;
  const DataCzas d = p.Zegar.Now();
  p.Hist.Rok = d.Rok;
  p.Hist.Miesiac = d.Miesiac;
  p.Hist.Dzien = d.Dzien;
  const auto plik = p.Dyski().Resolve(SciezkaHistorii(p, d));
  std::error_code ec;
  // An existing file is left untouched, so a restart on the same day appends to it.
  if (plik && !fs::exists(*plik, ec)) CreateEmptyFile(*plik);
}

std::string TekstHistorii(const MIXMagnetType& m, const Playlista& l) {
  std::string t = m.CzasStartuTekst + "; " + m.Sygnal.Adres + "; ";
  const int n = m.PozycjaListy;
  // A position outside 1..kMaxPozycji ends the text after the address, without a percent or item
  // texts.
  if (n < 1 || n > kMaxPozycji) return t;
  const PozycjaType& it = l[n];
  // Postep is in per mille, so dividing by 10 gives whole percent, clamped to 0..100; 457 gives
  // "45%".
  t += std::to_string(std::clamp(m.Postep / 10, 0, 100)) + "%";
  for (const std::string* pole : {&it.Utwor, &it.Plyta, &it.Wyk, &it.Kompozytor, &it.Autor, &it.Producent, &it.Rok})
    t += "; " + *pole;
  return t;
}

void DopiszHistorie(Program& p, const std::string& linia) {
  const DataCzas d = p.Zegar.Now();
  if (!TenSamDzien(p.Hist, d)) OtworzHistorie(p);
  const auto plik = p.Dyski().Resolve(SciezkaHistorii(p, d));
  // A text taken from a recording's tags may hold a line break; it would
  // split the played item into two lines of the file.
  std::string jednaLinia = linia;
  std::replace_if(jednaLinia.begin(), jednaLinia.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const bool zapisany = plik && PiszLinie(*plik, jednaLinia);
  // errno is read straight after the write. A path that could not be resolved is reported as
  // ENOENT.
  const int blad = plik ? errno : ENOENT;
  const std::string uwaga = p.Hist.Utrata.Wiersz(zapisany, T("historii"), SciezkaHistorii(p, d), blad);
  if (uwaga.empty()) return;
  p.Log.ErrorStream() << Cp1250ToUtf8(uwaga) << '\n';
  p.Log.ErrorStream().flush();
  p.Log.ZapiszLog(uwaga);
}

void AktualizujPostep(MIXMagnetType& m, int32_t pozycja, int32_t dlugosc) {
  // With CzasStart 0 the position itself is the elapsed time; otherwise CzasZero - CzasStart is
  // added. The 64-bit sums cannot overflow.
  const int64_t uplyw = m.CzasStart == 0 ? int64_t{pozycja} : int64_t{pozycja} + m.CzasZero - m.CzasStart;
  // The total is the recording's length, or CzasKoniec when it is set, counted from CzasStart.
  const int64_t razem = m.CzasKoniec == 0 ? int64_t{dlugosc} - m.CzasStart : int64_t{m.CzasKoniec} - m.CzasStart;
  m.NajdluzszyUplyw = static_cast<int32_t>(std::max<int64_t>(m.NajdluzszyUplyw, uplyw));
  m.NajdluzszyCzas = static_cast<int32_t>(std::max<int64_t>(m.NajdluzszyCzas, razem));
  // A total of zero or below leaves Postep unchanged and avoids dividing by it.
  if (razem > 0) {
    // Progress is capped at 1000 and never lowered, so a jump back keeps the highest value; 30000
    // of 120000 gives 250.
    const int64_t promile = std::min<int64_t>(uplyw * 1000 / razem, 1000);
    m.Postep = static_cast<int32_t>(std::max<int64_t>(m.Postep, promile));
  }
}

bool Zagrana(const MIXMagnetType& m, const EmisjaMix& e) {
  const int procent = m.Postep / 10;
  // The first per cent counts as played, but not when it was all that was
  // heard of a recording that played on muted.
  return procent > e.ProcHST || (procent == 0 && m.Wyciszony == 0);
}

// Whole seconds are compared: 30999 ms counts as 30 and passes only when THST is below 30.
bool DostatecznieDluga(const MIXMagnetType& m, const EmisjaMix& e) { return m.NajdluzszyUplyw / 1000 > e.THST; }

int ZapiszRDS(Program& p, const std::string& tytul) {
  const EmisjaMix& e = p.Konfiguracja.Emisja;
  const auto plik = p.Dyski().Resolve(e.KatRDSZbior + "\\" + e.RDSPS);
  // 3 when the path cannot be resolved; otherwise the file-error code of the safe write.
  if (!plik) return 3;
  // The title is cut to 32 bytes and ended with CR LF.
  return KodBleduZbioru(WriteFileSafely(*plik, CutTo(tytul, 32) + "\r\n"), true);
}

}  // namespace pelorix
