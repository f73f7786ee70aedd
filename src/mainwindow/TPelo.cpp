#include "mainwindow/TPelo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Text.h"
#include "singles/TPaneleSingli.h"
#include "station/Program.h"
#include "ui/QtKlawisze.h"
#include "ui/QtOkna.h"

namespace pelorix {
namespace {

QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

QString Css(Kolor c) {
  char t[16];
  std::snprintf(t, sizeof t, "#%06X", c & 0xFFFFFF);
  return QStringLiteral("color: %1; background: transparent;").arg(QString::fromLatin1(t));
}

Prostokat Grown(const Prostokat& r, int d) { return r.Wciety(-d); }

// The multitrack marker's exclusive-or pen. Pure lime turned grey and teal
// into almost the same colour (128 ^ 255 = 127); this light green flips the
// top bit of red and blue, so every background changes by at least 128 in
// two channels, and grey becomes green.
constexpr Kolor kPioroZnacznika = 0x80FF80;

// Held keys repeat only to move a cursor: a held Enter, Space or F key
// starts or stops once.
bool KlawiszPowtarzany(uint16_t kod) {
  switch (kod) {
    case 0x4800: case 0x5000: case 0x4900: case 0x5100:  // playlist cursor
    case 0x4838: case 0x5032: case 0x4939: case 0x5133:  // timelist cursor
      return true;
    default:
      return false;
  }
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
    magnet_[i]->Klik = [this, player] {
      const int item = program_.Lista.Odtwarzacz[player].PozycjaListy;
      if (item >= 1 && item <= program_.Lista.Liczba) {
        program_.Lista.Biezaca = item;
        RysujListe(true);
      }
    };
  }
  czas_ = new Etykieta(this);
  czas_->Klik = [this] {
    const int item = PozycjaWKrotce(program_.Lista, clock_.CzasDnia());
    if (item == 0) return;
    program_.Lista.Biezaca = item;
    RysujListe(true);
  };
  deltaT_ = new QLabel(this);
  synch_ = new QLabel(QStringLiteral("--:--:--"), this);
  konsola_.UstawTryb(program_.Konfiguracja.Nastawy.ModulStart <= 3 ? program_.Konfiguracja.Nastawy.ModulStart : 0);
  konsola_.MapaMyszy = [this](const Zdarzenie& z) { return MyszNaLiscie(z); };
  konsola_.RysujPrzycisk = [this](BUTTONType& b) { BUTTON_Draw(b); };
  for (uint16_t c : {kWieloZoomPlus, kWieloZoomMinus, kWieloNorm, kWieloBreakWstecz, kWieloBreakDalej, kWieloDJWstecz,
                     kWieloDJDalej})
    konsola_.Operacje[c] = [this, c] { WykonajWieloslad(c); };
  // A requested size below 800 x 600 is raised, and every size becomes 1030 x 746.
  setFixedSize(1030, 746);
  UstawRozmiarObrazu(1030, 746);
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
  for (size_t i = 0; i < wieloPrzyciski_.size(); ++i)
    BUTTON_Init(wieloPrzyciski_[i], skala_.ProstokatSkalaWH(multi[i].x, 452, multi[i].w, 20), multi[i].t,
                multi[i].c);
  konsola_.PrzyciskiPaneli.clear();
  if (konsola_.Tryb() == kEkranWieloslad)
    for (auto& b : wieloPrzyciski_) konsola_.PrzyciskiPaneli.push_back(&b);
  if (panele_) {
    panele_->Uloz(skala_);
    for (BUTTONType* b : panele_->Przyciski(konsola_.Tryb() == kEkranSingle)) konsola_.PrzyciskiPaneli.push_back(b);
  }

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

void TPelo::UstawPanele(TPaneleSingli* panele) {
  panele_ = panele;
  Uloz();
  RysujWszystko();
}

void TPelo::Uruchom() {
  display_ = Timer(clock_, 200, [this] { TikWyswietlacza(); });
}

StanKanalu TPelo::KanalGracza(int n) const { return Kanal ? Kanal(n) : StanKanalu{}; }

void TPelo::RysujWszystko() {
  PoleKolorE({0, 0, width() - 1, height() - 1}, kTloPrzycisku);
  RysujPanelOdtwarzacza(1);
  RysujPanelOdtwarzacza(2);
  RysujPanelZegara();
  RysujKolumne();
  RysujRamkeListy();
  RysujListe();
  RysujNazweListy();
  if (panele_)
    panele_->RysujTListe();
  else
    PoleWypukleE(skala_.ProstokatSkala(454, 315, 640, 438), kTloPrzycisku, kCzarny, kBialy);
  RysujStacje();
  RysujPrzyciski();
  if (konsola_.Tryb() != kEkranDluga) RysujDolnyPanel();
}

void TPelo::RysujPrzyciski() {
  konsola_.AutoStop.Stan = program_.TrybAutoStop;
  konsola_.Automat.Stan = Automat && Automat();
  konsola_.Przesun.Stan = konsola_.TrybPrzesuwania();
  for (BUTTONType* b : konsola_.PrzyciskiKomend()) BUTTON_Draw(*b);
  for (int p = 0; p < 2; ++p) {
    BUTTON_Draw(konsola_.Stop[p]);
    BUTTON_Draw(konsola_.FOut[p]);
  }
}

void TPelo::RysujPanelOdtwarzacza(int n) {
  const int x0 = n == 1 ? 0 : 227;
  PoleWypukleE(skala_.ProstokatSkala(x0, 0, x0 + 226, 77), kTloPrzycisku, kCzarny, kBialy);
  const int stripLeft = n == 1 ? skala_.SkalaX(10) + 1 : skala_.SkalaX(237);
  PoleKolorE({stripLeft, skala_.SkalaY(3), stripLeft + skala_.SkalaX(206) - 1, skala_.SkalaY(21)}, kCzarny);
  PoleWklesleE(skala_.ProstokatSkala(x0 + 10, 35, x0 + 111, 49), kCzarny, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(x0 + 122, 36, x0 + 226 - 10, 71), kCzarny, kCzarny, kBialy);
  PASEK_Draw(paski_[n - 1], kTeal, kCzarny, 0, 0);
  shownStatus_[n - 1].clear();
  shownTime_[n - 1].clear();
  AktualizujOdtwarzacz(n);
}

void TPelo::AktualizujOdtwarzacz(int n) {
  const MIXMagnetType& m = program_.Lista.Odtwarzacz[n];
  const StanKanalu k = KanalGracza(n);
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
  const bool lit = k.Otwarty && k.Wygaszanie;
  if (fout.Stan != lit) {
    if (lit)
      BUTTON_ON(fout);
    else
      BUTTON_OFF(fout);
  }
}

void TPelo::RysujPanelZegara() {
  PoleWypukleE(skala_.ProstokatSkala(454, 0, 640, 77), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(464, 36, 630, 71), kCzarny, kCzarny, kBialy);
}

void TPelo::RysujStacje() {
  const auto& n = program_.Konfiguracja.Nastawy;
  char num[8];
  std::snprintf(num, sizeof num, "%3d", n.Numer);
  PiszPoleWklesleCentrE(skala_.ProstokatSkala(464, 4, 568, 18), kCzarny, kCzarny, kBialy,
                        CutTo("Nr:" + std::string(num) + ", " + n.Id, 20 + 8));
}

void TPelo::RysujKolumne() {
  PoleWypukleE(skala_.ProstokatSkala(454, 78, 640, 314), kTloPrzycisku, kCzarny, kBialy);
  for (int y : {109, 159, 210, 238, 266}) LiniaHCienE(skala_.SkalaX(464), skala_.SkalaX(630), skala_.SkalaY(y), kBialy, kCzarny);
}

void TPelo::RysujNazweListy() {
  PiszPoleWklesleE(skala_.ProstokatSkala(551, 114, 636, 132), kCzarny, kTloPrzycisku, kBialy, program_.Lista.Nazwa);
}

void TPelo::RysujRamkeListy() {
  PoleWypukleE(lista_.Zewn, kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(Grown(lista_.Lista, 1), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(Grown(lista_.Pasek, 1), kTloPrzycisku, kCzarny, kBialy);
  PiszxyCienE(lista_.Lista.Left + 6, lista_.Lista.Top - 18, "Emisja:                 Opis:");
}

void TPelo::RysujListe(bool centre) {
  Playlista& l = program_.Lista;
  l.PierwszyWiersz = PrzewinListe(std::max(l.PierwszyWiersz, 1), l.Biezaca, lista_.Wierszy, l.Liczba, centre);
  for (int k = 0; k < lista_.Wierszy; ++k) RysujWiersz(l.PierwszyWiersz + k);
  if (l.Liczba == 0) PiszxyKolorE(lista_.Lista.Left + 11, lista_.Lista.Top + 5, T("Nie ma elementów"), kCzarny);
  RysujPasekListy();
  RysujLicznik();
  if (konsola_.Tryb() == kEkranInfo) RysujInformacje();
  if (konsola_.Tryb() == kEkranWieloslad) RysujWieloslad();
}

void TPelo::RysujPasekListy() {
  const Playlista& l = program_.Lista;
  const Prostokat& s = lista_.Pasek;
  PoleKolorE(s, kCzarny);
  const auto [m, e] = SuwakListy(std::max(l.PierwszyWiersz, 1), lista_.Wierszy, l.Liczba, s.Bottom - s.Top);
  PoleWypukleE({s.Left, s.Top + m, s.Right, s.Top + e}, kTloPrzycisku, kCzarny, kBialy);
}

void TPelo::RysujLicznik() {
  const Playlista& l = program_.Lista;
  const Prostokat& o = lista_.Zewn;
  PoleKolorE({o.Right - SzerokoscTekstu("0000/0000") - 3, o.Top + 1, o.Right - 1, o.Top + 16}, kTloPrzycisku);
  const std::string counter = CutTo(std::to_string(l.Biezaca), 5) + "/" + CutTo(std::to_string(l.Liczba), 4);
  PiszxyCienE(o.Right - 3 - SzerokoscTekstu(counter), o.Top + 1, counter);
  const Prostokat status = ProstokatWH(o.Left + 200, o.Top + 1, 180, 15);
  if (!l.Status.empty())
    PiszPoleWklesleE(status, kCzerwony, kCzarny, kBialy, l.Status);
  else
    PoleKolorE(status, kTloPrzycisku);
}

int TPelo::PostepPozycji(int a, int* player) const {
  *player = 0;
  for (int n = 3; n >= 1; --n)
    if (program_.Lista.Odtwarzacz[n].PozycjaListy == a) {
      *player = n;
      break;
    }
  if (*player == 0) return -1;
  const StanKanalu k = KanalGracza(*player);
  if (!k.Gra) return -2;
  const MIXMagnetType& m = program_.Lista.Odtwarzacz[*player];
  const StanPanelu s = PanelOdtwarzacza(m, &program_.Lista[a], k.Otwarty, k.Gra, k.Pozycja, k.Dlugosc,
                                        program_.Konfiguracja.Emisja);
  if (s.Calosc <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(s.Uplyw) * 1000 / s.Calosc, 0, 1000));
}

void TPelo::RysujWiersz(int a) {
  const Playlista& l = program_.Lista;
  const int k = a - std::max(l.PierwszyWiersz, 1);
  if (k < 0 || k >= lista_.Wierszy) return;
  const Prostokat row = lista_.Wiersz(k);
  if (a > l.Liczba || l.Liczba == 0 || a < 1) {
    PoleKolorE({row.Left, row.Top, row.Right, row.Bottom}, kTloPrzycisku);
    return;
  }
  const PozycjaType& p = l[a];
  PoleWypukleE(row, a == l.Biezaca ? kCzerwony : kSzary, kCzarny, kBialy);
  const PoleCzasuWiersza box = PoleCzasuPozycji(p);
  PoleWklesleE(lista_.PoleCzasu(k), box.Tlo, kCzarny, kBialy);
  PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(3), row.Top + skala_.SkalaY(3), box.Tekst, box.KolorTekstu);
  int player = 0;
  const int progress = PostepPozycji(a, &player);
  if (progress != -2) RysujOpis(a, progress < 0 ? -1 : progress);
  if (player > 0 && progress >= 0) drawnProgress_[player] = progress;

  const int32_t right = lista_.Lista.Right;
  const ZnacznikiWiersza z = ZnacznikiPozycji(p);
  const auto marker = [&](const std::optional<std::string>& value, int offset, const char* label) {
    if (!value) return;
    PoleWklesleE(lista_.Znacznik(k, offset), kTloPrzycisku, kCzarny, kBialy);
    PiszxyKolorE(right - skala_.SkalaX(offset), row.Top + skala_.SkalaY(2) - 4, label, kCzarny);
    PiszxyKolorE(right - skala_.SkalaX(offset - 4), row.Top + skala_.SkalaY(16), *value, kCzarny);
  };
  marker(z.Intro, 90, "intro");
  marker(z.Outro, 64, "outro");
  marker(z.Mix, 38, "mix");
  if (z.Kontynuacja) {
    const Prostokat box = lista_.Kontynuacja(k);
    if (z.Aut) {
      PoleWklesleE(box, kCzerwony, kCzarny, kBialy);
      PiszxyKolorE(right - skala_.SkalaX(10) - 1, row.Top + skala_.SkalaY(16), "V", kCzarny);
    } else {
      ProstokatWewnatrzE(box, kCzarny, kBialy);
    }
  }
  if (const auto block = DlugoscBlokuMuzyki(l, a))
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(28), row.Top + skala_.SkalaY(15), TekstDlugosciBloku(*block),
                 kBialy);
  if (const auto block = DlugoscBlokuReklam(l, a))
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(20), row.Top + skala_.SkalaY(15), TekstDlugosciBloku(*block),
                 kBialy);
}

