/*
 * Runs the recording-database window: Qt search fields plus drawn buttons over the ListaBazy list.
 * PokazBaze opens the window and spins a local event loop until Zakoncz, then hands back the
 * chosen recording's path. Each key and mouse press is stored in the program's shared event, and
 * Przetworz then passes it to the buttons, the key table and the list in that order. Any resulting
 * command goes to Wykonaj. The sort order and letter live in the configuration through Porzadek_
 * and Litera_, so they persist between openings. ZrobListe rebuilds the page and redraws rows,
 * strip, cursor and counter.
 */
#include "library/TBaza.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "library/BazaOperacje.h"
#include "library/BazaSkan.h"
#include "station/Program.h"
#include "ui/KodKlawisza.h"
#include "ui/QtKlawisze.h"

namespace pelorix {
namespace {

// A search text as the entries hold their texts (the descriptions' code page).
std::string Tekst(const QString& s) { return Utf8ToMazovia(s.toStdString()); }

const char* const kGender[] = {"D- Duet", "F - Female (wokalistka)", "I - Instrumental", "M - Male (wokalista)"};
const char* const kTypy[] = {
    "! - in the mood", "# - orkiestra",    "$ - klasyczna",        "* - kabaretowa",   "+ - rave",
    "4 - pop ballada", "5 - techno",       "6 - club",             "7 - triphop",      "8 - dreamdance",
    "9 - lato",        "? - rock'n'roll",  "@ - R'N'B",            "A - alternative",  "B - blues",
    "C - classic",     "D - dance",        "E - pop-dance",        "F - folk",         "G - country",
    "H - hip-hop, rap", "J - reggae",      "K - muzyka klasyczna", "L - latino",       "M - elektronika",
    "N - boże narodzenie", "O - oldies",   "P - pop",              "Q - polskie",      "R - rock",
    "S - soul",        "T - new age",      "U - urban",            "V - italo disco",  "W - world music",
    "X - disco",       "Y - rock ballad",  "[ - jazz",             "] - taneczny"};
const char* const kNastroje[] = {"1 – smutny",       "2 – obojętny",      "3 - wesoły", "4 - niespokojny",
                                 "O – optymistyczny", "P – pesymistyczny", "Ż – żywy"};
const char* const kNarodowosci[] = {"ANG - anglosaski", "ARA - arabski",  "ESP - hiszpański",
                                    "FRA - francuski",  "GER - niemiecki (germański)", "GRE - grecki",
                                    "ITA - włoski",     "POL - polski",   "POR - portugalski",
                                    "RUS - rosyjski",   "TUR - turecki",  "YUG - jugosłowiański"};

}  // namespace

// Controls are created before Uloz so that both the Qt widgets and the drawn buttons exist before
// the first drawing.
TBaza::TBaza(Program& program, StanZdarzen& events, QWidget* parent)
    : TRForm(parent), program_(program), events_(events) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Baza nagrań"));
  setFixedSize(kSzerokosc, kWysokosc);
  UstawRozmiarObrazu(kSzerokosc, kWysokosc);
  setFocusPolicy(Qt::StrongFocus);
  UtworzKontrolki();
  Uloz();
}

