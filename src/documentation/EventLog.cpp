/*
 * Writes time-stamped lines to the event log and tracks runs of lines that could not be written.
 * EventLog keeps its own failing_/lost_ pair and reports to its error stream itself. UtrataWierszy
 * keeps the same pair for other appended files and only returns the message, leaving the reporting
 * to the caller. ZapiszLog does nothing until Start has set a file.
 */
#include "documentation/EventLog.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/TextFile.h"

namespace pelorix {

std::string TimeOfDayText(const DataCzas& t) {
  char text[16];
  // Each field is taken modulo 100 so it stays at two digits and fits the buffer; 9 h 5 min 7 s
  // gives "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Godzina % 100, t.Minuta % 100, t.Sekunda % 100);
  return text;
}

std::string UtrataWierszy::Wiersz(bool zapisany, const std::string& co, const std::string& plik, int blad) {
  if (!zapisany) {
    ++Utracone;
    // Only the first failure of a run produces a message; later ones only raise the count.
    if (Awaria) return {};
    Awaria = true;
    // An errno of 0 becomes EIO, so the message still names an error.
    const std::error_code ec(blad != 0 ? blad : EIO, std::generic_category());
    return T("Nie można zapisać ") + co + " " + plik + ": " + OpisBleduZbioru(ec, true) +
           T(" - wiersze są tracone do powrotu zapisu");
  }
  if (!Awaria) return {};
  const std::string text = T("Zapis ") + co + " " + plik + T(" przywrócony; utracono wierszy: ") +
                           std::to_string(Utracone);
  Awaria = false;
  Utracone = 0;
  return text;
}

EventLog::EventLog(const ClockPort& clock) : clock_(clock), err_(&std::cerr) {}

void EventLog::Start(fs::path file) {
  file_ = std::move(file);
  failing_ = false;
  // A new start clears any run of failures, so losses from before are never reported against the
  // new file.
  lost_ = 0;
  if (!CreateEmptyFile(file_)) Failed(errno);
}

void EventLog::Failed(int error) {
  ++lost_;
  if (failing_) return;
  failing_ = true;
  const std::error_code ec(error != 0 ? error : EIO, std::generic_category());
  *err_ << Cp1250ToUtf8(T("Nie można zapisać dziennika zdarzeń ") + Utf8ToCp1250(file_.string()) + ": " +
                        OpisBleduZbioru(ec, true) + T(" - wiersze są tracone do powrotu zapisu"))
        << '\n';
  err_->flush();
}

void EventLog::ZapiszLog(const std::string& text) {
  if (file_.empty()) return;
  const std::string czas = TimeOfDayText(clock_.Now()) + "->  ";
  if (!PiszLinie(file_, czas + text)) {
    Failed(errno);
    return;
  }
  if (!failing_) return;
  const std::string note = T("Zapis dziennika zdarzeń przywrócony; utracono wierszy: ") + std::to_string(lost_);
  failing_ = false;
  lost_ = 0;
  *err_ << Cp1250ToUtf8(note) << '\n';
  err_->flush();
  // The recovery note goes into the log after the line that succeeded. If that write fails, Failed
  // starts a new run with one line lost.
  if (!PiszLinie(file_, czas + note)) Failed(errno);
}

}  // namespace pelorix
