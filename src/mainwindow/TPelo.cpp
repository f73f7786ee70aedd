/*
 * Shows the console as a fixed-size Qt window. The constructor creates the labels and connects the
 * console's mouse map, button drawing and multitrack commands to this window. Uloz scales all
 * buttons and labels. Uruchom starts a 200 ms tick, and each tick answers the console's redraw
 * request and updates the clock, both player panels, the multitrack marker, item progress and the
 * singles panels. Labels are rewritten only when the text or colour differs from the cached
 * shownTime_, shownColour_, shownStatus_ and drawnProgress_ values.
 */
#include "mainwindow/TPelo.h"

#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "station/Program.h"
#include "singles/TPaneleSingli.h"
#include "ui/QtOkna.h"

namespace pelorix {
namespace {

// The program's strings are code page 1250, so they are converted to UTF-8 before becoming
// QString.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

// Bits above the low 24 are masked off. Example: 0x800000 becomes "color: #800000; background:
// transparent;".
QString Css(Kolor c) {
  char t[16];
  std::snprintf(t, sizeof t, "#%06X", c & 0xFFFFFF);
  return QStringLiteral("color: %1; background: transparent;").arg(QString::fromLatin1(t));
}

}  // namespace

void Etykieta::mousePressEvent(QMouseEvent* event) {
  if (Klik) Klik();
  QLabel::mousePressEvent(event);
}

TPelo::TPelo(Program& program, ClockPort& clock, QWidget* parent)
    : TRForm(parent), program_(program), clock_(clock), konsola_(program) {
  setWindowTitle(QStringLiteral("Pelorix"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  UstawCzcionke(QStringLiteral("Liberation Sans"), 13);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // The console stands at the top-left corner of the screen; the other
  // windows open over it.
  OknoGlowne(this);
  move(0, 0);
  for (int i = 0; i < 2; ++i) {
    magnet_[i] = new Etykieta(this);
    tytul_[i] = new QLabel(this);
    wykon_[i] = new QLabel(this);
    const int player = i + 1;
    // Clicking a player's big time moves the playlist cursor to that player's item, if the index
    // is valid.
    magnet_[i]->Klik = [this, player] {
      const int item = program_.Lista.Odtwarzacz[player].PozycjaListy;
      if (item >= 1 && item <= program_.Lista.Liczba) {
        program_.Lista.Biezaca = item;
        RysujListe(true);
      }
    };
  }
  czas_ = new Etykieta(this);
  // Clicking the clock moves the cursor to the item PozycjaWKrotce picks. An empty list gives 0,
  // and nothing moves.
  czas_->Klik = [this] {
    const int item = PozycjaWKrotce(program_.Lista, clock_.CzasDnia());
    if (item == 0) return;
    program_.Lista.Biezaca = item;
    RysujListe(true);
  };
  deltaT_ = new QLabel(this);
  synch_ = new QLabel(QStringLiteral("--:--:--"), this);
  // A start mode above 3 falls back to 0. A negative value passes through here, and UstawTryb
  // turns it into 0.
  konsola_.UstawTryb(program_.Konfiguracja.Nastawy.ModulStart <= 3 ? program_.Konfiguracja.Nastawy.ModulStart : 0);
  konsola_.MapaMyszy = [this](const Zdarzenie& z) { return MyszNaLiscie(z); };
  konsola_.RysujPrzycisk = [this](BUTTONType& b) { BUTTON_Draw(b); };
  // kWieloStop has no entry here, so the multitrack bar's STOP button runs nothing through
  // Operacje.
  for (uint16_t c : {kWieloZoomPlus, kWieloZoomMinus, kWieloNorm, kWieloBreakWstecz, kWieloBreakDalej, kWieloDJWstecz,
                     kWieloDJDalej})
    konsola_.Operacje[c] = [this, c] { WykonajWieloslad(c); };
  // A requested size below 800 x 600 is raised, and every size becomes 1030 x 746.
  setFixedSize(1030, 746);
  UstawRozmiarObrazu(1030, 746);
  // Uloz scales from width() and height(), so the fixed size must be set first.
  Uloz();
  RysujWszystko();
}

TPelo::~TPelo() = default;

void TPelo::Uloz() {
  skala_.Ustaw(width(), height());
  konsola_.Uloz(skala_);
  lista_ = UlozListe(skala_, konsola_.Tryb() == kEkranDluga);
  for (int p = 0; p < 2; ++p) PASEK_Init(paski_[p], skala_.ProstokatSkalaWH((p == 0 ? 0 : 227) + 9, 23, 209, 10));
  const struct {
    const char* t;
    uint16_t c;
    int x, w;
  } multi[] = {{"Zoom-", kWieloZoomMinus, 10, 40},    {"Zoom+", kWieloZoomPlus, 54, 40},
               {"Norm.", kWieloNorm, 98, 40},          {"<- Break", kWieloBreakWstecz, 150, 50},
               {"Break ->", kWieloBreakDalej, 204, 50}, {"<- DJ", kWieloDJWstecz, 264, 30},
               {"DJ ->", kWieloDJDalej, 298, 30},      {"STOP", kWieloStop, 338, 100}};
  // multi[] has eight entries, so it must be at least as long as wieloPrzyciski_.
  for (size_t i = 0; i < wieloPrzyciski_.size(); ++i)
    BUTTON_Init(wieloPrzyciski_[i], skala_.ProstokatSkalaWH(multi[i].x, 452, multi[i].w, 20), multi[i].t,
                multi[i].c);
  // The extra buttons are rebuilt on every layout. The multitrack bar is added only in multitrack
  // mode, then the singles panels' buttons for the current mode. A mode change sets OdswiezListe,
  // and the tick then runs Uloz, so the event pass sees the current mode's buttons.
  konsola_.PrzyciskiPaneli.clear();
  if (konsola_.Tryb() == kEkranWieloslad)
    for (auto& b : wieloPrzyciski_) konsola_.PrzyciskiPaneli.push_back(&b);
  if (panele_) {
    panele_->Uloz(skala_);
    for (BUTTONType* b : panele_->Przyciski(konsola_.Tryb() == kEkranSingle)) konsola_.PrzyciskiPaneli.push_back(b);
  }

  // Uses the Y scale when skala_.X is larger and the X scale otherwise, with at least 6 points.
  const int big = skala_.X > skala_.Y ? skala_.SkalaY(24) : skala_.SkalaX(24);
  QFont arial(QStringLiteral("Liberation Sans"));
  arial.setPointSize(std::max(big, 6));
  const auto place = [&](QLabel* l, double x, double y, double w, double h) {
    const Prostokat r = skala_.ProstokatSkalaWH(x, y, w, h);
    l->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  };
  place(magnet_[0], 128, 36, 82, 34);
  place(magnet_[1], 355, 36, 82, 34);
  place(czas_, 484, 36, 126, 35);
  for (QLabel* l : {static_cast<QLabel*>(magnet_[0]), static_cast<QLabel*>(magnet_[1]), static_cast<QLabel*>(czas_)})
    l->setFont(arial);
  // The player digits keep any colour a tick has set; only the first layout makes them aqua.
  for (Etykieta* m : magnet_)
    if (m->styleSheet().isEmpty()) m->setStyleSheet(Css(kAqua));
  czas_->setStyleSheet(Css(kBialy));
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(13);
  small.setBold(true);
  deltaT_->setFont(small);
  synch_->setFont(small);
  deltaT_->setGeometry(skala_.SkalaX(564), skala_.SkalaY(20), skala_.SkalaX(70), 16);
  // SynchLabel starts at its design x and ends a little before DeltaTLabel.
  synch_->setGeometry(skala_.SkalaX(524), skala_.SkalaY(20), skala_.SkalaX(564) - skala_.SkalaX(524) - 2, 16);
  // The deviation keeps the colour its state gave it; aqua only until the
  // first display tick.
  if (deltaT_->styleSheet().isEmpty()) deltaT_->setStyleSheet(Css(kAqua));
  synch_->setStyleSheet(Css(kSzary));
  QFont strip(QStringLiteral("Liberation Sans"));
  strip.setPixelSize(11);
  for (int p = 0; p < 2; ++p) {
    const int x = (p == 0 ? skala_.SkalaX(10) + 1 : skala_.SkalaX(237)) + 2;
    QFont bold = strip;
    bold.setBold(true);
    wykon_[p]->setFont(strip);
    tytul_[p]->setFont(bold);
    wykon_[p]->setGeometry(x, skala_.SkalaY(3), skala_.SkalaX(206) - 4, 14);
    tytul_[p]->setGeometry(x, skala_.SkalaY(3) + 13, skala_.SkalaX(206) - 4, 14);
    wykon_[p]->setStyleSheet(Css(kBialy));
    tytul_[p]->setStyleSheet(Css(kBialy));
  }
}

// The singles panels arrive after construction, and a new layout registers their buttons with the
// console.
void TPelo::UstawPanele(TPaneleSingli* panele) {
  panele_ = panele;
  Uloz();
  RysujWszystko();
}

void TPelo::Uruchom() {
  // Nothing on the display updates until this timer starts.
  display_ = Timer(clock_, 200, [this] { TikWyswietlacza(); });
}

StanKanalu TPelo::KanalGracza(int n) const { return Kanal ? Kanal(n) : StanKanalu{}; }

void TPelo::AktualizujOdtwarzacz(int n) {
  const MIXMagnetType& m = program_.Lista.Odtwarzacz[n];
  const StanKanalu k = KanalGracza(n);
  // If the item index is outside 1..Liczba, item is null and the panel uses the player's own intro
  // and outro.
  const PozycjaType* item =
      m.PozycjaListy >= 1 && m.PozycjaListy <= program_.Lista.Liczba ? &program_.Lista[m.PozycjaListy] : nullptr;
  const StanPanelu s = PanelOdtwarzacza(m, item, k.Otwarty, k.Gra, k.Pozycja, k.Dlugosc, program_.Konfiguracja.Emisja);
  const int i = n - 1;
  if (s.DuzyCzas != shownTime_[i] || s.KolorCzasu != shownColour_[i]) {
    magnet_[i]->setText(QString::fromStdString(s.DuzyCzas));
    magnet_[i]->setStyleSheet(Css(s.KolorCzasu));
    shownTime_[i] = s.DuzyCzas;
    shownColour_[i] = s.KolorCzasu;
  }
  if (s.Status != shownStatus_[i]) {
    // The status is painted straight into the window image, not through a label, and is centred
    // vertically by the text height.
    const Prostokat field = skala_.ProstokatSkala((n == 1 ? 0 : 227) + 10, 35, (n == 1 ? 0 : 227) + 111, 49);
    PoleWklesleE(field, kCzarny, kCzarny, kBialy);
    PiszxyKolorE(field.Left + 4, field.Top + (field.Bottom - field.Top - WysokoscTekstu()) / 2, s.Status,
                 s.KolorStatusu);
    shownStatus_[i] = s.Status;
  }
  PASEK_Draw(paski_[i], s.KolorCzasu, kCzarny, s.Calosc, s.Uplyw);
  const QString title = Q(m.Tytul), performer = Q(m.Wykonawca);
  if (tytul_[i]->text() != title) tytul_[i]->setText(title);
  if (wykon_[i]->text() != performer) wykon_[i]->setText(performer);
  BUTTONType& fout = konsola_.FOut[i];
  // FOut is lit while the channel is open and fading. BUTTON_ON and BUTTON_OFF are called only
  // when this changes.
  const bool lit = k.Otwarty && k.Wygaszanie;
  if (fout.Stan != lit) {
    if (lit)
      BUTTON_ON(fout);
    else
      BUTTON_OFF(fout);
  }
}

void TPelo::AktualizujZegar() {
  const DataCzas now = clock_.Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.Godzina, now.Minuta, now.Sekunda);
  if (czas_->text() != QLatin1String(text)) czas_->setText(QString::fromLatin1(text));
  const bool onAir = program_.Lista.NaAntenie[1] || program_.Lista.NaAntenie[2];
  // Without a CzasEmisji callback, the on-air clock reads 0.
  const TekstDeltaT d = DeltaT(onAir, now.CzasDnia(), CzasEmisji ? CzasEmisji() : 0);
  const QString dt = QString::fromStdString(d.Tekst);
  if (deltaT_->text() != dt) deltaT_->setText(dt);
  const QString css = Css(d.KolorTekstu);
  if (deltaT_->styleSheet() != css) deltaT_->setStyleSheet(css);
}

void TPelo::TikWyswietlacza() {
  // A tick that starts while another is still running returns at once.
  if (tickBusy_) return;
  tickBusy_ = true;
  if (NaTik) NaTik();
  // The lit states of AutoStop and automat follow the engine.
  const bool autoStop = program_.TrybAutoStop, automat = Automat && Automat();
  if (konsola_.AutoStop.Stan != autoStop) autoStop ? BUTTON_ON(konsola_.AutoStop) : BUTTON_OFF(konsola_.AutoStop);
  if (konsola_.Automat.Stan != automat) automat ? BUTTON_ON(konsola_.Automat) : BUTTON_OFF(konsola_.Automat);
  // Serves the console's redraw request, laying out first so that mode-dependent geometry and
  // buttons are up to date.
  if (konsola_.OdswiezListe) {
    konsola_.OdswiezListe = false;
    Uloz();
    RysujWszystko();
  }
  AktualizujZegar();
  AktualizujOdtwarzacz(1);
  AktualizujOdtwarzacz(2);
  if (konsola_.Tryb() == kEkranWieloslad) RysujZnacznikWielosladu();
  // Checks players 1 to 3 for progress, skipping players with no item or not playing. A negative
  // progress value is skipped, and a description is redrawn only when its value changes.
  for (int n = 1; n <= 3; ++n) {
    const int item = program_.Lista.Odtwarzacz[n].PozycjaListy;
    if (item < 1 || !KanalGracza(n).Gra) continue;
    int player = 0;
    const int progress = PostepPozycji(item, &player);
    if (progress >= 0 && progress != drawnProgress_[n]) {
      RysujOpis(item, progress);
      drawnProgress_[n] = progress;
    }
  }
  if (panele_) {
    // The singles panels tick every time and are told whether Single mode is showing. Their sync
    // text goes into the synch label.
    panele_->Tik(konsola_.Tryb() == kEkranSingle);
    const QString synch = QString::fromStdString(panele_->TekstSynchro());
    if (synch_->text() != synch) synch_->setText(synch);
  }
  tickBusy_ = false;
}

}  // namespace pelorix
