#pragma once
// RealtimeKit: the desktop's D-Bus service that grants real-time
// scheduling to an ordinary user's thread when RLIMIT_RTPRIO does not.
#include <optional>
#include <string>

#include "audio/RealtimePriority.h"

namespace pelorix {

// What RealtimeKit granted, or why nothing was.
struct ZgodaRealtimeKit {
  std::optional<KlasaWatku> Klasa;
  std::string Powod;
};

// Asks RealtimeKit on the bus at `adres` (empty: the system bus) for
// SCHED_RR at `priorytet` (lowered to its MaxRealtimePriority) for thread
// `tid` of this process, after lowering RLIMIT_RTTIME to its RTTimeUSecMax
// as it requires; when refused, for nice -11. Every call together waits at
// most a second, and the connection is closed before returning.
ZgodaRealtimeKit PoprosRealtimeKit(int priorytet, int tid, const std::string& adres);

}  // namespace pelorix
