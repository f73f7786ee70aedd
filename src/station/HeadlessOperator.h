#pragma once
// The operator of the program without windows: every question is answered
// "Tak", inputs and choices are cancelled, and every message goes to the
// event log and to standard error.
#include <functional>
#include <ostream>
#include <string>

#include "core/OperatorPort.h"

namespace pelorix {

class EventLog;

class HeadlessOperator : public OperatorPort {
 public:
  HeadlessOperator(EventLog& log, std::ostream& err) : log_(log), err_(err) {}

  // Turns a message (UTF-8) into its terminal form, e.g. with native paths;
  // the event log keeps the program's own text.
  std::function<std::string(const std::string&)> NaTerminal;

  void ShowError(const std::string& line1, const std::string& line2) override;
  void ShowInfo(const std::string& line1, const std::string& line2) override;
  int AskDecision(const std::string& line1, const std::string& line2, int variant) override;
  int AskText(const std::string& prompt, std::string& text) override;
  void ShowPlainMessage(const std::string& text) override;
  void ProgressShow(const std::string& text, bool interruptButton, bool gauge1, bool gauge2) override;
  void ProgressSetGauge(int, int) override {}
  void ProgressHide() override {}
  bool ProgressInterrupted() override { return false; }
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override;
  std::optional<std::string> ChooseFile(const FileRequest& request) override;

 private:
  void Say(const std::string& kind, const std::string& line1, const std::string& line2);
  EventLog& log_;
  std::ostream& err_;
};

}  // namespace pelorix
