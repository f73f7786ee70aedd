#pragma once
// Shared pieces of the playout engine benchmarks: a started program in a
// scratch folder that writes tone recordings (one frequency per item) and
// lists, `pelorix render` run in this process, the rendered WAV and its
// timeline read back, tone levels measured on the sound, percentiles and
// the resident memory of the process.
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "audio/AudioFixtures.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/PlikMix.h"

namespace pelorix::bench {

constexpr int kRate = 44100;
constexpr double kToneAmplitude = 0.5;

// A started program in a scratch folder, with helpers to build a list of
// tone recordings and write it as a MIX file.
struct Studio : test::ProgramFixture {
  explicit Studio(const std::string& sections = "") { StartWith(sections); }
  Playlista& L() { return Prog.Lista; }

  // A tone of ms at hz, 44,100 Hz mono, as WAV (16-bit) or MP3; its
  // logical path, or "" when it cannot be written.
  std::string Tone(const std::string& file, int64_t ms, double hz, bool mp3 = false) {
    const auto samples = test::SineSamples(ms * kRate / 1000, 1, kRate, hz, kToneAmplitude);
    const bool ok = mp3 ? test::WriteMp3(Dir / file, kRate, 1, samples) : test::WriteWav16(Dir / file, kRate, 1, samples);
    return ok ? Logical(file) : std::string();
  }
  // Appends an item playing the recording adr.
  PozycjaType& Add(uint8_t typ, int32_t emi, int32_t trw, const std::string& ide, const std::string& adr) {
    PozycjaType p = test::Item(typ, emi, trw, ide);
    p.Adr = adr;
    p.Tyt = "T" + ide;
    p.Utwor = "Utwor " + ide;
    p.Wyk = "Wyk " + ide;
    L()[++L().Liczba] = p;
    if (L().Biezaca == 0) L().Biezaca = L().Nastepna = 1;
    return L()[L().Liczba];
  }
  void WriteList(const std::string& name) { test::WriteBytes(Dir / name, TekstListyMix(Prog)); }
};

// An item identifier: a letter and a number (built by appending, which
// keeps GCC 12's false -Wrestrict warning on "literal" + string away).
inline std::string Ident(char letter, int number) {
  std::string s(1, letter);
  s += std::to_string(number);
  return s;
}

// Runs `pelorix render` in the folder dir, as the command line does.
inline int Render(const std::filesystem::path& dir, const std::vector<std::string>& args, std::string* errors = nullptr) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ostringstream out, err;
  const int status = RenderCommand(args, out, err);
  std::filesystem::current_path(here);
  if (std::getenv("PELORIX_BENCH_KEEP")) std::filesystem::copy(dir, std::getenv("PELORIX_BENCH_KEEP"), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  if (errors) *errors = err.str();
  return status;
}

// A WAV file's samples, interleaved 16-bit.
struct Wav {
  int rate = 0, channels = 0;
  std::vector<int16_t> data;
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
};

inline Wav ReadWav(const std::filesystem::path& p) {
  Wav w;
  SF_INFO info{};
  SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
  if (!f) return w;
  w.rate = info.samplerate;
  w.channels = info.channels;
  w.data.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, w.data.data(), info.frames);
  sf_close(f);
  return w;
}

// Peak amplitude (0..1) of hz in the left channel over frames [from, from+n).
// Tones at multiples of 100 Hz are orthogonal over any window of a whole
// number of 10 ms, so the other items' tones do not leak into the figure.
inline double ToneAmplitude(const Wav& w, int64_t from, int64_t n, double hz) {
  if (from < 0 || from + n > w.Frames()) return 0;
  double re = 0, im = 0;
  const double step = 2 * M_PI * hz / w.rate;
  for (int64_t i = 0; i < n; ++i) {
    const double v = w.data[static_cast<size_t>((from + i) * w.channels)] / 32768.0;
    re += v * std::cos(step * static_cast<double>(i));
    im += v * std::sin(step * static_cast<double>(i));
  }
  return 2 * std::sqrt(re * re + im * im) / static_cast<double>(n);
}

// Linear gain of a level in hundredths of a decibel.
inline double Gain(int32_t level) { return std::pow(10.0, level / 2000.0); }

// One line of the render timeline.
struct TimelineEvent {
  int64_t WavMs = 0;
  int32_t OnAir = -1;
  std::string Event;
  int Player = 0;
  int Item = 0;
  std::string Type, Ident;
  int32_t Planned = -1;
  int32_t Level = 0;
};

inline int32_t TimeOfDay(const std::string& s) {
  int h = 0, m = 0, sec = 0, ms = 0;
  if (std::sscanf(s.c_str(), "%d:%d:%d.%d", &h, &m, &sec, &ms) != 4) return -1;
  return ((h * 60 + m) * 60 + sec) * 1000 + ms;
}

inline std::vector<TimelineEvent> ReadTimeline(const std::filesystem::path& p) {
  std::vector<TimelineEvent> r;
  std::ifstream f(p);
  std::string line;
  std::getline(f, line);  // the header
  while (std::getline(f, line)) {
    std::vector<std::string> c;
    std::istringstream ls(line);
    for (std::string x; std::getline(ls, x, '\t');) c.push_back(x);
    c.resize(10);
    TimelineEvent e;
    e.WavMs = std::atoll(c[0].c_str());
    e.OnAir = TimeOfDay(c[2]);
    e.Event = c[3];
    e.Player = std::atoi(c[4].c_str());
    e.Item = std::atoi(c[5].c_str());
    e.Type = c[6];
    e.Ident = c[7];
    e.Planned = TimeOfDay(c[8]);
    e.Level = std::atoi(c[9].c_str());
    r.push_back(e);
  }
  return r;
}

// The value below which the fraction q of the sorted values lies.
inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - (q > 0));
  return v[k];
}

// A field of /proc/self/status in kB (VmHWM, VmRSS), -1 when unknown.
inline long StatusKb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

}  // namespace pelorix::bench
