#pragma once
// The sound devices as the stream sees them: the devices of the on-air
// players send their mix to the stream as well, and when streaming is on
// and such a device cannot be opened, its players play on an output
// without a sound card, in real time, to the stream alone.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace pelorix {

class StrumienAnteny;

class BackendStrumienia : public AudioBackend {
 public:
  // antena: the numbers of the on-air devices. A null stream passes every
  // call to inner unchanged.
  BackendStrumienia(AudioBackend& inner, StrumienAnteny* stream, std::set<int> antena);
  ~BackendStrumienia() override;
  BackendStrumienia(const BackendStrumienia&) = delete;
  BackendStrumienia& operator=(const BackendStrumienia&) = delete;

  const std::vector<DeviceInfo>& OutputDevices() const override { return inner_.OutputDevices(); }
  std::shared_ptr<OutputDevice> OpenOutput(int index, int preferredRate) override;
  std::shared_ptr<OutputDevice> OpenOutputAnew(int index, int preferredRate) override;

  // The stream's source number of a device, or -1 when it is not on air.
  int Zrodlo(const OutputDevice* device) const;
  // Where the notes go (the event log), user-interface thread.
  std::function<void(const std::string&)> Zapis;

 private:
  std::shared_ptr<OutputDevice> Otworz(int index, int preferredRate, bool anew);
  void Podlacz(const std::shared_ptr<OutputDevice>& device);

  AudioBackend& inner_;
  StrumienAnteny* stream_;
  std::set<int> antena_;
  std::vector<std::weak_ptr<OutputDevice>> zrodla_;
  std::map<int, std::weak_ptr<OutputDevice>> bezKarty_;
  bool zgloszone_ = false;
};

}  // namespace pelorix
