#pragma once
// How the logic reaches the operator: the standard boxes, the progress
// window, the folder chooser and the catalog choice. Qt dialogs in the
// program, a scripted operator in tests, an answering one when headless.
// All texts are code page 1250 byte strings.
#include <functional>
#include <optional>
#include <string>

namespace pelorix {

// What a caller asks the catalog for: a file (or a folder) to choose.
struct FileRequest {
  std::string Title;    // window caption
  std::string Folder;   // start folder (logical)
  std::string Mask;     // extensions, ".MP2:.MP3"
  std::string Chosen;   // the file chosen last time, the cursor starts there
  // Where the choice is made: the catalog window, or the database window
  // (a recording chosen among the scanned ones).
  bool Baza = false;
  // The catalog's display mode for this opening (1-4); 0 keeps the current.
  int Tryb = 0;
  // Pre-listening and "~Akt." are not offered (while a main player is on air).
  bool BezOdsluchu = false;
};

// The timed decision "Decyzja o emisji": the question, the item, its
// duration and the time its emission would end if started now. End is kept
// current by the asking side while the question is open; Changed (set by a
// window while it shows the question) is told when it changes.
struct TimedDecision {
  std::string Question;  // the question line
  std::string Name;      // the item's name
  std::string Duration;  // mm:ss.mmm
  std::string End;       // hh:mm:ss, hours padded by a space
  int Variant = 2;       // 2 "Tak"/"Nie"; 3 and 4 also "Opuść"
  std::function<void()> Changed;
};

class OperatorPort {
 public:
  virtual ~OperatorPort() = default;

  // Error box: two lines, one "Opuść" button.
  virtual void ShowError(const std::string& line1, const std::string& line2) = 0;
  // Information box: two lines, one "Opuść" button.
  virtual void ShowInfo(const std::string& line1, const std::string& line2) = 0;
  // Decision box; variant 2 "Tak"/"Nie", 3 adds "Opuść", 4 adds "Tak Wsz.".
  // Returns the command code of the button: 6, 7, 8 or 10.
  virtual int AskDecision(const std::string& line1, const std::string& line2, int variant) = 0;
  // Input box: the edit starts with text (at most 10 characters typed);
  // returns 20 with the accepted text in text, or 10.
  virtual int AskText(const std::string& prompt, std::string& text) = 0;
  // The same for a password: what is typed is not shown.
  virtual int AskSecret(const std::string& prompt, std::string& text) { return AskText(prompt, text); }
  // The platform's plain message box (sound input device errors).
  virtual void ShowPlainMessage(const std::string& text) = 0;
  // A notice that nothing waits on: the operator reads it while playout
  // goes on (the engine's reports from its ticks).
  virtual void ShowNotice(const std::string& text) { ShowPlainMessage(text); }
  // One short audible signal (the PC speaker's beep). Without a speaker,
  // as when headless, nothing sounds.
  virtual void Beep() {}

  // Progress window "Stan pracy": shown without being modal.
  virtual void ProgressShow(const std::string& text, bool interruptButton, bool gauge1, bool gauge2) = 0;
  virtual void ProgressSetGauge(int gauge, int percent) = 0;
  virtual void ProgressHide() = 0;
  // Lets the user interface handle what is pending; true when "Przerwij"
  // has been pressed since the window was shown.
  virtual bool ProgressInterrupted() = 0;

  // The folder chooser; nothing when the operator cancels.
  virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) = 0;
  // The catalog window choosing a file; nothing when the operator cancels.
  virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
  // The item code dialog "Kod pozycji playlisty": the code of the button
  // pressed (1-7, 9, 11-14), 0 for "Opuść" or a closed dialog.
  virtual int ChooseItemCode() { return 0; }
  // The timed decision: 6 "Tak", 7 "Nie", 8 "Opuść". Without a window of
  // its own the question goes to the decision box, with the name as its
  // second line.
  virtual int AskTimedDecision(TimedDecision& d) {
    const int code = AskDecision(d.Question, d.Name, d.Variant == 3 || d.Variant == 4 ? 3 : 2);
    return code == 10 ? 8 : code;
  }
};

}  // namespace pelorix
