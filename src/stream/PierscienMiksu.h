#pragma once
// A ring of mixed blocks from one device's mixing thread (its only writer)
// to the stream's thread (its only reader). Neither side locks or
// allocates; a block that finds the ring full is dropped and counted.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace pelorix {

struct BlokMiksu {
  static constexpr int kRamki = 1024;
  int64_t Pierwsza = 0;  // the device frame of the first frame
  int Ramki = 0;
  int Czestotliwosc = 0;
  int64_t Czas = 0;  // steady clock (ns) when it was mixed
  std::array<float, kRamki * 2> Dane{};  // stereo, interleaved
};

class PierscienMiksu {
 public:
  explicit PierscienMiksu(size_t bloki);

  // Writer: frames of a channels-wide mix as stereo (a mono mix on both
  // sides, channels past the second left out).
  void Zapisz(const float* frames, unsigned long count, int channels, int rate, int64_t firstFrame);
  // Reader: the oldest block, or null when empty; Zwolnij gives it back.
  const BlokMiksu* Najstarszy() const;
  void Zwolnij();
  // Reader: every block dropped at once.
  void Oproznij();
  size_t Zajete() const;
  // Frames dropped because the reader fell behind.
  int64_t Porzucone() const { return porzucone_.load(std::memory_order_relaxed); }

 private:
  std::vector<BlokMiksu> bloki_;
  std::atomic<uint64_t> zapis_{0};  // blocks written
  std::atomic<uint64_t> odczyt_{0};  // blocks read
  std::atomic<int64_t> porzucone_{0};
};

}  // namespace pelorix
