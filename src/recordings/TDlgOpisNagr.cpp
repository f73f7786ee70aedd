/*
 * A two-tab Qt dialog over OpisNagr (logika_) for a recording's description and its time markers.
 * On "Opisy", each edit or combo is stored in kontrolki_ by its control index and sends typed text
 * to UstawTekst; read-only fields show the file's facts. On "Czasy", three waveform views
 * (beginning, end, whole), scroll bars, zoom, marker buttons and play forward presses and drags to
 * the logic. Odswiez then rebuilds each view's picture and the time labels from the logic's state,
 * and the logic calls it itself through PoZmianie. Przygotuj must open the recording before
 * anything is filled, and closing goes through done or the destructor, which close the logic.
 */
#include "recordings/TDlgOpisNagr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <utility>

#include "core/CodePages.h"
#include "recordings/TDlgOpisArch.h"
#include "recordings/TWidokFali.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Panel sizes are also given to the logic in the constructor, so its pixel positions match the
// drawn widgets.
constexpr int kPanelW = 304, kPanelH = 120, kCaloscW = 616;
// Rows of the tab "Opisy": sixteen on the right (lists and facts) above
// the address.
constexpr int kWiersz = 22;

// The lime green marks Intro both as a line in the views and as its label's text colour; blue is
// the other waveform colour.
const QColor kLimonkowy(0, 255, 0);
const QColor kNiebieski(0, 0, 255);

}  // namespace

TDlgOpisNagr::TDlgOpisNagr(Program& program, Wyjscia* pfl, QWidget* parent)
    : QDialog(parent), program_(program), logika_(program, pfl) {
  setWindowTitle(QStringLiteral("Informacja o nagraniu"));
  setFixedSize(640, 466);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  setFont(font);
  // Sizes reach the logic before the widgets exist and before any recording is opened.
  logika_.UstawRozmiar(kWidokPoczatek, kPanelW, kPanelH);
  logika_.UstawRozmiar(kWidokKoniec, kPanelW, kPanelH);
  logika_.UstawRozmiar(kWidokCalosc, kCaloscW, kPanelH);
  Zbuduj();
  // Set only after Zbuduj, because Odswiez uses the views and labels that Zbuduj creates.
  logika_.PoZmianie = [this] { Odswiez(); };
}

TDlgOpisNagr::~TDlgOpisNagr() {
  // Cleared first so that nothing Zamknij reports reaches Odswiez on a dialog being destroyed.
  logika_.PoZmianie = nullptr;
  logika_.Zamknij();
}

