#include "app/RenderSingli.h"

#include <algorithm>
#include <filesystem>

#include "app/ListyPolecenia.h"
#include "core/Paths.h"
#include "core/CodePages.h"
#include "station/Program.h"
#include "core/Text.h"
#include "mainwindow/Konsola.h"
#include "playlist/Silnik.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/PanelSingli.h"

namespace pelorix {

namespace fs = std::filesystem;

int OpcjeSingliRenderu::Opcja(const std::vector<std::string>& args, size_t& i, std::ostream& err) {
  const std::string& a = args[i];
  if (a != "--singles" && a != "--timelist" && a != "--press") return 0;
  if (i + 1 >= args.size()) {
    err << "pelorix render: " << a << " needs a value\n";
    return -1;
  }
  const std::string& v = args[++i];
  if (a == "--singles") {
    Single = v;
  } else if (a == "--timelist") {
    TLista = v;
  } else {
    const size_t eq = v.find('=');
    Klawisz k;
    const std::string nazwa = eq == std::string::npos ? std::string() : UpperAscii(v.substr(eq + 1));
    // The player panels' buttons, clicked.
    static const std::pair<const char*, uint16_t> kPrzyciski[] = {
        {"STOP1", kPeloStop}, {"STOP2", kPeloStop + 100}, {"FOUT1", kPeloFOut}, {"FOUT2", kPeloFOut + 100}};
    for (const auto& [n, c] : kPrzyciski)
      if (nazwa == n) k.Komenda = c;
    const auto kod = eq == std::string::npos || k.Komenda != 0 ? std::nullopt : KodKlawiszaZNazwy(v.substr(eq + 1));
    if (eq == std::string::npos || !CzytajGodzine(v.substr(0, eq), k.Czas) || (!kod && k.Komenda == 0)) {
      err << "pelorix render: --press needs hh:mm:ss=KEY (F1..F12, Ctrl+F1, Space, Left, KP+, 0x3B00..., "
             "STOP1, STOP2, FOUT1, FOUT2), not \"" << v << "\"\n";
      return -1;
    }
    k.Kod = kod.value_or(0);
    k.Nazwa = v.substr(eq + 1);
    Klawisze.push_back(k);
  }
  return 1;
}

struct RenderSingli::Stan {
  Program& P;
  Silnik& S;
  OpcjeSingliRenderu Opcje;
  Konsola K;
  KartaSingli Karta;
  ListaSynchroniczna Lista;
  PrzyciskiSingli PrzyciskiS;
  PrzyciskiTListy PrzyciskiT;
  size_t Nastepny = 0;  // the next key to press
  Timer Klawisze;

  Stan(Program& p, Silnik& s, OpcjeSingliRenderu o)
      : P(p), S(s), Opcje(std::move(o)), K(p), Karta(p), Lista(p) {
    std::stable_sort(Opcje.Klawisze.begin(), Opcje.Klawisze.end(),
                     [](const auto& a, const auto& b) { return a.Czas < b.Czas; });
    // The engine's commands as the main window has them.
    K.Operacje[kPeloStop] = [&s] { s.Stop(1); };
    K.Operacje[kPeloStop + 100] = [&s] { s.Stop(2); };
    K.Operacje[kPeloFOut] = [&s] { s.FOut(1); };
    K.Operacje[kPeloFOut + 100] = [&s] { s.FOut(2); };
    K.Operacje[kPeloAutoStop] = [&s] { s.PrzelaczAutoStop(); };
    K.Operacje[kPeloAutomat] = [&s] { s.PrzelaczAutomat(); };
    K.Operacje[kPeloStopWszystko] = [&s] { s.ZatrzymajWszystko(); };
    K.Operacje[kPeloPlay] = [&s] { s.Play(); };
    PodlaczSingleITListe(p, K, s, Karta, Lista);
    const SkalaEkranu skala;
    UlozPrzyciskiSingli(PrzyciskiS, skala, Karta, p.Konfiguracja.Emisja.CzyDodatkowaKlawiatura);
    UlozPrzyciskiTListy(PrzyciskiT, skala, p.Konfiguracja.Emisja.CzyTrybEmisja,
                        p.Konfiguracja.Emisja.CzyDodatkowaKlawiatura);
    for (BUTTONType* b : PrzyciskiS.Wszystkie()) K.PrzyciskiPaneli.push_back(b);
    for (BUTTONType* b : PrzyciskiT.Wszystkie()) K.PrzyciskiPaneli.push_back(b);
    // Keys are pressed on the on-air clock, checked every 10 ms.
    if (!Opcje.Klawisze.empty()) Klawisze = Timer(p.Zegar, 10, [this] { Naciskaj(); });
  }

