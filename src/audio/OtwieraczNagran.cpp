#include "audio/OtwieraczNagran.h"

#include <thread>

#include "audio/AudioFileReader.h"
#include "core/ClockPort.h"
#include "recordings/MpegFormatAhead.h"

namespace pelorix {

OtwieraczNagran::OtwieraczNagran(ClockPort& clock) : clock_(clock), stan_(std::make_shared<Stan>()) {}

OtwieraczNagran::~OtwieraczNagran() {
  // Under the lock, so no answer is posted once this returns; a file being
  // opened is finished by the worker, which then ends.
  std::lock_guard lock(stan_->Mutex);
  stan_->Koniec = true;
  stan_->Kolejka.clear();
  stan_->Cv.notify_all();
}

void OtwieraczNagran::Zadaj(const std::string& path, Odbiorca odbiorca) {
  std::lock_guard lock(stan_->Mutex);
  stan_->Kolejka.push_back({path, std::move(odbiorca), stan_->Pokolenie});
  ++stan_->WToku;
  if (!stan_->Pracuje) {
    stan_->Pracuje = true;
    std::thread(Pracuj, stan_, &clock_).detach();
  }
  stan_->Cv.notify_one();
}

void OtwieraczNagran::Anuluj() {
  std::lock_guard lock(stan_->Mutex);
  ++stan_->Pokolenie;
  stan_->WToku -= static_cast<int>(stan_->Kolejka.size());
  stan_->Kolejka.clear();
}

void OtwieraczNagran::Pracuj(std::shared_ptr<Stan> stan, ClockPort* clock) {
  for (;;) {
    Zadanie z;
    {
      std::unique_lock lock(stan->Mutex);
      stan->Cv.wait(lock, [&] { return stan->Koniec || !stan->Kolejka.empty(); });
      if (stan->Koniec) return;
      z = std::move(stan->Kolejka.front());
      stan->Kolejka.pop_front();
    }
    // Carried in a shared holder: the posted work must be copyable.
    auto reader = std::make_shared<std::unique_ptr<TAudioFileReader>>();
    try {
      *reader = std::make_unique<TAudioFileReader>(z.Sciezka);
      // The description its start reads, too.
      MeasureMpegFormatAhead(z.Sciezka);
    } catch (const std::exception&) {
      // A file that cannot be opened stays silent in the preview.
    }
    std::lock_guard lock(stan->Mutex);
    if (stan->Koniec) return;
    // Counted down on the user-interface thread once the answer has run, so
    // a caller waiting for Oczekuje to turn false finds the reader in place.
    clock->Post([stan, z = std::move(z), reader] {
      uint64_t pokolenie;
      {
        std::lock_guard l(stan->Mutex);
        if (stan->Koniec) return;
        pokolenie = stan->Pokolenie;
      }
      --stan->WToku;
      if (z.Pokolenie == pokolenie) z.Komu(std::move(*reader));
    });
  }
}

}  // namespace pelorix
