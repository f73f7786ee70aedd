#pragma once
// An open sound output shared by every mixer bound to it, and the looping
// buffers of the channels playing on it. The device's mixing thread (the
// sound callback, or the simulated clock for the virtual device) mixes all
// playing buffers in software; it never blocks and never allocates.
// Everything else runs on the user-interface thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/WaveFormat.h"

struct soxr;

namespace pelorix {

class OutputDevice;

// Takes what a device mixes, on the device's mixing thread (a stream of the
// air, say): it must neither block nor allocate. source is the number the
// device was tapped with; firstFrame the device frame of frames[0].
class OdbiorMiksu {
 public:
  virtual ~OdbiorMiksu() = default;
  virtual void Odbierz(int source, const float* frames, unsigned long count, int channels, int rate,
                       int64_t firstFrame) = 0;
};

// One channel's looping buffer on a device: BufferBytes of PCM in the
// file's format, a play cursor that wraps, a volume in hundredths of a dB
// (0 full, -10000 silent) and a pan (-10000 left only .. 10000 right only).
class SoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<OutputDevice> device, const WaveFormat& format, uint32_t bytes);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  uint8_t* Data() { return data_.data(); }
  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
  const WaveFormat& Format() const { return format_; }
  OutputDevice& Device() { return *device_; }

  // Makes what was written into Data() visible to the mixing thread.
  void Publish();
  uint32_t PlayCursor() const { return cursor_.load(std::memory_order_acquire); }
  // Only while stopped.
  void SetPlayCursor(uint32_t pos);
  void Play();
  // Plays from the device frame given (a count of FramesMixed): frames the
  // device mixes before it get nothing of this buffer, so the first sample
  // sounds exactly there. A frame already mixed plays at once.
  void PlayAt(int64_t deviceFrame);
  // Device frames still to be mixed before the first sample sounds (0 once
  // it sounds).
  int64_t PendingFrames() const;
  // Returns once the mixing thread no longer reads the buffer.
  void Stop();
  bool Playing() const { return playing_.load(std::memory_order_acquire); }
  void SetVolume(int32_t hundredthsDb);
  // The volume from the device frame given on (a count of FramesMixed),
  // exactly there: the frames mixed before it keep the volume they had. A
  // frame already mixed takes it at once. A later SetVolume or SetVolumeAt
  // replaces a change still to come.
  void SetVolumeAt(int32_t hundredthsDb, int64_t deviceFrame);
  void SetPan(int32_t pan);
  // A constant linear gain of the recording itself (loudness
  // normalisation), applied under the volume and the pan.
  void SetTrim(float linear);
  float Trim() const { return trim_; }
  int32_t Volume() const { return volume_; }

  // A name for traces (the output it serves).
  std::string Label;

  // Mixing thread: adds frames of this buffer, at the device rate, into out
  // (interleaved, outChannels wide) and moves the cursor; firstFrame is the
  // device frame of out[0].
  void MixInto(float* out, int frames, int outChannels, int64_t firstFrame = 0);

 private:
  float SampleAt(uint32_t byteOffset) const;
  // Mixing thread: frames of the ring into out with the gains given.
  void MixFrames(float* out, int frames, int outChannels, float gl, float gr);
  // Mixing thread: the volume change due at or before frame takes effect.
  void TakePendingGains(int64_t frame);
  // The resampler's input: the next frames of the ring from feed_ on.
  static size_t FeedResampler(void* self, const void** data, size_t frames);
  void ApplyGains();

  std::shared_ptr<OutputDevice> device_;
  WaveFormat format_;
  std::vector<uint8_t> data_;
  std::atomic<uint32_t> cursor_{0};
  std::atomic<bool> playing_{false};
  std::atomic<int64_t> startFrame_{0};
  std::atomic<uint32_t> published_{0};
  std::atomic<float> gainL_{1.0f};
  std::atomic<float> gainR_{1.0f};
  // A volume change still to come: its frame (kNoFrame: none) and gains.
  static constexpr int64_t kNoFrame = INT64_MAX;
  std::atomic<int64_t> pendingFrame_{kNoFrame};
  std::atomic<float> pendingL_{1.0f};
  std::atomic<float> pendingR_{1.0f};
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  float trim_ = 1.0f;
  // Resampling to the device rate.
  soxr* resampler_ = nullptr;
  double ratio_ = 1.0;  // device rate / file rate
  std::vector<float> srcIn_;
  std::vector<float> srcOut_;
  bool needsReset_ = false;
  uint32_t feed_ = 0;    // where the resampler reads next (bytes)
  double heard_ = 0.0;   // the frame being heard, with its fraction
};

