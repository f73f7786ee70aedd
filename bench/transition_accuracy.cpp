// Transition accuracy of automat playout, measured on the sound that
// `pelorix render` writes: a 20-item list with crossfades, fade-ins,
// jingles and DJ links, one tone frequency per item. For each automatic
// start: where the item becomes audible in the WAV, on the on-air clock
// (the clock follows the playing recording: the plan's time of the item on
// the lowest playing player plus how long it has sounded), minus its planned
// start. For every tick of a music player: the level heard against the
// fade and duck formulas.
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "EngineBench.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

struct Spec {
  uint8_t typ;
  int32_t emi, trw, fin = 0, fou = 0;
  int32_t kac = 0, kfi = 0, kfo = 0;
  std::string ide;
  double hz = 0;
};

// The list, from 10:00:00: music crossfading over 2 s (a fade-out over its
// last 2 s, a fade-in on every other one), jingles back to back after the
// music, DJ links over the music ducking it by 12 dB.
std::vector<Spec> MakeList() {
  const char pattern[] = "SSJSDSSJSDSJSSDSJSSJ";
  std::vector<Spec> l;
  int32_t musicEmi = 10 * 3'600'000, musicEnd = musicEmi;
  bool fadeIn = false;
  char previous = ' ';
  for (int i = 0; i < 20; ++i) {
    Spec s;
    s.hz = 400 + 100 * i;  // multiples of 100 Hz: orthogonal over 10 ms windows
    s.ide = std::string(1, pattern[i]) + std::to_string(i + 1);
    switch (pattern[i]) {
      case 'S':
        s.typ = kTypSND;
        s.emi = previous == 'S' || previous == 'D' ? musicEnd - 2000 : musicEnd;
        s.trw = 12'000;
        s.fou = 10'000;
        if (fadeIn) s.fin = 1500;
        fadeIn = !fadeIn;
        musicEmi = s.emi;
        musicEnd = s.emi + s.trw;
        break;
      case 'J':
        s.typ = kTypJNG;
        s.emi = musicEnd;
        s.trw = 3000;
        musicEmi = s.emi;
        musicEnd = s.emi + s.trw;
        break;
      default:
        s.typ = kTypDJ;
        s.emi = musicEmi + 3000;
        s.trw = 5000;
        s.kac = -1200;
        s.kfi = 1000;
        s.kfo = 4000;
        break;
    }
    if (i == 0) s.emi = 10 * 3'600'000;
    previous = pattern[i] == 'D' ? 'S' : pattern[i];  // the music under a link goes on
    l.push_back(s);
  }
  return l;
}

// The level formulas of a music player at on-air time t (P = 0).
int32_t RuleLevel(const Spec& s, int64_t t) {
  const int64_t start = s.emi, fin = s.emi + s.fin, end = s.emi + s.trw, fou = s.fou ? s.emi + s.fou : end;
  if (t > 300'000 && (t < start || t > end)) return -10000;
  if (start <= t && t < fin) return static_cast<int32_t>(std::trunc((t - start) * 5000.1 / (fin - start))) - 5001;
  if (fou <= t && t < end) return static_cast<int32_t>(std::trunc((t - fou) * -5000.1 / (end - fou)));
  return 0;
}

// The duck of a DJ link at on-air time t.
int32_t Duck(const Spec& d, int64_t t) {
  const int64_t K = d.kac, Z = d.emi, kfi = d.emi + d.kfi, kfo = d.emi + d.kfo, E = d.emi + d.trw;
  int64_t b = 0;
  if (t <= kfi)
    b = kfi == Z ? 0 : (t - Z) * K / (kfi - Z);
  else if (t < kfo)
    b = K;
  else
    b = E == kfo ? 0 : (E - t) * K / (E - kfo);
  return static_cast<int32_t>(std::clamp<int64_t>(b, K, 0));
}

struct Played {
  int player = 0;
  int64_t startWav = -1, stopWav = -1;  // from the timeline, ms
  int64_t audibleMs = -1;               // from the sound, ms (fractional part dropped)
  double audible = -1;                  // from the sound, ms
  int32_t startLevel = 0;
  bool automatic = false;
};

// Where hz first sounds at half of the expected level, within 300 ms of ms
// on either side: the start of the first 10 ms window that reaches it plus
// half a window (the rising edge lies in its middle).
double AudibleStart(const Wav& w, int64_t ms, double hz, double level) {
  const int64_t window = w.rate / 100;
  const double threshold = kToneAmplitude * level / 2;
  const int64_t from = std::max<int64_t>(0, (ms - 300) * w.rate / 1000);
  const int64_t to = (ms + 300) * w.rate / 1000;
  for (int64_t f = from; f < to; f += 4)
    if (ToneAmplitude(w, f, window, hz) >= threshold) return (static_cast<double>(f) + window / 2.0) * 1000.0 / w.rate;
  return -1;
}

}  // namespace