void TPelo::RysujOpis(int a, int progress) {
  const Playlista& l = program_.Lista;
  const int k = a - std::max(l.PierwszyWiersz, 1);
  if (k < 0 || k >= lista_.Wierszy || a < 1 || a > l.Liczba) return;
  const Prostokat field = lista_.PoleOpisu(k);
  const int32_t y = lista_.Wiersz(k).Top;
  if (progress < 0) {
    PoleWklesleE(field, a == l.Nastepna ? kZolty : kBialy, kCzarny, kBialy);
  } else if (progress == 0) {
    PoleWklesleE(field, kAqua, kCzarny, kBialy);
  } else {
    const int w = static_cast<int>(static_cast<int64_t>(progress) * (field.Right - field.Left) / 1000);
    PoleWklesleE({field.Left, field.Top, field.Left + w, field.Bottom}, kTloPrzycisku, kCzarny, kBialy);
    if (field.Left + w < field.Right) PoleWklesleE({field.Left + w, field.Top, field.Right, field.Bottom}, kAqua, kCzarny, kBialy);
  }
  const LinieOpisu o = OpisPozycji(l[a]);
  const int32_t x = lista_.Lista.Left + skala_.SkalaX(83), right = lista_.Lista.Right;
  PiszxyKolorE(x, y + skala_.SkalaY(3), o.Linia1, o.Kolor1);
  if (!o.Linia2.empty()) PiszxyKolorE(x, y + skala_.SkalaY(15), o.Linia2, kCzarny);
  if (o.Reklama) {
    PiszxyKolorE(lista_.Lista.Left + skala_.SkalaX(155), y + skala_.SkalaY(3), o.TytulReklamy, kCzarny);
    PiszxyKolorE(right - skala_.SkalaX(80), y + skala_.SkalaY(3), "Reklama", kCzarny);
  }
  if (o.Czas) PiszxyKolorE(right - skala_.SkalaX(122), y + skala_.SkalaY(3), *o.Czas, kCzarny);
  if (!o.Tempo.empty()) PiszxyKolorE(right - skala_.SkalaX(134), y + skala_.SkalaY(16), o.Tempo, kSzary);
}

