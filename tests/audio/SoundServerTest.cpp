// Plays a tone through a mixer channel on the real PortAudio device and
// records what reaches PulseAudio's null sink. Needs the server that
// scripts/with-pulseaudio starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/AudioFixtures.h"
#include "station/StartUp.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/Silnik.h"
#include "audio/AlsaOutput.h"
#include "audio/DSMixer.h"
#include "audio/Outputs.h"
#include "audio/PortAudioBackend.h"
#include "audio/SoundInput.h"
#include "support/ScriptedOperator.h"
#include "core/RealTimeLoop.h"
#include "support/SoundServer.h"
#include "support/TempDir.h"

extern char** environ;

namespace pelorix {
namespace {

using test::Recorder;
using test::SinkLock;


TEST(SoundServer, ToneThroughAMixerChannelReachesTheSink) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  SinkLock lock;

  test::TempDir dir;
  const auto tone = dir / "tone.wav";
  ASSERT_TRUE(test::WriteWav16(tone, 44100, 2, test::SineSamples(44100 * 2, 2, 44100, 1000, 0.5)));
  const auto raw = (dir / "sink.raw").string();

  RealTimeLoop loop;
  PortAudioBackend backend;
  ASSERT_TRUE(backend.Available()) << backend.InitError();
  Recorder rec(sink, raw);
  ASSERT_TRUE(rec.Running());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  TDSMixer mixer(loop, backend);
  TDSMixerChannel channel(mixer);
  channel.Open(tone.string());
  channel.SetVolume(-600);
  channel.Play();
  int afterStop = 0;
  Timer watch(loop, 50, [&] {
    if (!channel.Playing && ++afterStop > 16) loop.Quit();
  });
  Timer guard(loop, 15000, [&] { loop.Quit(); });
  loop.Run();
  EXPECT_EQ(channel.Playing, 0) << "the channel did not stop at the end of its file";
  mixer.Close();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  rec.Stop();

  const std::string bytes = test::ReadBytes(raw);
  const size_t frames = bytes.size() / 4;
  ASSERT_GT(frames, 44100u * 2) << "parec recorded " << frames << " frames";
  std::vector<int16_t> pcm(frames * 2);
  std::memcpy(pcm.data(), bytes.data(), frames * 4);

  // Level of each 10 ms window of the left channel, in dB of full scale (peak).
  const size_t win = 441;
  std::vector<double> db;
  for (size_t w = 0; (w + 1) * win <= frames; ++w) {
    int peak = 0;
    for (size_t i = w * win; i < (w + 1) * win; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[2 * i])));
    db.push_back(peak == 0 ? -200.0 : 20 * std::log10(peak / 32768.0));
  }
  long first = -1, last = -1;
  for (size_t w = 0; w < db.size(); ++w)
    if (db[w] > -40) {
      if (first < 0) first = static_cast<long>(w);
      last = static_cast<long>(w);
    }
  ASSERT_GE(first, 0) << "no tone reached the sink";
  EXPECT_NEAR((last - first + 1) * 10.0, 2000.0, 100.0) << "tone length";
  // 0.5 of full scale at -6 dB: -12.0 dBFS.
  const double expected = 20 * std::log10(0.5) - 6.0;
  for (long w = first + 20; w < last - 20; w += 10) EXPECT_NEAR(db[w], expected, 1.0) << "window " << w;
  // Nothing after the end of the file.
  for (size_t w = static_cast<size_t>(last) + 5; w < db.size(); ++w) ASSERT_LT(db[w], -60.0) << "window " << w;
  EXPECT_GT(db.size(), static_cast<size_t>(last) + 30) << "too little recorded after the stop";
}

