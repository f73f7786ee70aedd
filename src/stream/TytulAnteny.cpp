/*
 * Builds the title text and picks which of players 1 to 4 supplies it. Each start stamps the
 * player with a rising counter and a stop clears the stamp. The most recently started player that
 * is still playing wins.
 */
#include "stream/TytulAnteny.h"

namespace pelorix {

std::string TekstTytulu(const std::string& wykonawca, const std::string& tytul, const std::string& identyfikator) {
  const auto przyciete = [](const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    // Only spaces are trimmed, not tabs or other whitespace.
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
  };
  const std::string w = przyciete(wykonawca), t = przyciete(tytul);
  if (!w.empty() && !t.empty()) return w + " - " + t;
  if (!w.empty()) return w;
  if (!t.empty()) return t;
  // For example, an artist of "  " and an empty title fall back to the trimmed identifier.
  return przyciete(identyfikator);
}

bool TytulAnteny::Start(int n, const std::string& tytul) {
  // Players outside 1 to 4 are ignored; gracze_ is indexed by the player number itself.
  if (n < 1 || n > 4) return false;
  gracze_[static_cast<size_t>(n)] = {tytul, ++licznik_};
  return Wybierz();
}

bool TytulAnteny::Stop(int n) {
  if (n < 1 || n > 4) return false;
  gracze_[static_cast<size_t>(n)].Kolejnosc = 0;
  return Wybierz();
}

bool TytulAnteny::Wybierz() {
  const Gracz* ostatni = nullptr;
  for (const Gracz& g : gracze_)
    if (g.Kolejnosc != 0 && (!ostatni || g.Kolejnosc > ostatni->Kolejnosc)) ostatni = &g;
  // Nothing on air: the last title stays until the next start.
  if (!ostatni || ostatni->Tytul == obecny_) return false;
  obecny_ = ostatni->Tytul;
  return true;
}

}  // namespace pelorix