void TPelo::RysujDolnyPanel() {
  switch (konsola_.Tryb()) {
    case kEkranInfo: RysujInformacje(); break;
    case kEkranWieloslad: RysujWieloslad(); break;
    case kEkranSingle:
      if (panele_)
        panele_->RysujSingle();
      else
        PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
      break;
    default: break;
  }
}

void TPelo::RysujInformacje() {
  PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
  // The heading's cell starts two pixels above y 318, inside the raised
  // field and above the sunken one.
  PiszxyCienE(skala_.SkalaX(6), skala_.SkalaY(318) - 2, T("Dodatkowa informacja o elemencie playlisty:"));
  PoleWklesleE(skala_.ProstokatSkala(3, 330, 450, 477), kTloPrzycisku, kCzarny, kBialy);
  const Playlista& l = program_.Lista;
  if (l.Liczba == 0 || l.Biezaca < 1 || l.Biezaca > l.Liczba) return;
  const PozycjaType& p = l[l.Biezaca];
  if (KlasaPozycji(p.Typ) != kTypSND) return;
  const auto twice = [&](double x, double y, const std::string& text, Kolor c) {
    PiszxyKolorE(skala_.SkalaX(x), skala_.SkalaY(y), text, c);
    PiszxyKolorE(skala_.SkalaX(x) + 1, skala_.SkalaY(y), text, c);
  };
  twice(10, 330, T("Tytuł: "), kCzarny);
  twice(71, 330, CutTo(p.Utwor, 42), kCzarny);
  twice(10, 355, T("Płyta: "), kCzarny);
  twice(71, 355, CutTo(p.Plyta, 42), kCzerwony);
  twice(10, 380, "Wykonawca: ", kCzarny);
  twice(107, 380, CutTo(p.Wyk, 38), 0x0000FF);
  twice(10, 410, "Kompozytor: ", kCzarny);
  twice(120, 410, CutTo(p.Kompozytor, 33), kCzarny);
  twice(10, 430, "Autor: ", kCzarny);
  twice(120, 430, CutTo(p.Autor, 33), kCzarny);
  twice(10, 450, "Producent:  ", kCzarny);
  twice(120, 450, CutTo(p.Producent, 33), kCzarny);
}