TEST(SoundServer, InputDeliversBlocksFromTheDefaultSource) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  if (!std::getenv("PELORIX_PULSE_SINK"))
    GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  SinkLock lock;

  // The server's default source is the null sink's monitor: a tone played
  // on the output comes back on the input.
  test::TempDir dir;
  const auto tone = dir / "tone.wav";
  ASSERT_TRUE(test::WriteWav16(tone, 44100, 2, test::SineSamples(44100 * 5, 2, 44100, 1000, 0.5)));
  RealTimeLoop loop;
  PortAudioBackend backend;
  ASSERT_TRUE(backend.Available());
  test::ScriptedOperator op;
  PortAudioInput driver(backend.InputDeviceId(0));
  WejscieDzwieku in(loop, op, driver);
  int blocks = 0, loud = 0;
  in.PoBloku = [&](const std::vector<uint8_t>& b) {
    EXPECT_EQ(b.size(), 16384u);
    ++blocks;
    if (in.OstatniSzczyt > 8000) ++loud;
  };
  in.Otworz();
  EXPECT_TRUE(op.Shown.empty()) << op.Shown.front();
  ASSERT_TRUE(in.UrzadzenieOtwarte);
  TDSMixer mixer(loop, backend);
  TDSMixerChannel channel(mixer);
  channel.Open(tone.string());
  channel.Play();
  bool closed = false;
  in.PoZamknieciu = [&] {
    closed = true;
    loop.Quit();
  };
  // Capture through ALSA's pulse plugin takes about two seconds to start.
  Timer stop(loop, 4000, [&] { in.Zamykaj(); });
  Timer guard(loop, 9000, [&] { loop.Quit(); });
  loop.Run();
  EXPECT_TRUE(closed);
  EXPECT_GE(blocks, 6);  // 186 ms blocks once capture runs
  EXPECT_GE(loud, 3);
}

// Amplitude of hz in the left channel of 10 ms of 44.1 kHz stereo from frame on.
double Amplitude(const std::vector<int16_t>& pcm, size_t frame, double hz) {
  double re = 0, im = 0;
  for (size_t i = 0; i < 441; ++i) {
    const double v = pcm[2 * (frame + i)] / 32768.0;
    const double a = 2 * M_PI * hz * static_cast<double>(i) / 44100;
    re += v * std::cos(a);
    im += v * std::sin(a);
  }
  return 2 * std::sqrt(re * re + im * im) / 441;
}

// The automat on the real server: timed starts heard where the plan puts
// them, relative to the first item, and the sound without a break at the
// stated output latency.
TEST(SoundServer, TimedStartsAreHeardAtTheirPlannedTimesWithoutUnderruns) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  SinkLock lock;

  test::TempDir dir;
  test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKanal1=0\r\nKanal2=0\r\n"
                                        "Kanal3=0\r\nKanal4=0\r\nKanalPFL=0\r\n");
  RealTimeLoop loop;
  test::ScriptedOperator op;
  Program prog(loop, op);
  StartProgram(prog, dir.Path(), {});
  PortAudioBackend backend;
  ASSERT_TRUE(backend.Available()) << backend.InitError();
  Silnik s(prog, backend);
  s.UtworzWyjscia();
  EXPECT_TRUE(op.Shown.empty()) << op.Shown.front();

  struct Plan {
    const char* ide;
    int32_t emi, trw;
    double hz;
  };
  const Plan plan[] = {{"A", 0, 2000, 1000}, {"B", 1537, 2500, 1500}, {"C", 3311, 2000, 2500}, {"D", 4789, 1500, 3000}};
  Playlista& l = prog.Lista;
  for (const Plan& p : plan) {
    const std::string name = std::string(p.ide) + ".WAV";
    ASSERT_TRUE(test::WriteWav16(dir / name, 44100, 1, test::SineSamples(int64_t{p.trw} * 441 / 10, 1, 44100, p.hz, 0.5)));
    PozycjaType it = test::Item(kTypSND, test::Hms(12, 0, 0) + p.emi, p.trw, p.ide);
    it.Adr = prog.KatalogProgramu + "\\" + name;
    l[++l.Liczba] = it;
  }
  l.Biezaca = l.Nastepna = 1;

  const auto raw = (dir / "sink.raw").string();
  Recorder rec(sink, raw);
  ASSERT_TRUE(rec.Running());
  // Until parec records (it connects slowly on a busy machine).
  for (int i = 0; i < 100 && (!std::filesystem::exists(raw) || std::filesystem::file_size(raw) < 44100 * 4 / 5); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  s.WlaczTimery(true);
  s.PrzelaczAutomat();
  s.Play();
  Timer end(loop, 8000, [&] { loop.Quit(); });
  loop.Run();
  EXPECT_EQ(backend.OutputUnderflows(), 0);
  s.WlaczTimery(false);
  s.ZatrzymajWszystko();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  rec.Stop();

  const std::string bytes = test::ReadBytes(raw);
  const size_t frames = bytes.size() / 4;
  std::vector<int16_t> pcm(frames * 2);
  std::memcpy(pcm.data(), bytes.data(), frames * 4);
  // Where each tone first reaches half of its level, in ms of the
  // recording: a 10 ms window reaches half when the start is at its middle.
  std::vector<double> onset;
  for (const Plan& p : plan) {
    double at = -1;
    for (size_t f = 0; f + 441 < frames; f += 22)
      if (Amplitude(pcm, f, p.hz) >= 0.25) {
        at = (static_cast<double>(f) + 220.5) / 44.1;
        break;
      }
    ASSERT_GE(at, 0) << p.ide << " was not heard";
    onset.push_back(at);
  }
  // Against the plan: the first start (on the operator's command) sets the
  // clock going, the others start by time.
  for (size_t k = 1; k < onset.size(); ++k) {
    std::printf("%s heard %.1f ms after A, planned %d ms\n", plan[k].ide, onset[k] - onset[0], plan[k].emi);
    EXPECT_NEAR(onset[k] - onset[0], plan[k].emi, 50.0) << plan[k].ide;
  }
  // No break in the sound from A to the end of D.
  for (size_t f = static_cast<size_t>((onset[0] + 20) * 44.1); f + 441 < static_cast<size_t>((onset[3] + 1450) * 44.1);
       f += 441) {
    double e = 0;
    for (size_t i = 0; i < 441; ++i) e += std::pow(pcm[2 * (f + i)] / 32768.0, 2);
    ASSERT_GT(10 * std::log10(e / 441 + 1e-20), -40.0) << "a break at " << f / 44.1 << " ms";
  }
}

