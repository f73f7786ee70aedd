// Drawing the mix editor: the bands of the recordings, their labels and
// the labels of the window.
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <cmath>
#include <cstdio>

#include "core/CodePages.h"
#include "mixeditor/TEdycjaMiksow.h"

namespace pelorix {
namespace {

// Titles and the other stored texts are CP1250. They are converted to UTF-8 before they become
// QStrings.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

// Colours a band by its recording class; any class not listed is drawn grey.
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

// Folds t into the range 0 to kDoba, even when t is negative: t = -1000 becomes kDoba - 1000. It
// is then shown as hours, minutes, seconds and milliseconds.
std::string Godzina(int64_t t) {
  t = ((t % kDoba) + kDoba) % kDoba;
  char b[32];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(t / 3600000),
                static_cast<long long>(t / 60000 % 60), static_cast<long long>(t / 1000 % 60),
                static_cast<long long>(t % 1000));
  return b;
}

// The labels' font and the height of the row they take under each box.
QFont CzcionkaNapisow() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  return f;
}
// The height in pixels of the label row left under each box; the labels' font is 11 px.
constexpr int kWierszNapisow = 15;

// Folds t the same way as Godzina, but shows whole seconds only.
std::string GodzinaEmisji(int64_t t) {
  t = ((t % kDoba) + kDoba) % kDoba;
  char b[16];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600000),
                static_cast<long long>(t / 60000 % 60), static_cast<long long>(t / 1000 % 60));
  return b;
}

}  // namespace

// The three divider heights split the area into lanes. Overlays 3 and 5 sit above the first
// divider, 4 and 6 below the last one, and the other tracks alternate between the first two
// dividers by the parity of Porzadek. With H = 600, the dividers are at 104, 300 and 496 and a box
// is 177 tall. An odd Porzadek puts the box at top 108. Track 3 gets top 2 and height 83, and
// track 4 gets top 500 and height 600 - 496 - 21 = 83.
void TEdycjaMiksow::Pas(int n, int& gora, int& wysokosc) const {
  // The floor of 60 keeps every lane height positive in a very low window; the smaller lanes are
  // held to at least 6 px.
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
  // An absent track has labels only while it is the Cel slot.
  if (!t.Jest && edytor_.Cel != n) return r;
  int gora, h;
  Pas(n, gora, h);
  const QFontMetrics fm(CzcionkaNapisow());
  // The labels start 2 px right of the track's start, held at the left edge when the track starts
  // off-screen. Each following label starts 8 px after the one before it.
  int x = std::max(m.PikselCzasu(t.Start), 0) + 2;
  const int y = gora + h + 2;
  auto dodaj = [&](const std::string& cp1250) {
    if (cp1250.empty()) return;
    const QString tekst = Q(cp1250);
    const int w = fm.horizontalAdvance(tekst);
    r.push_back({tekst, QRect(x, y, w, fm.height())});
    x += w + 8;
  };
  // Only tracks 2, 3 and 4, and only when present, show their emission time first.
  if (t.Jest && (n == 2 || n == 3 || n == 4)) dodaj(GodzinaEmisji(t.Start));
  // When the file is missing, the warning takes the title's place. Empty texts are skipped by
  // dodaj and take no room.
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
  // Overlays below -100 draw smaller: Wzm = -1000 gives 1 - 0.6 * log10(10) = 0.4, and Wzm =
  // -10000 gives 1 - 1.2, held at 0.
  if ((n >= 3 && n <= 6) && t.Wzm < -100) skala = std::max(0.0, 1.0 - 0.6 * std::log10(-t.Wzm / 100));
  // The fade envelope, from 0 to 1: a linear rise from NowyPoczatek to KoniecFIn and a linear fall
  // from PoczatekFOu to NowyKoniec. Outside the span it is 1, where the band is drawn silver. With
  // NowyPoczatek 1000, KoniecFIn 3000 and czas 2000, it gives 0.5.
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
      // Each pixel steps Zoom bytes into the overview, counted from the track's start pixel: with
      // Zoom 4, the pixel 25 past x0 reads byte 100.
      const size_t idx = static_cast<size_t>(x - x0) * static_cast<size_t>(m.Zoom);
      const bool wZakresie = czas >= t.NowyPoczatek && czas < t.NowyKoniec;
      g.setPen(wZakresie ? kolor : kSrebrny);
      // Past the overview's last byte, the line spans the whole envelope height, so the band does
      // not stop short.
      if (idx >= szczyty->size()) {
        // Past the overview's end: the envelope alone.
        g.drawLine(x, srodek - static_cast<int>(h / 2 * czynnik(czas)), x, srodek + static_cast<int>(h / 2 * czynnik(czas)));
        continue;
      }
      // Each half is the peak byte times h/262, times the envelope and the scale. With h = 83, a
      // full envelope and a byte of 255, each half is 80 px, just inside the box.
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
    // The outro marker is placed at the track's end minus Out, and is drawn only when Out is set.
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
    // The gain line drops from the box's top as the attenuation grows: Wzm 0 is at the top and
    // -3000 at the bottom. With h = 83, Wzm -1500 puts it 41 px down.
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

// Collects every value the static layer is drawn from. The overview's pointer and size are
// included, so an overview that arrives forces a redraw. The hashes of title and author make a
// changed label redraw too.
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
  // Runs on every redraw; only addresses not asked before go to the worker.
  ZadajPrzeglady();
  const QSize size = wykres_->size().expandedTo(QSize(1, 1));
  // The image is made again only when the drawing area's size changed.
  if (obraz_.size() != size) obraz_ = QImage(size, QImage::Format_RGB32);
  m.Szerokosc = size.width();
  // The tracks are drawn again only when something of them changed: the
  // preview's ticks move the play position alone, 33 times a second.
  std::vector<int64_t> podpis = PodpisSciezek();
  // The tracks are drawn again only when their values changed or the area was resized. Otherwise
  // the background kept from the last drawing is reused.
  if (podpis != podpis_ || tlo_.size() != size) {
    tlo_ = QImage(size, QImage::Format_RGB32);
    tlo_.fill(Qt::black);
    QPainter g(&tlo_);
    const int H = WysokoscWykresu();
    g.setPen(QColor(0x80, 0x80, 0x80));
    for (int y : {H / 6 + 4, 3 * H / 6, 5 * H / 6 - 4}) g.drawLine(0, y, size.width(), y);
    // With no first track, the background shows only the three dividers.
    if (m.S[1].Jest)
      for (int n : {7, 8, 5, 6, 1, 2, 3, 4}) RysujSciezke(g, n);
    podpis_ = std::move(podpis);
  }
  // Each redraw starts from a copy of the background and adds the moving lines over it, with the
  // play position drawn last, on top.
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
  // The painter is ended before update(), so the widget paints a finished image.
  g.end();
  Etykiety();
  wykres_->update();
}

