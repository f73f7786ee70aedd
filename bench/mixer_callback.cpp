// The cost of one sound callback period: 512 frames mixed from five
// playing channels, one of them resampled (48,000 Hz to 44,100 Hz), as a
// share of the period's own duration.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "MixBench.h"
#include "audio/OutputDevice.h"

using namespace pelorix;
using bench::BenchDevice;
using bench::MakeBuffer;

int main() {
  auto dev = std::make_shared<BenchDevice>();
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  for (int i = 0; i < 4; ++i) buffers.push_back(MakeBuffer(dev, 44100, -600));
  buffers.push_back(MakeBuffer(dev, 48000, -600));

  constexpr int kFrames = 512;
  std::vector<float> out(kFrames * 2);
  std::vector<double> ns, cpu;
  // The thread's own CPU time as well: on a shared machine the wall time of
  // a period also holds the time other programs had the core.
  const auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
  };
  for (int i = 0; i < 200; ++i) dev->Mix(out.data(), kFrames);  // warm up
  for (int i = 0; i < 20000; ++i) {
    const double c0 = cpuNow();
    const auto t0 = std::chrono::steady_clock::now();
    dev->Mix(out.data(), kFrames);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(cpuNow() - c0);
    ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  std::sort(ns.begin(), ns.end());
  std::sort(cpu.begin(), cpu.end());
  const double period = kFrames * 1e9 / 44100;
  const double median = ns[ns.size() / 2];
  const double p99 = ns[ns.size() * 99 / 100];
  std::printf("mixer_callback: 512 frames, 5 channels, 1 resampled (period %.2f ms)\n", period / 1e6);
  std::printf("  median: %.1f us = %.3f %% of the period\n", median / 1000, 100 * median / period);
  std::printf("  p99   : %.1f us = %.3f %% of the period (goal: below 2 %%)\n", p99 / 1000, 100 * p99 / period);
  const double cpu99 = cpu[cpu.size() * 99 / 100];
  std::printf("  p99 of the thread's CPU time: %.1f us = %.3f %% of the period\n", cpu99 / 1000, 100 * cpu99 / period);
  return 0;
}
