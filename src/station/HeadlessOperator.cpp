/*
 * Every operator call comes down to Say, which joins a kind label with the message lines. Say
 * writes that text, in code page 1250, to the event log, then converts it to UTF-8 for the error
 * stream. Questions get fixed answers: decisions return Tak, while text inputs and folder or file
 * choices return cancel. Progress calls only print their text.
 */
#include "station/HeadlessOperator.h"

#include "core/CodePages.h"
#include "core/Event.h"
#include "documentation/EventLog.h"

namespace pelorix {

void HeadlessOperator::Say(const std::string& kind, const std::string& line1, const std::string& line2) {
  std::string text = T(kind) + ": " + line1;
  // The second line and its separating space are added only when it is non-empty, so one-line
  // messages end without a trailing space.
  if (!line2.empty()) text += " " + line2;
  log_.ZapiszLog(text);
  const std::string utf8 = Cp1250ToUtf8(text);
  err_ << (NaTerminal ? NaTerminal(utf8) : utf8) << '\n';
  // Flushed after each message, so every line reaches the stream before the program goes on.
  err_.flush();
}

void HeadlessOperator::ShowError(const std::string& line1, const std::string& line2) { Say("Błąd", line1, line2); }

void HeadlessOperator::ShowInfo(const std::string& line1, const std::string& line2) {
  Say("Informacja", line1, line2);
}

// The variant is ignored, so any question is answered kKodTak.
int HeadlessOperator::AskDecision(const std::string& line1, const std::string& line2, int) {
  Say("Decyzja (Tak)", line1, line2);
  return kKodTak;
}

// text is left as it was; the caller gets only the cancel code.
int HeadlessOperator::AskText(const std::string& prompt, std::string&) {
  Say("Podaj (Opuść)", prompt, "");
  return kKodOpusc;
}

void HeadlessOperator::ShowPlainMessage(const std::string& text) { Say("Komunikat", text, ""); }

void HeadlessOperator::ProgressShow(const std::string& text, bool, bool, bool) { Say("Stan pracy", text, ""); }

std::optional<std::string> HeadlessOperator::ChooseFolder(const std::string& caption, const std::string&) {
  Say("Wybór katalogu (Opuść)", caption, "");
  return std::nullopt;
}

std::optional<std::string> HeadlessOperator::ChooseFile(const FileRequest& request) {
  Say("Katalog (Opuść)", request.Title, "");
  return std::nullopt;
}

}  // namespace pelorix
