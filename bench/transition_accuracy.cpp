// Transition accuracy of automat playout, measured on the sound that
// `pelorix render` writes: a 20-item list with crossfades, fade-ins,
// jingles and DJ links, one tone frequency per item. For each timed start
// (one made while another item sounds, not a start into silence): where
// the item becomes audible in the WAV, on the on-air clock (the clock
// follows the playing recording: the plan's time of the item on the lowest
// playing player plus how long it has sounded), minus its planned start.
// For every tick of a music player: the level heard against the fade and
// duck formulas.
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "EngineBench.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

struct PlannedItem {
  uint8_t typ;
  int32_t emi, trw, fin = 0, fou = 0;
  int32_t kac = 0, kfi = 0, kfo = 0;
  std::string ide;
  double hz = 0;
};

// The list, from 10:00:00: music crossfading over 2 s (a fade-out over its
// last 2 s, a fade-in on every other one), jingles back to back after the
// music, DJ links over the music ducking it by 12 dB.
std::vector<PlannedItem> MakeList() {
  const char pattern[] = "SSJSDSSJSDSJSSDSJSSJ";
  std::vector<PlannedItem> l;
  int32_t musicEmi = 10 * 3'600'000, musicEnd = musicEmi;
  bool fadeIn = false;
  char previous = ' ';
  // Durations are not whole ticks, as in real lists: a few ms to 49 ms
  // more, so the planned starts fall anywhere between two ticks.
  uint32_t seed = 12345;
  const auto odd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % 50);
  };
  for (int i = 0; i < 20; ++i) {
    PlannedItem s;
    // Multiples of 100 Hz (orthogonal over 10 ms windows), neighbours in
    // the list at least 600 Hz apart.
    s.hz = 400 + 100 * ((i * 7) % 20);
    s.ide = std::string(1, pattern[i]) + std::to_string(i + 1);
    switch (pattern[i]) {
      case 'S':
        s.typ = kTypSND;
        s.emi = previous == 'S' || previous == 'D' ? musicEnd - 2000 : musicEnd;
        s.trw = 12'000 + odd();
        s.fou = s.trw - 2000;
        if (fadeIn) s.fin = 1500;
        fadeIn = !fadeIn;
        musicEmi = s.emi;
        musicEnd = s.emi + s.trw;
        break;
      case 'J':
        s.typ = kTypJNG;
        s.emi = musicEnd;
        s.trw = 3000 + odd();
        musicEmi = s.emi;
        musicEnd = s.emi + s.trw;
        break;
      default:
        s.typ = kTypDJ;
        s.emi = musicEmi + 3000 + odd();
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
int32_t RuleLevel(const PlannedItem& s, int64_t t) {
  const int64_t start = s.emi, fin = s.emi + s.fin, end = s.emi + s.trw, fou = s.fou ? s.emi + s.fou : end;
  if (t > 300'000 && (t < start || t > end)) return -10000;
  if (start <= t && t < fin) return static_cast<int32_t>(std::trunc((t - start) * 5000.1 / (fin - start))) - 5001;
  if (fou <= t && t < end) return static_cast<int32_t>(std::trunc((t - fou) * -5000.1 / (end - fou)));
  return 0;
}

// The duck of a DJ link at on-air time t.
int32_t Duck(const PlannedItem& d, int64_t t) {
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
  double audible = -1;                  // from the sound, ms
  int32_t startLevel = 0;
  bool automatic = false;
  bool timed = false;  // started while another item sounded
};

// Amplitude of hz in a Hann window of n frames from frame from: the
// window keeps level steps of the other items' tones out of the figure.
double HannAmplitude(const Wav& w, int64_t from, int64_t n, double hz) {
  if (from < 0 || from + n > w.Frames()) return 0;
  double re = 0, im = 0, sum = 0;
  const double step = 2 * M_PI * hz / w.rate;
  for (int64_t i = 0; i < n; ++i) {
    const double h = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
    const double v = h * w.data[static_cast<size_t>((from + i) * w.channels)] / 32768.0;
    re += v * std::cos(step * static_cast<double>(i));
    im += v * std::sin(step * static_cast<double>(i));
    sum += h;
  }
  return 2 * std::sqrt(re * re + im * im) / sum;
}

// Where hz first sounds at half of the level it starts with, within 300 ms
// of ms on either side, in ms: a 20 ms window reaches half of the tone's
// amplitude when the tone's start is in its middle. A tone already
// sounding at the file's start sounds from 0.
double AudibleStart(const Wav& w, int64_t ms, double hz, double level) {
  const int64_t window = w.rate / 50;
  const double threshold = kToneAmplitude * level / 2;
  const int64_t from = std::max<int64_t>(0, (ms - 300) * w.rate / 1000);
  const int64_t to = (ms + 300) * w.rate / 1000;
  for (int64_t f = from; f < to; f += 11) {
    // A tone goes on; the click of another item's end passes: the windows
    // up to 20 ms later must reach the threshold too.
    if (HannAmplitude(w, f, window, hz) < threshold || HannAmplitude(w, f + window / 2, window, hz) < threshold ||
        HannAmplitude(w, f + window, window, hz) < threshold)
      continue;
    if (f == 0) return 0;
    return (static_cast<double>(f) + window / 2.0) * 1000.0 / w.rate;
  }
  return -1;
}

}  // namespace

int main() {
  const bool verbose = std::getenv("PELORIX_BENCH_VERBOSE") != nullptr;
  const std::vector<PlannedItem> planned = MakeList();
  Studio st;
  for (const PlannedItem& s : planned) {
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

  std::map<std::string, const PlannedItem*> byIde;
  for (const PlannedItem& s : planned) byIde[s.ide] = &s;
  std::map<std::string, Played> played;
  bool first = true;
  // Levels are set at the engine's ticks: the timeline's level lines give
  // the grid of the ticks in the sound.
  std::vector<double> phases;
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
    } else if (e.Event == "level") {
      phases.push_back(std::fmod(static_cast<double>(e.WavMs), 50.0));
    }
  }
  const double phase = Percentile(phases, 0.5);
  for (auto& [ide, p] : played) p.audible = AudibleStart(w, p.startWav, byIde.at(ide)->hz, Gain(p.startLevel));
  // A start at -50 dB (a fade-in) is lost in the edges of the sound around
  // it to within a few ms: its place is not measured from the sound, the
  // timeline's (to the ms) stands for it where the clock is followed.
  int quiet = 0;
  for (auto& [ide, p] : played)
    if (p.startLevel <= -3000) p.audible = static_cast<double>(p.startWav);
  for (auto& [ide, p] : played) {
    if (!p.automatic) continue;
    for (const auto& [other, o] : played)
      if (other != ide && o.player <= 3 && o.startWav < p.startWav && (o.stopWav < 0 || o.stopWav > p.startWav))
        p.timed = true;
    if (p.startLevel <= -3000 && p.timed) ++quiet;
  }

  // The item whose recording drives the on-air clock at wav time ms: the
  // one on the lowest playing player of 1..3 that is not heard to its end;
  // when every one is, the clock runs on by itself from the one heard last.
  const auto reference = [&](double ms) -> const std::pair<const std::string, Played>* {
    const std::pair<const std::string, Played>* best = nullptr;
    const std::pair<const std::string, Played>* ended = nullptr;
    for (const auto& entry : played) {
      const Played& p = entry.second;
      if (p.player < 1 || p.player > 3 || p.audible < 0 || p.audible > ms) continue;
      if (p.stopWav >= 0 && p.stopWav <= ms) continue;
      if (ms >= p.audible + byIde.at(entry.first)->trw) {
        if (!ended || p.audible > ended->second.audible) ended = &entry;
        continue;
      }
      if (!best || p.player < best->second.player) best = &entry;
    }
    return best ? best : ended;
  };
  const auto onAir = [&](double ms, double& t) {
    const auto* r = reference(ms);
    if (!r) return false;
    t = byIde.at(r->first)->emi + (ms - r->second.audible);
    return true;
  };

  // Start accuracy.
  std::vector<double> late;
  int missing = 0, intoSilence = 0;
  for (const auto& [ide, p] : played) {
    if (!p.automatic) continue;
    if (!p.timed) {
      ++intoSilence;
      continue;
    }
    if (p.startLevel <= -3000) continue;
    double t = 0;
    // The clock a millisecond before (the item before may stop at the same
    // tick), plus that millisecond.
    if (p.audible < 0 || !onAir(p.audible - 1, t)) {
      if (verbose) std::printf("  %-4s not measured: audible %.1f ms\n", ide.c_str(), p.audible);
      ++missing;
      continue;
    }
    late.push_back(t + 1 - byIde.at(ide)->emi);
    if (verbose)
      std::printf("  %-4s player %d  timeline %lld ms  audible %.1f ms  late %.1f ms\n", ide.c_str(), p.player,
                  static_cast<long long>(p.startWav), p.audible, late.back());
  }
  const int notStarted = static_cast<int>(planned.size()) - static_cast<int>(played.size());

  // Levels. The level set at a tick holds until the next one: steps 50 ms
  // apart in the sound, in step with the starts (an item starts at a
  // tick). In the middle of every step, for each music player's item that
  // sounds then, the tone's level against the formulas at the on-air time
  // of the step's beginning.
  std::vector<double> errorsDb;
  for (const auto& [ide, p] : played) {
    const PlannedItem& s = *byIde.at(ide);
    if (p.player > 2 || p.audible < 0) continue;
    // The steady level heard, measured where the formulas give 0.
    double steady = -1;
    const double end = std::min({p.stopWav >= 0 ? static_cast<double>(p.stopWav) - 10 : 1e99, p.audible + s.trw,
                                 static_cast<double>(w.Frames()) * 1000 / w.rate});
    for (double g = std::ceil((p.audible - phase) / 50 + 0.5) * 50 + phase; g + 50 <= end; g += 50) {
      // The clock of the tick, taken before the tick's own start.
      double t = 0;
      if (!onAir(g - 1, t)) continue;
      t += 1;
      int32_t duck = 0;
      for (const auto& [dide, dp] : played) {
        const PlannedItem& d = *byIde.at(dide);
        if (dp.player == 3 && dp.audible >= 0 && dp.audible <= g + 1 && t <= d.emi + d.trw)
          duck = Duck(d, static_cast<int64_t>(std::llround(t)));
      }
      const int32_t expected =
          std::clamp(RuleLevel(s, static_cast<int64_t>(std::llround(t))) + duck, -10000, 0);
      const auto from = static_cast<int64_t>((g + 15) * w.rate / 1000);
      if (from + w.rate / 50 > w.Frames()) break;
      const double amp = ToneAmplitude(w, from, w.rate / 50, s.hz);
      if (expected == 0 && steady < 0) steady = amp;
      if (expected < -4000 || steady <= 0) continue;
      errorsDb.push_back(std::abs(20 * std::log10(amp / steady) - expected / 100.0));
      if (verbose && errorsDb.back() > 0.3)
        std::printf("  %-4s step %.1f  on air %.1f  expected %d  heard %.0f\n", ide.c_str(), g, t - 36e6, expected,
                    2000 * std::log10(amp / steady));
    }
  }

  std::printf("transition_accuracy: 20 items (crossfades, fade-ins, jingles, DJ links), rendered %.1f s of sound "
              "in %.2f s CPU\n",
              static_cast<double>(w.Frames()) / std::max(w.rate, 1), renderCpu);
  if (notStarted > 0 || missing > 0)
    std::printf("  items never started: %d, starts not heard: %d  MISSED\n", notStarted, missing);
  const double median = Percentile(late, 0.5), worst = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
  const double earliest = late.empty() ? 0 : *std::min_element(late.begin(), late.end());
  std::printf("  timed starts measured     : %zu (not measured: %d quiet fade-in starts, %d starts into "
              "silence)\n",
              late.size(), quiet, intoSilence);
  std::printf("  audible - planned start   : median %.2f ms, max %.2f ms, min %.2f ms\n", median, worst, earliest);
  std::printf("  median / goal 1 ms        : %.2f %s\n", median / 1.0, median <= 1 ? "ok" : "MISSED");
  std::printf("  max / goal 2 ms           : %.2f %s\n", worst / 2.0, worst <= 2 && earliest > -2 ? "ok" : "MISSED");
  const double levelMax = errorsDb.empty() ? 0 : *std::max_element(errorsDb.begin(), errorsDb.end());
  std::printf("  fade/duck levels checked  : %zu ticks (levels down to -40 dB)\n", errorsDb.size());
  std::printf("  level error vs formulas   : median %.3f dB, max %.3f dB\n", Percentile(errorsDb, 0.5), levelMax);
  std::printf("  max / goal 0.5 dB         : %.2f %s\n", levelMax / 0.5, levelMax <= 0.5 ? "ok" : "MISSED");
  return 0;
}
