#include "audio/AlsaOutput.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>

#include "audio/AudioErrors.h"
#include "audio/RealtimePriority.h"

namespace pelorix {
namespace {

[[noreturn]] void Raise(int code, const std::string& what, int err) {
  throw EDirectXError(code, DirectXErrorText(code) + " (ALSA: " + what + ": " + snd_strerror(err) + ")");
}

std::string StringOf(snd_config_t* def, const char* key) {
  snd_config_t* n = nullptr;
  const char* v = nullptr;
  if (snd_config_search(def, key, &n) >= 0 && snd_config_get_string(n, &v) >= 0 && v) return v;
  return {};
}

std::string Quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// A PCM of the PulseAudio plugin is opened with its own handling of
// underruns off: the plugin would otherwise report each one as an error,
// and the recovery tears its stream down and connects a new one. Without
// it the server simply plays on once sound comes again. Other PCMs open as
// they are configured.
int OpenPcm(snd_pcm_t** pcm, const std::string& name, snd_config_t** own) {
  *own = nullptr;
  snd_config_update();
  snd_config_t* def = nullptr;
  if (snd_config && snd_config_search_definition(snd_config, "pcm", name.c_str(), &def) >= 0) {
    const bool pulse = StringOf(def, "type") == "pulse";
    std::string text;
    if (pulse) {
      text = "pcm.pelorix_pulse { type pulse handle_underrun false";
      const std::string device = StringOf(def, "device");
      const std::string server = StringOf(def, "server");
      if (!device.empty()) text += " device " + Quoted(device);
      if (!server.empty()) text += " server " + Quoted(server);
      text += " }";
    }
    snd_config_delete(def);
    if (pulse) {
      snd_config_t* top = nullptr;
      snd_input_t* in = nullptr;
      if (snd_config_copy(&top, snd_config) >= 0) {
        if (snd_input_buffer_open(&in, text.c_str(), static_cast<ssize_t>(text.size())) >= 0) {
          const int e = snd_config_load(top, in);
          snd_input_close(in);
          if (e >= 0 && snd_pcm_open_lconf(pcm, "pelorix_pulse", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK, top) >= 0) {
            *own = top;
            return 0;
          }
        }
        snd_config_delete(top);
      }
    }
  }
  return snd_pcm_open(pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
}

// The name the kernel keeps for a thread of this process.
std::string NazwaWatku(int tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string n;
  std::getline(f, n);
  return n;
}

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string AlsaOutput::PcmName(const std::string& n) {
  const auto open = n.rfind("(hw:");
  if (open != std::string::npos && !n.empty() && n.back() == ')')
    return "plughw:" + n.substr(open + 4, n.size() - open - 5);
  return n;
}

AlsaOutput::AlsaOutput(const std::string& label, const std::string& pcmName, int rate, int channels, double latency)
    : OutputDevice(label, rate, channels) {
  snd_pcm_t* pcm = nullptr;
  const std::vector<int> before = WatkiProcesu();
  int e = OpenPcm(&pcm, pcmName, &config_);
  if (e < 0) Raise(kodywyjscia::NoDriver, "snd_pcm_open " + pcmName, e);
  // A plugin may bring threads of its own that our writes wait for (the
  // PulseAudio plugin's connection to the server): they feed the device as
  // much as ours does, and get the same class.
  // Threads of our own made meanwhile carry the program's name; the
  // plugin's are named by it.
  const std::string program = NazwaWatku(::getpid());
  for (const int tid : WatkiProcesu())
    if (std::find(before.begin(), before.end(), tid) == before.end() && NazwaWatku(tid) != program)
      PrzejdzNaCzasRzeczywisty(kPriorytetMiksowania, tid);
  pcm_ = pcm;
  e = snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                         static_cast<unsigned>(rate), 1, static_cast<unsigned>(latency * 1e6));
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (e >= 0) e = snd_pcm_get_params(pcm, &buffer, &period);
  if (e < 0 || period == 0 || buffer < period) {
    snd_pcm_close(pcm);
    pcm_ = nullptr;
    if (config_) snd_config_delete(config_);
    Raise(kodywyjscia::BadFormat, "snd_pcm_set_params " + pcmName, e < 0 ? e : -EINVAL);
  }
  period_ = period;
  bufferFrames_ = buffer;
  latency_ = static_cast<double>(buffer) / rate;
  block_.assign(static_cast<size_t>(buffer) * static_cast<size_t>(channels), 0.0f);
  std::promise<void> ready;
  auto started = ready.get_future();
  thread_ = std::thread([this, &ready] {
    NoteSchedulingClass(PrzejdzNaCzasRzeczywisty(kPriorytetMiksowania).Opis);
    ready.set_value();
    Run();
  });
  started.wait();
}

AlsaOutput::~AlsaOutput() {
  stop_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
  if (pcm_) {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
  if (config_) snd_config_delete(config_);
}

bool AlsaOutput::Recover(long error) {
  if (error == -EAGAIN || error == -EINTR) return true;
  if (snd_pcm_recover(pcm_, static_cast<int>(error), 1) >= 0) return true;
  // Gone for good: the sound server stopped, the card was unplugged.
  MarkLost();
  return false;
}

void AlsaOutput::Run() {
  const int channels = Channels();
  const double framesPerMicro = SampleRate() / 1e6;
  const int waitMs = static_cast<int>(period_ * 1000 / static_cast<unsigned long>(SampleRate())) + 1;
  // When the frames queued at the last write run out (µs); armed once the
  // device has taken sound after it was prepared (a sound server may start
  // playing a new stream only after a while, and nothing is missed then).
  int64_t runsDryAt = 0;
  snd_pcm_sframes_t freeAfterWrite = -1;
  bool armed = false;
  int shortWaits = 0;
  // An underrun of `late` µs: counted (unless only silence was due: a
  // sound server that stalls while nothing plays costs nothing), and the
  // sound the device should have played meanwhile is mixed and dropped, so
  // what comes next sounds when it was due and every position stays right.
  // Longer than a second is not this thread coming late but the device
  // standing still (a sound server takes that long to start playing a new
  // stream while its sink renders far ahead): nothing of ours was missed.
  const auto underrun = [&](int64_t late) {
    armed = false;
    if (late > 1'000'000) return;
    if (AnyPlaying()) NoteUnderrun(late);
    auto missed = static_cast<int64_t>(static_cast<double>(late) * framesPerMicro);
    while (missed > 0) {
      const auto n = static_cast<unsigned long>(std::min<int64_t>(missed, static_cast<int64_t>(bufferFrames_)));
      Mix(block_.data(), n);
      missed -= static_cast<int64_t>(n);
    }
  };
  while (!stop_.load(std::memory_order_acquire)) {
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    if (avail < 0) {
      if (avail == -EPIPE && armed) underrun(std::max<int64_t>(0, NowMicros() - runsDryAt));
      if (!Recover(avail)) return;
      continue;
    }
    if (freeAfterWrite >= 0 && avail > freeAfterWrite) armed = true;
    if (static_cast<unsigned long>(avail) < period_) {
      // Bounded: a plugin whose descriptor is never woken is looked at
      // again after a period anyway. One that wakes without room for a
      // period is given a millisecond, so this real-time thread never spins.
      if (++shortWaits > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      else
        snd_pcm_wait(pcm_, waitMs);
      continue;
    }
    shortWaits = 0;
    HoldIfAsked();
    const int64_t now = NowMicros();
    // Later than the queued sound lasted: the device played nothing for
    // the difference (a plugin that hides its underruns is caught here too).
    if (armed && now > runsDryAt + 2000) underrun(now - runsDryAt);
    const auto frames = static_cast<snd_pcm_uframes_t>(std::min<snd_pcm_sframes_t>(
        avail - avail % static_cast<snd_pcm_sframes_t>(period_), static_cast<snd_pcm_sframes_t>(bufferFrames_)));
    Mix(block_.data(), frames);
    const float* p = block_.data();
    snd_pcm_uframes_t left = frames;
    bool gone = false;
    while (left > 0 && !stop_.load(std::memory_order_acquire)) {
      const snd_pcm_sframes_t w = snd_pcm_writei(pcm_, p, left);
      if (w >= 0) {
        p += static_cast<size_t>(w) * static_cast<size_t>(channels);
        left -= static_cast<snd_pcm_uframes_t>(w);
        if (w == 0) snd_pcm_wait(pcm_, waitMs);
        continue;
      }
      if (w == -EAGAIN) {
        snd_pcm_wait(pcm_, waitMs);
        continue;
      }
      // The device ran dry while this block was made: counted, and the
      // block is written again after the recovery.
      if (w == -EPIPE && armed) underrun(std::max<int64_t>(0, NowMicros() - runsDryAt));
      if (!Recover(w)) {
        gone = true;
        break;
      }
    }
    if (gone) return;
    // The buffer now holds what was queued plus this block.
    snd_pcm_sframes_t freeNow = snd_pcm_avail_update(pcm_);
    if (freeNow < 0) freeNow = 0;
    freeAfterWrite = freeNow;
    const auto queued =
        static_cast<int64_t>(bufferFrames_) - std::min<int64_t>(freeNow, static_cast<int64_t>(bufferFrames_));
    runsDryAt = NowMicros() + static_cast<int64_t>(static_cast<double>(queued) / framesPerMicro);
  }
}

}  // namespace pelorix
