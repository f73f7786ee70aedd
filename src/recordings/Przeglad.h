#pragma once
// Waveform overviews: one byte per 10 ms of a recording, the peak of that
// span, as the ".OBW" files beside recordings hold them (a 128-byte header,
// then the bytes). Where no .OBW exists the overview is computed from the
// audio itself, off the user-interface thread, and recent ones are kept in
// memory. Nothing here writes into a station's folders.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelorix {

class ClockPort;

constexpr int kMsNaBajtPrzegladu = 10;
constexpr size_t kNaglowekObw = 128;
// At most this many bytes of an .OBW file are used (header included).
constexpr size_t kMaksBajtowObw = 100000;
// The value of a full-scale peak: the drawing scales a value v to
// v / 262 of the view's height on each side of the middle, so a full-scale
// peak reaches the view's edges.
constexpr int kPelnaSkalaPrzegladu = 131;

// One overview: its bytes, and whether one exists at all (without one the
// views show the envelope fill).
struct Przeglad {
  std::vector<uint8_t> Bajty;
  bool Jest = false;
};

// The .OBW file beside a recording: same path, extension ".OBW" (found in
// any letter case).
std::optional<std::filesystem::path> PlikObw(const std::filesystem::path& recording);
// At most the first 100000 bytes of the file, from byte 128 on; nothing
// when it cannot be read.
std::optional<std::vector<uint8_t>> CzytajObw(const std::filesystem::path& obw);

// The value of a span whose largest absolute sample is peak (0..32768).
inline uint8_t WartoscPrzegladu(int32_t peak) {
  return static_cast<uint8_t>((static_cast<int64_t>(peak) * kPelnaSkalaPrzegladu + 16384) / 32768);
}

// Computes the overview of the whole recording (a native path) with its own
// reader: byte k is the largest absolute sample of every channel in the
// frames [k x rate / 100, (k + 1) x rate / 100). Stops early (returning
// nothing) when stop becomes true; raises what the reader raises.
std::vector<uint8_t> ObliczPrzeglad(const std::string& path, const std::atomic<bool>* stop = nullptr);

// The bytes of an .OBW file for an overview: a header of 128 bytes ("OBW",
// then zeros), then the bytes.
std::string TrescObw(const std::vector<uint8_t>& bajty);

// Recent overviews in memory, keyed by the file's path, size and
// modification time, at most a given number of bytes in all (the oldest
// used go first). Safe to use from any thread.
class PamiecPrzegladow {
 public:
  explicit PamiecPrzegladow(size_t maksBajtow = 16u << 20) : maks_(maksBajtow) {}
  std::shared_ptr<const std::vector<uint8_t>> Znajdz(const std::filesystem::path& path);
  void Dodaj(const std::filesystem::path& path, std::shared_ptr<const std::vector<uint8_t>> bajty);
  size_t Bajtow() const;
  size_t Liczba() const;
  // The one the program's windows share.
  static PamiecPrzegladow& Wspolna();

 private:
  struct Wpis {
    std::string Klucz;
    std::shared_ptr<const std::vector<uint8_t>> Bajty;
  };
  static std::optional<std::string> Klucz(const std::filesystem::path& path);
  mutable std::mutex mutex_;
  std::list<Wpis> wpisy_;  // most recently used first
  size_t bajtow_ = 0;
  size_t maks_;
};

// Overviews for the windows: an .OBW beside the recording is read at once;
// a remembered one is given at once; any other is computed on a worker
// thread and handed over on the user-interface thread (through the clock's
// Post). Requests are served one at a time in order; dropping the object
// (or Anuluj) cancels what is pending, and no answer arrives afterwards.
class PrzegladyNagran {
 public:
  using Odbiorca = std::function<void(std::shared_ptr<const std::vector<uint8_t>>)>;
  PrzegladyNagran(ClockPort& clock, PamiecPrzegladow& pamiec = PamiecPrzegladow::Wspolna());
  ~PrzegladyNagran();
  PrzegladyNagran(const PrzegladyNagran&) = delete;
  PrzegladyNagran& operator=(const PrzegladyNagran&) = delete;

  // The overview of a recording (native path). True when it was given at
  // once (odbiorca has run); false when it is being computed (odbiorca runs
  // later on the user-interface thread, with nothing when the audio cannot
  // be read).
  bool Zadaj(const std::filesystem::path& recording, Odbiorca odbiorca);
  // Drops every pending request; a computation under way stops.
  void Anuluj();
  // True while a computation is queued or under way.
  bool Oczekuje() const;

 private:
  struct Zadanie {
    std::filesystem::path Sciezka;
    Odbiorca Komu;
    uint64_t Pokolenie;
  };
  void Pracuj();

  ClockPort& clock_;
  PamiecPrzegladow& pamiec_;
  std::shared_ptr<std::atomic<bool>> zywy_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Zadanie> kolejka_;
  std::atomic<bool> przerwij_{false};
  std::atomic<int> wToku_{0};
  uint64_t pokolenie_ = 0;
  bool koniec_ = false;
  std::thread watek_;
};

}  // namespace pelorix
