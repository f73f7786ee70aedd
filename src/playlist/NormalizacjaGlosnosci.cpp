/*
 * Measures recording loudness on one worker thread. Zamow and ZamowLogiczna queue orders under one
 * mutex, and Sprawdz reads the results map without waiting. A path is entered as Oczekuje as soon
 * as it is ordered, so it is queued only once. Logical paths are recorded in their own map and are
 * resolved on the worker. ZmierzTeraz measures on the caller's thread. The destructor sets
 * koniec_, wakes the worker and joins it. CzekajNaKolejke waits until the queue is empty and the
 * worker is idle.
 */
#include "playlist/NormalizacjaGlosnosci.h"

#include <exception>

namespace pelorix {

NormalizacjaGlosnosci::NormalizacjaGlosnosci(PamiecGlosnosci pamiec) : pamiec_(std::move(pamiec)) {
  watek_ = std::thread([this] { Pracuj(); });
}

NormalizacjaGlosnosci::~NormalizacjaGlosnosci() {
  {
    // The flag is set under the lock, so the worker cannot check its predicate, miss the change
    // and then sleep.
    std::lock_guard lock(mutex_);
    koniec_.store(true);
  }
  praca_.notify_all();
  if (watek_.joinable()) watek_.join();
}

NormalizacjaGlosnosci::Stan NormalizacjaGlosnosci::Sprawdz(const std::string& path, Glosnosc* wynik) {
  std::lock_guard lock(mutex_);
  const auto it = wyniki_.find(path);
  if (it == wyniki_.end()) return Stan::Brak;
  if (wynik && it->second.S == Stan::Gotowy) *wynik = it->second.G;
  return it->second.S;
}

void NormalizacjaGlosnosci::Zamow(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    // A path that was ordered once is never queued again, even after a failure.
    if (wyniki_.contains(path)) return;
    wyniki_[path] = Wpis{};
    kolejka_.push_back(Zamowienie{path, false, {}});
  }
  praca_.notify_one();
}

void NormalizacjaGlosnosci::ZamowLogiczna(const std::string& logical, const DriveMap& dyski) {
  {
    std::lock_guard lock(mutex_);
    if (zamowioneLogiczne_.contains(logical)) return;
    zamowioneLogiczne_[logical] = true;
    kolejka_.push_back(Zamowienie{logical, true, dyski});
  }
  praca_.notify_one();
}

NormalizacjaGlosnosci::Wpis NormalizacjaGlosnosci::Zmierz(const std::string& path) {
  Wpis w;
  try {
    // koniec_ is handed to the measurement so that a long measurement can see the shutdown. Any
    // std::exception is stored as Blad.
    w.G = pamiec_.Pobierz(path, &koniec_);
    w.S = Stan::Gotowy;
  } catch (const std::exception&) {
    w.S = Stan::Blad;
  }
  return w;
}

NormalizacjaGlosnosci::Stan NormalizacjaGlosnosci::ZmierzTeraz(const std::string& path, Glosnosc* wynik) {
  {
    std::lock_guard lock(mutex_);
    const auto it = wyniki_.find(path);
    // An entry still in Oczekuje does not count as a result, so the recording is measured here
    // anyway, without holding the lock.
    if (it != wyniki_.end() && it->second.S != Stan::Oczekuje) {
      if (wynik && it->second.S == Stan::Gotowy) *wynik = it->second.G;
      return it->second.S;
    }
  }
  const Wpis w = Zmierz(path);
  std::lock_guard lock(mutex_);
  wyniki_[path] = w;
  if (wynik && w.S == Stan::Gotowy) *wynik = w.G;
  return w.S;
}

void NormalizacjaGlosnosci::CzekajNaKolejke() {
  std::unique_lock lock(mutex_);
  wolny_.wait(lock, [this] { return kolejka_.empty() && !zajety_; });
}

void NormalizacjaGlosnosci::Pracuj() {
  std::unique_lock lock(mutex_);
  for (;;) {
    praca_.wait(lock, [this] { return koniec_.load() || !kolejka_.empty(); });
    if (koniec_.load()) return;
    Zamowienie z = std::move(kolejka_.front());
    kolejka_.pop_front();
    // zajety_ keeps CzekajNaKolejke from returning after the queue has emptied but before the
    // result is stored.
    zajety_ = true;
    lock.unlock();
    std::string path = z.Sciezka;
    bool mierz = true;
    if (z.Logiczna) {
      const auto native = z.Dyski.Resolve(z.Sciezka);
      mierz = native.has_value();
      if (native) path = native->string();
    }
    std::optional<Wpis> w;
    if (mierz) {
      lock.lock();
      const auto it = wyniki_.find(path);
      // A path already measured, for example by ZmierzTeraz or through another logical path, is
      // not measured again.
      const bool znany = it != wyniki_.end() && it->second.S != Stan::Oczekuje;
      if (!znany) wyniki_[path] = Wpis{};
      lock.unlock();
      if (!znany) w = Zmierz(path);
    }
    lock.lock();
    // Results finished after the shutdown began are discarded.
    if (w && !koniec_.load()) wyniki_[path] = *w;
    zajety_ = false;
    if (kolejka_.empty()) wolny_.notify_all();
  }
}

}  // namespace pelorix
