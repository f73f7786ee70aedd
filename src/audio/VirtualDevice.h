#pragma once
// Sound devices without hardware. The virtual device's play cursors move
// only when its clock advances (with the simulated clock: deterministic and
// faster than real time); it can keep what it mixes in memory or write it
// to a WAV file, and keeps a trace of every volume set on its buffers. The
// null device is a virtual device that keeps nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "core/ClockPort.h"

struct sf_private_tag;

namespace pelorix {

struct VolumeTraceEntry {
  int64_t Ms;         // clock time since the backend was made
  std::string Label;  // the buffer's label
  int32_t Volume;
};

// What one virtual device did, kept across its openings.
struct VirtualDeviceRecord {
  int OpenCount = 0;
  int64_t FramesMixed = 0;        // since the backend was made, while open
  bool Capture = false;           // keep the mix in Captured
  std::vector<int16_t> Captured;  // interleaved stereo, 16-bit
  std::vector<VolumeTraceEntry> Volumes;
  sf_private_tag* WavFile = nullptr;
  // Takes what the device mixes (interleaved stereo, 16-bit), when set.
  std::function<void(const int16_t* pcm, size_t frames)> Sink;
};

class SimulatedClock;

class VirtualBackend : public AudioBackend {
 public:
  // deviceCount devices named "Virtual 1".., each mixing stereo at rate,
  // in steps of stepMs of clock time.
  VirtualBackend(ClockPort& clock, int deviceCount = 2, int rate = 44100, int stepMs = 10);
  ~VirtualBackend() override;

  const std::vector<DeviceInfo>& OutputDevices() const override { return devices_; }
  std::shared_ptr<OutputDevice> OpenOutput(int index, int preferredRate) override;
  std::shared_ptr<OutputDevice> OpenOutputAnew(int index, int preferredRate) override;

  VirtualDeviceRecord& Record(int index) { return records_.at(index); }
  // Writes what device index mixes from now on to a 16-bit stereo WAV file.
  bool WriteToWav(int index, const std::string& path);
  // Makes the open device at index fail as a device that went away does.
  void LoseDevice(int index);
  int Rate() const { return rate_; }
  // Milliseconds of clock time since the backend was made.
  int64_t ElapsedMs() const;

 protected:
  void SetNames(const std::string& prefix);

 private:
  class Device;
  ClockPort& clock_;
  // The same clock when it is simulated: its time read without the
  // calendar (a render's device steps read it millions of times).
  const SimulatedClock* simulated_;
  int rate_;
  int stepMs_;
  int64_t startMs_;
  std::vector<DeviceInfo> devices_;
  std::vector<VirtualDeviceRecord> records_;
  std::map<int, std::weak_ptr<Device>> open_;
};

// One device that takes sound in real time (on its clock) and drops it.
class NullBackend : public VirtualBackend {
 public:
  explicit NullBackend(ClockPort& clock);
};

}  // namespace pelorix
