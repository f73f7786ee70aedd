// The stream of the air: what encoding an hour of air as 128 kbit/s MP3
// costs against decoding the same hour; the sound callback with the stream
// tapping it against without; and how long after an item's first sample
// a real Icecast server takes its title.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "MixBench.h"
#include "audio/AudioFileReader.h"
#include "audio/OutputDevice.h"
#include "stream/KoderMp3.h"
#include "stream/StrumienAnteny.h"
#include "support/Icecast.h"

using namespace pelorix;

namespace {

// Frames per second for the synthetic air, the encoder, the stream's frame positions and every
// frame-to-time conversion below.
constexpr int kRate = 44100;

// Music-like stereo: a few tones moving in level, and some noise.
std::vector<float> Muzyka(int seconds) {
  // Interleaved stereo, two floats per frame: 300 s gives 300 × 44,100 × 2 = 26,460,000 floats.
  std::vector<float> v(static_cast<size_t>(seconds) * kRate * 2);
  // A fixed seed gives the same noise on every run of the same build, so each run encodes the same
  // samples.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> szum(-0.05f, 0.05f);
  for (size_t i = 0; i < v.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The 220 Hz tone's level moves between 0.06 and 0.3; with 0.2 and 0.1 for the other tones and
    // at most 0.05 of noise, a sample stays within ±0.65, well short of clipping.
    const double s = 0.3 * std::sin(2 * M_PI * 220 * t) * (0.6 + 0.4 * std::sin(t)) + 0.2 * std::sin(2 * M_PI * 660 * t) +
                     0.1 * std::sin(2 * M_PI * 1320 * t * (1 + 0.01 * std::sin(3 * t)));
    v[2 * i] = static_cast<float>(s) + szum(gen);
    // The right channel is 0.9 of the left with its own noise draws, so the two channels are never
    // identical.
    v[2 * i + 1] = static_cast<float>(0.9 * s) + szum(gen);
  }
  return v;
}

// Times 4000 mixes of frames frames by the calling thread's CPU and returns the 99th percentile:
// sorted index 4000 × 99 / 100 = 3960.
double P99Mixu(bench::BenchDevice& dev, std::vector<float>& out, int frames) {
  std::vector<double> cpu;
  for (int i = 0; i < 4000; ++i) {
    const double c0 = bench::ThreadSeconds();
    dev.Mix(out.data(), static_cast<unsigned long>(frames));
    cpu.push_back(bench::ThreadSeconds() - c0);
    // At about the pace of a sound card, so the stream's thread keeps up.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::sort(cpu.begin(), cpu.end());
  return cpu[cpu.size() * 99 / 100];
}

}  // namespace

int main() {
  bench::ScratchDir dir;

  // 1. Encoding against decoding, five minutes of air.
  constexpr int kSekundy = 300;
  const std::vector<float> muzyka = Muzyka(kSekundy);
  std::vector<uint8_t> mp3;
  const double kodowanie = bench::Fastest(2, [&] {
    // Cleared on each pass, so the file written below holds one encoding, not two appended.
    mp3.clear();
    KoderMp3 k(kRate, 128);
    // Fed in blocks of 1024 frames; 300 s is 13,230,000 frames, so 12,919 full blocks and a last
    // one of 944.
    for (size_t i = 0; i < muzyka.size() / 2; i += 1024)
      k.Koduj(muzyka.data() + 2 * i, static_cast<int>(std::min<size_t>(1024, muzyka.size() / 2 - i)), mp3);
  });
  const auto plik = dir.Path() / "air.mp3";
  bench::WriteFile(plik, std::string(mp3.begin(), mp3.end()));
  const double dekodowanie = bench::Fastest(2, [&] {
    TAudioFileReader r(plik.string());
    std::vector<uint8_t> buf(64 * 1024);
    // Reads until Read returns 0 or less and discards the bytes: only the decoding's cost counts.
    while (r.Read(buf.data(), static_cast<uint32_t>(buf.size())) > 0) {
    }
  });
  std::printf("stream: MP3 128 kbit/s of %d s of air\n", kSekundy);
  // CPU seconds per second of air as a percentage, which is the same share for an hour: e.g. 1.5 s
  // over 300 s is 0.5 %.
  std::printf("  encoding: %.3f s CPU = %.2f %% of one core per hour of air (goal <= 2 %%)\n", kodowanie,
              100 * kodowanie / kSekundy);
  std::printf("  decoding the same (baseline): %.3f s CPU; encoding / decoding = %.2f\n", dekodowanie,
              kodowanie / dekodowanie);

  // 2. The sound callback's p99 with and without the stream (no server:
  // the stream's thread takes and drops what comes).
  {
    auto dev = std::make_shared<bench::BenchDevice>();
    std::vector<std::unique_ptr<SoundBuffer>> bufory;
    for (int i = 0; i < 5; ++i) bufory.push_back(bench::MakeBuffer(dev, kRate, 0));
    std::vector<float> out(512 * 2);
    AdresStrumienia a;
    a.Serwer = "127.0.0.1";
    // A port with nothing listening, so the stream never connects and only its taking and dropping
    // of the mix is measured.
    a.Port = test::FreePort();
    StrumienAnteny strumien(a);
    double bez = 1e9, z = 1e9;
    // Without and with alternate over three rounds, and each keeps its lowest p99, so one noisy
    // round does not decide the ratio.
    for (int runda = 0; runda < 3; ++runda) {
      dev->UstawOdbior(nullptr, 0);
      bez = std::min(bez, P99Mixu(*dev, out, 512));
      dev->UstawOdbior(&strumien, 0);
      z = std::min(z, P99Mixu(*dev, out, 512));
    }
    // Detached before the block ends: strumien, declared after dev, is destroyed first, and dev
    // must not be left holding its address.
    dev->UstawOdbior(nullptr, 0);
    std::printf("  callback p99 (512 frames, 5 channels, thread CPU): without the stream %.1f us, with it %.1f us, "
                "ratio %.2f (goal: unchanged within noise)\n",
                bez * 1e6, z * 1e6, z / bez);
  }

  // 3. Titles on a real server: the mix fed in real time, a title at a
  // frame every 1.5 s.
  if (!test::IcecastServer::Installed()) {
    std::printf("  title latency: icecast2 is not installed\n");
    return 0;
  }
  test::IcecastServer server;
  if (!server.Start()) {
    std::printf("  title latency: the server did not start\n");
    return 1;
  }
  AdresStrumienia a;
  a.Serwer = "127.0.0.1";
  a.Port = server.Port();
  a.Punkt = "/bench.mp3";
  a.Haslo = server.Password();
  StrumienAnteny strumien(a);
  std::vector<double> opoznienia;
  const auto start = std::chrono::steady_clock::now();
  int64_t ramka = 0;
  // The first title falls at frame 88,200, then every 66,150 frames (1.5 s).
  int64_t nastepnyTytul = kRate * 2;  // then every 1.5 s
  int numer = 0;
  const double cpu0 = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
  }();
  const double karmienie0 = bench::ThreadSeconds();
  constexpr int kCzas = 30;
  // 30 s of air: 1,323,000 frames.
  while (ramka < int64_t{kCzas} * kRate) {
    // The frames real time says are due; only whole 512-frame blocks up to it are fed, so the feed
    // keeps the pace of a sound card.
    const auto due = static_cast<int64_t>(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * kRate);
    while (ramka + 512 <= due) {
      // The title goes with the block holding its frame: frame 88,200 lies in the block starting
      // at 88,064 (172 × 512) and is passed as the title's exact frame.
      if (ramka <= nastepnyTytul && nastepnyTytul < ramka + 512) {
        strumien.UstawTytul("Tytuł " + std::to_string(++numer), 0, nastepnyTytul);
        nastepnyTytul += kRate * 3 / 2;
      }
      // The source offset wraps modulo the frame count less 512, so a 512-frame read never runs
      // past the end of muzyka.
      strumien.Odbierz(0, muzyka.data() + 2 * (ramka % (muzyka.size() / 2 - 512)), 512, 2, kRate, ramka);
      ramka += 512;
    }
    const int64_t wyslane = strumien.TytulyWyslane();
    // At most one latency is collected per 5 ms pass, taken when the count of titles sent exceeds
    // those recorded.
    if (static_cast<int64_t>(opoznienia.size()) < wyslane) opoznienia.push_back(strumien.OpoznienieTytulu() / 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double karmienie = bench::ThreadSeconds() - karmienie0;
  const double cpu = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
  }() - cpu0 - karmienie;
  std::printf("  the whole stream (encoding, sending, 10 ms polling) to a local Icecast: %.2f %% of one core "
              "(%d s of air, %lld frames sent, %lld dropped, connected: %s)\n",
              100 * cpu / kCzas, kCzas, static_cast<long long>(strumien.RamkiWyslane()),
              static_cast<long long>(strumien.RamkiPorzucone()), strumien.Polaczony() ? "yes" : "no");
  if (opoznienia.empty()) {
    std::printf("  title latency: no title reached the server\n");
    return 1;
  }
  // After sorting, index size/2 is the median, the upper of the two middle values for an even
  // count.
  std::sort(opoznienia.begin(), opoznienia.end());
  std::printf("  title taken by the server after its first frame was mixed: median %.1f ms, max %.1f ms over %zu "
              "titles (goal <= 50 ms)\n",
              opoznienia[opoznienia.size() / 2], opoznienia.back(), opoznienia.size());
  return 0;
}
