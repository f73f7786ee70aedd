#include "playlist/DecyzjaCzas.h"

#include <algorithm>
#include <cstdio>

#include "playlist/Silnik.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Desk polling off while the question is open, back as it was afterwards.
class BezBadaniaStolu {
 public:
  explicit BezBadaniaStolu(Silnik* s) : s_(s), bylo_(s != nullptr && s->BadanieStoluDozwolone) {
    if (s_) s_->BadanieStoluDozwolone = false;
  }
  ~BezBadaniaStolu() {
    if (s_) s_->BadanieStoluDozwolone = bylo_;
  }
  BezBadaniaStolu(const BezBadaniaStolu&) = delete;
  BezBadaniaStolu& operator=(const BezBadaniaStolu&) = delete;

 private:
  Silnik* s_;
  bool bylo_;
};

}  // namespace

std::string TekstKoncaEmisji(int32_t czasDniaMs, int32_t trwanieMs) {
  const int64_t sekundy = int64_t{std::max(czasDniaMs, 0)} / 1000 + int64_t{std::max(trwanieMs, 0)} / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%2lld:%02lld:%02lld", static_cast<long long>(sekundy / 3600),
                static_cast<long long>(sekundy / 60 % 60), static_cast<long long>(sekundy % 60));
  return text;
}

int ZapytajOEmisji(Program& p, const std::string& pytanie, const std::string& nazwa, int32_t trwanieMs,
                   int wariant) {
  // The question keeps the duration it was opened with.
  const int32_t trwanie = std::max(trwanieMs, 0);
  TimedDecision d;
  d.Question = pytanie;
  d.Name = nazwa;
  d.Duration = TimeToText(trwanie, 4);
  d.Variant = wariant == 3 || wariant == 4 ? wariant : 2;
  const auto odswiez = [&p, &d, trwanie] {
    std::string koniec = TekstKoncaEmisji(p.Zegar.CzasDnia(), trwanie);
    if (koniec == d.End) return;
    d.End = std::move(koniec);
    if (d.Changed) d.Changed();
  };
  odswiez();
  int kod = kKodNie;
  {
    BezBadaniaStolu stol(p.Odtwarzanie);
    Timer decyzjaTimer(p.Zegar, kInterwalDecyzji, [&odswiez] {
      try {
        odswiez();
      } catch (...) {
        // A failed refresh leaves the time shown as it was.
      }
    });
    kod = p.Operator.AskTimedDecision(d);
  }
  if (kod != kKodTak && kod != kDecyzjaOpusc) kod = kKodNie;
  // "Opuść" is not there to press in variant 2.
  if (kod == kDecyzjaOpusc && d.Variant == 2) kod = kKodNie;
  p.Zdarz.Komenda(static_cast<uint16_t>(kod));
  return kod;
}

}  // namespace pelorix
