/*
 * Handles SIGINT and SIGTERM by recording the first signal, calling the optional callback and
 * arming an alarm for the grace period. A second signal, or the alarm firing, ends the process
 * with _exit(128 + signal). The constructor saves the previous actions and the destructor restores
 * them. All state lives in file globals, so one object at a time governs the process.
 */
#include "app/Przerwanie.h"

#include <signal.h>
#include <unistd.h>

namespace pelorix {
namespace {

volatile sig_atomic_t gSygnal = 0;
void (*gNaZadanie)() = nullptr;
unsigned gZwloka = 3;
struct sigaction gStareInt, gStareTerm, gStareAlrm;

void NaSygnal(int sig) {
  // A repeated signal ends the process at once: two SIGINTs give status 130.
  if (gSygnal != 0) _exit(128 + gSygnal);
  gSygnal = sig;
  if (gNaZadanie) gNaZadanie();
  alarm(gZwloka);
}

// The alarm exits with the first signal's status, or with SIGTERM's (143) if no signal was
// recorded.
void NaAlarm(int) { _exit(128 + (gSygnal != 0 ? gSygnal : SIGTERM)); }

void Ustaw(int sig, void (*handler)(int), struct sigaction* stara) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns with EINTR
  sigaction(sig, &sa, stara);
}

}  // namespace

PrzerwanieSygnalem::PrzerwanieSygnalem(void (*naZadanie)(), unsigned zwlokaSekund) {
  gSygnal = 0;
  gNaZadanie = naZadanie;
  // A delay of zero would call alarm(0), which cancels instead of arming, so the minimum is 1
  // second.
  gZwloka = zwlokaSekund == 0 ? 1 : zwlokaSekund;
  // SIGALRM is set up first, so the alarm armed by the first signal always finds its handler.
  Ustaw(SIGALRM, NaAlarm, &gStareAlrm);
  Ustaw(SIGINT, NaSygnal, &gStareInt);
  Ustaw(SIGTERM, NaSygnal, &gStareTerm);
}

PrzerwanieSygnalem::~PrzerwanieSygnalem() {
  sigaction(SIGINT, &gStareInt, nullptr);
  sigaction(SIGTERM, &gStareTerm, nullptr);
  // The pending alarm is cancelled before SIGALRM's old action comes back, so that action never
  // receives it.
  alarm(0);
  sigaction(SIGALRM, &gStareAlrm, nullptr);
  gNaZadanie = nullptr;
}

int PrzerwanieSygnalem::Sygnal() { return gSygnal; }

}  // namespace pelorix
