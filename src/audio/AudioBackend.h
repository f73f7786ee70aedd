#pragma once
// Where the mixers' sound goes: the list of output devices (0 = the
// system's default output, then the output devices in order) and the open
// device behind each number, shared by every mixer that uses it.
#include <memory>
#include <string>
#include <vector>

#include "audio/OutputDevice.h"

namespace pelorix {

struct DeviceInfo {
  std::string Name;
  std::string HostApi;
  int Channels = 0;
  double DefaultRate = 0;
  double Latency = 0;  // seconds: what an output stream is opened with
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Built once when the backend starts.
  virtual const std::vector<DeviceInfo>& OutputDevices() const = 0;
  // The device with that number, opened when no mixer holds it yet (at the
  // preferred rate when the device takes it). Raises EDirectXError.
  virtual std::shared_ptr<OutputDevice> OpenOutput(int index, int preferredRate) = 0;
  // The device opened again for one mixer alone ("KartaZerujJest"): a new
  // stream with empty buffers, whatever other mixers hold.
  virtual std::shared_ptr<OutputDevice> OpenOutputAnew(int index, int preferredRate) = 0;
};

}  // namespace pelorix
