#pragma once
// Small helpers of the benchmarks: a scratch folder, a clock, and the
// figures printed as ratios against a baseline measured in the same run.
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <utility>
#include <string>

namespace pelorix::bench {

class ScratchDir {
 public:
  ScratchDir() {
    const char* base = std::getenv("PELORIX_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "pelorix-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// Processor time (user and system) of this thread, in seconds: steadier
// than the wall clock on a machine that is busy with other work.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor seconds of the fastest of several runs.
inline double Fastest(int runs, const std::function<void()>& work) {
  double best = 1e99;
  for (int i = 0; i < runs; ++i) {
    const double start = ThreadSeconds();
    work();
    const double took = ThreadSeconds() - start;
    if (took < best) best = took;
  }
  return best;
}

// The fastest run of each of two pieces of work, taken in turns so that both
// meet the same state of the machine.
inline std::pair<double, double> FastestInTurn(int rounds, int runs, const std::function<void()>& a,
                                               const std::function<void()>& b) {
  double ta = 1e99, tb = 1e99;
  for (int round = 0; round < rounds; ++round) {
    ta = std::min(ta, Fastest(runs, a));
    tb = std::min(tb, Fastest(runs, b));
  }
  return {ta, tb};
}

// One figure: the time per item and its ratio to the baseline's; returns
// whether the ratio meets the goal.
inline bool Report(const char* name, double seconds, double baselineSeconds, int items, double goal) {
  const double ratio = seconds / baselineSeconds;
  std::printf("%-40s %7.2f us/item  baseline %6.2f us/item  ratio %5.2f  (goal <= %.1f) %s\n", name,
              seconds * 1e6 / items, baselineSeconds * 1e6 / items, ratio, goal, ratio <= goal ? "ok" : "MISSED");
  return ratio <= goal;
}

}  // namespace pelorix::bench
