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
#include <unordered_map>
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

// The .OBW files of folders by their upper-case names. A folder is listed
// once and again only when its time of change moves (a file added, removed
// or renamed), so the recordings of one folder share one listing. Safe to
// use from any thread; the windows use it from the overview worker only.
class ObwyFolderow {
 public:
  // The entries of a folder; nothing when it cannot be listed.
  using Lister = std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)>;
  static std::vector<std::filesystem::path> ListaFolderu(const std::filesystem::path& folder);

  explicit ObwyFolderow(Lister lister = ListaFolderu) : lister_(std::move(lister)) {}
  // The .OBW file of the folder whose upper-case name is upperName.
  std::optional<std::filesystem::path> Znajdz(const std::filesystem::path& folder, const std::string& upperName);
  // Puts another lister in place (tests watch the listings through it) and
  // forgets every listing; returns the one it replaces.
  Lister UstawLister(Lister lister);
  // The one the program's windows share.
  static ObwyFolderow& Wspolne();

 private:
  struct Folder {
    std::filesystem::file_time_type Zmiana;
    std::unordered_map<std::string, std::filesystem::path> Pliki;
  };
  std::mutex mutex_;
  Lister lister_;
  std::unordered_map<std::string, Folder> foldery_;
};

// The .OBW file beside a recording: same path, extension ".OBW" (found in
// any letter case). Touches the disk: not for the user-interface thread.
std::optional<std::filesystem::path> PlikObw(const std::filesystem::path& recording,
                                             ObwyFolderow& foldery = ObwyFolderow::Wspolne());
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

// Overviews for the windows, looked for and computed off the user-interface
// thread and handed over on it (through the clock's Post): an .OBW beside
// the recording first, then one remembered, else one computed from the
// audio. Looking up runs on a worker of its own, so a long computation does
// not hold back an .OBW. Requests are served in order; dropping the object
// (or Anuluj) cancels what is pending, and no answer arrives afterwards.
class PrzegladyNagran {
 public:
  using Odbiorca = std::function<void(std::shared_ptr<const std::vector<uint8_t>>)>;
  PrzegladyNagran(ClockPort& clock, PamiecPrzegladow& pamiec = PamiecPrzegladow::Wspolna());
  ~PrzegladyNagran();
  PrzegladyNagran(const PrzegladyNagran&) = delete;
  PrzegladyNagran& operator=(const PrzegladyNagran&) = delete;

  // Asks for the overview of a recording (native path). Touches no disk:
  // odbiorca runs later on the user-interface thread, with nothing when the
  // recording has no .OBW and its audio cannot be read.
  void Zadaj(const std::filesystem::path& recording, Odbiorca odbiorca);
  // Drops every pending request; a computation under way stops.
  void Anuluj();
  // True while a request is queued or under way.
  bool Oczekuje() const;

 private:
  struct Zadanie {
    std::filesystem::path Sciezka;
    Odbiorca Komu;
    uint64_t Pokolenie;
  };
  void Szukaj();
  void Licz();
  void Oddaj(Zadanie z, std::shared_ptr<const std::vector<uint8_t>> bajty);

  ClockPort& clock_;
  PamiecPrzegladow& pamiec_;
  std::shared_ptr<std::atomic<bool>> zywy_;
  mutable std::mutex mutex_;
  std::condition_variable cvSzukania_, cvLiczenia_;
  std::deque<Zadanie> doSzukania_, doLiczenia_;
  std::atomic<bool> przerwij_{false};
  std::atomic<int> wToku_{0};
  uint64_t pokolenie_ = 0;
  bool koniec_ = false;
  std::thread szukajacy_, liczacy_;
};

}  // namespace pelorix