void TDlgOpisNagr::Zbuduj() {
  tabs_ = new QTabWidget(this);
  tabs_->setGeometry(4, 4, 632, 420);
  auto* opisy = new QWidget;
  auto* czasy = new QWidget;
  tabs_->addTab(opisy, QStringLiteral("Opisy"));
  tabs_->addTab(czasy, QStringLiteral("Czasy"));

  // "Opisy": the edited texts on the left and the combo lists on the right,
  // the file's facts below them.
  const auto& k = KontrolkiOpisu();
  const int lewe[] = {kUtworEdit,   kPlytaEdit,  kWykonawcaEdit, kKompozytorEdit, kAutorEdit,
                      kProducentEdit, kWydawcaEdit, kRokEdit,     kKodEdit,        kZakonczEdit,
                      kTempoBPMEdit, kIntroEdit,  kOutroEdit,     kMixEdit,        kJakoscEdit};
  const int prawe[] = {kKategoriaComboBox,    kGenderComboBox, kEraComboBox,      kTyp1ComboBox,
                       kNastrojComboBox,      kTempoCaloscComboBox1, kTempoInComboBox, kTempoOutComboBox,
                       kNarodowoscComboBox1};
  const auto etykieta = [&](const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), opisy);
    l->setGeometry(x, y + 3, 90, 16);
  };
  int y = 6;
  for (int i : lewe) {
    etykieta(k[i].Etykieta, 6, y);
    auto* e = new QLineEdit(opisy);
    e->setObjectName(QString::fromLatin1(k[i].Nazwa));
    // Short fields (year, code, second fields, ending, BPM, quality) are 70 pixels wide; the rest
    // are 210.
    e->setGeometry(98, y, i == kRokEdit || i == kKodEdit || k[i].Sekundy || i == kZakonczEdit || i == kTempoBPMEdit ||
                              i == kJakoscEdit
                          ? 70
                          : 210,
                   20);
    if (k[i].Sekundy) e->setMaxLength(2);
    // textEdited fires only on typing, not on setText, so WypelnijOpisy filling the edits does not
    // write back to the logic.
    connect(e, &QLineEdit::textEdited, this,
            [this, i](const QString& t) { logika_.UstawTekst(i, DoMazovii(t, logika_.StronaKodowa())); });
    kontrolki_[i] = e;
    y += kWiersz;
  }
  y = 6;
  for (int i : prawe) {
    etykieta(k[i].Etykieta, 318, y);
    auto* c = new QComboBox(opisy);
    c->setObjectName(QString::fromLatin1(k[i].Nazwa));
    c->setEditable(true);
    // Typed text stays in the edit line without being added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : k[i].Lista) c->addItem(QString::fromUtf8(item));
    c->setGeometry(410, y, 210, 20);
    // editTextChanged also fires on setEditText, hence the wypelnianie_ guard while WypelnijOpisy
    // runs.
    connect(c, &QComboBox::editTextChanged, this, [this, i](const QString& t) {
      if (!wypelnianie_) logika_.UstawTekst(i, DoMazovii(t, logika_.StronaKodowa()));
    });
    kontrolki_[i] = c;
    y += kWiersz;
  }
  const auto fakt = [&](const char* caption, const char* name) {
    etykieta(caption, 318, y);
    auto* e = new QLineEdit(opisy);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setGeometry(410, y, 210, 20);
    y += kWiersz;
    return e;
  };
  typ_ = fakt("Typ:", "TypEdit");
  czest_ = fakt("Częstotliwość:", "CzestProbkEdit");
  tryb_ = fakt("Tryb:", "TrybEdit");
  wgral_ = fakt("Wgrał:", "WgralEdit");
  programEdit_ = fakt("Program:", "ProgramEdit");
  data_ = fakt("Data:", "DataEdit");
  czas_ = fakt("Czas:", "CzasEdit");
  y += 4;
  etykieta("Adres:", 6, y);
  adres_ = new QLineEdit(opisy);
  adres_->setObjectName(QStringLiteral("AdresEdit"));
  adres_->setReadOnly(true);
  adres_->setGeometry(98, y, 522, 20);
  opener_ = new QCheckBox(QStringLiteral("Opener"), opisy);
  opener_->setObjectName(QStringLiteral("OpenerCheckBox"));
  opener_->setGeometry(6, y, 80, 18);
  // Kept hidden, but its state is still set from the logic.
  opener_->hide();
  archiwum_ = new QPushButton(QStringLiteral("Archiwum..."), opisy);
  archiwum_->setObjectName(QStringLiteral("ArchiwumButton"));
  // Row 11 of the left column (y = 6 + 11 × 22 = 248) holds a 70-pixel edit, leaving room for this
  // button at x 228.
  archiwum_->setGeometry(228, 6 + 11 * kWiersz, 80, 20);
  connect(archiwum_, &QPushButton::clicked, this, &TDlgOpisNagr::OtworzArchiwum);

  // "Czasy": beginning and end above, the whole below.
  const auto widok = [&](int n, int x, int yy, int w, const char* name) {
    auto* v = new TWidokFali(czasy);
    v->setObjectName(QString::fromLatin1(name));
    v->setGeometry(x, yy, w, kPanelH);
    // Each view reports presses with its own index n, so the logic reads the pixel in that view.
    v->NaWcisniecie = [this, n](int px, int py, Qt::MouseButton b) { NaWcisniecie(n, px, py, b); };
    // Moves matter only while a drag is under way. Each one moves the marker, runs the chart timer
    // step and repaints.
    v->NaRuch = [this](int px, int) {
      if (logika_.Przeciaga()) {
        logika_.Przeciagaj(px);
        logika_.WykresTimerTick();
        Odswiez();
      }
    };
    v->NaZwolnienie = [this] { logika_.KoniecPrzeciagania(); };
    widoki_[n] = v;
  };
  widok(kWidokPoczatek, 6, 6, kPanelW, "PoczatekPanel");
  widok(kWidokKoniec, 316, 6, kPanelW, "KoniecPanel");
  widok(kWidokCalosc, 6, 178, kCaloscW, "CaloscPanel");
  scrollP_ = new QScrollBar(Qt::Horizontal, czasy);
  scrollP_->setGeometry(6, 128, kPanelW, 16);
  scrollP_->setRange(0, OpisNagr::kScrollMax);
  scrollK_ = new QScrollBar(Qt::Horizontal, czasy);
  scrollK_->setGeometry(316, 128, kPanelW, 16);
  scrollK_->setRange(0, OpisNagr::kScrollMax);
  // The end panel starts scrolled fully right and the beginning fully left; Przygotuj later sets
  // both from the logic.
  scrollK_->setValue(OpisNagr::kScrollMax);
  // Scrolling stores the position in the logic, lays the views out again and repaints.
  connect(scrollP_, &QScrollBar::valueChanged, this, [this](int v) {
    logika_.ScrollPoczatek = v;
    logika_.RozlozWidoki();
    Odswiez();
  });
  connect(scrollK_, &QScrollBar::valueChanged, this, [this](int v) {
    logika_.ScrollKoniec = v;
    logika_.RozlozWidoki();
    Odswiez();
  });
  const auto przycisk = [&](const QString& text, int x, int yy, int w, auto run) {
    auto* b = new QPushButton(text, czasy);
    b->setGeometry(x, yy, w, 22);
    // NoFocus keeps a click from taking keyboard focus. Every button runs its action and then
    // repaints.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, run] {
      run();
      Odswiez();
    });
    return b;
  };
  przycisk(QStringLiteral("Zoom -"), 6, 148, 70, [this] { logika_.ZoomMinus(kWidokPoczatek); });
  przycisk(QStringLiteral("Zoom +"), 80, 148, 70, [this] { logika_.ZoomPlus(kWidokPoczatek); });
  // The end panel's pair is mirrored: Zoom + stands left of Zoom -.
  przycisk(QStringLiteral("Zoom +"), 476, 148, 70, [this] { logika_.ZoomPlus(kWidokKoniec); });
  przycisk(QStringLiteral("Zoom -"), 550, 148, 70, [this] { logika_.ZoomMinus(kWidokKoniec); });

  const auto label = [&](const QString& caption, int x, const QColor& colour, const char* name) {
    auto* c = new QLabel(caption, czasy);
    c->setGeometry(x, 304, 50, 18);
    auto* l = new QLabel(czasy);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x + 50, 304, 90, 18);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
  };
  intro_ = label(QStringLiteral("Intro:"), 6, kLimonkowy, "OPISIntroLabel");
  kursor_ = label(QStringLiteral("Pozycja:"), 162, Qt::white, "OPISKursorLabel");
  trwa_ = label(QStringLiteral("Całość:"), 318, QColor(0, 255, 255), "OPISTrwaLabel");
  outro_ = label(QStringLiteral("Outro:"), 474, Qt::red, "OPISOutroLabel");
  // This order fixes the indices PrzyciskZnacznika returns. Button i stands at x = 6 + 103·i, so
  // the sixth starts at 521 and ends at 619.
  const std::pair<const char*, Znacznik> markers[6] = {{"NPocz", Znacznik::NPocz},     {"FadeIn", Znacznik::FadeIn},
                                                       {"Intro", Znacznik::Intro},     {"Outro", Znacznik::Outro},
                                                       {"FadeOut", Znacznik::FadeOut}, {"NKon", Znacznik::NKon}};
  for (int i = 0; i < 6; ++i) {
    const Znacznik z = markers[i].second;
    znaczniki_[i] = przycisk(QString::fromLatin1(markers[i].first), 6 + i * 103, 330, 98,
                             [this, z] { logika_.PrzyciskZnacznika(z); });
  }
  play_ = przycisk(QStringLiteral("P L A Y"), 6, 358, 614, [this] { logika_.PrzelaczOdsluch(); });

  czysc_ = new QPushButton(QStringLiteral("Czyść"), this);
  czysc_->setGeometry(8, 432, 90, 26);
  poczatkowe_ = new QPushButton(QStringLiteral("Początkowe"), this);
  poczatkowe_->setGeometry(104, 432, 90, 26);
  opusc_ = new QPushButton(QStringLiteral("Opuść"), this);
  akceptuj_ = new QPushButton(QStringLiteral("Akceptuj"), this);
  akceptuj_->setGeometry(542, 432, 90, 26);
  connect(czysc_, &QPushButton::clicked, this, &TDlgOpisNagr::Czysc);
  connect(poczatkowe_, &QPushButton::clicked, this, &TDlgOpisNagr::Poczatkowe);
  connect(opusc_, &QPushButton::clicked, this, &QDialog::reject);
  connect(akceptuj_, &QPushButton::clicked, this, &TDlgOpisNagr::Akceptuj);
}

QPushButton* TDlgOpisNagr::PrzyciskZnacznika(Znacznik z) const {
  switch (z) {
    case Znacznik::NPocz: return znaczniki_[0];
    case Znacznik::FadeIn: return znaczniki_[1];
    case Znacznik::Intro: return znaczniki_[2];
    case Znacznik::Outro: return znaczniki_[3];
    case Znacznik::FadeOut: return znaczniki_[4];
    case Znacznik::NKon: return znaczniki_[5];
    case Znacznik::Brak: break;
  }
  // Brak has no button.
  return nullptr;
}

void TDlgOpisNagr::WypelnijOpisy() {
  // Set while filling so the combo signals do not write the texts back.
  wypelnianie_ = true;
  for (int i = 0; i < kLiczbaKontrolek; ++i) {
    const QString text = ZMazovii(logika_.Tekst(i), logika_.StronaKodowa());
    if (auto* e = qobject_cast<QLineEdit*>(kontrolki_[i])) e->setText(text);
    // Each control is either an edit or a combo; the cast that fails gives null and is skipped.
    if (auto* c = qobject_cast<QComboBox*>(kontrolki_[i])) c->setEditText(text);
  }
  const FaktyNagrania& f = logika_.Fakty();
  typ_->setText(Z1250(f.Typ));
  czest_->setText(Z1250(f.Czestotliwosc));
  tryb_->setText(Z1250(f.Tryb));
  wgral_->setText(Z1250(f.Wgral));
  programEdit_->setText(Z1250(f.Program));
  data_->setText(Z1250(f.Data));
  adres_->setText(Z1250(f.Adres));
  czas_->setText(Z1250(f.Czas));
  opener_->setChecked(logika_.Opener);
  wypelnianie_ = false;
}

void TDlgOpisNagr::Przygotuj(const SygnalType& s, bool editable) {
  logika_.Otworz(s, editable);
  WypelnijOpisy();
  {
    // Blocked so that setting the stored positions neither writes them back nor lays the views out
    // again before Odswiez.
    const QSignalBlocker a(scrollP_), b(scrollK_);
    scrollP_->setValue(logika_.ScrollPoczatek);
    scrollK_->setValue(logika_.ScrollKoniec);
  }
  // Editable: "Opuść" left of "Akceptuj"; read-only: in its place.
  czysc_->setVisible(editable);
  akceptuj_->setVisible(editable);
  opusc_->setGeometry(editable ? 446 : 542, 432, 90, 26);
  // Poczatkowe stays visible in both modes; the archive button shows only when the logic allows
  // it.
  archiwum_->setVisible(logika_.ArchiwumDostepne());
  // Opens on the Czasy tab.
  tabs_->setCurrentIndex(1);
  Odswiez();
}

bool TDlgOpisNagr::ShowDescription(const SygnalType& s, bool editable) {
  Przygotuj(s, editable);
  exec();
  return logika_.Zapisano();
}

bool TDlgOpisNagr::EditFileDescription(const std::string& name, const std::string& path) {
  // The shared editing steps call back into ShowDescription to show this dialog.
  return pelorix::EditFileDescription(program_, name, path,
                                      [this](const SygnalType& s, bool editable) { return ShowDescription(s, editable); });
}

