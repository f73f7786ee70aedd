#include "documentation/EventLog.h"

#include <cstdio>

#include "core/TextFile.h"

namespace pelorix {

std::string TimeOfDayText(const DataCzas& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Godzina % 100, t.Minuta % 100, t.Sekunda % 100);
  return text;
}

void EventLog::Start(fs::path file) {
  file_ = std::move(file);
  CreateEmptyFile(file_);
}

void EventLog::ZapiszLog(const std::string& text) {
  if (file_.empty()) return;
  PiszLinie(file_, TimeOfDayText(clock_.Now()) + "->  " + text);
}

}  // namespace pelorix
