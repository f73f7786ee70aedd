#include "audio/RealtimePriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

namespace pelorix {

KlasaWatku PrzejdzNaCzasRzeczywisty(int priorytet) {
  KlasaWatku k;
  rlimit lim{};
  bool limitZnany = ::getrlimit(RLIMIT_RTPRIO, &lim) == 0;
  if (limitZnany && lim.rlim_cur < static_cast<rlim_t>(priorytet) && lim.rlim_max > lim.rlim_cur) {
    rlimit wyzej = lim;
    wyzej.rlim_cur = std::min<rlim_t>(lim.rlim_max, static_cast<rlim_t>(priorytet));
    if (::setrlimit(RLIMIT_RTPRIO, &wyzej) == 0) lim = wyzej;
  }
  const int najwyzszy = ::sched_get_priority_max(SCHED_FIFO);
  int p = std::clamp(priorytet, 1, najwyzszy > 0 ? najwyzszy : 1);
  sched_param sp{};
  sp.sched_priority = p;
  int blad = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &sp);
  // Without the privilege to exceed it, the limit is the highest priority.
  if (blad == EPERM && limitZnany && lim.rlim_cur > 0 && lim.rlim_cur < static_cast<rlim_t>(p)) {
    p = static_cast<int>(lim.rlim_cur);
    sp.sched_priority = p;
    blad = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &sp);
  }
  if (blad == 0) {
    k.CzasRzeczywisty = true;
    k.Priorytet = p;
    k.Opis = "SCHED_FIFO " + std::to_string(p);
    return k;
  }
  k.Opis = std::string("SCHED_OTHER (") + std::strerror(blad) + ", RLIMIT_RTPRIO " +
           (limitZnany ? std::to_string(lim.rlim_cur) : std::string("?")) + ")";
  return k;
}

}  // namespace pelorix
