#pragma once
// The operator port of the program with windows: the standard dialogs as Qt
// windows. Texts arrive in code page 1250 and are shown as Unicode.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OperatorPort.h"

class QTimer;
class QWidget;

namespace pelorix {

class TDlgAutor;
class TDlgDecyzjaCzas;
class TDlgKod;
class TDlgKomunikat;
class TDlgPodaj;
class TDlgStan;

class QtOperator : public OperatorPort {
 public:
  explicit QtOperator(QWidget* owner = nullptr);
  ~QtOperator() override;

  void ShowError(const std::string& line1, const std::string& line2) override;
  void ShowInfo(const std::string& line1, const std::string& line2) override;
  int AskDecision(const std::string& line1, const std::string& line2, int variant) override;
  int AskText(const std::string& prompt, std::string& text) override;
  int AskSecret(const std::string& prompt, std::string& text) override;
  void ShowPlainMessage(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void Beep() override;
  void ProgressShow(const std::string& text, bool interruptButton, bool gauge1, bool gauge2) override;
  void ProgressSetGauge(int gauge, int percent) override;
  void ProgressHide() override;
  bool ProgressInterrupted() override;
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override;
  std::optional<std::string> ChooseFile(const FileRequest& request) override;
  int ChooseItemCode() override;
  int AskTimedDecision(TimedDecision& d) override;

  // The catalog window answers ChooseFile once it exists.
  void SetFileChooser(std::function<std::optional<std::string>(const FileRequest&)> chooser) {
    fileChooser_ = std::move(chooser);
  }
  // Folder chooser paths are native; the drive map turns them into logical ones.
  void SetPathMapping(std::function<std::optional<std::string>(const std::string& nativeUtf8)> toLogical,
                      std::function<std::optional<std::string>(const std::string& logical)> toNative) {
    toLogical_ = std::move(toLogical);
    toNative_ = std::move(toNative);
  }

  TDlgKomunikat& Blad() { return *error_; }
  TDlgKomunikat& Info() { return *info_; }
  TDlgKomunikat& Decyzja() { return *decision_; }
  TDlgPodaj& Podaj() { return *input_; }
  TDlgAutor& Autor() { return *about_; }
  // The about box "Informacja o programie", modal.
  void ShowAbout();
  TDlgStan& Stan() { return *progress_; }
  TDlgKod& Kod() { return *itemCode_; }
  TDlgDecyzjaCzas& DecyzjaCzas() { return *timedDecision_; }

 private:
  std::unique_ptr<TDlgKomunikat> error_, info_, decision_;
  std::unique_ptr<TDlgPodaj> input_;
  std::unique_ptr<TDlgAutor> about_;
  std::unique_ptr<TDlgStan> progress_;
  std::unique_ptr<TDlgKod> itemCode_;
  std::unique_ptr<TDlgDecyzjaCzas> timedDecision_;
  QWidget* owner_;
  // Notices given before any window shows wait for one to own them.
  void OpenNotice(const std::string& text, QWidget* owner);
  std::vector<std::string> pendingNotices_;
  std::unique_ptr<QTimer> noticeTimer_;
  int noticeWaits_ = 0;
  std::function<std::optional<std::string>(const FileRequest&)> fileChooser_;
  std::function<std::optional<std::string>(const std::string&)> toLogical_;
  std::function<std::optional<std::string>(const std::string&)> toNative_;
};

}  // namespace pelorix