int main() {
  const std::vector<Spec> specs = MakeList();
  Studio st;
  for (const Spec& s : specs) {
    PozycjaType& p = st.Add(s.typ, s.emi, s.trw, s.ide, st.Tone(s.ide + ".WAV", s.trw, s.hz));
    p.FIn = s.fin;
    p.FOu = s.fou;
    p.Kac = s.kac;
    p.KFI = s.kfi;
    p.KFO = s.kfo;
  }
  st.WriteList("LISTA.MIX");
  std::string errors;
  const double t0 = ThreadSeconds();
  if (Render(st.Dir.Path(), {"LISTA.MIX", "-o", "OUT.WAV", "--timeline", "TL.TXT"}, &errors) != 0) {
    std::fprintf(stderr, "render failed: %s\n", errors.c_str());
    return 1;
  }
  const double renderCpu = ThreadSeconds() - t0;
  const Wav w = ReadWav(st.Dir / "OUT.WAV");
  const auto events = ReadTimeline(st.Dir / "TL.TXT");

  std::map<std::string, const Spec*> byIde;
  for (const Spec& s : specs) byIde[s.ide] = &s;
  std::map<std::string, Played> played;
  bool first = true;
  for (const auto& e : events) {
    if (e.Event == "start") {
      Played& p = played[e.Ident];
      p.player = e.Player;
      p.startWav = e.WavMs;
      p.startLevel = e.Level;
      p.automatic = !first;
      first = false;
    } else if (e.Event == "stop") {
      played[e.Ident].stopWav = e.WavMs;
    }
  }
  for (auto& [ide, p] : played) {
    p.audible = AudibleStart(w, p.startWav, byIde.at(ide)->hz, Gain(p.startLevel));
    p.audibleMs = static_cast<int64_t>(p.audible);
  }

  // The item whose recording drives the on-air clock at wav time ms: the
  // one on the lowest playing player of 1..3, from the sound's starts.
  const auto reference = [&](double ms) -> const std::pair<const std::string, Played>* {
    const std::pair<const std::string, Played>* best = nullptr;
    for (const auto& entry : played) {
      const Played& p = entry.second;
      if (p.player < 1 || p.player > 3 || p.audible < 0 || p.audible > ms) continue;
      if (p.stopWav >= 0 && p.stopWav <= ms) continue;
      if (!best || p.player < best->second.player) best = &entry;
    }
    return best;
  };
  const auto onAir = [&](double ms, double& t) {
    const auto* r = reference(ms);
    if (!r) return false;
    t = byIde.at(r->first)->emi + (ms - r->second.audible);
    return true;
  };

  // Start accuracy.
  std::vector<double> late;
  int missing = 0;
  for (const auto& [ide, p] : played) {
    if (!p.automatic) continue;
    double t = 0;
    if (p.audible < 0 || !onAir(p.audible - 0.001, t)) {
      ++missing;
      continue;
    }
    late.push_back(t - byIde.at(ide)->emi);
  }
  const int notStarted = static_cast<int>(specs.size()) - static_cast<int>(played.size());

  // Levels: in the middle of every tick's 50 ms, for each music player's
  // item that sounds then, the tone's level against the formulas.
  std::vector<double> errorsDb;
  for (const auto& [ide, p] : played) {
    const Spec& s = *byIde.at(ide);
    if (p.player > 2 || p.audible < 0) continue;
    // The steady level heard, measured where the formulas give 0.
    double steady = -1;
    const int64_t end = p.stopWav >= 0 ? p.stopWav : w.Frames() * 1000 / std::max(w.rate, 1);
    for (int64_t tick = (p.audibleMs / 50 + 1) * 50; tick + 50 <= end; tick += 50) {
      double t = 0;
      if (!onAir(tick + 0.0, t)) continue;
      int32_t duck = 0;
      for (const auto& [dide, dp] : played)
        if (dp.player == 3 && dp.audible >= 0 && dp.audible <= tick && (dp.stopWav < 0 || dp.stopWav > tick + 50))
          duck = Duck(*byIde.at(dide), static_cast<int64_t>(t));
      const int32_t expected = std::clamp(RuleLevel(s, static_cast<int64_t>(t)) + duck, -10000, 0);
      const int64_t from = (tick + 15) * w.rate / 1000;
      const double amp = ToneAmplitude(w, from, w.rate / 50, s.hz);
      if (expected == 0 && steady < 0) steady = amp;
      if (expected < -4000 || steady <= 0) continue;
      errorsDb.push_back(std::abs(20 * std::log10(amp / steady) - expected / 100.0));
    }
  }

  std::printf("transition_accuracy: 20 items (crossfades, fade-ins, jingles, DJ links), rendered %.1f s of sound "
              "in %.2f s CPU\n",
              static_cast<double>(w.Frames()) / std::max(w.rate, 1), renderCpu);
  if (notStarted > 0 || missing > 0)
    std::printf("  items never started: %d, starts not heard: %d  MISSED\n", notStarted, missing);
  const double median = Percentile(late, 0.5), worst = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
  const double earliest = late.empty() ? 0 : *std::min_element(late.begin(), late.end());
  std::printf("  automatic starts measured : %zu\n", late.size());
  std::printf("  audible - planned start   : median %.1f ms, max %.1f ms, min %.1f ms\n", median, worst, earliest);
  std::printf("  median / goal 25 ms       : %.2f %s\n", median / 25.0, median <= 25 ? "ok" : "MISSED");
  std::printf("  max / goal 50 ms          : %.2f %s\n", worst / 50.0, worst <= 50 && earliest > -1 ? "ok" : "MISSED");
  const double levelMax = errorsDb.empty() ? 0 : *std::max_element(errorsDb.begin(), errorsDb.end());
  std::printf("  fade/duck levels checked  : %zu ticks (levels down to -40 dB)\n", errorsDb.size());
  std::printf("  level error vs formulas   : median %.3f dB, max %.3f dB\n", Percentile(errorsDb, 0.5), levelMax);
  std::printf("  max / goal 0.5 dB         : %.2f %s\n", levelMax / 0.5, levelMax <= 0.5 ? "ok" : "MISSED");
  return 0;
}