void TPelo::RysujWieloslad() {
  PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
  PoleWklesleE(skala_.ProstokatSkala(3, 318, 450, 438), kSzary, kCzarny, kBialy);
  const std::pair<int, Kolor> lines[] = {{345, 0x000080}, {375, 0x000080}, {405, kTeal}, {435, kCzerwony}};
  for (const auto& [y, c] : lines) LiniaHKolorE(skala_.SkalaX(4), skala_.SkalaX(449), skala_.SkalaY(y), c);
  for (auto& b : wieloPrzyciski_) BUTTON_Draw(b);
  marker_.reset();
  for (const auto& bar : PaskiWielosladu(program_.Lista, program_.Lista.Biezaca, zoom_)) {
    const Prostokat r = skala_.ProstokatSkala(bar.Lewy, bar.Gora, bar.Prawy, bar.Gora + 25);
    PoleWypukleE(r, bar.KolorPaska, kCzarny, kBialy);
    if (bar.Kursor)
      for (int d = 0; d < 3; ++d) ProstokatKolorE(r.Wciety(d), kCzerwony);
    if (!bar.Wykonawca.empty() || !bar.Tytul.empty()) {
      PiszxyKolorE(r.Left + skala_.SkalaX(12), r.Top + 2, bar.Wykonawca, kBialy);
      PiszxyKolorE(r.Left + skala_.SkalaX(12), r.Top + skala_.SkalaY(16), bar.Tytul, kBialy);
    }
    const auto vline = [&](const std::optional<int>& x) {
      if (x) LiniaVKolorE(skala_.SkalaX(*x + 3), r.Top, r.Top + skala_.SkalaY(26), kBialy);
    };
    vline(bar.KoniecIntro);
    vline(bar.PoczatekOutro);
    const auto box = [&](const std::optional<int>& x, int from, int to, int top) {
      if (!x) return;
      PoleRamkaE({skala_.SkalaX(*x + from), r.Top + skala_.SkalaY(top), skala_.SkalaX(*x + to),
                  r.Top + skala_.SkalaY(top + 6)},
                 kBialy, kCzarny);
    };
    box(bar.NowyPoczatek, 3, 9, 20);
    box(bar.KoniecFIn, 3, 9, 0);
    box(bar.PoczatekFOu, -3, 3, 0);
    box(bar.NowyKoniec, -3, 3, 20);
  }
}