  // Each key at the first check on which the on-air clock, read from the
  // sound being mixed rather than as of the engine's last tick, has reached
  // its time (to within half a sample of the render's 44,100 Hz): it acts
  // on the next block mixed, within one device step.
  void Naciskaj() {
    constexpr double kPolProbki = 0.5 * 1000.0 / 44100;
    while (Nastepny < Opcje.Klawisze.size() && S.ZegarBiegnie &&
           S.CzasMiksuTeraz() + kPolProbki >= Opcje.Klawisze[Nastepny].Czas) {
      const auto& k = Opcje.Klawisze[Nastepny++];
      P.Log.ZapiszLog("render: " + k.Nazwa);
      if (k.Komenda != 0) {
        // A panel button acts at once, as the console runs it.
        if (const auto it = K.Operacje.find(k.Komenda); it != K.Operacje.end() && it->second) it->second();
        continue;
      }
      P.Kit.MyszPrzycisk = 0;
      ZapiszKlawisz(P.Zdarz, k.Kod);
      K.Obsluz(P.Zdarz, P.Kit);
    }
  }
};

// Without any of the options the render runs as it always did: nothing is
// made, no timer added.
RenderSingli::RenderSingli(Program& p, Silnik& s, OpcjeSingliRenderu opcje)
    : stan_(opcje.Puste() ? nullptr : std::make_unique<Stan>(p, s, std::move(opcje))) {}

RenderSingli::~RenderSingli() = default;

namespace {

// The logical path of a native file named on the command line.
std::string Logiczna(Program& p, const std::string& plik) {
  const auto l = p.Dyski().ToLogical(fs::absolute(plik));
  return l ? *l : std::string();
}

}  // namespace

bool RenderSingli::Przygotuj(std::ostream& err) {
  if (!stan_) return true;
  Stan& st = *stan_;
  Program& p = st.P;
  if (!st.Opcje.Single.empty()) {
    const std::string plik = Logiczna(p, st.Opcje.Single);
    std::error_code ec;
    if (plik.empty() || !fs::is_regular_file(st.Opcje.Single, ec)) {
      err << "pelorix render: cannot read the singles set " << st.Opcje.Single << '\n';
      return false;
    }
    ZestawSingli& z = st.Karta.Zestaw(1);
    std::string nazwa = FileNameOf(plik);
    nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
    z.Nazwa = nazwa;
    z.Plik = plik;
    st.Karta.CzytajZestaw(1, plik);
    st.Karta.Wybierz(1);
  }
  if (!st.Opcje.TLista.empty()) {
    const std::string plik = Logiczna(p, st.Opcje.TLista);
    std::error_code ec;
    if (plik.empty() || !fs::is_regular_file(st.Opcje.TLista, ec)) {
      err << "pelorix render: cannot read the timelist " << st.Opcje.TLista << '\n';
      return false;
    }
    st.Lista.Wczytaj(plik, false);
    if (st.Lista.Liczba > 0) st.Lista.Synchro = true;
  }
  return true;
}

bool RenderSingli::CosCzeka() const {
  if (!stan_) return false;
  const Stan& st = *stan_;
  if (st.Nastepny < st.Opcje.Klawisze.size()) return true;
  if (st.Lista.GrupaGra) return true;
  if (st.Karta.KolejnoTimerWlaczony() && st.Karta.Zestaw().Kolejno && st.Karta.Wystartowal) return true;
  if (st.Lista.Synchro)
    for (int n = 1; n <= st.Lista.Liczba; ++n)
      if (st.Lista.El(n).Stan == kElementCzeka && st.Lista.El(n).Czas >= 0) return true;
  return false;
}

}  // namespace pelorix
