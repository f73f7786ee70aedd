// The first start after the program opens, on the real sound server (run
// through scripts/with-pulseaudio): the time from the start command to the
// first sample that reaches the server's null sink. Once with
// the outputs opened at start-up (as the program does), once with a device
// opened by the start itself (the baseline: what a start costs when the
// stream opens on demand). Without a server it says so and measures
// nothing.
#include <portaudio.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "BenchSupport.h"
#include "EngineBench.h"
#include "audio/DSMixer.h"
#include "audio/Outputs.h"
#include "audio/PortAudioBackend.h"
#include "core/RealTimeLoop.h"

using namespace pelorix;
using namespace pelorix::bench;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The server's default source (the null sink's monitor) captured through
// PortAudio: the moment of the first sample above -40 dBFS, on the steady
// clock, from the capture's own time stamps (the time the sample entered
// the capture, not the time the callback ran).
class Listener {
 public:
  Listener() {
    Pa_Initialize();
    if (Pa_OpenDefaultStream(&stream_, 1, 0, paFloat32, 44100, paFramesPerBufferUnspecified, &Callback, this) != paNoError)
      stream_ = nullptr;
    if (stream_ && Pa_StartStream(stream_) != paNoError) {
      Pa_CloseStream(stream_);
      stream_ = nullptr;
    }
    if (stream_)
      if (const PaStreamInfo* i = Pa_GetStreamInfo(stream_)) inputLatency_ = i->inputLatency;
  }
  ~Listener() {
    if (stream_) {
      Pa_StopStream(stream_);
      Pa_CloseStream(stream_);
    }
    Pa_Terminate();
  }
  bool Running() const { return stream_ != nullptr; }
  // Steady-clock seconds of the first loud sample, or a negative number.
  double Heard() const { return heard_.load(); }
  void Reset() { heard_.store(-1); }
  double InputLatency() const { return inputLatency_; }

 private:
  static int Callback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo* t,
                      PaStreamCallbackFlags, void* user) {
    auto* self = static_cast<Listener*>(user);
    const double now = Now();
    const auto* in = static_cast<const float*>(input);
    if (in && self->heard_.load() < 0)
      for (unsigned long i = 0; i < frames; ++i)
        if (std::fabs(in[i]) > 0.01f) {
          // When the sample was captured, on the stream's clock, then on ours.
          const double captured = t->inputBufferAdcTime + static_cast<double>(i) / 44100;
          self->heard_.store(now - (t->currentTime - captured));
          break;
        }
    return paContinue;
  }
  PaStream* stream_ = nullptr;
  double inputLatency_ = 0;
  std::atomic<double> heard_{-1};
};

// One start: from the start command to the first sound captured, in ms;
// the stream's reported latency in latencyMs.
double OneStart(Listener& ear, const std::filesystem::path& dir, bool openedBefore, double& latencyMs) {
  RealTimeLoop loop;
  PortAudioBackend backend;
  if (!backend.Available()) return -1;
  EmisjaMix e;
  for (int& k : e.Kanal) k = 0;
  e.KanalPFL = 0;
  Wyjscia out(loop, backend);
  out.CreateOutputs(e);
  if (openedBefore) out.OpenDevices();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ear.Reset();
  const double command = Now();
  out.StartOnOutput(1, (dir / "tone.wav").string(), 0, 0);
  latencyMs = out.Kanal(1).LatencyMs();
  for (int i = 0; i < 300 && ear.Heard() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  out.Kanal(1).Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return ear.Heard() < 0 ? -1 : (ear.Heard() - command) * 1000;
}

}  // namespace

int main() {
  const char* sink = std::getenv("PELORIX_PULSE_SINK");
  if (!sink) {
    std::printf("first_start: no sound server (run as scripts/with-pulseaudio scripts/bench first_start); not measured\n");
    return 0;
  }
  ScratchDir dir;
  test::WriteWav16(dir.Path() / "tone.wav", 44100, 1, test::SineSamples(44100 * 2, 1, 44100, 1000, 0.5));
  Listener ear;
  if (!ear.Running()) {
    std::printf("first_start: the server's source cannot be captured  MISSED\n");
    return 0;
  }
  double latency = 0, latencyOnDemand = 0;
  const double onDemand = OneStart(ear, dir.Path(), false, latencyOnDemand);
  const double opened = OneStart(ear, dir.Path(), true, latency);
  if (opened < 0 || onDemand < 0) {
    std::printf("first_start: the tone was not captured  MISSED\n");
    return 0;
  }
  const double goal = 200 + latency;
  std::printf("first_start: start command to the first sample on the sound server (captured from its monitor)\n");
  std::printf("  outputs opened at start-up   : %.0f ms (reported output latency %.1f ms)\n", opened, latency);
  std::printf("  baseline, opened by the start: %.0f ms\n", onDemand);
  std::printf("  ratio to the baseline        : %.2f\n", opened / onDemand);
  std::printf("  opened / goal %.0f ms (200 ms + latency): %.2f %s\n", goal, opened / goal,
              opened <= goal ? "ok" : "MISSED");
  return 0;
}