void TBaza::UtworzKontrolki() {
  const auto label = [this](int x, int y, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->adjustSize();
    // Each label's right edge ends 4 pixels left of the x of the field it names.
    l->move(x - l->width() - 4, y + 3);
  };
  const auto edit = [this](int x, int y, int w) {
    auto* e = new QLineEdit(this);
    e->setGeometry(x, y, w, 21);
    // Fields take focus only from a click, so typing normally reaches the window's key handling.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
  };
  // The generic lambda accepts any of the string tables above.
  const auto combo = [this](int x, int y, int w, auto& items) {
    auto* c = new QComboBox(this);
    c->setEditable(true);
    c->setGeometry(x, y, w, 21);
    c->setFocusPolicy(Qt::ClickFocus);
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    return c;
  };
  static const char* const kCzasy[] = {"00:00", "00:30", "01:00", "01:30", "02:00", "02:30",
                                       "03:00", "03:30", "04:00", "04:30", "05:00"};
  label(55, 288, "Tytuł:");
  TytulSzukajEdit = edit(55, 288, 282);
  label(87, 310, "Wykonawca:");
  WykonawcaSzukajEdit = edit(87, 310, 250);
  label(125, 332, "Dłuższe niż (mm:ss)");
  CzasOdComboBox = combo(125, 332, 60, kCzasy);
  label(277, 332, "Krótsze niż:");
  CzasDoComboBox = combo(277, 332, 60, kCzasy);
  label(87, 358, "Gender:");
  GenderSzukajComboBox = combo(87, 358, 110, kGender);
  label(240, 358, "Typ:");
  TypSzukajComboBox = combo(240, 358, 110, kTypy);
  label(464, 288, "Nastrój:");
  NastrojSzukajComboBox = combo(464, 288, 98, kNastroje);
  label(464, 310, "Narodowość:");
  NarodowoscSzukajComboBox = combo(464, 310, 98, kNarodowosci);
  label(464, 332, "Jakość:");
  JakoscEdit = edit(464, 332, 98);
  label(464, 390, "W bazie:");
  Edit1 = edit(464, 390, 50);
  // The "in database" count is display only and can never take focus.
  Edit1->setReadOnly(true);
  Edit1->setFocusPolicy(Qt::NoFocus);
}

void TBaza::Uloz() {
  BUTTON_Init(wykonawca_, ProstokatWH(20, 6, 90, 20), "~Wykonawca", kBazWykonawca);
  BUTTON_Init(tytul_, ProstokatWH(120, 6, 50, 20), T("~Tytuł"), kBazTytul);
  BUTTON_Init(czas_, ProstokatWH(180, 6, 50, 20), "Cz~as", kBazCzas);
  BUTTON_Init(dodaj_, ProstokatWH(260, 6, 40, 20), "Dodaj", kBazDodaj);
  BUTTON_Init(info_, ProstokatWH(325, 6, 40, 20), "~Info", kBazInfo);
  BUTTON_Init(play_, ProstokatWH(375, 6, 40, 20), "~Play", kBazPlay);
  BUTTON_Init(pierwszy_, ProstokatWH(430, 6, 20, 20), "1", kBazPierwszy);
  BUTTON_Init(pgUp_, ProstokatWH(454, 6, 40, 20), "PgUp", kBazStronaWGore);
  BUTTON_Init(pgDn_, ProstokatWH(498, 6, 40, 20), "PgDn", kBazStronaWDol);
  BUTTON_Init(ostatni_, ProstokatWH(542, 6, 20, 20), "o", kBazOstatni);
  for (int i = 1; i <= 26; ++i)
    BUTTON_Init(litery_[static_cast<size_t>(i - 1)], ProstokatWH(20 * i, 33, 16, 16), std::string(1, char('A' + i - 1)),
                static_cast<uint16_t>(kBazLitera + i));
  BUTTON_Init(inna_, ProstokatWH(546, 33, 16, 16), "_", kBazLitera + 27);
  BUTTON_Init(kasuj_, ProstokatWH(20, 390, 120, 20), "Kasuj", kBazKasuj);
  BUTTON_Init(szukaj_, ProstokatWH(160, 390, 180, 20), "Szuka~j", kBazSzukaj);
  BUTTON_Init(czytaj_, ProstokatWH(20, 434, 55, 20), "~Czytaj", kBazCzytaj);
  BUTTON_Init(zapisz_, ProstokatWH(85, 434, 55, 20), "~Zapisz", kBazZapisz);
  BUTTON_Init(utworz_, ProstokatWH(160, 434, 55, 20), T("~Utwórz"), kBazUtworz);
  BUTTON_Init(usun_, ProstokatWH(235, 434, 50, 20), T("U~suń"), kBazUsun);
  BUTTON_Init(zeruj_, ProstokatWH(295, 434, 50, 20), "Z~eruj", kBazZeruj);
  BUTTON_Init(opusc_, ProstokatWH(402, 434, 60, 20), T("Opuść"), kBazOpusc);
  BUTTON_Init(akceptuj_, ProstokatWH(472, 434, 90, 20), "Akceptuj", kBazAkceptuj);
  // The remove button is hidden, so it can be reached only through its key. The edit buttons
  // follow the configuration each time Uloz runs.
  usun_.Widoczny = false;
  const bool edycja = program_.Konfiguracja.Baza.BazaEdycjaJest;
  for (BUTTONType* b : {&utworz_, &zeruj_, &czytaj_, &zapisz_}) b->Widoczny = edycja;

  // This order is the order in which Przetworz tests buttons and Przycisk looks them up. It is
  // assigned afresh here, so calling Uloz again from Otworz does not add duplicates.
  kolejnosc_ = {&opusc_, &akceptuj_, &utworz_, &wykonawca_, &tytul_, &czas_, &szukaj_, &info_,
                &pierwszy_, &pgUp_, &pgDn_, &ostatni_};
  for (auto& b : litery_) kolejnosc_.push_back(&b);
  for (BUTTONType* b : {&inna_, &usun_, &zeruj_, &czytaj_, &zapisz_, &play_, &kasuj_, &dodaj_}) kolejnosc_.push_back(b);
}

