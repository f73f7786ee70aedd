/*
 * Moves a thread to SCHED_FIFO through the kernel, asks RealtimeKit when the user is not
 * permitted, and lists the process's threads. The shorter overloads pass tid 0 (the caller) and
 * the default ways to the three-argument one.
 */
#include "audio/RealtimePriority.h"

#include "audio/RealtimeKit.h"

#include <pthread.h>
#include <sched.h>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pelorix {

namespace {

// Sets the class of the thread: tid 0 is the calling one.
int Ustaw(int tid, int priorytet) {
  sched_param sp{};
  sp.sched_priority = priorytet;
  if (tid == 0) return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &sp);
  // pthread_setschedparam returns the error number itself, while sched_setscheduler sets errno, so
  // both paths give 0 or an errno value.
  return ::sched_setscheduler(tid, SCHED_FIFO, &sp) == 0 ? 0 : errno;
}

}  // namespace

std::vector<int> WatkiProcesu() {
  std::vector<int> ids;
  std::error_code ec;
  // An unreadable directory sets ec instead of throwing and gives an empty list; only all-digit
  // names are taken as thread ids.
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    const std::string n = e.path().filename().string();
    if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) ids.push_back(std::atoi(n.c_str()));
  }
  return ids;
}

KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet) { return PrzejdzNaCzasRzeczywisty(priorytet, 0); }

KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet, int tid) { return PrzejdzNaCzasRzeczywisty(priorytet, tid, {}); }

KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet, int tid, const DrogiCzasuRzeczywistego& drogi) {
  KlasaWatku k;
  rlimit lim{};
  bool limitZnany = ::getrlimit(RLIMIT_RTPRIO, &lim) == 0;
  // The soft limit is raised only toward the priority and never past the hard limit; for example,
  // soft 0, hard 95 and priority 20 give soft 20.
  if (limitZnany && lim.rlim_cur < static_cast<rlim_t>(priorytet) && lim.rlim_max > lim.rlim_cur) {
    rlimit wyzej = lim;
    wyzej.rlim_cur = std::min<rlim_t>(lim.rlim_max, static_cast<rlim_t>(priorytet));
    if (::setrlimit(RLIMIT_RTPRIO, &wyzej) == 0) lim = wyzej;
  }
  const int najwyzszy = ::sched_get_priority_max(SCHED_FIFO);
  const int chciany = std::clamp(priorytet, 1, najwyzszy > 0 ? najwyzszy : 1);
  int p = chciany;
  // With the direct way left out, EPERM is assumed so that RealtimeKit is asked.
  int blad = drogi.Bezposrednio ? Ustaw(tid, p) : EPERM;
  // Without the privilege to exceed it, the limit is the highest priority.
  if (drogi.Bezposrednio && blad == EPERM && limitZnany && lim.rlim_cur > 0 && lim.rlim_cur < static_cast<rlim_t>(p)) {
    // For example, a soft limit of 10 with priority 20 retries at 10.
    p = static_cast<int>(lim.rlim_cur);
    blad = Ustaw(tid, p);
  }
  if (blad == 0) {
    k.CzasRzeczywisty = true;
    k.Priorytet = p;
    k.Opis = "SCHED_FIFO " + std::to_string(p);
    return k;
  }
  std::string powod = std::string(std::strerror(blad)) + ", RLIMIT_RTPRIO " +
                      (limitZnany ? std::to_string(lim.rlim_cur) : std::string("?"));
  // Not permitted to the user: a desktop's RealtimeKit may grant it.
  if (blad == EPERM) {
    // RealtimeKit needs a kernel thread id, so tid 0 becomes the caller's id; it is asked for the
    // priority before the lowering to the limit.
    ZgodaRealtimeKit z = PoprosRealtimeKit(chciany, tid != 0 ? tid : static_cast<int>(::gettid()), drogi.MagistralaRealtimeKit);
    if (z.Klasa) return *z.Klasa;
    powod += "; RealtimeKit: " + z.Powod;
  }
  // Errors other than EPERM skip RealtimeKit and end here as well.
  k.Opis = "SCHED_OTHER (" + powod + ")";
  return k;
}

}  // namespace pelorix
