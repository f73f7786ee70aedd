/*
 * Feeds the mixer without a sound card. The constructor starts a thread that, every 10 ms, mixes
 * as many frames as the steady clock says are due since the start into a scratch block, at most
 * kMixChunkFrames per Mix call. The destructor sets the stop flag and joins the thread.
 */
#include "audio/WyjscieBezKarty.h"

#include <algorithm>
#include <chrono>

namespace pelorix {

WyjscieBezKarty::WyjscieBezKarty(int sampleRate, int channels)
    : OutputDevice("Bez karty dźwiękowej", sampleRate, channels),
      block_(static_cast<size_t>(kMixChunkFrames) * static_cast<size_t>(channels)) {
  thread_ = std::thread([this] { Run(); });
}

WyjscieBezKarty::~WyjscieBezKarty() {
  stop_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

void WyjscieBezKarty::Run() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int64_t mixed = 0;
  while (!stop_.load(std::memory_order_acquire)) {
    HoldIfAsked();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    // For example, at 48000 Hz after 0.5 s, due is 500000 * 48000 / 1000000 = 24000 frames.
    const int64_t due = elapsed * SampleRate() / 1'000'000;
    // Every frame the clock has passed is mixed, so positions follow the
    // clock as they would on a card.
    while (mixed < due && !stop_.load(std::memory_order_acquire)) {
      const auto n = static_cast<unsigned long>(std::min<int64_t>(due - mixed, kMixChunkFrames));
      Mix(block_.data(), n);
      mixed += static_cast<int64_t>(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace pelorix