const BUTTONType& TBaza::Przycisk(uint16_t command) const {
  for (const BUTTONType* b : kolejnosc_)
    if (b->Komenda == command) return *b;
  // An unknown command gives the Accept button instead of failing.
  return akceptuj_;
}

// Both return references into the configuration, so writing through them changes the stored sort
// order and letter.
int& TBaza::Porzadek_() { return program_.Konfiguracja.Baza.BazaSort; }
int& TBaza::Litera_() { return program_.Konfiguracja.Baza.BazaLitera; }

void TBaza::OddajFokus() {
  // Disabling and enabling the search fields takes the focus from them, so
  // keys reach the window.
  for (QWidget* w : std::initializer_list<QWidget*>{TytulSzukajEdit, WykonawcaSzukajEdit, CzasOdComboBox,
                                                    CzasDoComboBox, GenderSzukajComboBox, TypSzukajComboBox,
                                                    NastrojSzukajComboBox, NarodowoscSzukajComboBox, JakoscEdit}) {
    w->setEnabled(false);
    w->setEnabled(true);
  }
  // Focus is set on the window last, after the fields have let it go.
  setFocus();
}

void TBaza::Otworz() {
  // The result and the ended flag are reset on each opening, and any stale shared event is
  // cleared.
  zakonczono_ = false;
  sciezka_.clear();
  nazwa_.clear();
  program_.Zdarz.Wyczysc();
  const QString dowolny = QString::fromLatin1(kDowolny);
  TytulSzukajEdit->setText(dowolny);
  WykonawcaSzukajEdit->setText(dowolny);
  for (QComboBox* c : {GenderSzukajComboBox, TypSzukajComboBox, NastrojSzukajComboBox, NarodowoscSzukajComboBox})
    c->setEditText(QString());
  JakoscEdit->clear();
  CzasOdComboBox->setEditText(QStringLiteral("00:00"));
  CzasDoComboBox->setEditText(QStringLiteral("00:00"));
  OddajFokus();

  BazaNagran& b = program_.Baza;
  // A missing database is created first. When the configuration asks for reading on every opening,
  // the loaded flag is cleared so the database is read again.
  if (!BazaIstnieje(program_)) UtworzBaze(program_);
  if (program_.Konfiguracja.Baza.BazaOdczytJest) b.BazaWczytana = false;
  // Uloz runs again so the edit buttons match the current configuration.
  Uloz();
  if (!b.BazaWczytana) {
    b.Wyczysc();
    CzytajBaze(program_);
  }
  const DataCzas now = program_.Zegar.Now();
  const auto& u = program_.Konfiguracja.Baza;
  const PasmaBazy pasma{u.BazaPasmo1Poczatek, u.BazaPasmo1Koniec, u.BazaPasmo2Poczatek, u.BazaPasmo2Koniec,
                        u.BazaPasmoDzien1,    u.BazaPasmoDzien1Poczatek, u.BazaPasmoDzien1Koniec,
                        u.BazaPasmoDzien2,    u.BazaPasmoDzien2Poczatek, u.BazaPasmoDzien2Koniec};
  // The free band is worked out from the current hour and weekday each time the window opens.
  b.PasmoWolne = ObliczPasmo(pasma, now.Godzina, now.DzienTygodnia);
  // A stored order or letter outside its range falls back to performer order and letter 1.
  if (Porzadek_() < kWgWykonawcy || Porzadek_() > kWynikiSzukania) Porzadek_() = kWgWykonawcy;
  if (Litera_() < 1 || Litera_() > 27) Litera_() = 1;
  RysujWszystko();
}

