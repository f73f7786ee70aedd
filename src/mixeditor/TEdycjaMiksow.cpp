/*
 * Builds the mix editor dialog: a row of labels, the drawing area with the duck bar beside it, and
 * two rows of buttons. Each button runs one editor or model command and then redraws. The editor's
 * Odswiez and Zamknij callbacks are wired to the window's redraw and to closing the dialog. A 100
 * ms timer refreshes the input meter and the labels while the dialog is open. Track overviews are
 * asked from the overview worker once per address and drawn as they arrive. Pokaz runs Otworz and
 * then the modal loop.
 */
#include "mixeditor/TEdycjaMiksow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "core/CodePages.h"
#include "station/Program.h"
#include "recordings/Przeglad.h"

namespace pelorix {
namespace {

// The drawing area: copies the image the window drew.
class PoleWykresu : public QWidget {
 public:
  // Keeps a reference, not a copy, to the window's image. Each paint therefore shows whatever
  // Rysuj last left in obraz_, which lives as long as the dialog that owns this widget.
  PoleWykresu(const QImage& obraz, QWidget* parent) : QWidget(parent), obraz_(obraz) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.drawImage(0, 0, obraz_);
  }

 private:
  const QImage& obraz_;
};

}  // namespace

TEdycjaMiksow::TEdycjaMiksow(Program& p, Wyjscia& wyjscia, InputDriver& wejscie, QWidget* parent)
    : QDialog(parent), p_(p), edytor_(p, wyjscia, wejscie), przeglady_(std::make_unique<PrzegladyNagran>(p.Zegar)) {
  setWindowTitle(QStringLiteral("Edycja playlisty"));
  setMinimumSize(645, 300);
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout;
  zakres_ = new QLabel(this);
  pozycja_ = new QLabel(this);
  top->addWidget(pozycja_);
  top->addStretch();
  top->addWidget(zakres_);
  layout->addLayout(top);
  auto* srodek = new QHBoxLayout;
  // obraz_ has no pixels yet here. Rysuj later gives it the drawing area's size, and the reference
  // follows it.
  wykres_ = new PoleWykresu(obraz_, this);
  // Mouse events on the drawing go through the dialog's eventFilter, not through a handler on the
  // widget.
  wykres_->installEventFilter(this);
  srodek->addWidget(wykres_, 1);
  auto* kaczkaPas = new QVBoxLayout;
  kaczkaPas->addWidget(new QLabel(QStringLiteral("Kaczka:"), this));
  kaczka_ = new QSlider(Qt::Vertical, this);
  // The bar runs from 0 to 30 dB of duck, the same range as the KaczkaPoziomdB setting. A value v
  // is stored as Kac = -100 * v, so 12 dB becomes -1200.
  kaczka_->setRange(0, 30);
  kaczka_->setInvertedAppearance(true);
  kaczka_->setFocusPolicy(Qt::NoFocus);
  kaczkaPas->addWidget(kaczka_, 1);
  srodek->addLayout(kaczkaPas);
  layout->addLayout(srodek, 1);

  // Every button made here redraws after its command and is kept in przyciski_, where Przycisk
  // finds it by its caption.
  auto button = [&](QHBoxLayout* row, const QString& caption, std::function<void()> run) {
    auto* b = new QPushButton(caption, this);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, run = std::move(run)] {
      run();
      Rysuj();
    });
    row->addWidget(b);
    przyciski_.push_back(b);
    return b;
  };
  EdytorMiksow& e = edytor_;
  EdycjaMiksow& m = e.Model;
  auto* rzad1 = new QHBoxLayout;
  play_ = button(rzad1, QStringLiteral("Play"), [&e] { e.PlayStop(); });
  button(rzad1, QStringLiteral("Zoom -"), [&m] { m.ZoomMinus(); });
  button(rzad1, QStringLiteral("Zoom +"), [&m] { m.ZoomPlus(); });
  button(rzad1, QStringLiteral("Zoom 1"), [&m] { m.Zoom1(); });
  button(rzad1, QStringLiteral("Reset"), [&m] { m.Reset(); });
  button(rzad1, QStringLiteral("Początek"), [&m] { m.Poczatek(); });
  button(rzad1, QStringLiteral("Koniec"), [&m] { m.Koniec(); });
  button(rzad1, QStringLiteral("FOut"), [&m] { m.FOut(); });
  button(rzad1, QStringLiteral("Pocz"), [&e] {
    e.Stop(false);
    e.Model.Pocz();
    e.Podglad.Start();
  });
  button(rzad1, QStringLiteral("Pocz=FOut"), [&m] { m.PoczFOut(); });
  button(rzad1, QStringLiteral("Pocz=Kon"), [&m] { m.PoczKon(); });
  layout->addLayout(rzad1);
  auto* rzad2 = new QHBoxLayout;
  button(rzad2, QStringLiteral("< MIX"), [&e] { e.PoprzedniMix(); });
  button(rzad2, QStringLiteral("MIX >"), [&e] { e.NastepnyMix(); });
  button(rzad2, QStringLiteral("Wstaw DJ"), [&e] { e.WstawDJ(); });
  button(rzad2, QStringLiteral("Wgraj DJ"), [&e] { e.WgrajDJ(); });
  button(rzad2, QStringLiteral("Usuń DJ"), [&e] { e.UsunDJ(); });
  wgraj_ = new QLabel(this);
  wgraj_->setAutoFillBackground(true);
  rzad2->addWidget(wgraj_);
  wskaznik_ = new QProgressBar(this);
  wskaznik_->setRange(-60, 0);
  wskaznik_->setTextVisible(false);
  rzad2->addWidget(wskaznik_, 1);
  button(rzad2, QStringLiteral("Akceptuj"), [&e] { e.Akceptuj(); });
  button(rzad2, QStringLiteral("Opuść"), [&e] { e.Opusc(); });
  layout->addLayout(rzad2);

  // Only the selected overlays (tracks 3 and 4) take the bar's value, and only when their Kac
  // differs from it. Etykiety sets the bar under a QSignalBlocker, so its updates do not come back
  // here.
  connect(kaczka_, &QSlider::valueChanged, this, [this](int v) {
    for (int n : {3, 4})
      if (edytor_.Model.S[n].Jest && edytor_.Model.S[n].Wybrana && edytor_.Model.S[n].Kac != -100 * v) {
        edytor_.Model.UstawKaczke(n, v);
        Rysuj();
      }
  });
  edytor_.Odswiez = [this] { Rysuj(); };
  // done(Accepted) ends the exec() in Pokaz.
  edytor_.Zamknij = [this] { done(QDialog::Accepted); };
  // The position display and the input meter every 100 ms.
  meter_ = new QTimer(this);
  meter_->setInterval(100);
  connect(meter_, &QTimer::timeout, this, [this] {
    wskaznik_->setValue(edytor_.Wskaznik());
    Etykiety();
  });
}