// Underruns forced by holding the mixing thread, as a busy machine would:
// each silence heard lasts no longer than the hold plus one period (the
// sound queued before the hold covers the rest), every underrun is counted
// with its length, and a start timed after them still sounds on the very
// sample of the playing recording it was planned for.
TEST(SoundServer, AnUnderrunCostsOnlyTheSoundItMissed) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  SinkLock lock;

  // A: 1 kHz for 8 s with a 3 kHz mark from 6.0 s to 6.2 s; B: 2 kHz.
  test::TempDir dir;
  std::vector<int16_t> a = test::SineSamples(44100 * 8, 1, 44100, 1000, 0.4);
  const auto mark = test::SineSamples(44100 / 5, 1, 44100, 3000, 0.4);
  std::copy(mark.begin(), mark.end(), a.begin() + 44100 * 6);
  ASSERT_TRUE(test::WriteWav16(dir / "a.wav", 44100, 1, a));
  ASSERT_TRUE(test::WriteWav16(dir / "b.wav", 44100, 1, test::SineSamples(44100, 1, 44100, 2000, 0.4)));
  const auto raw = (dir / "sink.raw").string();

  RealTimeLoop loop;
  PortAudioBackend backend;
  ASSERT_TRUE(backend.Available()) << backend.InitError();
  Recorder rec(sink, raw);
  ASSERT_TRUE(rec.Running());
  for (int i = 0; i < 100 && (!std::filesystem::exists(raw) || std::filesystem::file_size(raw) < 44100 * 4 / 5); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  TDSMixer mixer(loop, backend);
  TDSMixerChannel ca(mixer), cb(mixer);
  ca.Open((dir / "a.wav").string());
  cb.Open((dir / "b.wav").string());
  ca.Play();
  const std::shared_ptr<OutputDevice> device = mixer.Device();
  ASSERT_TRUE(device);
  const auto* alsa = dynamic_cast<const AlsaOutput*>(device.get());
  const double periodMs = alsa ? alsa->PeriodFrames() * 1000.0 / device->SampleRate() : device->OutputLatency() * 250;
  std::printf("mixing thread: %s, period %.1f ms, latency %.1f ms\n", device->SchedulingClass().c_str(), periodMs,
              device->OutputLatency() * 1000);
  constexpr int kHold = 150;
  int ticks = 0;
  Timer steps(loop, 500, [&] {
    ++ticks;
    if (ticks == 3 || ticks == 6 || ticks == 9) device->HoldMixing(kHold);
    // B is planned for the mark of A: 6000 ms of A, counted in mixed
    // frames (the position heard is the mixed one less the latency).
    if (ticks == 10) cb.PlayIn(6000.0 - ca.PositionExact() - ca.LatencyMs());
    if (ticks == 15) loop.Quit();
  });
  loop.Run();
  const int64_t underruns = device->Underruns();
  const std::vector<int64_t> lengths = device->TakeUnderruns();
  ca.Stop();
  cb.Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  rec.Stop();

  const std::string bytes = test::ReadBytes(raw);
  const size_t frames = bytes.size() / 4;
  std::vector<int16_t> pcm(frames * 2);
  std::memcpy(pcm.data(), bytes.data(), frames * 4);
  // The first 5 ms window from `from` on where hz reaches half its level.
  const auto onset = [&](double hz, size_t from) -> long {
    for (size_t f = from; f + 441 < frames; f += 22)
      if (Amplitude(pcm, f, hz) >= 0.1) return static_cast<long>(f);
    return -1;
  };
  const long startA = onset(1000, 0);
  ASSERT_GE(startA, 0) << "A was not heard";
  const long markA = onset(3000, static_cast<size_t>(startA));
  const long startB = onset(2000, static_cast<size_t>(startA));
  ASSERT_GE(markA, 0) << "the mark of A was not heard";
  ASSERT_GE(startB, 0) << "B was not heard";
  std::printf("B heard %.1f ms after the mark of A\n", (startB - markA) / 44.1);
  EXPECT_NEAR((startB - markA) / 44.1, 0.0, 3.0) << "the timed start is off after the underruns";

  // Silences within A before its mark, in ms (runs of 2 ms windows below a
  // quarter of A's level).
  std::vector<std::pair<double, double>> silences;  // where (ms after A's start), how long
  size_t run = 0;
  for (size_t f = static_cast<size_t>(startA) + 441; f + 88 < static_cast<size_t>(markA); f += 88) {
    double e = 0;
    for (size_t i = 0; i < 88; ++i) e += std::pow(pcm[2 * (f + i)] / 32768.0, 2);
    if (std::sqrt(e / 88) < 0.4 / std::sqrt(2.0) / 4) {
      run += 88;
    } else if (run > 0) {
      silences.emplace_back((f - run - static_cast<size_t>(startA)) / 44.1, run / 44.1);
      run = 0;
    }
  }
  for (const auto& [at, ms] : silences) std::printf("silence of %.1f ms at %.1f ms\n", ms, at);
  EXPECT_GE(silences.size(), 1u) << "the holds caused no underrun at all";
  for (const auto& [at, ms] : silences) EXPECT_LE(ms, kHold + periodMs + 6.0) << "a silence longer than the hold and a period";
  // The sound missed is dropped, not delayed: the mark sounds 6 s after
  // the start of A, as the device's clock counts.
  std::printf("mark of A heard %.1f ms after its start\n", (markA - startA) / 44.1);
  EXPECT_NEAR((markA - startA) / 44.1, 6000.0, 40.0) << "the underruns delayed the sound that followed them";
  EXPECT_GE(underruns, static_cast<int64_t>(silences.size())) << "an underrun heard was not counted";
  ASSERT_EQ(lengths.size(), static_cast<size_t>(underruns));
  for (int64_t us : lengths) {
    EXPECT_GE(us, 0) << "an underrun of unknown length";
    EXPECT_LE(us, (kHold + 20) * 1000) << "an underrun counted longer than the hold";
  }
}

