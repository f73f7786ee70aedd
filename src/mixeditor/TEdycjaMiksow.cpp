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
#include <cmath>

#include "core/CodePages.h"
#include "recordings/Przeglad.h"
#include "station/Program.h"
#include "ui/QtKlawisze.h"

namespace pelorix {
namespace {

QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

QColor KolorKlasy(uint8_t k) {
  switch (k) {
    case kTypSND: return QColor(0x00, 0x00, 0x80);  // navy
    case kTypBRK: return QColor(0x00, 0x80, 0x00);  // green
    case kTypREK: return QColor(0xFF, 0x00, 0x00);  // red
    case kTypDJ: return QColor(0x00, 0x00, 0xFF);   // blue
    case kTypJNG: return QColor(0x00, 0x80, 0x80);  // teal
    case kTypPRO: return QColor(0x80, 0x00, 0x80);  // purple
    case kTypSPO: return QColor(0xFF, 0x00, 0xFF);  // fuchsia
    case kTypWHI: return QColor(0x80, 0x00, 0x00);  // maroon
    default: return QColor(0x80, 0x80, 0x80);
  }
}

const QColor kSrebrny(0xC0, 0xC0, 0xC0);

std::string Godzina(int64_t t) {
  t = ((t % kDoba) + kDoba) % kDoba;
  char b[32];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(t / 3600000),
                static_cast<long long>(t / 60000 % 60), static_cast<long long>(t / 1000 % 60),
                static_cast<long long>(t % 1000));
  return b;
}

// The drawing area: copies the image the window drew.
class PoleWykresu : public QWidget {
 public:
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
  wykres_ = new PoleWykresu(obraz_, this);
  wykres_->installEventFilter(this);
  srodek->addWidget(wykres_, 1);
  auto* kaczkaPas = new QVBoxLayout;
  kaczkaPas->addWidget(new QLabel(QStringLiteral("Kaczka:"), this));
  kaczka_ = new QSlider(Qt::Vertical, this);
  kaczka_->setRange(0, 30);
  kaczka_->setInvertedAppearance(true);
  kaczka_->setFocusPolicy(Qt::NoFocus);
  kaczkaPas->addWidget(kaczka_, 1);
  srodek->addLayout(kaczkaPas);
  layout->addLayout(srodek, 1);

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

  connect(kaczka_, &QSlider::valueChanged, this, [this](int v) {
    for (int n : {3, 4})
      if (edytor_.Model.S[n].Jest && edytor_.Model.S[n].Wybrana && edytor_.Model.S[n].Kac != -100 * v) {
        edytor_.Model.UstawKaczke(n, v);
        Rysuj();
      }
  });
  edytor_.Odswiez = [this] { Rysuj(); };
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
  edytor_.Odswiez = nullptr;
  przeglady_.reset();
}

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
    szczyty_[t.Adr] = nullptr;  // asked once
    const std::string adr = t.Adr;
    przeglady_->Zadaj(*native, [this, adr](std::shared_ptr<const std::vector<uint8_t>> bajty) {
      szczyty_[adr] = std::move(bajty);
      Rysuj();
    });
  }
}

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
  exec();
  meter_->stop();
  return true;
}

QPushButton* TEdycjaMiksow::Przycisk(const QString& caption) const {
  for (QPushButton* b : przyciski_)
    if (b->text() == caption) return b;
  return nullptr;
}

namespace {

// The labels' font and the height of the row they take under each box.
QFont CzcionkaNapisow() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  return f;
}
constexpr int kWierszNapisow = 15;

std::string GodzinaEmisji(int64_t t) {
  t = ((t % kDoba) + kDoba) % kDoba;
  char b[16];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600000),
                static_cast<long long>(t / 60000 % 60), static_cast<long long>(t / 1000 % 60));
  return b;
}

}  // namespace

void TEdycjaMiksow::Pas(int n, int& gora, int& wysokosc) const {
  const int H = std::max(WysokoscWykresu(), 60);
  const int s1 = H / 6 + 4, s2 = 3 * H / 6, s3 = 5 * H / 6 - 4;
  const int box = std::max(2 * (H / 6) - 23, 8);
  const SciezkaMiksu& t = edytor_.Model.S[n];
  // Every box leaves a row under it, inside its lane, for its labels.
  if (n == 3 || n == 5) {
    gora = 2;
    wysokosc = std::max(s1 - 6 - kWierszNapisow, 6);
  } else if (n == 4 || n == 6) {
    gora = s3 + 4;
    wysokosc = std::max(H - s3 - 6 - kWierszNapisow, 6);
  } else {
    gora = (t.Porzadek % 2 == 1 ? s1 : s2) + 4;
    wysokosc = box;
  }
}

