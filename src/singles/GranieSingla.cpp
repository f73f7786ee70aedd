#include "singles/GranieSingla.h"

#include <algorithm>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/DecyzjaCzas.h"
#include "playlist/OpisNagrania.h"
#include "playlist/Silnik.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// The engine's idle flag clear while the question is open, so desk edges wait.
class Zajety {
 public:
  explicit Zajety(Silnik& s) : s_(s), bylo_(s.Bezczynny) { s_.Bezczynny = false; }
  ~Zajety() { s_.Bezczynny = bylo_; }
  Zajety(const Zajety&) = delete;
  Zajety& operator=(const Zajety&) = delete;

 private:
  Silnik& s_;
  bool bylo_;
};

// The working item of the single: its title, address and whole seconds as
// the new end, the title and performer from its description.
void PrzygotujRobocza(Program& p, const Singiel& s) {
  PozycjaType w;
  w.Ide = CutTo(s.Tytul, pojemnosc::Ide);
  w.Adr = s.Adres;
  w.NwP = 0;
  w.NwK = s.Trwanie / 10 * 1000;
  w.Int = 0;
  SygnalType sygnal;
  CzytajOpisNagrania(p, w.Adr, sygnal);
  w.Tyt = TekstOpisu(p.SygnalOpis.Tyt, pojemnosc::Tyt);
  w.Wyk = TekstOpisu(p.SygnalOpis.Wyk, pojemnosc::Wyk);
  p.Lista.Robocza = w;
}

}  // namespace

bool KanalSkonczyl(Silnik& s, int n) {
  if (!s.Gra(n)) return true;
  TDSMixerChannel& k = s.Kanal(n);
  return k.LengthMs > 0 && k.Position() >= k.LengthMs;
}

void ZwolnijOdtwarzacz(Silnik& s, int n) {
  if (s.NaAntenie(n) && KanalSkonczyl(s, n)) s.ZatrzymajOdtwarzacz(n);
}

bool MoznaGracSingiel(Program& p, const Singiel& s) {
  const Playlista& l = p.Lista;
  // A player whose recording has played out is not held on air by it.
  Silnik* silnik = p.Odtwarzanie;
  const auto zajety = [&](int n) {
    return l.NaAntenie[static_cast<size_t>(n)] && (silnik == nullptr || !KanalSkonczyl(*silnik, n));
  };
  if (zajety(1) && zajety(2)) return false;
  return !s.Adres.empty() && FileExists(p.Dyski(), s.Adres);
}

WynikSingla GrajSingiel(Program& p, const Singiel& s, bool zapytaj) {
  WynikSingla wynik;
  Silnik* silnik = p.Odtwarzanie;
  if (silnik == nullptr || !MoznaGracSingiel(p, s)) return wynik;
  if (zapytaj) {
    wynik.Zapytano = true;
    {
      Zajety zajety(*silnik);
      wynik.Odpowiedz =
          ZapytajOEmisji(p, T("Czy wyemitować nagranie?"), s.Tytul, static_cast<int32_t>(std::min<uint32_t>(s.Trwanie, 864000) * 100), 2);
    }
    if (wynik.Odpowiedz != kKodTak) return wynik;
    // The engine ran on while the question was open: the players and the
    // file are looked at again as they are now.
    if (!MoznaGracSingiel(p, s)) return wynik;
  }
  const int n = KanalSkonczyl(*silnik, 1) ? 1 : KanalSkonczyl(*silnik, 2) ? 2 : 0;
  if (n == 0) return wynik;
  ZwolnijOdtwarzacz(*silnik, n);
  // Built just before the start: the engine's ticks during the question use
  // the working item for the playlist's own starts.
  PrzygotujRobocza(p, s);
  silnik->StartPozycji(n, kStartRoboczej);
  if (silnik->Gra(n)) wynik.Odtwarzacz = n;
  return wynik;
}

}  // namespace pelorix
