#include "mixeditor/OtwieraczNagran.h"

#include "audio/AudioFileReader.h"
#include "core/ClockPort.h"

namespace pelorix {

OtwieraczNagran::OtwieraczNagran(ClockPort& clock)
    : clock_(clock), zywy_(std::make_shared<std::atomic<bool>>(true)) {}

OtwieraczNagran::~OtwieraczNagran() {
  *zywy_ = false;
  {
    std::lock_guard lock(mutex_);
    koniec_ = true;
    kolejka_.clear();
  }
  cv_.notify_all();
  if (watek_.joinable()) watek_.join();
}

void OtwieraczNagran::Zadaj(const std::string& path, Odbiorca odbiorca) {
  {
    std::lock_guard lock(mutex_);
    kolejka_.push_back({path, std::move(odbiorca), pokolenie_.load()});
    ++wToku_;
  }
  if (!watek_.joinable()) watek_ = std::thread([this] { Pracuj(); });
  cv_.notify_one();
}

void OtwieraczNagran::Anuluj() {
  std::lock_guard lock(mutex_);
  ++pokolenie_;
  wToku_ -= static_cast<int>(kolejka_.size());
  kolejka_.clear();
}

void OtwieraczNagran::Pracuj() {
  for (;;) {
    Zadanie z;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return koniec_ || !kolejka_.empty(); });
      if (koniec_) return;
      z = std::move(kolejka_.front());
      kolejka_.pop_front();
    }
    // Carried in a shared holder: the posted work must be copyable.
    auto reader = std::make_shared<std::unique_ptr<TAudioFileReader>>();
    try {
      *reader = std::make_unique<TAudioFileReader>(z.Sciezka);
    } catch (const std::exception&) {
      // A file that cannot be opened stays silent in the preview.
    }
    auto alive = zywy_;
    // Counted down on the user-interface thread once the answer has run, so
    // a caller waiting for Oczekuje to turn false finds the reader in place.
    clock_.Post([this, alive, z = std::move(z), reader] {
      if (!*alive) return;
      --wToku_;
      if (z.Pokolenie == pokolenie_.load()) z.Komu(std::move(*reader));
    });
  }
}

}  // namespace pelorix
