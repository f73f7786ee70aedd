/*
 * The four stages of the program's life are called in order. PrzygotujProgram resets the playlist
 * and players, then opens history and outputs. PokazProgram checks the desk before any tick runs.
 * ZamknijProgram lets the close through only past the players and the operator. ZakonczProgram
 * stops playback and returns to the program folder.
 */
#include "station/CyklProgramu.h"

#include <system_error>

#include "core/CodePages.h"
#include "desk/Desk.h"
#include "documentation/Historia.h"
#include "playlist/Silnik.h"
#include "station/Program.h"

namespace pelorix {

void PrzygotujProgram(Program& p, Silnik& s) {
  Playlista& l = p.Lista;
  l.Nazwa = std::string(kNieMa);
  l.Plik.clear();
  s.TrybAutomat = false;
  l.WyczyscWszystko();
  // Players are numbered 1 to 4, so NaAntenie is indexed by n directly and its slot 0 is not
  // touched here.
  for (int n = 1; n <= 4; ++n) {
    l.ZerujOdtwarzacz(n);
    l.NaAntenie[static_cast<size_t>(n)] = false;
  }
  OtworzHistorie(p);
  s.UtworzWyjscia();
}

bool PokazProgram(Program& p, Silnik& s, Stol* stol) {
  if (stol) {
    // The desk gets the configured start-from-desk mode before it is checked.
    stol->SterowanieZeStolu = p.BadanieStolu;
    if (!SprawdzStolNaStarcie(*stol, p.Dlg)) return false;
  } else if (p.BadanieStolu) {
    p.Dlg.PokazInfo(T("Należy uruchomić program raz jeszcze"), T("Brak sterowania ze stołu"));
    return false;
  }
  s.WlaczTimery(true);
  return true;
}

bool ZamknijProgram(Program& p, Silnik& s) {
  for (int n = 1; n <= 4; ++n)
    if (s.NaAntenie(n)) return false;
  if (p.Dlg.PokazDecyzja(T("Czy zakończyć pracę z programem ?"), "", 2) != kKodTak) return false;
  s.WlaczTimery(false);
  return true;
}

void ZakonczProgram(Program& p, Silnik& s) {
  // Only players 1 to 3 go through the stop here; player 4 is left as it is.
  for (int n = 1; n <= 3; ++n) s.ZatrzymajOdtwarzacz(n);
  s.TrybAutomat = false;
  s.ZegarBiegnie = false;
  std::error_code ec;
  // The error code keeps a failed directory change from throwing; the working directory then stays
  // where it was.
  if (!p.KatalogProgramuNatywny.empty()) fs::current_path(p.KatalogProgramuNatywny, ec);
}

}  // namespace pelorix
