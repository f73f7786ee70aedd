// The mix editor's input: keys, mouse clicks and drags, closing the window.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

#include "mixeditor/TEdycjaMiksow.h"
#include "ui/QtKlawisze.h"

namespace pelorix {

// Maps a key code to one editor or model action; an unlisted code returns false without redrawing,
// so keyPressEvent can pass the key to the dialog, and a handled one redraws the chart once after
// its action.
bool TEdycjaMiksow::Klawisz(uint16_t code) {
  EdytorMiksow& e = edytor_;
  EdycjaMiksow& m = e.Model;
  switch (code) {
    case 0x011B: e.Opusc(); break;
    case 0x1C0D: e.Akceptuj(); break;
    case 0x3920: e.PlayStop(); break;
    case 0x3B00: m.Poczatek(); break;
    case 0x3C00: m.Koniec(); break;
    case 0x3F00: m.FOut(); break;
    case 0x2D00:
      // The preview is stopped before the model's Pocz and started again after it, so it plays
      // from the state Pocz leaves.
      e.Stop(false);
      m.Pocz();
      e.Podglad.Start();
      break;
    // Pozycja is moved by 10 or 1000 with no limit applied here.
    case 0x5000: m.Pozycja -= 10; break;
    case 0x4B00: m.Pozycja -= 1000; break;
    case 0x4800: m.Pozycja += 10; break;
    case 0x4D00: m.Pozycja += 1000; break;
    case 0x4900: m.ZoomPlus(); break;
    case 0x5100: m.ZoomMinus(); break;
    case 0x5200: e.WgrajDJ(); break;
    case 0x5300: e.UsunDJ(); break;
    default: return false;
  }
  Rysuj();
  return true;
}

void TEdycjaMiksow::keyPressEvent(QKeyEvent* event) {
  // The Qt event is turned into the same code Klawisz switches on.
  if (!Klawisz(KodKlawiszaQt(*event))) QDialog::keyPressEvent(event);
}

void TEdycjaMiksow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Rysuj();
}

void TEdycjaMiksow::closeEvent(QCloseEvent* event) {
  // The editor's Zamykanie runs before the meter timer stops and the dialog closes.
  edytor_.Zamykanie();
  meter_->stop();
  QDialog::closeEvent(event);
}

void TEdycjaMiksow::reject() {
  // Escape is the editor's own key; the window's close box closes at once.
  if (edytor_.Nagranie.Nagrywa()) return;
  edytor_.Zamykanie();
  QDialog::reject();
}