// The largest block the mixing thread works on at once.
constexpr int kMixChunkFrames = 1024;

class OutputDevice {
 public:
  OutputDevice(std::string name, int sampleRate, int channels);
  virtual ~OutputDevice() = default;
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // The device went away (unplugged, sound server gone): its buffers no
  // longer play and the device must be opened anew.
  bool Lost() const { return lost_.load(std::memory_order_acquire); }

  // User-interface thread. Attach fails (false) when every slot is taken.
  bool Attach(SoundBuffer* buffer);
  void Detach(SoundBuffer* buffer);
  // Returns once a mixing pass running now has ended.
  void WaitForMixPass() const;
  // Called when a buffer's volume is set; the virtual device keeps a trace.
  virtual void NoteVolume(const SoundBuffer&, int32_t) {}
  // Frames mixed since the device opened (what the play cursors follow).
  int64_t FramesMixed() const { return framesMixed_.load(std::memory_order_acquire); }
  // How long a mixed frame takes to be heard: the output latency the sound
  // system reports for the stream, in seconds (0 for the virtual device).
  virtual double OutputLatency() const { return 0.0; }

  // Underruns: times the device ran out of sound because the mixing thread
  // came late. Each is counted once, with its length when known.
  int64_t Underruns() const { return underruns_.load(std::memory_order_acquire); }
  // User-interface thread: the lengths in microseconds (-1 when unknown) of
  // the underruns not taken yet, oldest first.
  std::vector<int64_t> TakeUnderruns();
  // The scheduling class the mixing thread got ("SCHED_FIFO 20", ...);
  // empty until the thread has asked (the virtual device never asks).
  std::string SchedulingClass() const;
  // Tests and the load benchmark: the mixing thread sleeps that long before
  // its next pass, as a thread held up by a busy machine would.
  void HoldMixing(int ms) { hold_.store(ms, std::memory_order_release); }
  // User-interface thread: every mixed block also goes to receiver (as
  // source), or to none. Returns once the receiver given before is no
  // longer called.
  void UstawOdbior(OdbiorMiksu* receiver, int source);

 protected:
  // Mixing thread: an underrun of that many microseconds (-1 unknown).
  void NoteUnderrun(int64_t micros);
  // Mixing thread, once: what PrzejdzNaCzasRzeczywisty reported.
  void NoteSchedulingClass(const std::string& text);
  // Mixing thread: honours HoldMixing.
  void HoldIfAsked();

  // Mixing thread: the sum of every playing buffer, frames at the device
  // rate, interleaved Channels() wide.
  void Mix(float* out, unsigned long frames);
  // The same added to what out holds already.
  void MixAdd(float* out, unsigned long frames);
  // Mixing thread: whether a buffer plays on the device now.
  bool AnyPlaying();
  // Mixing thread: frames counted as mixed without mixing them, for a pass
  // in which no buffer plays (their sum is silence).
  void CountSilence(unsigned long frames);
  void MarkLost() { lost_.store(true, std::memory_order_release); }

 private:
  static constexpr int kSlots = 64;
  std::string name_;
  int sampleRate_;
  int channels_;
  std::atomic<bool> lost_{false};
  std::array<std::atomic<SoundBuffer*>, kSlots> slots_{};
  std::atomic<int> attached_{0};  // buffers in slots_
  std::atomic<int> mixing_{0};
  std::atomic<int64_t> framesMixed_{0};
  std::atomic<int> hold_{0};
  std::atomic<OdbiorMiksu*> odbior_{nullptr};
  std::atomic<int> odbiorZrodlo_{0};
  std::atomic<int64_t> underruns_{0};
  // Lengths of underruns for the user-interface thread: one writer (the
  // mixing thread), one reader; beyond its capacity lengths are only counted.
  static constexpr int kUnderrunRing = 64;
  std::array<std::atomic<int64_t>, kUnderrunRing> underrunLengths_{};
  std::atomic<uint32_t> underrunHead_{0};
  uint32_t underrunTail_ = 0;
  std::array<char, 192> schedulingClass_{};
  std::atomic<bool> schedulingKnown_{false};
};

// Hundredths of a dB as a linear gain; -10000 and below is silence.
float GainOfVolume(int32_t hundredthsDb);

}  // namespace pelorix
