// The main window's input: keys, mouse clicks and drags, the multitrack's
// commands and closing the window.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "station/Program.h"
#include "mainwindow/TPelo.h"
#include "singles/TPaneleSingli.h"
#include "ui/QtKlawisze.h"

namespace pelorix {
namespace {

// Held keys repeat only to move a cursor: a held Enter, Space or F key
// starts or stops once.
bool KlawiszPowtarzany(uint16_t kod) {
  // Every code not listed returns false, so keyPressEvent drops auto-repeats of all other keys.
  switch (kod) {
    case 0x4800: case 0x5000: case 0x4900: case 0x5100:  // playlist cursor
    case 0x4838: case 0x5032: case 0x4939: case 0x5133:  // timelist cursor
      return true;
    default:
      return false;
  }
}

}  // namespace

// The four jump commands move the cursor to the nearest item of the break or DJ class in the
// chosen direction. The class test assumes both Break codes are no greater than kWieloBreakDalej
// while both DJ codes are greater. A result of 0 leaves the cursor where it was. Any other command
// goes to ZoomPo and redraws the multitrack view.
void TPelo::WykonajWieloslad(uint16_t command) {
  Playlista& l = program_.Lista;
  switch (command) {
    case kWieloBreakWstecz:
    case kWieloBreakDalej:
    case kWieloDJWstecz:
    case kWieloDJDalej: {
      const uint8_t klasa = command <= kWieloBreakDalej ? kTypBRK : kTypDJ;
      const int dir = command == kWieloBreakWstecz || command == kWieloDJWstecz ? -1 : 1;
      if (const int found = NajblizszaKlasy(l, l.Biezaca, klasa, dir)) {
        l.Biezaca = found;
        RysujListe();
      }
      return;
    }
    default:
      zoom_ = ZoomPo(command, zoom_);
      RysujWieloslad();
      return;
  }
}

// The hit tests run in this order: the singles panel, the scroll strip, the multitrack area, then
// the list rows. Kod is 1 for left, 2 for right and 3 for any other button. The result is
// kPeloPlay, kPeloNastepna or 0.
uint16_t TPelo::MyszNaLiscie(const Zdarzenie& z) {
  Playlista& l = program_.Lista;
  const auto& settings = program_.Konfiguracja;
  if (panele_ && panele_->Uklad().Panel.Zawiera(z.X, z.Y)) return panele_->Mysz(z);
  if (lista_.Pasek.Zawiera(z.X, z.Y) && z.Kod == 1) {
    // A left press on the strip starts a drag, which mouseMoveEvent continues while the left
    // button alone is held.
    stripDrag_ = true;
    if (l.Liczba > 0) {
      l.Biezaca = KursorZPaska(z.Y, lista_.Pasek.Top, lista_.Pasek.Bottom - lista_.Pasek.Top, l.Liczba);
      // With ZgodnoscDOS the next item follows the cursor wherever it is moved.
      if (settings.Nastawy.ZgodnoscDOS) l.Nastepna = l.Biezaca;
      RysujListe();
    }
    return 0;
  }
  if (konsola_.Tryb() == kEkranWieloslad && z.Kod == 1 && skala_.ProstokatSkala(0, 315, 453, 480).Zawiera(z.X, z.Y)) {
    const auto bars = PaskiWielosladu(l, l.Biezaca, zoom_);
    // Dividing by the scale turns window pixels back into the unscaled units that PaskiWielosladu
    // lays its bars out in.
    const int item = PozycjaPod(bars, static_cast<int>(z.X / skala_.X), static_cast<int>(z.Y / skala_.Y));
    if (item > 0) {
      l.Biezaca = item;
      RysujListe();
    }
    return 0;
  }
  if (!lista_.Lista.Zawiera(z.X, z.Y)) return 0;
  const int k = lista_.WierszPod(z.X, z.Y);
  const int a = std::max(l.PierwszyWiersz, 1) + k;
  if (k < 0 || a > l.Liczba) return 0;
  if (z.Kod == 1) {
    // This is read before the cursor moves, so a left click on the row that is already the cursor
    // returns kPeloPlay when PListPlayMysz is set.
    const bool wasCursor = l.Biezaca == a;
    l.Biezaca = a;
    if (settings.Nastawy.ZgodnoscDOS) l.Nastepna = a;
    RysujListe();
    const ZnacznikiWiersza marks = ZnacznikiPozycji(l[a]);
    if (marks.Kontynuacja && lista_.Kontynuacja(k).Zawiera(z.X, z.Y)) {
      // Aut is toggled between 1 and 0, and any value other than 1 becomes 1. Only that row is
      // redrawn.
      l[a].Aut = l[a].Aut == 1 ? 0 : 1;
      RysujWiersz(a);
      return 0;
    }
    if (wasCursor && settings.Emisja.PListPlayMysz) return kPeloPlay;
    return 0;
  }
  if (z.Kod == 3) {
    l.Biezaca = a;
    l.Nastepna = a;
    RysujListe();
    return kPeloNastepna;
  }
  if (z.Kod == 2 && a == l.Biezaca && Przesluchaj) {
    const PozycjaType& p = l[a];
    const uint8_t klasa = KlasaPozycji(p.Typ);
    if (klasa != kTypSND && klasa != kTypDJ && klasa != kTypJNG && klasa != kTypWHI) return 0;
    const int32_t d = p.Trw;
    const ZnacznikiWiersza marks = ZnacznikiPozycji(p);
    if (lista_.PoleCzasu(k).Zawiera(z.X, z.Y)) {
      Przesluchaj(a, 0);
    } else if (lista_.PoleOpisu(k).Zawiera(z.X, z.Y)) {
      // The click's distance from the description's left edge is mapped linearly onto Trw. For
      // example, 130 pixels into a 260-pixel field with Trw 200000 starts at 100000. The std::max
      // guards against division by zero, and the result is clamped to 0.
      const int64_t from =
          static_cast<int64_t>(z.X - skala_.SkalaX(80) - lista_.Lista.Left) * d / std::max(skala_.SkalaX(260), 1);
      Przesluchaj(a, static_cast<int32_t>(std::max<int64_t>(from, 0)));
    } else if (marks.Intro && p.Int != 0 && lista_.Znacznik(k, 90).Zawiera(z.X, z.Y)) {
      Przesluchaj(a, p.Int);
    } else if (marks.Outro && p.Out != 0 && lista_.Znacznik(k, 64).Zawiera(z.X, z.Y)) {
      // The outro box starts Out before the end and the mix box starts Mix before the end, both
      // measured from Trw.
      Przesluchaj(a, d - p.Out);
    } else if (marks.Mix && p.Mix != -1 && lista_.Znacznik(k, 38).Zawiera(z.X, z.Y)) {
      Przesluchaj(a, d - p.Mix);
    }
  }
  return 0;
}

// Only a key pressed here acts here: the repeats of a key whose press
// closed another window (the catalog's Enter, a dialog's) are not new
// presses of this window.
void TPelo::keyPressEvent(QKeyEvent* event) {
  // A repeat passes only when this window saw the key's first press and the key moves a cursor.
  // The key is then queued for the console. The singles panels tick, and if the console asks, the
  // window is laid out and repainted.
  const uint16_t kod = KodKlawiszaQt(*event);
  if (event->isAutoRepeat()) {
    if (!keysHeld_.count(event->key()) || !KlawiszPowtarzany(kod)) return;
  } else {
    keysHeld_.insert(event->key());
  }
  ZapiszKlawisz(program_.Zdarz, kod);
  program_.Kit.MyszPrzycisk = 0;  // a key, not the last mouse button
  konsola_.Obsluz(program_.Zdarz, program_.Kit);
  if (panele_) panele_->Tik(konsola_.Tryb() == kEkranSingle);
  if (konsola_.OdswiezListe) {
    konsola_.OdswiezListe = false;
    // Uloz runs before RysujWszystko so the repaint uses the row count and rectangles of the mode
    // the console has just set.
    Uloz();
    RysujWszystko();
  }
}

void TPelo::keyReleaseEvent(QKeyEvent* event) {
  // Qt also sends releases for auto-repeats. Erasing the key on those would make its next repeat
  // look like one belonging to another window.
  if (!event->isAutoRepeat()) keysHeld_.erase(event->key());
  TRForm::keyReleaseEvent(event);
}

void TPelo::mousePressEvent(QMouseEvent* event) {
  const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 3;
  // Cleared on every press; only a left press on the strip sets it again in MyszNaLiscie.
  stripDrag_ = false;
  ZapiszMysz(program_.Zdarz, program_.Kit, button, static_cast<int32_t>(event->position().x()),
             static_cast<int32_t>(event->position().y()));
  konsola_.Obsluz(program_.Zdarz, program_.Kit);
  if (panele_) panele_->Tik(konsola_.Tryb() == kEkranSingle);
  if (konsola_.OdswiezListe) {
    konsola_.OdswiezListe = false;
    Uloz();
    RysujWszystko();
  }
}

void TPelo::mouseMoveEvent(QMouseEvent* event) {
  // The position is stored on every move, dragging or not, so the kit always holds the latest
  // pointer.
  program_.Kit.MyszX = static_cast<int32_t>(event->position().x());
  program_.Kit.MyszY = static_cast<int32_t>(event->position().y());
  Playlista& l = program_.Lista;
  if (stripDrag_ && event->buttons() == Qt::LeftButton && l.Liczba > 0) {
    l.Biezaca = KursorZPaska(program_.Kit.MyszY, lista_.Pasek.Top, lista_.Pasek.Bottom - lista_.Pasek.Top, l.Liczba);
    if (program_.Konfiguracja.Nastawy.ZgodnoscDOS) l.Nastepna = l.Biezaca;
    RysujListe();
  }
}

void TPelo::closeEvent(QCloseEvent* event) {
  if (Zamykanie && !Zamykanie()) {
    event->ignore();
    return;
  }
  // The display tick is stopped only once closing is allowed, so no tick runs while the window
  // closes.
  display_.SetEnabled(false);
  event->accept();
}

}  // namespace pelorix
