#include "audio/PortAudioBackend.h"

#include <portaudio.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "audio/AlsaOutput.h"
#include "audio/AudioErrors.h"
#include "audio/RealtimePriority.h"

// Built with AddressSanitizer (clang says so through __has_feature, GCC
// through __SANITIZE_ADDRESS__), LeakSanitizer is told what is not ours.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIX_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PELORIX_LEAK_CHECKED)
#define PELORIX_LEAK_CHECKED 1
#endif
#ifdef PELORIX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace pelorix {
namespace {

// ALSA reports every odd configuration it meets on standard error while
// PortAudio looks for devices; that is noise for the operator.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

int32_t CodeOf(PaError e) {
  switch (e) {
    case paInvalidDevice:
    case paDeviceUnavailable:
      return kodywyjscia::NoDriver;
    case paInvalidSampleRate:
    case paSampleFormatNotSupported:
    case paInvalidChannelCount:
      return kodywyjscia::BadFormat;
    case paInsufficientMemory:
      return kodywyjscia::OutOfMemory;
    default:
      return kodywyjscia::Generic;
  }
}

[[noreturn]] void Raise(PaError e) {
  const int32_t code = CodeOf(e);
  throw EDirectXError(code, DirectXErrorText(code) + " (PortAudio: " + Pa_GetErrorText(e) + ")");
}

}  // namespace

double PortAudioBackend::StreamLatency(const PaDeviceInfo* d) {
  return std::max(d->defaultLowOutputLatency, kOpoznienieWyjscia);
}

namespace {

DeviceInfo InfoOf(const PaDeviceInfo* d, bool output) {
  DeviceInfo i;
  i.Name = d->name ? d->name : "";
  const PaHostApiInfo* api = Pa_GetHostApiInfo(d->hostApi);
  i.HostApi = api && api->name ? api->name : "";
  i.Channels = output ? d->maxOutputChannels : d->maxInputChannels;
  i.DefaultRate = d->defaultSampleRate;
  i.Latency = output ? PortAudioBackend::StreamLatency(d) : d->defaultLowInputLatency;
  return i;
}

}  // namespace

class PortAudioBackend::Stream : public OutputDevice {
 public:
  Stream(const std::string& name, int device, int rate, int channels, double latency)
      : OutputDevice(name, rate, channels) {
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = channels;
    p.sampleFormat = paFloat32;
    p.suggestedLatency = latency;
    PaError e = Pa_OpenStream(&stream_, nullptr, &p, rate, paFramesPerBufferUnspecified, paNoFlag, &Callback, this);
    if (e != paNoError) Raise(e);
    Pa_SetStreamFinishedCallback(stream_, &Finished);
    e = Pa_StartStream(stream_);
    if (e != paNoError) {
      Pa_CloseStream(stream_);
      Raise(e);
    }
    if (const PaStreamInfo* info = Pa_GetStreamInfo(stream_)) latency_ = info->outputLatency;
  }
  double OutputLatency() const override { return latency_; }
  ~Stream() override {
    closing_ = true;
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
  }

 private:
  static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags flags, void* user) {
    auto* s = static_cast<Stream*>(user);
    if (!s->asked_) {
      s->asked_ = true;
      s->NoteSchedulingClass(PrzejdzNaCzasRzeczywisty(kPriorytetMiksowania).Opis);
    }
    if (flags & paOutputUnderflow) s->NoteUnderrun(-1);
    s->HoldIfAsked();
    s->Mix(static_cast<float*>(output), frames);
    return paContinue;
  }
  static void Finished(void* user) {
    auto* s = static_cast<Stream*>(user);
    // A stream that ends without being stopped lost its device.
    if (!s->closing_) s->MarkLost();
  }

  PaStream* stream_ = nullptr;
  std::atomic<bool> closing_{false};
  double latency_ = 0.0;
  bool asked_ = false;  // the callback's thread has asked for real time
};

