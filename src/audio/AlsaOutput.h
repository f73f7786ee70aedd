#pragma once
// An ALSA output device written by a thread of our own. PortAudio's ALSA
// path, after an underrun on a plugin device (the PulseAudio plugin above
// all), can wait for a wake-up that never comes and give up only after
// 2048 polls of a millisecond: two seconds of silence. This thread never
// waits longer than a period without looking: after an underrun it
// recovers the device and writes at once, so an underrun costs only the
// sound it missed. The thread asks for real-time priority.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/OutputDevice.h"

struct _snd_pcm;
struct _snd_config;

namespace pelorix {

class AlsaOutput : public OutputDevice {
 public:
  // Opens the ALSA PCM named (as "default", "pulse", "plughw:0,0") for
  // 32-bit float at the rate and channels given, about latency seconds of
  // buffer, and starts writing silence. Raises EDirectXError.
  AlsaOutput(const std::string& label, const std::string& pcmName, int rate, int channels, double latency);
  ~AlsaOutput() override;
  double OutputLatency() const override { return latency_; }
  // Frames of one period and of the whole buffer, as ALSA granted them.
  unsigned long PeriodFrames() const { return period_; }
  unsigned long BufferFrames() const { return bufferFrames_; }

  // The ALSA PCM name behind a PortAudio ALSA device name: "(hw:X,Y)" at the
  // end becomes "plughw:X,Y" (so ALSA converts the format), any other name
  // is a PCM of the configuration and is taken as it stands.
  static std::string PcmName(const std::string& portAudioName);

 private:
  void Run();
  // False when the device cannot go on (it went away).
  bool Recover(long error);

  _snd_pcm* pcm_ = nullptr;
  _snd_config* config_ = nullptr;  // the configuration the PCM was opened from, when our own
  unsigned long period_ = 0;
  unsigned long bufferFrames_ = 0;
  double latency_ = 0.0;
  std::vector<float> block_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pelorix