std::vector<TEdycjaMiksow::Napis> TEdycjaMiksow::Napisy(int n) const {
  const EdycjaMiksow& m = edytor_.Model;
  const SciezkaMiksu& t = m.S[n];
  std::vector<Napis> r;
  if (!t.Jest && edytor_.Cel != n) return r;
  int gora, h;
  Pas(n, gora, h);
  const QFontMetrics fm(CzcionkaNapisow());
  int x = std::max(m.PikselCzasu(t.Start), 0) + 2;
  const int y = gora + h + 2;
  auto dodaj = [&](const std::string& cp1250) {
    if (cp1250.empty()) return;
    const QString tekst = Q(cp1250);
    const int w = fm.horizontalAdvance(tekst);
    r.push_back({tekst, QRect(x, y, w, fm.height())});
    x += w + 8;
  };
  if (t.Jest && (n == 2 || n == 3 || n == 4)) dodaj(GodzinaEmisji(t.Start));
  dodaj(t.BrakPliku ? T("Nie ma nagrania!!!") : t.Tytul);
  dodaj(t.Wykonawca);
  return r;
}

void TEdycjaMiksow::RysujSciezke(QPainter& g, int n) {
  const EdycjaMiksow& m = edytor_.Model;
  const SciezkaMiksu& t = m.S[n];
  const bool uzbrojona = edytor_.Cel == n;
  if (!t.Jest && !uzbrojona) return;
  int gora, h;
  Pas(n, gora, h);
  const int x0 = m.PikselCzasu(t.Start);
  const int x1 = std::max(m.PikselCzasu(t.Start + t.Czas), x0);
  const QColor kolor = KolorKlasy(t.Kolor);
  const int srodek = gora + h / 2;
  // An overlay's lines shrink with its attenuation.
  double skala = 1.0;
  if ((n >= 3 && n <= 6) && t.Wzm < -100) skala = std::max(0.0, 1.0 - 0.6 * std::log10(-t.Wzm / 100));
  auto czynnik = [&](int64_t czas) {
    if (czas < t.NowyPoczatek || czas >= t.NowyKoniec) return 1.0;
    if (czas < t.KoniecFIn && t.KoniecFIn > t.NowyPoczatek)
      return double(czas - t.NowyPoczatek) / double(t.KoniecFIn - t.NowyPoczatek);
    if (czas >= t.PoczatekFOu && t.NowyKoniec > t.PoczatekFOu)
      return double(t.NowyKoniec - czas) / double(t.NowyKoniec - t.PoczatekFOu);
    return 1.0;
  };
  const int szer = obraz_.width();
  const std::vector<uint8_t>* szczyty = Szczyty(t);
  if (szczyty) {
    for (int x = std::max(x0, 0); x <= std::min(x1, szer - 1); ++x) {
      const int64_t czas = m.CzasPiksela(x);
      const size_t idx = static_cast<size_t>(x - x0) * static_cast<size_t>(m.Zoom);
      const bool wZakresie = czas >= t.NowyPoczatek && czas < t.NowyKoniec;
      g.setPen(wZakresie ? kolor : kSrebrny);
      if (idx >= szczyty->size()) {
        // Past the overview's end: the envelope alone.
        g.drawLine(x, srodek - static_cast<int>(h / 2 * czynnik(czas)), x, srodek + static_cast<int>(h / 2 * czynnik(czas)));
        continue;
      }
      const int pol = static_cast<int>(h / 262.0 * czynnik(czas) * (*szczyty)[idx] * skala);
      g.drawLine(x, srodek - 1 - pol, x, srodek - 1);
      g.drawLine(x, srodek + 1, x, srodek + 1 + pol);
    }
  } else if (t.Jest) {
    const int xs = m.PikselCzasu(t.NowyPoczatek), xf = m.PikselCzasu(t.KoniecFIn);
    const int xo = m.PikselCzasu(t.PoczatekFOu), xk = m.PikselCzasu(t.NowyKoniec);
    const QPolygon obwiednia({QPoint(xs, gora + h), QPoint(xf, gora), QPoint(xo, gora), QPoint(xk, gora + h)});
    g.setPen(kolor);
    g.setBrush(kolor);
    g.drawPolygon(obwiednia);
    g.setBrush(Qt::NoBrush);
  }
  // The box and its markers.
  g.setPen((n == 3 || n == 4) && t.Wybrana ? Qt::red : Qt::white);
  g.drawRect(x0, gora, x1 - x0, h);
  auto znacznik = [&](int64_t czas, const QColor& c) {
    const int x = m.PikselCzasu(czas);
    g.setPen(c);
    g.drawLine(x, gora, x, gora + h);
  };
  if (n == 1) {
    znacznik(t.PoczatekFOu, Qt::yellow);
    znacznik(t.NowyKoniec, Qt::white);
    if (t.Out > 0) znacznik(t.Koniec() - t.Out, Qt::red);
  } else if (n == 2) {
    znacznik(t.KoniecFIn, Qt::yellow);
    znacznik(t.NowyPoczatek, Qt::white);
    if (t.Int > 0) znacznik(t.Start + t.Int, QColor(0x00, 0xFF, 0x00));
  } else if (n == 3 || n == 4) {
    znacznik(t.NowyPoczatek, Qt::white);
    znacznik(t.NowyKoniec, Qt::white);
    znacznik(t.KoniecKFI, Qt::cyan);
    znacznik(t.PoczatekKFO, Qt::cyan);
    const int y = gora + static_cast<int>(int64_t{-t.Wzm} * h / 3000);
    g.setPen(Qt::yellow);
    g.drawLine(x0, y, x1, y);
  }
  // The labels, in the row under the box.
  g.setFont(CzcionkaNapisow());
  g.setPen(Qt::white);
  for (const Napis& napis : Napisy(n))
    g.drawText(napis.Miejsce, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, napis.Tekst);
}