// "KartaZerujJest": every start on a player opens its stream anew, though
// the other outputs hold the same device open.
TEST(SoundServer, KartaZerujJestOpensThePlayersStreamAnew) {
  if (const char* why = std::getenv("PELORIX_PULSE_UNAVAILABLE")) GTEST_SKIP() << "sound server: " << why;
  if (!std::getenv("PELORIX_PULSE_SINK"))
    GTEST_SKIP() << "no PulseAudio server for this run (scripts/test starts one through scripts/with-pulseaudio)";
  SinkLock lock;
  test::TempDir dir;
  ASSERT_TRUE(test::WriteWav16(dir / "tone.wav", 44100, 1, test::SineSamples(44100, 1, 44100, 1000, 0.3)));
  RealTimeLoop loop;
  PortAudioBackend backend;
  ASSERT_TRUE(backend.Available());
  for (const bool zeruj : {false, true}) {
    EmisjaMix e;
    for (int& k : e.Kanal) k = 0;
    e.KanalPFL = 0;
    e.KartaZerujJest = zeruj;
    Wyjscia out(loop, backend);
    out.CreateOutputs(e);
    const int before = backend.StreamsOpened();
    EXPECT_TRUE(out.OpenDevices().empty());
    EXPECT_EQ(backend.StreamsOpened() - before, 1) << "one shared stream for the one device";
    out.StartOnOutput(1, (dir / "tone.wav").string(), 0, -600);
    out.StartOnOutput(1, (dir / "tone.wav").string(), 0, -600);
    EXPECT_EQ(backend.StreamsOpened() - before, zeruj ? 3 : 1) << zeruj;
    EXPECT_EQ(out.Kanal(1).Playing, 1);
    out.Kanal(1).Stop();
  }
}

}  // namespace
}  // namespace pelorix