std::optional<std::string> TBaza::PokazBaze() {
  Otworz();
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // The window is centred on its owner's top-level window when it has one.
  if (owner) move(owner->geometry().center() - QPoint(kSzerokosc / 2, kWysokosc / 2));
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  setFocus();
  QEventLoop loop;
  petla_ = &loop;
  // If something has already ended the window, the loop is not entered at all, because quit() has
  // no effect on a loop that is not yet running.
  if (!zakonczono_) loop.exec();
  petla_ = nullptr;
  hide();
  program_.Zdarz.Wyczysc();
  // An empty path, whether from cancelling or from nothing being chosen, gives no value.
  if (sciezka_.empty()) return std::nullopt;
  return sciezka_;
}

void TBaza::Zakoncz(bool accepted) {
  if (!accepted) {
    sciezka_.clear();
    nazwa_.clear();
  }
  // The matching button is shown pressed before the loop is told to quit.
  BUTTON_ON(accepted ? akceptuj_ : opusc_);
  zakonczono_ = true;
  if (petla_) petla_->quit();
}

bool TBaza::Klawisz(uint16_t code) {
  // Once the window has ended, further input is ignored; true tells the caller that the window is
  // finished.
  if (zakonczono_) return true;
  ZapiszKlawisz(program_.Zdarz, code);
  Przetworz();
  return zakonczono_;
}

bool TBaza::Mysz(int x, int y) {
  if (zakonczono_) return true;
  ZapiszMysz(program_.Zdarz, events_, 1, x, y);
  Przetworz();
  return zakonczono_;
}

void TBaza::keyPressEvent(QKeyEvent* event) {
  uint16_t code = KodKlawiszaQt(*event);
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // Tab has no code from the shared key table, so it gets the window's own code here.
  if (key == Qt::Key_Tab && mods == Qt::NoModifier) code = kKlawiszTab;
  // Capital letters choose the same letter as small ones.
  if (key >= Qt::Key_A && key <= Qt::Key_Z && mods == Qt::ShiftModifier) {
    const char upper = static_cast<char>('A' + (key - Qt::Key_A));
    // The code is rebuilt from the letter's scan code and its capital character, which
    // KomendaKlawiszaBazy maps to the same letter command.
    code = static_cast<uint16_t>(KodSkanuLitery(upper) << 8 | static_cast<uint8_t>(upper));
  }
  Klawisz(code);
}

bool TBaza::focusNextPrevChild(bool) {
  // Tab is the window's "next order"; the search fields take no part in tab order.
  Klawisz(kKlawiszTab);
  // Returning true keeps Qt from moving focus itself.
  return true;
}

void TBaza::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Mysz(p.x(), p.y());  // every button counts as the left one
}

void TBaza::closeEvent(QCloseEvent* event) {
  // Closing the window while it is waiting counts as cancelling, so the loop ends.
  if (petla_ && !zakonczono_) Zakoncz(false);
  event->accept();
}

