#pragma once
// The event log: product name + ".LOG" in the program folder, emptied at
// every start; each line is the time of day, "->  " and the text.
//
// Lines that cannot be written (a full disk, a read-only folder) are not
// lost without a trace: the first failure is reported on standard error,
// and the return to normal both there and in the log, with the number of
// lines lost. The program goes on either way.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/ClockPort.h"

namespace pelorix {

namespace fs = std::filesystem;

class EventLog {
 public:
  explicit EventLog(const ClockPort& clock);

  // Sets the file and empties it.
  void Start(fs::path file);
  // Appends one line (text in code page 1250), creating the file if needed.
  void ZapiszLog(const std::string& text);
  const fs::path& File() const { return file_; }

  // Where failures of the log (and of the history) are reported; standard
  // error unless a test sets another stream.
  void SetErrorStream(std::ostream& err) { err_ = &err; }
  std::ostream& ErrorStream() const { return *err_; }
  // Lines lost since the failure began; 0 while the log is written.
  int LostLines() const { return lost_; }

 private:
  void Failed(int error);
  const ClockPort& clock_;
  fs::path file_;
  std::ostream* err_;
  bool failing_ = false;
  int lost_ = 0;
};

// A run of lines that could not be written to an appended file (the
// history, the event log): reports the first failure and the return to
// normal with the number of lines lost.
struct UtrataWierszy {
  bool Awaria = false;
  int Utracone = 0;
  // Counts a line; returns the message to report (UTF-8 texts of the
  // program in code page 1250), empty when there is nothing new to say.
  std::string Wiersz(bool zapisany, const std::string& co, const std::string& plik, int blad);
};

// "hh:mm:ss"
std::string TimeOfDayText(const DataCzas& t);

}  // namespace pelorix