PortAudioBackend::PortAudioBackend() {
  QuietStderr quiet;
#ifdef PELORIX_LEAK_CHECKED
  // PortAudio's ALSA scan opens every PCM the ALSA configuration names. The
  // a52 plugin (libasound2-plugins) brings in libavcodec, and with it
  // librsvg, cairo and pixman; pixman's load-time constructor allocates its
  // table of implementations, and when ALSA closes the plugin pixman is
  // unloaded with the only pointer to that table, so LeakSanitizer reports
  // it lost from a module it can no longer name (a suppression by library
  // cannot match it). What this thread allocates during the scan belongs to
  // those libraries: nothing of this program runs inside Pa_Initialize.
  const PaError e = [] {
    __lsan::ScopedDisabler libraryScan;
    return Pa_Initialize();
  }();
#else
  const PaError e = Pa_Initialize();
#endif
  if (e != paNoError) {
    initError_ = Pa_GetErrorText(e);
    return;
  }
  available_ = true;
  const int count = Pa_GetDeviceCount();
  const PaDeviceIndex defOut = Pa_GetDefaultOutputDevice();
  const PaDeviceIndex defIn = Pa_GetDefaultInputDevice();
  DeviceInfo def;
  def.Name = "Default output";
  if (defOut != paNoDevice) {
    def = InfoOf(Pa_GetDeviceInfo(defOut), true);
    def.Name = "Default output (" + def.Name + ")";
  }
  outputs_.push_back(def);
  outputIds_.push_back(defOut);
  DeviceInfo defI;
  defI.Name = "Default input";
  if (defIn != paNoDevice) {
    defI = InfoOf(Pa_GetDeviceInfo(defIn), false);
    defI.Name = "Default input (" + defI.Name + ")";
  }
  inputs_.push_back(defI);
  inputIds_.push_back(defIn);
  for (int i = 0; i < count; ++i) {
    const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
    if (!d) continue;
    if (d->maxOutputChannels > 0) {
      outputs_.push_back(InfoOf(d, true));
      outputIds_.push_back(i);
    }
    if (d->maxInputChannels > 0) {
      inputs_.push_back(InfoOf(d, false));
      inputIds_.push_back(i);
    }
  }
}

PortAudioBackend::~PortAudioBackend() {
  if (available_) Pa_Terminate();
}

int PortAudioBackend::InputDeviceId(int index) const {
  if (index < 0 || index >= static_cast<int>(inputIds_.size())) return -1;
  return inputIds_[index];
}

int64_t PortAudioBackend::OutputUnderflows() const {
  int64_t n = 0;
  for (const auto& [id, w] : open_)
    if (auto s = w.lock()) n += s->Underruns();
  return n;
}

std::shared_ptr<OutputDevice> PortAudioBackend::OpenOutput(int index, int preferredRate) {
  return Open(index, preferredRate, false);
}

std::shared_ptr<OutputDevice> PortAudioBackend::OpenOutputAnew(int index, int preferredRate) {
  return Open(index, preferredRate, true);
}

std::shared_ptr<OutputDevice> PortAudioBackend::Open(int index, int preferredRate, bool anew) {
  if (!available_) throw EDirectXError(kodywyjscia::NoDriver, DirectXErrorText(kodywyjscia::NoDriver) + " (PortAudio: " + initError_ + ")");
  if (index < 0 || index >= static_cast<int>(outputIds_.size()) || outputIds_[index] == paNoDevice)
    throw EDirectXError(kodywyjscia::NoDriver);
  const int id = outputIds_[index];
  if (!anew)
    if (auto s = open_[id].lock(); s && !s->Lost()) return s;

  const PaDeviceInfo* d = Pa_GetDeviceInfo(id);
  if (!d) throw EDirectXError(kodywyjscia::NoDriver);
  const int channels = d->maxOutputChannels >= 2 ? 2 : 1;
  const double latency = StreamLatency(d);
  PaStreamParameters p{};
  p.device = id;
  p.channelCount = channels;
  p.sampleFormat = paFloat32;
  p.suggestedLatency = latency;
  int rate = preferredRate;
  if (Pa_IsFormatSupported(nullptr, &p, rate) != paFormatIsSupported) rate = static_cast<int>(d->defaultSampleRate);
  const std::string name = d->name ? d->name : "";
  std::shared_ptr<OutputDevice> s;
  {
    QuietStderr quiet;
    // ALSA devices are written by a thread of our own (see AlsaOutput);
    // PortAudio's stream serves the other host APIs, an ALSA device our
    // thread cannot open, and PELORIX_PORTAUDIO_ALSA=1 (for comparison).
    const PaHostApiInfo* api = Pa_GetHostApiInfo(d->hostApi);
    const char* viaPortAudio = std::getenv("PELORIX_PORTAUDIO_ALSA");
    if (api && api->type == paALSA && !(viaPortAudio && std::string(viaPortAudio) == "1")) {
      try {
        s = std::make_shared<AlsaOutput>(name, AlsaOutput::PcmName(name), rate, channels, latency);
      } catch (const EDirectXError&) {
        s.reset();
      }
    }
    if (!s) s = std::make_shared<Stream>(name, id, rate, channels, latency);
  }
  ++streamsOpened_;
  // A stream opened anew belongs to its mixer alone; the shared one stays.
  if (!anew || !open_[id].lock()) open_[id] = s;
  return s;
}

}  // namespace pelorix
