#pragma once
// Opens recordings on a worker thread, for the mix editor's preview and
// for the players' next items: opening an MPEG file scans every frame (a
// second and more for an hour-long MP3), which must not hold up the
// user-interface thread and the engine's ticks.
// Each opened reader (or nothing, when the file cannot be opened) is handed
// over on the user-interface thread through the clock's Post, in the order
// asked. Dropping the object (or Anuluj) cancels what is pending and no
// answer arrives afterwards; dropping it does not wait for a file being
// opened (the worker finishes it alone and ends). The clock must outlive
// the object.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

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
  bool Oczekuje() const { return stan_->WToku.load() > 0; }

 private:
  struct Zadanie {
    std::string Sciezka;
    Odbiorca Komu;
    uint64_t Pokolenie = 0;
  };
  // Shared with the worker, which may outlive the object.
  struct Stan {
    std::mutex Mutex;
    std::condition_variable Cv;
    std::deque<Zadanie> Kolejka;
    bool Koniec = false;       // the object is gone: post nothing more
    uint64_t Pokolenie = 0;    // read and written under Mutex
    bool Pracuje = false;      // a worker thread runs
    std::atomic<int> WToku{0};
  };
  static void Pracuj(std::shared_ptr<Stan> stan, ClockPort* clock);

  ClockPort& clock_;
  std::shared_ptr<Stan> stan_;
};

}  // namespace pelorix