std::vector<int64_t> TEdycjaMiksow::PodpisSciezek() const {
  const EdycjaMiksow& m = edytor_.Model;
  std::vector<int64_t> v{obraz_.width(), obraz_.height(), WysokoscWykresu(), m.Zoom, m.Poczatek0(), edytor_.Cel};
  const std::hash<std::string> hash;
  for (int n = 1; n <= EdycjaMiksow::kSciezki; ++n) {
    const SciezkaMiksu& t = m.S[n];
    const std::vector<uint8_t>* szczyty = Szczyty(t);
    v.insert(v.end(), {t.Jest, t.Porzadek, t.Zastepczy, t.BrakPliku, t.Wybrana, t.Kolor, t.Start, t.Czas, t.Int, t.Out,
                       t.NowyPoczatek, t.KoniecFIn, t.PoczatekFOu, t.NowyKoniec, t.KoniecKFI, t.PoczatekKFO, t.Wzm,
                       t.Kac, static_cast<int64_t>(reinterpret_cast<uintptr_t>(szczyty)),
                       szczyty ? static_cast<int64_t>(szczyty->size()) : 0,
                       static_cast<int64_t>(hash(t.Tytul) ^ (hash(t.Wykonawca) << 1))});
  }
  return v;
}

void TEdycjaMiksow::Rysuj() {
  EdycjaMiksow& m = edytor_.Model;
  ZadajPrzeglady();
  const QSize size = wykres_->size().expandedTo(QSize(1, 1));
  if (obraz_.size() != size) obraz_ = QImage(size, QImage::Format_RGB32);
  m.Szerokosc = size.width();
  // The tracks are drawn again only when something of them changed: the
  // preview's ticks move the play position alone, 33 times a second.
  std::vector<int64_t> podpis = PodpisSciezek();
  if (podpis != podpis_ || tlo_.size() != size) {
    tlo_ = QImage(size, QImage::Format_RGB32);
    tlo_.fill(Qt::black);
    QPainter g(&tlo_);
    const int H = WysokoscWykresu();
    g.setPen(QColor(0x80, 0x80, 0x80));
    for (int y : {H / 6 + 4, 3 * H / 6, 5 * H / 6 - 4}) g.drawLine(0, y, size.width(), y);
    if (m.S[1].Jest)
      for (int n : {7, 8, 5, 6, 1, 2, 3, 4}) RysujSciezke(g, n);
    podpis_ = std::move(podpis);
  }
  obraz_ = tlo_.copy();
  QPainter g(&obraz_);
  if (m.S[1].Jest) {
    auto linia = [&](int64_t czas, const QColor& c, Qt::PenStyle styl) {
      g.setPen(QPen(c, 1, styl));
      const int x = m.PikselCzasu(czas);
      g.drawLine(x, 0, x, size.height());
    };
    linia(m.StrefaPocz, Qt::white, Qt::DotLine);
    linia(m.StrefaKon, Qt::white, Qt::DotLine);
    linia(m.DJPocz, Qt::blue, Qt::DotLine);
    linia(m.DJKon, Qt::blue, Qt::DotLine);
    linia(m.WgrajPocz, Qt::red, Qt::SolidLine);
    linia(m.WgrajKon, Qt::red, Qt::SolidLine);
    linia(m.Pozycja, Qt::yellow, Qt::SolidLine);
  }
  g.end();
  Etykiety();
  wykres_->update();
}