void TBaza::Przetworz() {
  Zdarzenie& z = program_.Zdarz;
  // Events that have been put aside are taken into the shared event before anything looks at it.
  WezOdlozone(z, events_);
  // Buttons are tried in the kolejnosc_ order, and testing stops at the first button that takes
  // the event.
  for (BUTTONType* b : kolejnosc_)
    if (BUTTON_Selected(*b, z, events_)) break;
  if (z.Rodzaj == kZdarzenieKlawisz) {
    const uint16_t command = KomendaKlawiszaBazy(z.Kod);
    if (command != 0) z.Komenda(command);
  } else if (z.Rodzaj == kZdarzenieMysz) {
    const int row = lista_.WierszPod(z.X, z.Y);
    if (row > 0) {
      // A click on the current row accepts it; a click on another row only moves the frame there
      // and redraws the counter.
      if (row == lista_.Biezacy) {
        z.Komenda(kBazAkceptuj);
      } else {
        RysujKursor(false);
        lista_.Biezacy = row;
        RysujKursor(true);
        RysujLicznik();
      }
    } else if (ListaBazy::kPasek.Zawiera(z.X, z.Y) && lista_.Liczba > 0) {
      RysujKursor(false);
      lista_.Biezacy = lista_.WierszPaska(z.Y);
      const int first = lista_.Pierwszy;
      // A press in the strip jumps the cursor; the page is rebuilt only when its start changed,
      // otherwise only the frame and counter are redrawn.
      lista_.UstawStrone();
      if (first != lista_.Pierwszy)
        ZrobListe();
      else {
        RysujKursor(true);
        RysujLicznik();
      }
    }
  }
  // Whatever turned the event into a command, it is cleared before the command runs, so a command
  // that opens a dialog does not see the same event again.
  if (z.Rodzaj == kZdarzenieKomenda) {
    const uint16_t command = z.Kod;
    z.Wyczysc();
    Wykonaj(command);
  }
}

std::string TBaza::NazwaPozycji(int e) const { return NazwaNagraniaBazy(program_.Baza[e].Adres); }

void TBaza::Podswietl(BUTTONType& b, const std::function<void()>& run) {
  BUTTON_ON(b);
  run();
  BUTTON_OFF(b);
}

void TBaza::Wykonaj(uint16_t command) {
  // e is 0 when the list is empty, and the commands that need an entry return without doing
  // anything then.
  const int e = lista_.BiezacaPozycja();
  switch (command) {
    case kBazOpusc: Zakoncz(false); return;
    case kBazAkceptuj:
      if (e == 0) return;
      sciezka_ = program_.Baza[e].Adres;
      nazwa_ = NazwaPozycji(e);
      Zakoncz(true);
      return;
    case kBazUtworz:
      Podswietl(utworz_, [this] { UtworzBaze(program_); });
      RysujWszystko();
      return;
    case kBazCzytaj:
      Podswietl(czytaj_, [this] { CzytajBaze(program_); });
      RysujWszystko();
      return;
    case kBazZapisz: Podswietl(zapisz_, [this] { ZapiszBaze(program_); }); return;
    case kBazUsun: Usun(); return;
    case kBazZeruj: Zeruj(); return;
    case kBazKasuj: Kasuj(); return;
    case kBazSzukaj: Szukaj(); return;
    // The next order cycles performer, title, time and back to performer; from search results it
    // also goes back to performer.
    case kBazNastepnyPorzadek: Porzadek(Porzadek_() >= kWgCzasu ? kWgWykonawcy : Porzadek_() + 1); return;
    case kBazWykonawca: Porzadek(kWgWykonawcy); return;
    case kBazTytul: Porzadek(kWgTytulu); return;
    case kBazCzas: Porzadek(kWgCzasu); return;
    // Letters wrap around: before 1 comes 27, and after 27 comes 1.
    case kBazPoprzedniaLitera: Litera(Litera_() <= 1 ? 27 : Litera_() - 1); return;
    case kBazNastepnaLitera: Litera(Litera_() >= 27 ? 1 : Litera_() + 1); return;
    case kBazInfo:
      if (e == 0) return;
      Podswietl(info_, [this, e] {
        // Without a description callback, error code 200 is shown instead.
        if (op_.Opis)
          op_.Opis(OpisNagraniaBazy(program_.Baza[e].Adres, false));
        else
          program_.Dlg.PokazBladKod(200, "", "");
      });
      // The list is rebuilt after the description step finishes.
      ZrobListe();
      return;
    case kBazPlay:
      if (e == 0) return;
      Podswietl(play_, [this, e] {
        if (op_.Odsluch) op_.Odsluch(NazwaPozycji(e), program_.Baza[e].Adres);
      });
      return;
    case kBazDodaj: Podswietl(dodaj_, [this] { Dodaj(); }); return;
    default: break;
  }
  if (command >= kBazWGore && command <= kBazOstatni) {
    Przesun(command);
  } else if (command > kBazLitera && command <= kBazLitera + 27) {
    Litera(command - kBazLitera);
  }
}

