#pragma once
// The real sound devices through PortAudio: one callback stream per
// physical output device, shared by every mixer on it, mixing the channels
// in the callback. Output numbers: 0 the default output, then every output
// device in PortAudio's order. Input numbers likewise.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

struct PaDeviceInfo;

namespace pelorix {

// The output latency asked of every stream, in seconds (the device's own
// low latency when that is higher): low enough that the first sample of a
// start is heard at once, high enough for the mixing callback on a busy
// machine.
constexpr double kOpoznienieWyjscia = 0.05;

class PortAudioBackend : public AudioBackend {
 public:
  PortAudioBackend();
  ~PortAudioBackend() override;
  PortAudioBackend(const PortAudioBackend&) = delete;
  PortAudioBackend& operator=(const PortAudioBackend&) = delete;

  // False when PortAudio could not start; InitError says why.
  bool Available() const { return available_; }
  const std::string& InitError() const { return initError_; }

  const std::vector<DeviceInfo>& OutputDevices() const override { return outputs_; }
  const std::vector<DeviceInfo>& InputDevices() const { return inputs_; }
  std::shared_ptr<OutputDevice> OpenOutput(int index, int preferredRate) override;
  std::shared_ptr<OutputDevice> OpenOutputAnew(int index, int preferredRate) override;
  // Streams opened since the backend started.
  int StreamsOpened() const { return streamsOpened_; }
  // Underruns of the shared streams open now.
  int64_t OutputUnderflows() const;
  // The latency a stream on the device is opened with.
  static double StreamLatency(const PaDeviceInfo* d);
  // PortAudio's number of input device index, or -1.
  int InputDeviceId(int index) const;

 private:
  class Stream;
  std::shared_ptr<OutputDevice> Open(int index, int preferredRate, bool anew);
  bool available_ = false;
  int streamsOpened_ = 0;
  std::string initError_;
  std::vector<DeviceInfo> outputs_, inputs_;
  std::vector<int> outputIds_, inputIds_;  // PortAudio device numbers
  std::map<int, std::weak_ptr<OutputDevice>> open_;
};

}  // namespace pelorix
