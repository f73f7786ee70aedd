#pragma once
// An operator for tests: answers from a script, and records every text it
// was shown (in UTF-8) so a test can assert on them.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/Event.h"
#include "core/OperatorPort.h"

namespace pelorix::test {

class ScriptedOperator : public OperatorPort {
 public:
  // Answers, taken in order by decisions and inputs. A decision takes the
  // code; an input takes code and text. When the script is empty decisions
  // answer "Tak" and inputs "Opuść".
  struct Answer {
    int Code = kKodTak;
    std::string Text;  // UTF-8
  };
  std::deque<Answer> Script;
  std::deque<std::string> Folders;  // logical, answers to ChooseFolder ("" cancels)
  std::deque<std::string> Files;    // logical, answers to ChooseFile ("" cancels)
  std::deque<int> ItemCodes;        // answers to ChooseItemCode (empty: 0)
  // Number of ProgressInterrupted calls after which "Przerwij" is pressed; -1 never.
  int InterruptAfter = -1;
  // Runs at each ProgressInterrupted call, as the timers that run while a
  // progress window serves messages.
  std::function<void()> WhileProgress;

  // Everything shown, one entry per box: "Błąd: line1 | line2" and the like.
  std::vector<std::string> Shown;
  std::vector<int> Gauge1, Gauge2;
  std::vector<std::string> Secrets;  // prompts of the password boxes
  bool ProgressVisible = false;

  void Say(int code, const std::string& text = std::string()) { Script.push_back({code, text}); }

  void ShowError(const std::string& l1, const std::string& l2) override { Record("Błąd", l1, l2); }
  void ShowInfo(const std::string& l1, const std::string& l2) override { Record("Informacja", l1, l2); }
  // Runs while a decision is open, before it is answered (the timers that
  // run while a dialog serves messages).
  std::function<void()> WhileDeciding;

  int AskDecision(const std::string& l1, const std::string& l2, int variant) override {
    Record("Decyzja" + std::to_string(variant), l1, l2);
    if (WhileDeciding) WhileDeciding();
    if (Script.empty()) return kKodTak;
    const int code = Script.front().Code;
    Script.pop_front();
    return code;
  }
  int AskText(const std::string& prompt, std::string& text) override {
    Record("Podaj", prompt, text);
    if (Script.empty()) return kKodOpusc;
    const Answer a = Script.front();
    Script.pop_front();
    if (a.Code == kKodAkceptuj) text = Utf8ToCp1250(a.Text);
    return a.Code;
  }
  int AskSecret(const std::string& prompt, std::string& text) override {
    Secrets.push_back(prompt);
    return AskText(prompt, text);
  }
  void ShowPlainMessage(const std::string& text) override { Record("Komunikat", text, ""); }
  void Beep() override { Shown.push_back("Sygnał"); }
  void ProgressShow(const std::string& text, bool, bool, bool) override {
    Record("Stan", text, "");
    ProgressVisible = true;
    interruptCalls_ = 0;
  }
  void ProgressSetGauge(int gauge, int percent) override { (gauge == 1 ? Gauge1 : Gauge2).push_back(percent); }
  void ProgressHide() override { ProgressVisible = false; }
  bool ProgressInterrupted() override {
    if (WhileProgress) WhileProgress();
    return InterruptAfter >= 0 && ++interruptCalls_ > InterruptAfter;
  }
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string&) override {
    Record("Folder", caption, "");
    return Take(Folders);
  }
  std::optional<std::string> ChooseFile(const FileRequest& request) override {
    Record(request.Baza ? "Baza" : "Katalog", request.Title, "");
    LastRequest = request;
    return Take(Files);
  }
  int ChooseItemCode() override {
    Record("Kod", "Kod pozycji playlisty", "");
    if (ItemCodes.empty()) return 0;
    const int code = ItemCodes.front();
    ItemCodes.pop_front();
    return code;
  }
  // The timed decision: recorded as "DecyzjaCzas<variant>: question | name
  // | duration", answered from the script (empty: "Tak"). WhileAsking runs
  // with the question open, before the answer is taken.
  int AskTimedDecision(TimedDecision& d) override {
    Record("DecyzjaCzas" + std::to_string(d.Variant), d.Question, d.Name + " | " + d.Duration);
    if (WhileAsking) WhileAsking(d);
    if (Script.empty()) return kKodTak;
    const int code = Script.front().Code;
    Script.pop_front();
    return code;
  }
  std::function<void(TimedDecision&)> WhileAsking;
  FileRequest LastRequest;

 private:
  void Record(const std::string& kind, const std::string& l1, const std::string& l2) {
    std::string s = kind + ": " + Cp1250ToUtf8(l1);
    if (!l2.empty()) s += " | " + Cp1250ToUtf8(l2);
    Shown.push_back(s);
  }
  static std::optional<std::string> Take(std::deque<std::string>& q) {
    if (q.empty()) return std::nullopt;
    std::string v = q.front();
    q.pop_front();
    if (v.empty()) return std::nullopt;
    return Utf8ToCp1250(v);
  }
  int interruptCalls_ = 0;
};

}  // namespace pelorix::test