void TBaza::Przesun(uint16_t command) {
  RysujKursor(false);
  // The frame is erased first; a page change redraws the whole page, otherwise only the frame and
  // counter are redrawn.
  if (lista_.Przesun(command)) {
    ZrobListe();
  } else {
    RysujKursor(true);
    RysujLicznik();
  }
}

void TBaza::UstawPrzyciski() {
  wykonawca_.Stan = Porzadek_() == kWgWykonawcy;
  tytul_.Stan = Porzadek_() == kWgTytulu;
  czas_.Stan = Porzadek_() == kWgCzasu;
  szukaj_.Stan = Porzadek_() == kWynikiSzukania;
  for (int i = 0; i < 26; ++i) litery_[static_cast<size_t>(i)].Stan = Litera_() == i + 1;
  inna_.Stan = Litera_() == 27;
  // Only the toggle buttons are redrawn, after their states are set from the order and letter.
  for (BUTTONType* b : {&wykonawca_, &tytul_, &czas_, &szukaj_, &inna_}) BUTTON_Draw(*b);
  for (auto& b : litery_) BUTTON_Draw(b);
}

void TBaza::Porzadek(int porzadek) {
  // Any order past kWgCzasu becomes performer order, so search results are reached only through
  // Szukaj setting the order directly.
  Porzadek_() = porzadek > kWgCzasu ? kWgWykonawcy : porzadek;
  lista_.Biezacy = 1;
  UstawPrzyciski();
  // The letter bars are redrawn because they are shown only in performer order.
  RysujPasekLiter();
  ZrobListe();
}

void TBaza::Litera(int litera) {
  // Focus is taken back from the fields so the next keys reach the list.
  OddajFokus();
  Litera_() = litera;
  lista_.Biezacy = 1;
  UstawPrzyciski();
  ZrobListe();
}

void TBaza::Szukaj() {
  BUTTON_ON(szukaj_);
  KryteriaSzukania k;
  k.Tytul = Tekst(TytulSzukajEdit->text());
  k.Wykonawca = Tekst(WykonawcaSzukajEdit->text());
  // Title and performer cannot both be empty; the other criteria are optional.
  if (k.Tytul.empty() && k.Wykonawca.empty()) {
    program_.Dlg.PokazBlad(T("Nie podano tytułu lub wykonawcy"), "");
    UstawPrzyciski();
    return;
  }
  k.CzasOd = Tekst(CzasOdComboBox->currentText());
  k.CzasDo = Tekst(CzasDoComboBox->currentText());
  k.Gender = Tekst(GenderSzukajComboBox->currentText());
  k.Typ = Tekst(TypSzukajComboBox->currentText());
  k.Nastroj = Tekst(NastrojSzukajComboBox->currentText());
  k.Narodowosc = Tekst(NarodowoscSzukajComboBox->currentText());
  k.Jakosc = Tekst(JakoscEdit->text());
  BazaNagran& b = program_.Baza;
  // A search that finds nothing leaves the previous results as they were.
  std::vector<uint8_t> before;
  // The found flags are saved first because SzukajWBazie rewrites them even when it finds nothing.
  before.reserve(b.Pozycje.size());
  for (const auto& p : b.Pozycje) before.push_back(p.Znaleziony);
  if (b.SzukajWBazie(k)) {
    Porzadek_() = kWynikiSzukania;
    UstawPrzyciski();
    RysujPasekLiter();
    ZrobListe();
  } else {
    for (size_t i = 0; i < before.size(); ++i) b.Pozycje[i].Znaleziony = before[i];
    program_.Dlg.PokazInfo(T("Nie znaleziono nagrań"), "");
    UstawPrzyciski();
  }
}

