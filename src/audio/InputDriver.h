#pragma once
// The sound input device: mono, 16-bit, 44,100 Hz, recorded into buffers
// the program queues; each buffer comes back when full (or when the device
// is reset), in the order it was queued. The recording thread (the sound
// callback, or the clock for the virtual input) only fills buffers that are
// already queued: it never allocates and never blocks.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClockPort.h"

struct sf_private_tag;

namespace pelorix {

constexpr int kWejscieCzestotliwosc = 44100;
constexpr int kWejscieBajtyBufora = 16384;  // 8,192 samples, about 185.8 ms
constexpr int kWejscieBufory = 3;

class InputDriver {
 public:
  virtual ~InputDriver() = default;
  virtual bool FormatSupported() = 0;
  virtual bool Open() = 0;
  virtual bool Start() = 0;
  // Stops recording and hands every queued buffer back, partly filled.
  virtual void Reset() = 0;
  virtual void Close() = 0;

  // Queues a buffer to record into; false when it cannot be taken.
  bool AddBuffer(std::vector<uint8_t> buffer);
  // The oldest buffer that came back, with the bytes recorded into it.
  bool TakeReturned(std::vector<uint8_t>& buffer, uint32_t& bytesRecorded);
  int Queued() const;

 protected:
  // Recording thread: samples into the queued buffers, oldest first; what
  // finds no buffer is lost.
  void Feed(const int16_t* samples, unsigned long count);
  // After recording has stopped: the buffers still queued come back.
  void ReturnQueued();

 private:
  enum : int { kWolny = 0, kWKolejce = 1, kZwrocony = 2 };
  struct Slot {
    std::vector<uint8_t> Data;
    uint32_t Filled = 0;
    uint64_t Seq = 0;
    std::atomic<int> State{kWolny};
  };
  static constexpr int kSlots = 8;
  std::array<Slot, kSlots> slots_;
  uint64_t nextSeq_ = 1;
  int current_ = -1;  // recording thread's slot
};

// The first input device through PortAudio (number 0: the default input).
class PortAudioInput : public InputDriver {
 public:
  // portAudioDevice: PortAudio's number, -1 for none. PortAudio must be
  // initialised for the life of this object (PortAudioBackend).
  explicit PortAudioInput(int portAudioDevice) : device_(portAudioDevice) {}
  ~PortAudioInput() override;
  bool FormatSupported() override;
  bool Open() override;
  bool Start() override;
  void Reset() override;
  void Close() override;

 private:
  friend struct PortAudioInputCallback;
  int device_;
  void* stream_ = nullptr;
};

// An input that records a WAV file (mono, 16-bit, 44,100 Hz) as it would
// arrive from a microphone, driven by the clock; silence after its end.
class VirtualInput : public InputDriver {
 public:
  VirtualInput(ClockPort& clock, const std::string& wavPath, int stepMs = 10);
  ~VirtualInput() override;
  bool FormatSupported() override { return formatOk_; }
  bool Open() override;
  bool Start() override;
  void Reset() override;
  void Close() override;
  bool FailOpen = false;  // for a test: the device refuses to open

 private:
  void Step();
  ClockPort& clock_;
  std::string path_;
  int stepMs_;
  bool formatOk_ = false;
  sf_private_tag* file_ = nullptr;
  Timer timer_;
  bool running_ = false;
  int64_t startedMs_ = 0;
  int64_t fed_ = 0;
  std::vector<int16_t> scratch_;
};

}  // namespace pelorix
