#pragma once
// The streaming mixer: TDSMixer is one output device, TDSMixerChannel one
// recording playing on it. A channel keeps a 4-second looping buffer topped
// up from its file every 400 ms (on the user-interface thread, from the
// clock port) and maps the buffer's play cursor back to file times, so it
// can tell at any moment which millisecond of the file is heard.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioFileReader.h"
#include "core/ClockPort.h"

namespace pelorix {

class TDSMixerChannel;

enum class TacahBitsPerSample { bs8Bit, bs16Bit };
enum class TacahLevel { lNormal, lPriority, lExclusive };

class TDSMixer {
 public:
  TDSMixer(ClockPort& clock, AudioBackend& backend);
  ~TDSMixer();
  TDSMixer(const TDSMixer&) = delete;
  TDSMixer& operator=(const TDSMixer&) = delete;

  TacahBitsPerSample BitsPerSample = TacahBitsPerSample::bs16Bit;
  bool Stereo = true;
  TacahLevel Level = TacahLevel::lPriority;
  int SpeakerConfig = 4;
  bool Enabled = true;

  int Frequency() const { return frequency_; }
  void SetFrequency(int hz);
  int DeviceIndex() const { return deviceIndex_; }
  // Taken only for an index of the device list.
  void SetDevice(int index);
  // Releases every channel's buffer and the device; the device opens again
  // when a channel next needs it.
  void Close();
  // Opens the device when not open (or when it was lost); raises EDirectXError.
  void OpenDevice();
  // Closes the device and opens it anew for this mixer alone, with empty
  // buffers, even while other mixers hold it; raises EDirectXError.
  void Reopen();
  bool IsOpen() const { return device_ != nullptr; }
  // When the open device went away: every channel's buffer is released and
  // the device let go, as Close does. True when that happened.
  bool DropLostDevice();

  ClockPort& Clock() { return clock_; }
  AudioBackend& Backend() { return backend_; }
  const std::shared_ptr<OutputDevice>& Device() const { return device_; }
  const std::vector<TDSMixerChannel*>& Channels() const { return channels_; }

 private:
  friend class TDSMixerChannel;
  ClockPort& clock_;
  AudioBackend& backend_;
  int frequency_ = 44100;
  int deviceIndex_ = 0;
  std::shared_ptr<OutputDevice> device_;
  std::vector<TDSMixerChannel*> channels_;
};

// Map from buffer bytes to file times: a ring of 50 entries.
class TPositionTimes {
 public:
  struct Entry {
    uint32_t StartPos = 0, EndPos = 0;   // [StartPos, EndPos) in the buffer
    int64_t TimeStart = 0, TimeEnd = 0;  // 100 ns units
  };
  static constexpr int kEntries = 50;
  void Clear();
  // Raises on an inverted time or an empty byte range.
  void Add(uint32_t startPos, uint32_t endPos, int64_t timeStart, int64_t timeEnd);
  // The file time (100 ns) of buffer byte p, from the newest entry that
  // holds it.
  int64_t TimeAt(uint32_t p) const;

 private:
  std::array<Entry, kEntries> entries_{};
  std::array<bool, kEntries> used_{};
  int next_ = 0;
};

class TDSMixerChannel {
 public:
  explicit TDSMixerChannel(TDSMixer& mixer);
  ~TDSMixerChannel();
  TDSMixerChannel(const TDSMixerChannel&) = delete;
  TDSMixerChannel& operator=(const TDSMixerChannel&) = delete;

  // Closes what is open; a non-empty native path opens that file.
  void Open(const std::string& path);
  // The same with a reader opened beforehand (on another thread, say).
  void Open(std::unique_ptr<TAudioFileReader> reader);
  void CloseBuffer();
  void CloseFile();
  void Play();
  // Play with the first sample sounding ms from now (counted in the frames
  // the device mixes), not at the next mixing pass.
  void PlayIn(double ms);
  void Stop();
  // Current playing position in ms: the millisecond of the file being
  // heard, so the mixed position less the device's output latency, and
  // before a start due later, the start less the time still to wait.
  int64_t Position();
  // The same with the part of a millisecond.
  double PositionExact();
  // A start due later has not sounded yet.
  bool Waiting() const { return buffer_ && buffer_->PendingFrames() > 0; }
  // The device's output latency in ms (0 without a device).
  double LatencyMs();
  void SetPosition(int64_t ms);
  void SetStartMs(int64_t ms);
  void SetEndMs(int64_t ms);
  void SetVolume(int32_t hundredthsDb);
  // The volume from ms from now on (counted in the frames the device
  // mixes), exactly there; at once when ms is 0 or less.
  void SetVolumeIn(int32_t hundredthsDb, double ms);
  void SetPan(int32_t pan);
  // The recording's own constant gain (linear, 1 = none): loudness
  // normalisation, under the fades, ducking and crossfades that Volume
  // shapes, so a level change never jumps.
  void SetTrim(float linear);

  // Fields read by the rest of the program.
  uint8_t Playing = 0;
  std::string FileName;
  int32_t Volume = 0;
  int32_t Pan = 0;
  float Trim = 1.0f;
  // A name for the virtual device's traces.
  std::string Nazwa;

  uint32_t SampleRate = 0, Channels = 0, Bits = 0, BlockAlign = 0;
  int64_t LengthMs = 0;
  int64_t StartMs = 0, EndMs = 0;
  static constexpr int64_t BufferMs = 4000;
  uint32_t BufferBytes = 0;
  uint32_t EndMargin = 0;
  uint32_t WritePos = 0;
  int64_t LastRefillTick = 0;
  int64_t EndPos = -1;
  uint8_t Filled = 0;
  uint8_t EndArmed = 0;
  static constexpr int kTimerInterval = 400;

  TDSMixer* Mixer() { return mixer_; }
  TAudioFileReader* Reader() { return reader_.get(); }
  SoundBuffer* Buffer() { return buffer_.get(); }

  // The refill timer's tick (public for a test that drives it).
  void Tick();

 private:
  friend class TDSMixer;
  void CreateBuffer();
  // Play from device frame atFrame, or at once when it is negative.
  void Start(int64_t atFrame);
  void FillRegion(uint32_t o, uint32_t n);
  void Refill();
  // True when the device went away; the buffer is then released.
  bool HandleLostDevice();
  int64_t TickCount() const;
  uint32_t DistanceToEnd(uint32_t p) const;

  TDSMixer* mixer_;
  std::unique_ptr<TAudioFileReader> reader_;
  std::unique_ptr<SoundBuffer> buffer_;
  TPositionTimes times_;
  Timer timer_;
};

}  // namespace pelorix