void TBaza::Usun() {
  const int e = lista_.BiezacaPozycja();
  // With editing switched off nothing is removed, from the database or the disk.
  if (e == 0 || !program_.Konfiguracja.Baza.BazaEdycjaJest) return;
  Dialogi& d = program_.Dlg;
  BazaNagran& b = program_.Baza;
  // The address is copied before the entry is removed, because it is still needed for the disk
  // step.
  const std::string adres = b[e].Adres;
  if (d.PokazDecyzja(T("Czy usunąć nagranie z bazy danych ?"), adres, 2) != kKodTak) return;
  b.UsunPozycje(e);
  // Only a recording of the scanned types is ever deleted from the disk.
  const auto typy = TypyBazy(program_.Konfiguracja.Baza.BazaTypy);
  // The file's extension, in capitals, must be one of the configured database types before removal
  // from disk is offered.
  const bool nagranie = std::find(typy.begin(), typy.end(), UpperAscii(ExtensionOf(adres))) != typy.end();
  if (nagranie && d.PokazDecyzja(T("Czy usunąć nagranie z dysku ?"), adres, 2) == kKodTak) {
    if (const auto native = program_.Dyski().Resolve(adres)) {
      std::error_code ec;
      fs::remove(*native, ec);  // a failure is ignored
    }
  }
  // The database is saved whether or not the file was removed from disk.
  ZapiszBaze(program_);
  RysujWszystko();
}

void TBaza::Zeruj() {
  const int e = lista_.BiezacaPozycja();
  if (e == 0) return;
  // The emission count is zeroed only after confirmation, then saved and the list redrawn with its
  // new colour.
  if (program_.Dlg.PokazDecyzja(T("Czy wyzerować licznik emisji nagrania ?"), "", 2) != kKodTak) return;
  program_.Baza.ZerujEmisje(e);
  ZapiszBaze(program_);
  RysujWszystko();
}

void TBaza::Dodaj() {
  // A recording chosen in the catalog is described; it reaches the
  // database at the next build.
  FileRequest r;
  r.Title = T("Nagrania");
  r.Mask = ".WAV:.MP2:.MP3";
  const auto path = program_.Operator.ChooseFile(r);
  if (!path || path->empty()) return;
  // Without a description callback, error code 200 is shown.
  if (op_.Opis)
    op_.Opis(OpisNagraniaBazy(*path, true));
  else
    program_.Dlg.PokazBladKod(200, "", "");
}

void TBaza::Kasuj() {
  BUTTON_ON(kasuj_);
  if (program_.Dlg.PokazDecyzja(T("Czy skasować pola szukania?"), "", 2) == kKodTak) {
    const QString dowolny = QString::fromLatin1(kDowolny);
    // Only the title, performer and the four lists are reset, and only after confirmation.
    TytulSzukajEdit->setText(dowolny);
    WykonawcaSzukajEdit->setText(dowolny);
    for (QComboBox* c : {GenderSzukajComboBox, TypSzukajComboBox, NastrojSzukajComboBox, NarodowoscSzukajComboBox})
      c->setEditText(QString());
  }
  BUTTON_OFF(kasuj_);
}

void TBaza::RysujWszystko() {
  PoleKolorE({0, 0, kSzerokosc - 1, kWysokosc - 1}, kTloPrzycisku);
  // A shadowed line at y = 420 separates the list area from the bottom button row.
  LiniaHCienE(0, kSzerokosc, 420, kSzary, kBialy);
  // Accept and Cancel are drawn unpressed, undoing any earlier press from Zakoncz.
  opusc_.Stan = akceptuj_.Stan = false;
  for (BUTTONType* b : kolejnosc_) BUTTON_Draw(*b);
  LISTAType l;
  l.Zewn = ListaBazy::kZewn;
  l.Lista = ListaBazy::kLista;
  l.Pasek = ListaBazy::kPasek;
  LISTA_Ramka(l);
  UstawPrzyciski();
  RysujPasekLiter();
  ZrobListe();
}

