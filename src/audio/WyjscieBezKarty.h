#pragma once
// An output without a sound card: its mixing thread runs on the system
// clock, in real time, and what it mixes is heard nowhere but by the
// receiver of its mix (the stream of a streaming-only machine).
#include <atomic>
#include <thread>
#include <vector>

#include "audio/OutputDevice.h"

namespace pelorix {

class WyjscieBezKarty : public OutputDevice {
 public:
  WyjscieBezKarty(int sampleRate, int channels);
  ~WyjscieBezKarty() override;

 private:
  void Run();
  std::vector<float> block_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pelorix
