/*
 * A single-writer, single-reader ring. zapis_ and odczyt_ only grow, their difference is the
 * number of blocks held, and a block's slot is its count modulo the ring size. The writer fills a
 * slot and then publishes it with a release store. The reader acquires before reading and hands
 * the slot back with Zwolnij.
 */
#include "stream/PierscienMiksu.h"

#include <algorithm>
#include <chrono>

namespace pelorix {

// Fewer than two blocks are raised to two.
PierscienMiksu::PierscienMiksu(size_t bloki) : bloki_(std::max<size_t>(bloki, 2)) {}

void PierscienMiksu::Zapisz(const float* frames, unsigned long count, int channels, int rate, int64_t firstFrame) {
  if (channels < 1) return;
  const auto kanaly = static_cast<unsigned long>(channels);
  unsigned long done = 0;
  while (done < count) {
    // For example, 2500 frames become blocks of 1024, 1024 and 452 frames, each with its own first
    // frame.
    const auto n = std::min<unsigned long>(count - done, BlokMiksu::kRamki);
    const uint64_t zapis = zapis_.load(std::memory_order_relaxed);
    // When the ring is full, the piece is counted in frames and dropped; the later pieces of the
    // same call still try.
    if (zapis - odczyt_.load(std::memory_order_acquire) >= bloki_.size()) {
      porzucone_.fetch_add(static_cast<int64_t>(n), std::memory_order_relaxed);
    } else {
      BlokMiksu& b = bloki_[zapis % bloki_.size()];
      b.Pierwsza = firstFrame + static_cast<int64_t>(done);
      b.Ramki = static_cast<int>(n);
      b.Czestotliwosc = rate;
      b.Czas = std::chrono::steady_clock::now().time_since_epoch().count();
      const float* z = frames + done * kanaly;
      if (channels == 2)
        std::copy(z, z + n * 2, b.Dane.begin());
      else
        for (unsigned long i = 0; i < n; ++i) {
          b.Dane[2 * i] = z[i * kanaly];
          // A mono mix takes channel 0 on both sides; with more than two channels, only the first
          // two are kept.
          b.Dane[2 * i + 1] = z[i * kanaly + (channels > 1 ? 1 : 0)];
        }
      zapis_.store(zapis + 1, std::memory_order_release);
    }
    done += n;
  }
}

const BlokMiksu* PierscienMiksu::Najstarszy() const {
  const uint64_t odczyt = odczyt_.load(std::memory_order_relaxed);
  if (odczyt == zapis_.load(std::memory_order_acquire)) return nullptr;
  return &bloki_[odczyt % bloki_.size()];
}

void PierscienMiksu::Zwolnij() {
  const uint64_t odczyt = odczyt_.load(std::memory_order_relaxed);
  // On an empty ring this does nothing, so odczyt_ never passes zapis_.
  if (odczyt != zapis_.load(std::memory_order_acquire)) odczyt_.store(odczyt + 1, std::memory_order_release);
}

void PierscienMiksu::Oproznij() { odczyt_.store(zapis_.load(std::memory_order_acquire), std::memory_order_release); }

size_t PierscienMiksu::Zajete() const {
  return static_cast<size_t>(zapis_.load(std::memory_order_acquire) - odczyt_.load(std::memory_order_acquire));
}

}  // namespace pelorix