void TBaza::RysujPasekLiter() {
  PoleKolorE(ProstokatXY(20, 50, 570, 59), kTloPrzycisku);
  // The strip is always cleared, but bars are drawn only in performer order.
  if (Porzadek_() != kWgWykonawcy) return;
  const auto counts = LiczbyLiter(program_.Baza);
  for (int i = 1; i <= 27; ++i) {
    const int h = WysokoscLitery(counts[static_cast<size_t>(i)]);
    if (h == 0) continue;
    // Each bar sits 7 pixels inside its letter button; letter 27 goes under the "_" button at 546.
    const int x = i <= 26 ? 20 * i + 7 : 546 + 7;
    // Bars grow upwards from y = 59 and are 2 pixels wide.
    PoleKolorE(ProstokatXY(x, 59 - h + 1, x + 1, 59), kCzerwony);
  }
}

void TBaza::ZrobListe() {
  lista_.Zrob(program_.Baza, Porzadek_(), Litera_());
  RysujWiersze();
  RysujPasek();
  RysujKursor(true);
  RysujLicznik();
  // The field shows at most 9999, the width of the counter.
  Edit1->setText(QString::number(std::min(lista_.Liczba, 9999)));
}

void TBaza::RysujWiersze() {
  const Prostokat& r = ListaBazy::kLista;
  PoleKolorE(r, kCzarny);
  if (lista_.Liczba == 0) {
    PiszxyKolorE(r.Left + 11, r.Top + 5, T("Nie ma nagrań"), kBialy);
    return;
  }
  for (int i = 0; i < kWierszyBazy; ++i) {
    const int e = lista_.Pozycja(lista_.Pierwszy + i);
    // The first 0 marks the end of a short page.
    if (e == 0) break;
    const PozycjaBazy& p = program_.Baza[e];
    const Kolor c = WierszCzerwony(p.Emisji) ? kCzerwony : kBialy;
    const int y = ListaBazy::YWiersza(i);
    // Performer and title are cut to 23 characters and converted from the database's code page for
    // drawing; time is drawn as stored.
    PiszxyKolorE(r.Left + 8, y, MazoviaToCp1250(CutTo(p.Artysta, 23)), c);
    PiszxyKolorE(r.Left + 213, y, MazoviaToCp1250(CutTo(p.Tytul, 23)), c);
    PiszxyKolorE(r.Left + 483, y, p.Czas, c);
  }
}

void TBaza::RysujPasek() {
  PoleKolorE(ListaBazy::kPasek, kCzarny);
  int top = 0, bottom = 0;
  lista_.Suwak(top, bottom);
  PoleWypukleE({ListaBazy::kPasek.Left, top, ListaBazy::kPasek.Right, bottom}, kTloPrzycisku, kBialy, kCzarny);
}

void TBaza::RysujKursor(bool on) {
  // The frame is drawn only when the list is not empty and the current row is on the page.
  if (lista_.Liczba == 0 || lista_.Biezacy < lista_.Pierwszy || lista_.Biezacy > lista_.Pierwszy + 13) return;
  // Drawing the frame black erases it against the black list background.
  ProstokatKolorE(lista_.Ramka(), on ? kBialy : kCzarny);
}

void TBaza::RysujLicznik() {
  const Prostokat& z = ListaBazy::kZewn;
  const int w = SzerokoscTekstu("0000/0000");
  // The area cleared is as wide as "0000/0000", so a shorter new text leaves nothing of a longer
  // old one behind.
  PoleKolorE({z.Right - w - 3, z.Top + 2, z.Right - 3, z.Top + 12}, kTloPrzycisku);
  const std::string text = lista_.Licznik();
  // The text is right-aligned, 3 pixels inside the panel's right edge.
  PiszxyCienE(z.Right - 3 - SzerokoscTekstu(text), z.Top, text);
}

}  // namespace pelorix
