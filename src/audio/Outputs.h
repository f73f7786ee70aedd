#pragma once
// The four player outputs and the pre-listen (PFL) output: which mixer and
// channel serve which output, the device each is configured to, and how a
// recording is started on a player at its level.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/DSMixer.h"
#include "audio/OtwieraczNagran.h"
#include "core/ProgramSettings.h"

namespace pelorix {

class Wyjscia {
 public:
  Wyjscia(ClockPort& clock, AudioBackend& backend) : clock_(clock), backend_(backend) {}
  ~Wyjscia();
  Wyjscia(const Wyjscia&) = delete;
  Wyjscia& operator=(const Wyjscia&) = delete;

  // Four mixers on the devices "Kanal1".."Kanal4", closed until first use,
  // with one channel each.
  void CreateOutputs(const EmisjaMix& settings);
  // Puts a recording (native path) on player n (1..4) from startMs with the
  // item volume V: a new channel, the level V + M (V alone on player 3),
  // limited to [-10000, 0], then Play; with delayMs the first sample sounds
  // that long after now (on the frames the device mixes). Raises what
  // opening and playing raise.
  // With keepTail a channel still playing is left to play out its end
  // (the new one sounds after it) instead of being stopped.
  void StartOnOutput(int n, const std::string& path, int64_t startMs, int32_t itemVolume, double delayMs = 0,
                     bool keepTail = false);
  // Opens the devices of the four players and of the PFL output at once
  // (rather than at the first start, which would wait for them). The
  // outputs that cannot be opened, as (player 1-4, or 0 for PFL, error);
  // each is tried again when a start needs it.
  std::vector<std::pair<int, std::string>> OpenDevices();
  // A mixer on the "KanalPFL" device for a pre-listening window, closed
  // until first use; the window creates its channels on it and frees it.
  std::unique_ptr<TDSMixer> OpenPflOutput();

  // The constant gain (linear) of a recording (native path) started on a
  // player, for loudness-normalised playout; unset: none.
  std::function<float(const std::string& path)> Wzmocnienie;

  // The PFL output sounds on the device of player n (1..4).
  bool PflNaUrzadzeniu(int n) const;

  // Where the outputs' own notes go (the event log): every underrun once,
  // with its length, and once per opened device the scheduling class its
  // mixing thread got. Written each second from the user-interface thread.
  std::function<void(const std::string&)> Zapis;
  void ZglosStanUrzadzen();

  // Opens a recording (native path) on a worker thread ahead of its start:
  // a later StartOnOutput of the same unchanged file takes the reader so
  // opened instead of opening (and frame-scanning) it on this thread.
  void OtworzZawczasu(const std::string& path);
  // Off for a render: its simulated clock runs far ahead of any worker,
  // so its starts open their files themselves.
  bool OtwieranieZawczasu = true;
  // Readers opened ahead and not yet taken.
  size_t OtwarteZawczasu() const { return gotowe_.size(); }

  TDSMixer& Mikser(int n) { return *mixers_.at(n - 1); }
  TDSMixerChannel& Kanal(int n) { return *channels_.at(n - 1); }

 private:
  ClockPort& clock_;
  AudioBackend& backend_;
  EmisjaMix settings_;
  std::array<std::unique_ptr<TDSMixer>, 4> mixers_;
  std::array<std::unique_ptr<TDSMixerChannel>, 4> channels_;
  std::shared_ptr<OutputDevice> pfl_;
  // Channels playing out their end after a hand-over; freed once stopped.
  std::vector<std::unique_ptr<TDSMixerChannel>> tails_;
  std::vector<std::weak_ptr<OutputDevice>> announced_;
  // Opened ahead: the path, its size and modification time when asked, the
  // reader; a few at most, the newest last.
  struct Gotowy {
    std::string Sciezka;
    int64_t Rozmiar = -1;
    int64_t Zmiana = 0;
    std::unique_ptr<TAudioFileReader> Czytnik;
  };
  std::unique_ptr<TAudioFileReader> WezGotowy(const std::string& path);
  std::vector<Gotowy> gotowe_;
  std::vector<std::string> zadane_;  // asked and not answered yet
  std::unique_ptr<OtwieraczNagran> otwieracz_;
  Timer raport_;
};

}  // namespace pelorix
