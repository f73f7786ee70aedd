/*
 * Places top-level windows as they are shown, through one event filter on the application. A role
 * kept in the window's kRola property picks the rule: the main window is left alone, a
 * self-placing one is only made transient, and a screen-centred one is centred on the screen. Any
 * other window is centred on the owner WlascicielOkna finds, when there is one.
 */
#include "ui/QtOkna.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace pelorix {
namespace {

const char* const kRola = "pelorixUklad";
enum Rola { kZwykle = 0, kGlowne = 1, kSrodekEkranu = 2, kWlasneMiejsce = 3 };

// A window never marked has no such property, which toInt reads as 0, kZwykle.
int RolaOkna(const QWidget* w) { return w->property(kRola).toInt(); }

// Only real top-level windows are placed; popups, tool tips, splash screens and the like are
// skipped.
bool Umieszczane(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
    case Qt::ForeignWindow: return false;
    default: return true;
  }
}

QRect Ekran(const QWidget* okno, const QWidget* owner) {
  const QScreen* s = owner ? owner->screen() : okno->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  // With no screen known the rectangle is empty, and then no clamping or screen centring happens.
  return s ? s->availableGeometry() : QRect();
}

void Centruj(QWidget* okno, const QRect& wokol, const QRect& ekran) {
  // The client area is centred (a top-level's geometry is without its frame).
  const QSize size = okno->size();
  // For example, a 400x300 window over an 800x600 owner at (100,100) goes to (300,250).
  QPoint p = wokol.topLeft() + QPoint((wokol.width() - size.width()) / 2, (wokol.height() - size.height()) / 2);
  if (ekran.isValid()) {
    // The max keeps the upper bound at or above the lower one when the window is wider than the
    // screen, so its left edge stays on the screen.
    p.setX(std::clamp(p.x(), ekran.left(), std::max(ekran.left(), ekran.right() + 1 - size.width())));
    p.setY(std::clamp(p.y(), ekran.top(), std::max(ekran.top(), ekran.bottom() + 1 - size.height())));
  }
  okno->setGeometry(QRect(p, size));
  // Placed: a dialog's own showing must not move it again.
  okno->setAttribute(Qt::WA_Moved, true);
}

// Makes the window transient for owner (when both have native windows).
void Przypnij(QWidget* okno, QWidget* owner) {
  // Nothing is done without an owner, when the owner is this window, or when the owner has no
  // native window yet.
  if (owner == nullptr || owner->window() == okno || owner->window()->windowHandle() == nullptr) return;
  okno->winId();  // the native window, to be made transient
  if (QWindow* handle = okno->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
}

class UkladOkien : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Returning false in every case lets the Show event reach the window as usual.
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!Umieszczane(w)) return false;
    switch (RolaOkna(w)) {
      case kGlowne: break;
      case kWlasneMiejsce: Przypnij(w, WlascicielOkna(w)); break;
      case kSrodekEkranu:
        Przypnij(w, WlascicielOkna(w));
        UmiescNaSrodkuEkranu(w);
        break;
      default:
        if (QWidget* owner = WlascicielOkna(w)) UmiescNad(w, owner);
        break;
    }
    return false;
  }
};

QPointer<UkladOkien> zainstalowany;

}  // namespace

QWidget* WlascicielOkna(const QWidget* okno) {
  // A candidate counts only when visible and not part of the window being placed, and stands for
  // its top-level window.
  const auto fits = [okno](QWidget* w) {
    return w != nullptr && w->window() != okno && w->isVisible() ? w->window() : nullptr;
  };
  if (QWidget* w = fits(QApplication::activeModalWidget())) return w;
  if (QWidget* w = fits(QApplication::activeWindow())) return w;
  if (okno != nullptr)
    if (QWidget* w = fits(okno->parentWidget())) return w;
  // No window has the focus (the desktop's, or one just closed): the main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (RolaOkna(w) == kGlowne && fits(w)) return w;
  return nullptr;
}

void UmiescNad(QWidget* okno, QWidget* owner) {
  if (okno == nullptr || !okno->isWindow()) return;
  if (owner == nullptr) {
    UmiescNaSrodkuEkranu(okno);
    return;
  }
  // Owner may be any widget; its top-level window is used, and a window is never placed over
  // itself.
  owner = owner->window();
  if (owner == okno) return;
  Przypnij(okno, owner);
  Centruj(okno, owner->geometry(), Ekran(okno, owner));
}

void UmiescNaSrodkuEkranu(QWidget* okno) {
  if (okno == nullptr || !okno->isWindow()) return;
  const QRect ekran = Ekran(okno, nullptr);
  if (ekran.isValid()) Centruj(okno, ekran, ekran);
}

void OknoGlowne(QWidget* okno) { okno->setProperty(kRola, static_cast<int>(kGlowne)); }

void OknoNaSrodkuEkranu(QWidget* okno) { okno->setProperty(kRola, static_cast<int>(kSrodekEkranu)); }

void OknoNaWlasnymMiejscu(QWidget* okno) { okno->setProperty(kRola, static_cast<int>(kWlasneMiejsce)); }

void UstawUkladOkien() {
  // Without an application nothing is installed, so a later call still installs the filter.
  if (zainstalowany || QApplication::instance() == nullptr) return;
  zainstalowany = new UkladOkien(QApplication::instance());
  QApplication::instance()->installEventFilter(zainstalowany);
}

}  // namespace pelorix
