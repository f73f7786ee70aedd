#include "ui/QtOperator.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "core/CodePages.h"
#include "core/Event.h"
#include "playlist/TDlgDecyzjaCzas.h"
#include "playlist/TDlgKod.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgPodaj.h"
#include "ui/QtOkna.h"
#include "ui/TDlgStan.h"

namespace pelorix {
namespace {

QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }
std::string Cp(const QString& s) { return Utf8ToCp1250(s.toStdString()); }

}  // namespace

QtOperator::QtOperator(QWidget* owner)
    : error_(std::make_unique<TDlgKomunikat>(TDlgKomunikat::Rodzaj::Blad, owner)),
      info_(std::make_unique<TDlgKomunikat>(TDlgKomunikat::Rodzaj::Info, owner)),
      decision_(std::make_unique<TDlgKomunikat>(TDlgKomunikat::Rodzaj::Decyzja, owner)),
      input_(std::make_unique<TDlgPodaj>(owner)),
      about_(std::make_unique<TDlgAutor>(owner)),
      progress_(std::make_unique<TDlgStan>(owner)),
      itemCode_(std::make_unique<TDlgKod>(owner)),
      timedDecision_(std::make_unique<TDlgDecyzjaCzas>(owner)),
      owner_(owner) {
  UstawUkladOkien();
  // The emission decision is asked in the middle of the screen.
  OknoNaSrodkuEkranu(timedDecision_.get());
}

QtOperator::~QtOperator() = default;

void QtOperator::ShowAbout() { about_->exec(); }

void QtOperator::ShowError(const std::string& line1, const std::string& line2) {
  error_->UstawLinie(Q(line1), Q(line2));
  error_->Pokaz();
}

void QtOperator::ShowInfo(const std::string& line1, const std::string& line2) {
  info_->UstawLinie(Q(line1), Q(line2));
  info_->Pokaz();
}

int QtOperator::AskDecision(const std::string& line1, const std::string& line2, int variant) {
  decision_->UstawLinie(Q(line1), Q(line2));
  decision_->UstawWariant(variant);
  return decision_->Pokaz();
}

int QtOperator::AskText(const std::string& prompt, std::string& text) {
  QString value = Q(text);
  const int code = input_->Pokaz(Q(prompt), value);
  text = Cp(value);
  return code;
}

int QtOperator::AskSecret(const std::string& prompt, std::string& text) {
  QString value = Q(text);
  const int code = input_->Pokaz(Q(prompt), value, true);
  text = Cp(value);
  return code;
}

void QtOperator::ShowPlainMessage(const std::string& text) {
  QMessageBox::warning(owner_ ? owner_ : WlascicielOkna(nullptr), QStringLiteral("Pelorix"), Q(text));
}

// A box that is not modal and frees itself when closed: the timers that
// called it run on while it shows.
void QtOperator::ShowNotice(const std::string& text) {
  QWidget* owner = owner_ ? owner_ : WlascicielOkna(nullptr);
  if (owner) {
    OpenNotice(text, owner);
    return;
  }
  // Before any window shows (the devices are checked while the main window
  // is made), a box would open behind the main window that shows next: it
  // waits for that window and opens above it, at most ten seconds later.
  pendingNotices_.push_back(text);
  if (!noticeTimer_) {
    noticeTimer_ = std::make_unique<QTimer>();
    noticeTimer_->setInterval(100);
    QObject::connect(noticeTimer_.get(), &QTimer::timeout, [this] {
      QWidget* w = WlascicielOkna(nullptr);
      if (!w && ++noticeWaits_ < 100) return;
      noticeTimer_->stop();
      noticeWaits_ = 0;
      const auto texts = std::move(pendingNotices_);
      pendingNotices_.clear();
      for (const std::string& t : texts) OpenNotice(t, w);
    });
  }
  if (!noticeTimer_->isActive()) noticeTimer_->start();
}

void QtOperator::OpenNotice(const std::string& text, QWidget* owner) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelorix"), Q(text), QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
  box->raise();
  box->activateWindow();
}

void QtOperator::Beep() { QApplication::beep(); }

void QtOperator::ProgressShow(const std::string& text, bool interruptButton, bool gauge1, bool gauge2) {
  progress_->Start(Q(text), interruptButton, gauge1, gauge2);
}

void QtOperator::ProgressSetGauge(int gauge, int percent) { progress_->UstawProcent(gauge, percent); }

void QtOperator::ProgressHide() { progress_->Koniec(); }

bool QtOperator::ProgressInterrupted() { return progress_->Przerwano(); }

std::optional<std::string> QtOperator::ChooseFolder(const std::string& caption, const std::string& folder) {
  QString start;
  if (!folder.empty() && toNative_) {
    if (auto native = toNative_(folder)) start = QString::fromStdString(*native);
  }
  // Over the main window (or the modal window open now).
  QWidget* over = owner_ ? owner_ : WlascicielOkna(nullptr);
  const QString chosen = QFileDialog::getExistingDirectory(over, Q(caption), start, QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  if (toLogical_) {
    auto logical = toLogical_(chosen.toStdString());
    // A folder on no drive of the map cannot be named in the station's files.
    if (!logical) ShowError(T("Folder nie leży na żadnym dysku sekcji System"), " (" + Cp(chosen) + ")");
    return logical;
  }
  return Cp(chosen);
}

std::optional<std::string> QtOperator::ChooseFile(const FileRequest& request) {
  if (!fileChooser_) return std::nullopt;
  return fileChooser_(request);
}

int QtOperator::ChooseItemCode() { return itemCode_->Pokaz(); }

int QtOperator::AskTimedDecision(TimedDecision& d) { return timedDecision_->Pokaz(d); }

}  // namespace pelorix
