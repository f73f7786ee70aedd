#pragma once
// SIGINT and SIGTERM for the commands. The first signal asks the command to
// end: Sygnal() tells the command's loop, and the callback (which must be
// safe in a signal handler, such as setting an atomic flag) can wake it.
// Should the command not end within the grace period, being stuck in a
// call that does not return, or should a second signal come, the process
// ends at once with the status 128 + the signal's number. Blocking calls
// are interrupted (no automatic restart), so a wait ends with the signal.
namespace pelorix {

class PrzerwanieSygnalem {
 public:
  explicit PrzerwanieSygnalem(void (*naZadanie)() = nullptr, unsigned zwlokaSekund = 3);
  ~PrzerwanieSygnalem();
  PrzerwanieSygnalem(const PrzerwanieSygnalem&) = delete;
  PrzerwanieSygnalem& operator=(const PrzerwanieSygnalem&) = delete;

  // The signal received, or 0.
  static int Sygnal();
  // The exit status of a command ended by the signal received.
  static int Status() { return 128 + Sygnal(); }
};

}  // namespace pelorix