TEdycjaMiksow::~TEdycjaMiksow() {
  // Clears Odswiez so the editor cannot call Rysuj on a window being destroyed. The overview
  // worker is dropped first, while szczyty_ and the widgets its answers touch still exist.
  edytor_.Odswiez = nullptr;
  przeglady_.reset();
}

// Gives null in three cases: the address was never asked, its answer is still pending (a null
// entry), or the overview came back empty.
const std::vector<uint8_t>* TEdycjaMiksow::Szczyty(const SciezkaMiksu& t) const {
  const auto it = szczyty_.find(t.Adr);
  return it != szczyty_.end() && it->second && !it->second->empty() ? it->second.get() : nullptr;
}

void TEdycjaMiksow::ZadajPrzeglady() {
  for (int n = 1; n <= EdycjaMiksow::kSciezki; ++n) {
    const SciezkaMiksu& t = edytor_.Model.S[n];
    if (!t.Jest || t.Zastepczy || t.Adr.empty() || szczyty_.count(t.Adr)) continue;
    const auto native = p_.Dyski().Resolve(t.Adr);
    if (!native) continue;
    // The null entry marks the address as asked, since Rysuj calls this on every redraw. A track
    // whose address cannot be resolved is not marked and is tried again next time.
    szczyty_[t.Adr] = nullptr;  // asked once
    const std::string adr = t.Adr;
    przeglady_->Zadaj(*native, [this, adr](std::shared_ptr<const std::vector<uint8_t>> bajty) {
      szczyty_[adr] = std::move(bajty);
      Rysuj();
    });
  }
}

// activate() lays out the widgets before the dialog is shown, so wykres_->width() already has its
// real value. The width is kept at 1 or more for the model.
bool TEdycjaMiksow::Otworz() {
  if (!edytor_.Otworz()) return false;
  layout()->activate();
  edytor_.Model.Szerokosc = std::max(1, wykres_->width());
  meter_->start();
  Rysuj();
  return true;
}

bool TEdycjaMiksow::Pokaz() {
  if (!Otworz()) return false;
  // Blocks until done() or a close ends the dialog; the meter timer only stops after that.
  exec();
  meter_->stop();
  return true;
}

// Finds a button by its exact caption; gives null when no button has it.
QPushButton* TEdycjaMiksow::Przycisk(const QString& caption) const {
  for (QPushButton* b : przyciski_)
    if (b->text() == caption) return b;
  return nullptr;
}

}  // namespace pelorix