void TPelo::RysujZnacznikWielosladu() {
  if (!CzasEmisji) return;
  const int64_t origin = PoczatekWielosladu(program_.Lista, program_.Lista.Biezaca, zoom_);
  const int x = XWielosladu(CzasEmisji(), origin, zoom_);
  const auto draw = [&](int at) {
    g_xorput();
    const int px = skala_.SkalaX(at + 3);
    LiniaVKolorE(px, skala_.SkalaY(320), skala_.SkalaY(436), kPioroZnacznika);
    LiniaVKolorE(px + 1, skala_.SkalaY(320), skala_.SkalaY(436), kPioroZnacznika);
    g_copyput();
  };
  if (marker_) draw(*marker_);
  marker_.reset();
  if (x >= 0 && x < 445) {
    draw(x);
    marker_ = x;
  }
}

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

uint16_t TPelo::MyszNaLiscie(const Zdarzenie& z) {
  Playlista& l = program_.Lista;
  const auto& settings = program_.Konfiguracja;
  if (panele_ && panele_->Uklad().Panel.Zawiera(z.X, z.Y)) return panele_->Mysz(z);
  if (lista_.Pasek.Zawiera(z.X, z.Y) && z.Kod == 1) {
    stripDrag_ = true;
    if (l.Liczba > 0) {
      l.Biezaca = KursorZPaska(z.Y, lista_.Pasek.Top, lista_.Pasek.Bottom - lista_.Pasek.Top, l.Liczba);
      if (settings.Nastawy.ZgodnoscDOS) l.Nastepna = l.Biezaca;
      RysujListe();
    }
    return 0;
  }
  if (konsola_.Tryb() == kEkranWieloslad && z.Kod == 1 && skala_.ProstokatSkala(0, 315, 453, 480).Zawiera(z.X, z.Y)) {
    const auto bars = PaskiWielosladu(l, l.Biezaca, zoom_);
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
    const bool wasCursor = l.Biezaca == a;
    l.Biezaca = a;
    if (settings.Nastawy.ZgodnoscDOS) l.Nastepna = a;
    RysujListe();
    const ZnacznikiWiersza marks = ZnacznikiPozycji(l[a]);
    if (marks.Kontynuacja && lista_.Kontynuacja(k).Zawiera(z.X, z.Y)) {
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
      const int64_t from =
          static_cast<int64_t>(z.X - skala_.SkalaX(80) - lista_.Lista.Left) * d / std::max(skala_.SkalaX(260), 1);
      Przesluchaj(a, static_cast<int32_t>(std::max<int64_t>(from, 0)));
    } else if (marks.Intro && p.Int != 0 && lista_.Znacznik(k, 90).Zawiera(z.X, z.Y)) {
      Przesluchaj(a, p.Int);
    } else if (marks.Outro && p.Out != 0 && lista_.Znacznik(k, 64).Zawiera(z.X, z.Y)) {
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
    Uloz();
    RysujWszystko();
  }
}

void TPelo::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) keysHeld_.erase(event->key());
  TRForm::keyReleaseEvent(event);
}

