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

namespace pelorix {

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
  // PortAudio's number of input device index, or -1.
  int InputDeviceId(int index) const;

 private:
  class Stream;
  bool available_ = false;
  std::string initError_;
  std::vector<DeviceInfo> outputs_, inputs_;
  std::vector<int> outputIds_, inputIds_;  // PortAudio device numbers
  std::map<int, std::weak_ptr<Stream>> open_;
};

}  // namespace pelorix