bool TEdycjaMiksow::eventFilter(QObject* watched, QEvent* event) {
  // Only events for the chart widget are handled: a resize redraws and still reaches the widget,
  // while presses, moves and releases are consumed after being passed on with integer widget
  // coordinates.
  if (watched == wykres_) {
    if (event->type() == QEvent::Resize) {
      Rysuj();
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* me = static_cast<QMouseEvent*>(event);
      Nacisnij(me->position().toPoint().x(), me->position().toPoint().y(), me->button(),
               event->type() == QEvent::MouseButtonDblClick);
      return true;
    } else if (event->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(event);
      Przeciagnij(me->position().toPoint().x(), me->position().toPoint().y());
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      Pusc(me->position().toPoint().x(), me->position().toPoint().y());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Chooses what a press grabs, checking lane 1, then lane 2, then overlays 3 and 4, then
// double-clicks on lanes 5 to 8, and otherwise treats it as background. ostatnieX_ is stored so
// that dragging works in pixel deltas.
void TEdycjaMiksow::Nacisnij(int x, int y, Qt::MouseButton button, bool podwojnie) {
  EdytorMiksow& e = edytor_;
  EdycjaMiksow& m = e.Model;
  uchwyt_ = Uchwyt::Brak;
  ostatnieX_ = x;
  // A lane hits when y is in its band and x lies within 3 px beyond the track's start or end
  // pixel; an absent track (Jest false) never hits.
  auto wPasie = [&](int n) {
    int gora, h;
    Pas(n, gora, h);
    const SciezkaMiksu& t = m.S[n];
    if (!t.Jest) return false;
    if (y >= gora && y <= gora + h && x >= m.PikselCzasu(t.Start) - 3 && x <= m.PikselCzasu(t.Koniec()) + 3)
      return true;
    // An overlay's title and author labels act as its box.
    if (n == 3 || n == 4)
      for (const Napis& napis : Napisy(n))
        if (napis.Miejsce.contains(x, y)) return true;
    return false;
  };
  // For example, a time drawn at pixel 200 is near for presses from x 197 to 203.
  auto blisko = [&](int64_t czas) { return std::abs(m.PikselCzasu(czas) - x) <= 3; };
  if (button == Qt::LeftButton) {
    if (wPasie(1)) {
      const SciezkaMiksu& t = m.S[1];
      // The order decides between overlapping markers: fade-out, then new end, then outro start
      // (only when Out > 0). Elsewhere on the track the press grabs Przewin, which scrolls the
      // view.
      uchwyt_ = blisko(t.PoczatekFOu) ? Uchwyt::FOut1
                : blisko(t.NowyKoniec) ? Uchwyt::NowyKoniec1
                : t.Out > 0 && blisko(t.Koniec() - t.Out) ? Uchwyt::Outro1
                                                           : Uchwyt::Przewin;
    } else if (wPasie(2)) {
      const SciezkaMiksu& t = m.S[2];
      if (podwojnie) {
        // The double-click returns before the final redraw.
        e.NastepnyMix();
        return;
      }
      uchwyt_ = blisko(t.KoniecFIn) ? Uchwyt::FIn2
                : blisko(t.NowyPoczatek) ? Uchwyt::NowyPoczatek2
                : t.Int > 0 && blisko(t.Start + t.Int) ? Uchwyt::Intro2
                                                        : Uchwyt::Nagranie2;
    } else {
      // The first overlay lane that hits is selected, and its slot is kept for the drag.
      for (int n : {3, 4}) {
        if (!wPasie(n)) continue;
        const SciezkaMiksu& t = m.S[n];
        uchwytSlot_ = n;
        m.Wybierz(n);
        int gora, h;
        Pas(n, gora, h);
        // Gain line: Wzm 0 lies at the lane's top and −3000 at its bottom; with h 60 and Wzm −1500
        // it lies at gora + 30.
        const int yWzm = gora + static_cast<int>(int64_t{-t.Wzm} * h / 3000);
        if (podwojnie || t.Zastepczy) {
          // The recording range becomes the overlay's span.
          m.WgrajPocz = t.Start;
          m.WgrajKon = t.Koniec();
        }
        uchwyt_ = blisko(t.NowyPoczatek) ? Uchwyt::NowyPoczatekN
                  : blisko(t.NowyKoniec) ? Uchwyt::NowyKoniecN
                  : blisko(t.KoniecKFI) ? Uchwyt::KFI
                  : blisko(t.PoczatekKFO) ? Uchwyt::KFO
                  : std::abs(y - yWzm) <= 3 ? Uchwyt::Wzmocnienie
                                            : Uchwyt::Nakladka;
        break;
      }
      // These checks require uchwyt_ to still be Brak, so an overlay hit takes precedence over mix
      // navigation.
      if (uchwyt_ == Uchwyt::Brak && podwojnie && (wPasie(8) || wPasie(6))) {
        e.NastepnyMix();
        return;
      }
      if (uchwyt_ == Uchwyt::Brak && podwojnie && (wPasie(7) || wPasie(5))) {
        e.PoprzedniMix();
        return;
      }
    }
  }
  // Any press that grabbed nothing, including every non-left button, stops the preview and moves
  // Pozycja to the pressed time. A right press then restarts the preview from there.
  if (uchwyt_ == Uchwyt::Brak) {
    // The background: the preview stops and the play position moves there.
    e.Stop(false);
    m.Pozycja = m.CzasPiksela(x);
    if (button == Qt::RightButton) e.Podglad.Start();
  }
  Rysuj();
}

void TEdycjaMiksow::Przeciagnij(int x, int y) {
  EdycjaMiksow& m = edytor_.Model;
  const int64_t czas = m.CzasPiksela(x);
  // Movements use the pixel delta since the last event: with Zoom 2, a move of 5 px gives d = 100.
  // Markers use the absolute time czas instead.
  const int64_t d = int64_t{x - ostatnieX_} * 10 * m.Zoom;
  const int n = uchwytSlot_;
  switch (uchwyt_) {
    case Uchwyt::Brak:
    // These return before ostatnieX_ is updated or the chart redrawn.
    case Uchwyt::Tlo: return;
    case Uchwyt::Przewin: m.Przesuniecie -= d; break;
    case Uchwyt::Nagranie2: m.PrzesunNagranie2(d); break;
    case Uchwyt::Nakladka: m.PrzesunNakladke(n, d); break;
    case Uchwyt::FOut1: m.UstawFOut1(czas); break;
    case Uchwyt::NowyKoniec1: m.UstawNowyKoniec1(czas); break;
    case Uchwyt::Outro1: m.UstawOutro1(czas); break;
    case Uchwyt::FIn2: m.UstawFIn2(czas); break;
    case Uchwyt::NowyPoczatek2: m.UstawNowyPoczatek2(czas); break;
    case Uchwyt::Intro2: m.UstawIntro2(czas); break;
    case Uchwyt::NowyPoczatekN: m.UstawNowyPoczatekNakladki(n, czas); break;
    case Uchwyt::NowyKoniecN: m.UstawNowyKoniecNakladki(n, czas); break;
    case Uchwyt::KFI: m.UstawKFI(n, czas); break;
    case Uchwyt::KFO: m.UstawKFO(n, czas); break;
    case Uchwyt::Wzmocnienie: {
      int gora, h;
      Pas(n, gora, h);
      // This reverses the mapping at press time: with h 60, y 30 below the top gives −1500. max(h,
      // 1) avoids a division by zero for a flat lane. A playing preview channel gets the new gain
      // at once.
      m.UstawWzmocnienie(n, -static_cast<int32_t>(int64_t{y - gora} * 3000 / std::max(h, 1)));
      if (TDSMixerChannel* k = edytor_.Podglad.Kanal(n); k && k->Playing) k->SetVolume(m.S[n].Wzm);
      break;
    }
  }
  // Updated after each move, so the next d counts only new movement.
  ostatnieX_ = x;
  Rysuj();
}

void TEdycjaMiksow::Pusc(int, int) {
  // Only a body drag of overlay slot 3 updates the overlay range on release.
  if (uchwyt_ == Uchwyt::Nakladka && uchwytSlot_ == 3) edytor_.Model.ZakresNakladekPoPuszczeniu();
  uchwyt_ = Uchwyt::Brak;
  Rysuj();
}

}  // namespace pelorix