void TEdycjaMiksow::Etykiety() {
  EdycjaMiksow& m = edytor_.Model;
  // Zakres is in ms and is shown in whole seconds: 65432 shows as 65.
  zakres_->setText(QStringLiteral("zakres: %1 s").arg(m.Zakres() / 1000));
  pozycja_->setText(QStringLiteral("Pozycja: ") + Q(Godzina(m.Pozycja)));
  EdytorMiksow::KolorCzasu kolor;
  const std::string czas = edytor_.CzasWgrania(kolor);
  wgraj_->setText(Q(czas));
  QPalette pal = wgraj_->palette();
  pal.setColor(QPalette::Window, Qt::black);
  // The recording time is red or lime when the editor asks for those colours; any other answer
  // shows it in cyan.
  pal.setColor(QPalette::WindowText, kolor == EdytorMiksow::KolorCzasu::Czerwony ? Qt::red
                                     : kolor == EdytorMiksow::KolorCzasu::Limonka ? QColor(0x00, 0xFF, 0x00)
                                                                                   : Qt::cyan);
  wgraj_->setPalette(pal);
  const bool gra = edytor_.Podglad.Gra();
  play_->setText(gra ? QStringLiteral("S T O P") : QStringLiteral("Play"));
  // These commands are disabled while the preview plays and enabled again when it stops.
  for (const char* c : {"< MIX", "MIX >", "Wstaw DJ", "Wgraj DJ", "Usuń DJ"})
    if (QPushButton* b = Przycisk(QString::fromUtf8(c))) b->setEnabled(!gra);
  // The bar shows the duck of the slot being recorded into (armed at the
  // configured duck), else that of the selected overlay.
  for (int n : {3, 4})
    if ((m.S[n].Jest && m.S[n].Wybrana) || n == edytor_.Cel) {
      // The blocker keeps the bar's valueChanged handler from writing the value back. Kac -1200
      // shows as 12.
      const QSignalBlocker blok(kaczka_);
      kaczka_->setValue(-m.S[n].Kac / 100);
      // The Cel slot wins. When it is track 3, the loop stops before a selected track 4. When it
      // is track 4, its value is set after track 3's and replaces it.
      if (n == edytor_.Cel) break;
    }
}

}  // namespace pelorix
