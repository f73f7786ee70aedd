/*
 * Puts a modal Qt dialog in front of the Magnetofon logic. PlayOnTape starts playback with a
 * callback that refreshes the time label and closes the dialog on request. It then places the
 * dialog, runs exec, and stops the logic on return. PreListen reaches PlayOnTape through
 * PreListenFile. Every way of closing, whether "Opuść" or a mouse release on the dialog or its
 * labels, ends in reject. Zakoncz runs after each exec and again in the destructor.
 */
#include "singles/TDMagnetofon.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "core/CodePages.h"
#include "station/Program.h"
#include "ui/KitControls.h"
#include "ui/QtOkna.h"

namespace pelorix {
namespace {

// Converts CP1250 text to UTF-8 for Qt; it is used for the path label.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

}  // namespace

TDMagnetofon::TDMagnetofon(Program& program, PolaczeniaMagnetofonu polaczenia, const StanZdarzen* events,
                           QWidget* parent)
    : QDialog(parent), program_(program), logika_(program, std::move(polaczenia)), events_(events) {
  OknoNaWlasnymMiejscu(this);  // it stands at the pointer of the calling window
  setWindowTitle(QStringLiteral("Magnetofon"));
  setFixedSize(330, 92);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  setFont(font);

  adres_ = new QLabel(this);
  adres_->setGeometry(8, 6, 314, 16);
  czas_ = new QLabel(QStringLiteral("00:00"), this);
  czas_->setGeometry(8, 26, 150, 56);
  QFont big(QStringLiteral("Liberation Sans"));
  big.setPixelSize(36);
  big.setBold(true);
  czas_->setFont(big);
  czas_->setAlignment(Qt::AlignCenter);
  czas_->setAutoFillBackground(true);
  QPalette pal = czas_->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, QColor(0, 255, 255));
  czas_->setPalette(pal);
  opusc_ = new QPushButton(QStringLiteral("Opuść"), this);
  opusc_->setGeometry(240, 54, 75, 25);
  opusc_->setDefault(true);
  connect(opusc_, &QPushButton::clicked, this, &QDialog::reject);
  // A release of any mouse button over the labels closes the window too.
  adres_->installEventFilter(this);
  czas_->installEventFilter(this);
}

TDMagnetofon::~TDMagnetofon() { logika_.Zakoncz(); }

void TDMagnetofon::PlayOnTape(const std::string& path, int64_t startMs) {
  // The callback closes the dialog only while it is visible, so a close request that comes before
  // exec or after the window is gone does nothing.
  const bool shown = logika_.Start(path, startMs, [this](bool zamknij) {
    czas_->setText(QString::fromStdString(logika_.CzasTekst()));
    if (zamknij && isVisible()) reject();
  });
  // When Start refuses, the window is neither filled nor shown.
  if (!shown) return;
  adres_->setText(Q(path));
  czas_->setText(QString::fromStdString(logika_.CzasTekst()));

  // 12 pixels above the last press in the calling window.
  if (QWidget* caller = QApplication::activeWindow(); caller && caller != this) {
    // Without the event state, the caller's vertical middle stands in for the last press.
    const int y = events_ ? events_->MyszY : caller->height() / 2;
    // Centred horizontally on the caller. For example, an 800-pixel-wide caller gives x = 400 -
    // 165 = 235 in the caller's coordinates, which mapToGlobal turns into screen coordinates.
    const QPoint at = caller->mapToGlobal(QPoint(caller->width() / 2 - width() / 2, y - 12));
    move(at);
  }
  exec();
  // Playback is stopped however the dialog closed.
  logika_.Zakoncz();
}

void TDMagnetofon::PreListen(const std::string& name, const std::string& path) {
  PreListenFile(program_, name, path, [this](const std::string& p, int64_t ms) { PlayOnTape(p, ms); });
}

void TDMagnetofon::mouseReleaseEvent(QMouseEvent* event) {
  // The base class handles the release first, and only then is the dialog closed.
  QDialog::mouseReleaseEvent(event);
  reject();
}

bool TDMagnetofon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && (watched == adres_ || watched == czas_)) {
    reject();
    // Returning true consumes the release, so the label never handles it itself.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelorix
