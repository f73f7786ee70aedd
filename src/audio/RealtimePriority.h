#pragma once
// Real-time scheduling for the threads that feed the sound devices: a
// station PC runs backups, browsers and updates beside the playout, and a
// mixing thread at normal priority waits behind them until the device runs
// dry.
#include <string>
#include <vector>

namespace pelorix {

struct KlasaWatku {
  bool CzasRzeczywisty = false;
  int Priorytet = 0;
  // "SCHED_FIFO 20", or "SCHED_OTHER" with the reason real time was refused.
  std::string Opis;
};

// Asks SCHED_FIFO at the priority given (lowered to what RLIMIT_RTPRIO
// allows, raising the soft limit to the hard one first) for the calling
// thread; when that is not permitted, asks RealtimeKit; stays at normal
// priority quietly when both refuse.
KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet);

// The same for another thread of this process, by its kernel thread id.
KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet, int tid);

// The ways tried. Tests run as root, where the direct call always succeeds,
// and reach RealtimeKit on a bus of their own by leaving it out.
struct DrogiCzasuRzeczywistego {
  bool Bezposrednio = true;
  std::string MagistralaRealtimeKit;  // empty: the system bus
};
KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet, int tid, const DrogiCzasuRzeczywistego& drogi);
// Kernel ids of this process's threads now.
std::vector<int> WatkiProcesu();

// The priority asked for the mixing threads: above every normal thread,
// below the sound server's own (which asks more on most systems).
constexpr int kPriorytetMiksowania = 20;

}  // namespace pelorix