void TDlgOpisNagr::Odswiez() {
  // White or blue waveform, as the logic chooses.
  const QColor fala = logika_.KolorNiebieski() ? kNiebieski : QColor(Qt::white);
  const Znaczniki& z = logika_.Czasy();
  for (int n = 0; n < 3; ++n) {
    ObrazFali o;
    o.Widok = logika_.Widok(n);
    o.Koperta = logika_.Obwiednia_();
    o.Total = logika_.Total();
    o.Przeglad = logika_.Przeglad_();
    o.Fala = fala;
    // Cursor, Intro and Outro are drawn as full lines; the other markers come as squares from
    // their handles.
    o.Linie = {{logika_.Cursor(), QColor(Qt::white)}, {z.Intro, kLimonkowy}, {z.Outro, QColor(Qt::red)}};
    for (const auto& u : logika_.Uchwyty(n))
      if (u.Ktory != Znacznik::Intro && u.Ktory != Znacznik::Outro) o.Kwadraty.push_back({u.X, u.Y, u.W, u.H});
    widoki_[n]->Ustaw(std::move(o));
  }
  const auto& e = logika_.Etykiety_();
  // A label is set only when its text changes, which spares a repaint on every drag step.
  const auto set = [](QLabel* l, const std::string& t) {
    const QString q = QString::fromStdString(t);
    if (l->text() != q) l->setText(q);
  };
  set(intro_, e.Intro);
  set(kursor_, e.Pozycja);
  set(trwa_, e.Calosc);
  set(outro_, e.Outro);
  const QString caption = logika_.Odsluch() ? QStringLiteral("S T O P") : QStringLiteral("P L A Y");
  if (play_->text() != caption) play_->setText(caption);
}

void TDlgOpisNagr::NaWcisniecie(int widok, int x, int y, Qt::MouseButton b) {
  // A left press on a marker handle starts a drag and waits for moves without repainting. Any
  // other press is a click on the view, with the right button flagged.
  if (b == Qt::LeftButton) {
    const Znacznik m = logika_.Trafiony(widok, x, y);
    if (m != Znacznik::Brak) {
      logika_.ZacznijPrzeciaganie(widok, m, x);
      return;
    }
  }
  logika_.KlikniecieWidoku(widok, x, b == Qt::RightButton);
  Odswiez();
}

void TDlgOpisNagr::Czysc() {
  // Tab index 1 is Czasy: there Czysc clears the times, on Opisy the texts. Only the texts need
  // refilling, since the times show through Odswiez.
  const bool czasy = tabs_->currentIndex() == 1;
  if (logika_.Czysc(czasy)) {
    if (!czasy) WypelnijOpisy();
    Odswiez();
  }
}

void TDlgOpisNagr::Poczatkowe() {
  const bool czasy = tabs_->currentIndex() == 1;
  if (logika_.Poczatkowe(czasy)) {
    if (!czasy) WypelnijOpisy();
    Odswiez();
  }
}

void TDlgOpisNagr::Akceptuj() {
  if (logika_.Akceptuj()) accept();
}

// The archive dialog works on the same file path. When it writes, its texts are taken into the
// logic and the edits refilled.
void TDlgOpisNagr::OtworzArchiwum() {
  if (!logika_.ArchiwumDostepne()) return;
  TDlgOpisArch arch(program_, this);
  if (arch.Pokaz(logika_.FilePath())) {
    logika_.PrzyjmijArchiwum(arch.Logika().Teksty());
    WypelnijOpisy();
  }
}

// Every close (accept, reject or Escape) passes here, so the logic is closed and the views
// repainted before the dialog hides.
void TDlgOpisNagr::done(int r) {
  logika_.Zamknij();
  Odswiez();
  QDialog::done(r);
}

}  // namespace pelorix
