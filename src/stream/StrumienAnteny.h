#pragma once
// The air sent to an Icecast server: the mix of the on-air devices, taken
// from their mixing threads through lock-free rings, encoded as MP3 and
// sent on a thread of its own, with the title of the item on air. A slow
// or absent server costs the stream its data (dropped and counted), never
// the air anything. When the connection fails the stream tries again,
// waiting longer each time up to 4 s, and sets the current title anew.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/OutputDevice.h"
#include "stream/NadajnikIcecast.h"
#include "stream/PierscienMiksu.h"

namespace pelorix {

class KoderMp3;

class StrumienAnteny : public OdbiorMiksu {
 public:
  static constexpr int kZrodla = 6;
  explicit StrumienAnteny(AdresStrumienia adres);
  ~StrumienAnteny() override;
  StrumienAnteny(const StrumienAnteny&) = delete;
  StrumienAnteny& operator=(const StrumienAnteny&) = delete;

  // Mixing threads: a device's mixed frames (source 0..kZrodla-1).
  void Odbierz(int source, const float* frames, unsigned long count, int channels, int rate,
               int64_t firstFrame) override;

  // User-interface thread: the title (UTF-8) from device frame `frame` of
  // `source` on; frame < 0: at once.
  void UstawTytul(const std::string& utf8, int source, int64_t frame);
  // User-interface thread: the stream's notes for the event log, oldest first.
  std::vector<std::string> WezKomunikaty();

  // Figures for the status and the tests.
  bool Polaczony() const { return polaczony_.load(std::memory_order_acquire); }
  int64_t RamkiWyslane() const { return wyslane_.load(std::memory_order_relaxed); }
  // Frames lost: rings full, or no connection to send them on.
  int64_t RamkiPorzucone() const;
  int64_t TytulyWyslane() const { return tytuly_.load(std::memory_order_relaxed); }
  // Microseconds from the mixing of a title's frame to the server taking
  // the title, for the last title sent (-1: none yet).
  int64_t OpoznienieTytulu() const { return opoznienieTytulu_.load(std::memory_order_relaxed); }

 private:
  struct Tytul {
    std::string Tekst;
    int Zrodlo = 0;
    int64_t Ramka = -1;
  };
  void Praca();
  bool Polacz(int rate);
  // The next block of the air (the leading source, the others added), or
  // false when none has come.
  const BlokMiksu* NastepnyBlok(int& source);
  // Adds what the other sources mixed meanwhile to the leading block's
  // frames (taken out of its ring already, so passed by their count and rate).
  void DodajPozostale(int lead, int frames, int rate, std::vector<float>& stereo);
  // Due once the block of source ending before frame koniec is sent: a
  // title of another source, or one to set at once, is due at any block.
  static bool Nalezny(const Tytul& t, int zrodlo, int64_t koniec);
  void Komunikat(const std::string& text);
  void WyslijTytul(const std::string& tekst);

  AdresStrumienia adres_;
  std::array<std::unique_ptr<PierscienMiksu>, kZrodla> pierscienie_;
  // Mixing threads: when each source's last block came (steady ns), so a
  // source gone quiet stops leading.
  std::array<std::atomic<int64_t>, kZrodla> ostatniBlok_{};

  std::mutex tytulyMutex_;
  std::deque<Tytul> doUstawienia_;
  std::mutex komunikatyMutex_;
  std::vector<std::string> komunikaty_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> polaczony_{false};
  std::atomic<int64_t> wyslane_{0};
  std::atomic<int64_t> niewyslane_{0};
  std::atomic<int64_t> tytuly_{0};
  std::atomic<int64_t> opoznienieTytulu_{-1};

  // The stream's thread only.
  NadajnikIcecast nadajnik_;
  std::unique_ptr<KoderMp3> koder_;
  std::string obecnyTytul_;
  int ostatniBlad_ = 0;  // 0 none, 1 no connection, 2 refused, 3 no encoder: noted once each
  std::array<std::vector<float>, kZrodla> reszta_;  // frames of the other sources not added yet
  std::thread watek_;
};

}  // namespace pelorix