void TEdycjaMiksow::Etykiety() {
  EdycjaMiksow& m = edytor_.Model;
  zakres_->setText(QStringLiteral("zakres: %1 s").arg(m.Zakres() / 1000));
  pozycja_->setText(QStringLiteral("Pozycja: ") + Q(Godzina(m.Pozycja)));
  EdytorMiksow::KolorCzasu kolor;
  const std::string czas = edytor_.CzasWgrania(kolor);
  wgraj_->setText(Q(czas));
  QPalette pal = wgraj_->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, kolor == EdytorMiksow::KolorCzasu::Czerwony ? Qt::red
                                     : kolor == EdytorMiksow::KolorCzasu::Limonka ? QColor(0x00, 0xFF, 0x00)
                                                                                   : Qt::cyan);
  wgraj_->setPalette(pal);
  const bool gra = edytor_.Podglad.Gra();
  play_->setText(gra ? QStringLiteral("S T O P") : QStringLiteral("Play"));
  for (const char* c : {"< MIX", "MIX >", "Wstaw DJ", "Wgraj DJ", "Usuń DJ"})
    if (QPushButton* b = Przycisk(QString::fromUtf8(c))) b->setEnabled(!gra);
  // The bar shows the duck of the slot being recorded into (armed at the
  // configured duck), else that of the selected overlay.
  for (int n : {3, 4})
    if ((m.S[n].Jest && m.S[n].Wybrana) || n == edytor_.Cel) {
      const QSignalBlocker blok(kaczka_);
      kaczka_->setValue(-m.S[n].Kac / 100);
      if (n == edytor_.Cel) break;
    }
}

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
      e.Stop(false);
      m.Pocz();
      e.Podglad.Start();
      break;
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
  if (!Klawisz(KodKlawiszaQt(*event))) QDialog::keyPressEvent(event);
}

void TEdycjaMiksow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Rysuj();
}

void TEdycjaMiksow::closeEvent(QCloseEvent* event) {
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

void TEdycjaMiksow::Nacisnij(int x, int y, Qt::MouseButton button, bool podwojnie) {
  EdytorMiksow& e = edytor_;
  EdycjaMiksow& m = e.Model;
  uchwyt_ = Uchwyt::Brak;
  ostatnieX_ = x;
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
  auto blisko = [&](int64_t czas) { return std::abs(m.PikselCzasu(czas) - x) <= 3; };
  if (button == Qt::LeftButton) {
    if (wPasie(1)) {
      const SciezkaMiksu& t = m.S[1];
      uchwyt_ = blisko(t.PoczatekFOu) ? Uchwyt::FOut1
                : blisko(t.NowyKoniec) ? Uchwyt::NowyKoniec1
                : t.Out > 0 && blisko(t.Koniec() - t.Out) ? Uchwyt::Outro1
                                                           : Uchwyt::Przewin;
    } else if (wPasie(2)) {
      const SciezkaMiksu& t = m.S[2];
      if (podwojnie) {
        e.NastepnyMix();
        return;
      }
      uchwyt_ = blisko(t.KoniecFIn) ? Uchwyt::FIn2
                : blisko(t.NowyPoczatek) ? Uchwyt::NowyPoczatek2
                : t.Int > 0 && blisko(t.Start + t.Int) ? Uchwyt::Intro2
                                                        : Uchwyt::Nagranie2;
    } else {
      for (int n : {3, 4}) {
        if (!wPasie(n)) continue;
        const SciezkaMiksu& t = m.S[n];
        uchwytSlot_ = n;
        m.Wybierz(n);
        int gora, h;
        Pas(n, gora, h);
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
  const int64_t d = int64_t{x - ostatnieX_} * 10 * m.Zoom;
  const int n = uchwytSlot_;
  switch (uchwyt_) {
    case Uchwyt::Brak:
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
      m.UstawWzmocnienie(n, -static_cast<int32_t>(int64_t{y - gora} * 3000 / std::max(h, 1)));
      if (TDSMixerChannel* k = edytor_.Podglad.Kanal(n); k && k->Playing) k->SetVolume(m.S[n].Wzm);
      break;
    }
  }
  ostatnieX_ = x;
  Rysuj();
}

void TEdycjaMiksow::Pusc(int, int) {
  if (uchwyt_ == Uchwyt::Nakladka && uchwytSlot_ == 3) edytor_.Model.ZakresNakladekPoPuszczeniu();
  uchwyt_ = Uchwyt::Brak;
  Rysuj();
}

}  // namespace pelorix
