#pragma once
// The event log: product name + ".LOG" in the program folder, emptied at
// every start; each line is the time of day, "->  " and the text.
#include <filesystem>
#include <string>

#include "core/ClockPort.h"

namespace pelorix {

namespace fs = std::filesystem;

class EventLog {
 public:
  explicit EventLog(const ClockPort& clock) : clock_(clock) {}

  // Sets the file and empties it.
  void Start(fs::path file);
  // Appends one line (text in code page 1250), creating the file if needed.
  void ZapiszLog(const std::string& text);
  const fs::path& File() const { return file_; }

 private:
  const ClockPort& clock_;
  fs::path file_;
};

// "hh:mm:ss"
std::string TimeOfDayText(const DataCzas& t);

}  // namespace pelorix