void TPelo::mousePressEvent(QMouseEvent* event) {
  const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 3;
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
  display_.SetEnabled(false);
  event->accept();
}

void TPelo::AktualizujZegar() {
  const DataCzas now = clock_.Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.Godzina, now.Minuta, now.Sekunda);
  if (czas_->text() != QLatin1String(text)) czas_->setText(QString::fromLatin1(text));
  const bool onAir = program_.Lista.NaAntenie[1] || program_.Lista.NaAntenie[2];
  const TekstDeltaT d = DeltaT(onAir, now.CzasDnia(), CzasEmisji ? CzasEmisji() : 0);
  const QString dt = QString::fromStdString(d.Tekst);
  if (deltaT_->text() != dt) deltaT_->setText(dt);
  const QString css = Css(d.KolorTekstu);
  if (deltaT_->styleSheet() != css) deltaT_->setStyleSheet(css);
}

void TPelo::TikWyswietlacza() {
  if (tickBusy_) return;
  tickBusy_ = true;
  if (NaTik) NaTik();
  // The lit states of AutoStop and automat follow the engine.
  const bool autoStop = program_.TrybAutoStop, automat = Automat && Automat();
  if (konsola_.AutoStop.Stan != autoStop) autoStop ? BUTTON_ON(konsola_.AutoStop) : BUTTON_OFF(konsola_.AutoStop);
  if (konsola_.Automat.Stan != automat) automat ? BUTTON_ON(konsola_.Automat) : BUTTON_OFF(konsola_.Automat);
  if (konsola_.OdswiezListe) {
    konsola_.OdswiezListe = false;
    Uloz();
    RysujWszystko();
  }
  AktualizujZegar();
  AktualizujOdtwarzacz(1);
  AktualizujOdtwarzacz(2);
  if (konsola_.Tryb() == kEkranWieloslad) RysujZnacznikWielosladu();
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
    panele_->Tik(konsola_.Tryb() == kEkranSingle);
    const QString synch = QString::fromStdString(panele_->TekstSynchro());
    if (synch_->text() != synch) synch_->setText(synch);
  }
  tickBusy_ = false;
}

}  // namespace pelorix
