#pragma once
// Opens recordings for the mix editor's preview on a worker thread: opening
// an MPEG file scans every frame (a second and more for an hour-long MP3),
// which must not hold up the user-interface thread and the engine's ticks.
// Each opened reader (or nothing, when the file cannot be opened) is handed
// over on the user-interface thread through the clock's Post, in the order
// asked. Dropping the object (or Anuluj) cancels what is pending; no answer
// arrives afterwards.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pelorix {

class ClockPort;
class TAudioFileReader;

class OtwieraczNagran {
 public:
  using Odbiorca = std::function<void(std::unique_ptr<TAudioFileReader>)>;
  explicit OtwieraczNagran(ClockPort& clock);
  ~OtwieraczNagran();
  OtwieraczNagran(const OtwieraczNagran&) = delete;
  OtwieraczNagran& operator=(const OtwieraczNagran&) = delete;

  // Opens the recording (a native path); odbiorca runs later on the
  // user-interface thread.
  void Zadaj(const std::string& path, Odbiorca odbiorca);
  // Drops every request not answered yet.
  void Anuluj();
  // True while a request is queued, being opened, or its answer not yet run.
  bool Oczekuje() const { return wToku_.load() > 0; }

 private:
  struct Zadanie {
    std::string Sciezka;
    Odbiorca Komu;
    uint64_t Pokolenie = 0;
  };
  void Pracuj();

  ClockPort& clock_;
  std::shared_ptr<std::atomic<bool>> zywy_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Zadanie> kolejka_;
  std::atomic<int> wToku_{0};
  std::atomic<uint64_t> pokolenie_{0};
  bool koniec_ = false;
  std::thread watek_;
};

}  // namespace pelorix
