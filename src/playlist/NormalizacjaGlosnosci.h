#pragma once
// Loudness measurements of the recordings to be aired, made on a worker
// thread of their own: the engine only asks whether a measurement is ready
// (never waits for one) and orders those it will need.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "core/Paths.h"
#include "recordings/PamiecGlosnosci.h"

namespace pelorix {

class NormalizacjaGlosnosci {
 public:
  explicit NormalizacjaGlosnosci(PamiecGlosnosci pamiec = PamiecGlosnosci());
  ~NormalizacjaGlosnosci();
  NormalizacjaGlosnosci(const NormalizacjaGlosnosci&) = delete;
  NormalizacjaGlosnosci& operator=(const NormalizacjaGlosnosci&) = delete;

  enum class Stan { Brak, Oczekuje, Gotowy, Blad };
  // The state of a recording's (native path) measurement and, once ready,
  // the measurement. Never waits.
  Stan Sprawdz(const std::string& path, Glosnosc* wynik = nullptr);
  // Orders a measurement of a recording (native path) not known yet.
  void Zamow(const std::string& path);
  // Orders one of a logical path, turned into a native one on the worker.
  void ZamowLogiczna(const std::string& logical, const DriveMap& dyski);
  // Measures a recording now, on the calling thread (when the clock is
  // simulated, time does not run meanwhile); a failure is kept as such.
  Stan ZmierzTeraz(const std::string& path, Glosnosc* wynik = nullptr);
  // Returns once every ordered measurement is done (tests, benchmarks).
  void CzekajNaKolejke();

 private:
  struct Zamowienie {
    std::string Sciezka;
    bool Logiczna = false;
    DriveMap Dyski;
  };
  struct Wpis {
    Stan S = Stan::Oczekuje;
    Glosnosc G;
  };
  void Pracuj();
  Wpis Zmierz(const std::string& path);

  PamiecGlosnosci pamiec_;
  std::mutex mutex_;
  std::condition_variable praca_;
  std::condition_variable wolny_;
  std::deque<Zamowienie> kolejka_;
  std::unordered_map<std::string, Wpis> wyniki_;
  // Logical paths already ordered, so the same item is not ordered anew.
  std::unordered_map<std::string, bool> zamowioneLogiczne_;
  bool zajety_ = false;
  std::atomic<bool> koniec_{false};
  std::thread watek_;
};

}  // namespace pelorix
