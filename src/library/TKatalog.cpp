/*
 * Lays out the catalog window's kit buttons and draws the folder fields, counters, a ten-row list
 * with its scrollbar and a status line from the Katalog logic. A showing starts with Otworz, which
 * prepares and draws everything. After that, each Klawisz or Mysz call stores the press in
 * program_.Zdarz and runs Przetworz, which lets the buttons claim the event, turns keys and list
 * clicks into commands, and hands commands to Wykonaj. Wykonaj runs the command in Katalog and
 * redraws only what differs from a snapshot taken before it. A result other than Dalej ends the
 * showing through Zakoncz, and Zamknij then returns the changed request.
 */
#include "library/TKatalog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "core/CodePages.h"
#include "core/FileCopy.h"
#include "station/Program.h"
#include "ui/KitControls.h"
#include "ui/QtKlawisze.h"
#include "ui/QtOperator.h"

namespace pelorix {
namespace {

// Rows on one page, numbered 1..10. RamkaWiersza, the list hit test and the scrollbar's first+9
// all assume this count.
constexpr int kWierszy = 10;
// One grid row in pixels: 4 x 4.8 with the row unit as a 32-bit float.
constexpr double kRzad = 4.0 * static_cast<double>(4.8f);

// Turns cp1250 text into a QString by way of UTF-8. The window title needs this conversion.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

}  // namespace

const Prostokat TKatalog::kLista = ProstokatXY(14, 83, 424, 282);
// The scrollbar sits just right of the list and shares its vertical span. Przetworz tests a click
// against it before testing the list.
const Prostokat TKatalog::kPasek = ProstokatXY(427, 83, 442, 282);
const Prostokat TKatalog::kStatus = ProstokatWH(14, 291, 504, 18);

TKatalog::TKatalog(Program& program, StanZdarzen& events, QWidget* parent)
    : TRForm(parent),
      program_(program),
      events_(events),
      katalog_(program, [&program](const std::string& source, const std::string& target) {
        // Katalog copies files through this callback, which uses the program's dialog and drives.
        // Only the result code and the interrupted flag are passed back.
        const WynikKopiowania w = KopiujZbior(program.Dlg, program.Dyski(), source, target, 0);
        return WynikKopii{w.Kod, w.Przerwane};
      }) {
  // A modal window: title and close box, no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The widget and its drawn image share one fixed size, so a mouse position in the widget is also
  // a position in the drawing.
  setFixedSize(kSzerokosc, kWysokosc);
  UstawRozmiarObrazu(kSzerokosc, kWysokosc);
  // Strong focus lets key presses reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  Uloz();
}

void TKatalog::WypelnijZadania(const OperacjeKatalogu& op) {
  OperacjeKatalogu withUpdate = op;
  // When the caller supplies no Aktualizuj, the copy gets one that refreshes this window's
  // catalog. The caller's own op is left unchanged.
  if (!withUpdate.Aktualizuj) withUpdate.Aktualizuj = [this] { katalog_.Aktualizuj(); };
  zadania_.Wypelnij(program_, withUpdate);
}

Prostokat TKatalog::RamkaWiersza(int k) {
  // Row k spans k+3.7 to k+4.7 row units, with kRzad about 19.2 px. For k=1, the top is 90 and the
  // bottom is (109.44-3)→106, plus 2, giving 108. Row 2 then starts at 109.
  return {16, static_cast<int32_t>((k + 3.7) * kRzad), 418, static_cast<int32_t>((k + 4.7) * kRzad - 3) + 2};
}

void TKatalog::Uloz() {
  static constexpr int kX[7] = {14, 86, 158, 230, 302, 374, 446};
  // The fourteen folder buttons reuse the seven x columns through i%7, and all start at y 10;
  // Otworz moves them into two rows. Their commands run consecutively from kKatFolder1, which
  // Wykonaj relies on when it indexes foldery_.
  for (int i = 0; i < 14; ++i) BUTTON_Init(foldery_[i], ProstokatWH(kX[i % 7], 10, 70, 20), "PROGRAM", kKatFolder1 + i);
  BUTTON_Init(nadkatalog_, ProstokatWH(446, 38, 70, 18), "Katalo~g ..", kKatNadkatalog);
  BUTTON_Init(nazwa_, ProstokatWH(446, 83, 70, 22), "~Nazwa", kKatSortNazwa);
  BUTTON_Init(data_, ProstokatWH(446, 108, 70, 22), "~Data", kKatSortData);
  BUTTON_Init(rozmiar_, ProstokatWH(446, 133, 70, 22), "~Rozmiar", kKatSortRozmiar);
  BUTTON_Init(typ_, ProstokatWH(446, 158, 70, 22), "~Typ", kKatSortTyp);
  BUTTON_Init(tryb_, ProstokatWH(446, 197, 70, 22), "Tryb", kKatTryb);
  BUTTON_Init(pgUp_, ProstokatWH(446, 237, 42, 20), "PgUp", kKatStronaWGore);
  BUTTON_Init(pgDn_, ProstokatWH(446, 262, 42, 20), "PgDn", kKatStronaWDol);
  BUTTON_Init(pierwsza_, ProstokatWH(496, 237, 20, 20), "1", kKatPierwsza);
  BUTTON_Init(ostatnia_, ProstokatWH(496, 262, 20, 20), "~o", kKatOstatnia);
  BUTTON_Init(szukaj_, ProstokatWH(446, 291, 70, 18), "~Szukaj", kKatSzukaj);
  BUTTON_Init(kopiuj_, ProstokatWH(126, 326, 50, 18), "Kopiu~j", kKatKopiuj);
  BUTTON_Init(znacz_, ProstokatWH(14, 291, 42, 18), "Zn~acz", kKatZaznacz);
  BUTTON_Init(odznacz_, ProstokatWH(60, 291, 42, 18), "~Odzn.", kKatOdznacz);
  BUTTON_Init(calosc_, ProstokatWH(126, 291, 50, 18), "~Całość", kKatCalosc);
  BUTTON_Init(kasuj_, ProstokatWH(14, 326, 50, 20), "~Kasuj", kKatKasuj);
  BUTTON_Init(zmien_, ProstokatWH(70, 326, 50, 20), T("~Zmień"), kKatZmien);
  BUTTON_Init(extra1_, ProstokatWH(204, 326, 40, 20), "", kKatPrzycisk1);
  BUTTON_Init(extra2_, ProstokatWH(254, 326, 40, 20), "", kKatPrzycisk2);
  BUTTON_Init(extra3_, ProstokatWH(304, 326, 40, 20), "", kKatPrzycisk3);
  BUTTON_Init(opusc_, ProstokatWH(384, 326, 50, 20), T("Opuść"), kKatOpusc);
  BUTTON_Init(akceptuj_, ProstokatWH(446, 326, 70, 20), "Akceptuj", kKatAkceptuj);
  // Search and copying of marked files have no operation, and marking is
  // done with Space, keypad minus and the right button: these stay hidden.
  for (BUTTONType* b : {&szukaj_, &kopiuj_, &znacz_, &odznacz_, &calosc_}) b->Widoczny = false;

  // Przetworz offers each event to the buttons in this order and stops at the first one that takes
  // it. The folder buttons come first. Clearing the list keeps a repeated Uloz from adding
  // duplicates.
  kolejnosc_.clear();
  for (auto& b : foldery_) kolejnosc_.push_back(&b);
  for (BUTTONType* b : {&nadkatalog_, &nazwa_, &typ_, &data_, &rozmiar_, &tryb_, &pgUp_, &pgDn_, &pierwsza_,
                        &ostatnia_, &szukaj_, &znacz_, &odznacz_, &calosc_, &kasuj_, &zmien_, &kopiuj_, &extra1_,
                        &extra2_, &extra3_, &opusc_, &akceptuj_})
    kolejnosc_.push_back(b);
}

const BUTTONType& TKatalog::Przycisk(uint16_t command) const {
  for (const BUTTONType* b : kolejnosc_)
    if (b->Komenda == command) return *b;
  // An unknown command falls back to the Akceptuj button.
  return akceptuj_;
}

void TKatalog::Otworz(const KatStan& request) {
  // Resetting the result makes Zakonczono false. Clearing the event keeps anything left over from
  // an earlier showing from acting here.
  wynik_ = Katalog::Wynik::Dalej;
  program_.Zdarz.Wyczysc();
  setWindowTitle(Q(request.Tytul));
  katalog_.Otworz(request);
  // The buttons follow the request as Katalog holds it after opening, not the argument that was
  // passed in.
  const KatStan& r = katalog_.Zadanie();
  const auto& k = program_.Konfiguracja.Katalogi;

  const bool czternascie = k.Czy14Katalogow;
  for (int i = 0; i < 14; ++i) {
    BUTTONType& b = foldery_[i];
    const int x = b.R.Left;
    // With fourteen folders, the buttons shrink to 15 px high, and the first seven go at y 4, the
    // rest at y 20. Otherwise there is one row at y 10 and the second seven are hidden.
    b.R = czternascie ? ProstokatWH(x, i < 7 ? 4 : 20, 70, 15) : ProstokatWH(x, 10, 70, 20);
    BUTTON_SetTitle(b, k.Przyciski[i].Opis);
    b.Widoczny = i < 7 || czternascie;
    b.Stan = false;
  }
  // Kasuj and Zmień appear only when both the configuration and the request allow deletion.
  const bool kasowanie = k.CzyKasZmien && r.MozeKasowac;
  kasuj_.Widoczny = zmien_.Widoczny = kasowanie;
  BUTTON_SetTitle(extra1_, r.Przycisk1);
  BUTTON_SetTitle(extra2_, r.Przycisk2);
  BUTTON_SetTitle(extra3_, r.Przycisk3);
  extra1_.Widoczny = !r.Przycisk1.empty();
  extra2_.Widoczny = !r.Przycisk2.empty();
  extra3_.Widoczny = !r.Przycisk3.empty();
  typ_.Widoczny = r.Maska.size() > 4;
  // In folder mode, Akceptuj posts kKatWybierzKatalog instead of kKatAkceptuj.
  akceptuj_.Komenda = r.TrybKatalogow() ? kKatWybierzKatalog : kKatAkceptuj;
  // Every button is switched off, then the sort buttons are lit again before the full draw.
  for (BUTTONType* b : kolejnosc_) b->Stan = false;
  UstawPrzyciskiSortu();
  RysujWszystko();
}

void TKatalog::UstawPrzyciskiSortu() {
  // The last decimal digit of a sort button's command is compared with the sort index. For
  // example, a command ending in 2 is lit while Sortowanie() returns 2.
  for (BUTTONType* b : {&nazwa_, &typ_, &data_, &rozmiar_}) b->Stan = (b->Komenda % 10) == katalog_.Sortowanie();
}

KatStan TKatalog::Zamknij() {
  // Clears the event again, so nothing pressed in this window reaches the caller's window.
  program_.Zdarz.Wyczysc();
  return katalog_.Zamknij();
}

bool TKatalog::PokazKatalog(KatStan& request) {
  Otworz(request);
  // Showing places the window over its owner (ui/QtOkna).
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  setFocus();
  // A local loop makes the showing modal. petla_ points at it, so Zakoncz and closeEvent can quit
  // it. petla_ is nulled after the loop, because the loop dies at the end of this function.
  QEventLoop loop;
  petla_ = &loop;
  if (!Zakonczono()) loop.exec();
  petla_ = nullptr;
  hide();
  request = Zamknij();
  return Wybrano();
}

void TKatalog::ObslugujWybor(QtOperator& op) {
  // The chooser captures this, so the window must outlive the operator's use of it.
  op.SetFileChooser([this](const FileRequest& r) { return WybierzZbior(r); });
}

std::optional<std::string> TKatalog::WybierzZbior(const FileRequest& r) {
  // The request is taken from the start requests. Zapamietaj then receives the changed request and
  // whether a file was chosen, and gives the answer.
  KatStan request = zadania_.Przygotuj(program_, r);
  const bool chosen = PokazKatalog(request);
  return zadania_.Zapamietaj(r, request, chosen);
}

void TKatalog::Zakoncz(Katalog::Wynik w) {
  wynik_ = w;
  // A choice lights Akceptuj. The loop is quit only while one is running; tests without a loop
  // check Zakonczono instead.
  if (w == Katalog::Wynik::Wybrano) BUTTON_ON(akceptuj_);
  if (petla_) petla_->quit();
}

bool TKatalog::Klawisz(uint16_t code) {
  // Once the window has finished, further input is ignored and still reported as finished.
  if (Zakonczono()) return true;
  ZapiszKlawisz(program_.Zdarz, code);
  Przetworz();
  return Zakonczono();
}

bool TKatalog::Mysz(int button, int x, int y) {
  if (Zakonczono()) return true;
  ZapiszMysz(program_.Zdarz, events_, button, x, y);
  Przetworz();
  return Zakonczono();
}

void TKatalog::keyPressEvent(QKeyEvent* event) { Klawisz(KodKlawiszaQt(*event)); }

void TKatalog::mousePressEvent(QMouseEvent* event) {
  int button = 0;
  switch (event->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 3; break;
    // Buttons other than these three are ignored.
    default: return;
  }
  const QPoint p = event->position().toPoint();
  Mysz(button, p.x(), p.y());
}

void TKatalog::closeEvent(QCloseEvent* event) {
  // The close box cancels, as "Opuść" does.
  if (petla_ && !Zakonczono()) {
    // Katalog runs Opuść itself, so its state matches a cancel. The event is accepted in every
    // case.
    katalog_.Wykonaj(kKatOpusc);
    Zakoncz(Katalog::Wynik::Anulowano);
  }
  event->accept();
}

void TKatalog::Przetworz() {
  Zdarzenie& z = program_.Zdarz;
  // A command posted by an earlier pass is taken first.
  WezOdlozone(z, events_);
  // The first button that claims the event ends the search.
  for (BUTTONType* b : kolejnosc_)
    if (BUTTON_Selected(*b, z, events_)) break;
  if (z.Rodzaj == kZdarzenieKlawisz) {
    // The page and cursor are read before KomendaKlawisza, which may move them. Comparing
    // afterwards chooses between posting a command, redrawing the whole list, or moving only the
    // frame.
    const int first = katalog_.Pierwszy(), row = katalog_.WierszKursora();
    const uint16_t command = katalog_.KomendaKlawisza(z.Kod);
    if (command != 0) {
      z.Komenda(command);
    } else if (first != katalog_.Pierwszy()) {
      RysujListe();  // a letter moved the cursor to a file on another page
    } else if (row != katalog_.WierszKursora()) {
      RysujRamke(row, false);
      RysujKursor(true);
      RysujStatus();
    }
  } else if (z.Rodzaj == kZdarzenieMysz) {
    if (WProstokacie(z, kPasek)) {
      // Katalog maps the y position, with the bar's top and height, to a page.
      katalog_.KliknijPasek(z.Y, kPasek.Top, kPasek.Bottom - kPasek.Top);
      RysujListe();
    } else if (WProstokacie(z, kLista)) {
      for (int k = 1; k <= kWierszy; ++k) {
        // A row owns the pixels from its frame top up to the next row's top. For example, y 100
        // falls in row 1, since 90 ≤ 100 < 109.
        if (z.Y < RamkaWiersza(k).Top || z.Y >= RamkaWiersza(k + 1).Top) continue;
        // A row past the last entry is ignored. With first 1 and three entries, row 4 gives 4 > 3.
        if (katalog_.Pierwszy() + k - 1 > katalog_.Liczba()) break;
        const int row = katalog_.WierszKursora();
        // A left press on the cursor's row accepts. A left or right press on another row moves the
        // cursor there, and a right press also marks it. A middle press does nothing in the list.
        if (z.Kod == 1 && k == row) {
          z.Komenda(kKatAkceptuj);  // a second press on the cursor's row
        } else if (z.Kod == 1 || z.Kod == 2) {
          RysujRamke(row, false);
          katalog_.KliknijWiersz(k, 1);
          RysujKursor(true);
          RysujStatus();
          if (z.Kod == 2) z.Komenda(kKatZaznacz);
        }
        break;
      }
    }
  }
  // A command runs in the same pass, whether it came from a button, a key or a click.
  if (z.Rodzaj == kZdarzenieKomenda) Wykonaj(z.Kod);
}

void TKatalog::Wykonaj(uint16_t command) {
  const std::string folder = katalog_.Folder();
  // This snapshot is compared after the command to find what needs redrawing.
  const int first = katalog_.Pierwszy(), row = katalog_.WierszKursora(), count = katalog_.Liczba();
  const int mode = katalog_.Tryb(), sort = katalog_.Sortowanie();

  const bool folderButton = command >= kKatFolder1 && command < kKatFolder1 + 14;
  // Operations that may open a dialog must not see the same event again.
  const bool dialog = command == kKatKasuj || command == kKatZmien || command == kKatPrzycisk1 ||
                      command == kKatPrzycisk2 || command == kKatPrzycisk3 || command == kKatNadkatalog ||
                      command == kKatAkceptuj || folderButton;
  // The folder button is lit while its command runs.
  if (folderButton) BUTTON_ON(foldery_[command - kKatFolder1]);
  if (dialog) program_.Zdarz.Wyczysc();

  const Katalog::Wynik w = katalog_.Wykonaj(command);
  // A finishing result ends the showing without any redraw.
  if (w != Katalog::Wynik::Dalej) {
    Zakoncz(w);
    return;
  }
  // The four sort commands form the consecutive range from Nazwa to Rozmiar.
  if (command >= kKatSortNazwa && command <= kKatSortRozmiar) {
    UstawPrzyciskiSortu();
    for (BUTTONType* b : {&nazwa_, &typ_, &data_, &rozmiar_}) BUTTON_Draw(*b);
  }
  // A dialog command always counts as a change, so the folder fields and counters are redrawn
  // after it.
  const bool listed = folder != katalog_.Folder() || count != katalog_.Liczba() || dialog;
  if (listed) {
    RysujPolaFolderu();
    RysujLiczniki();
  }
  if (listed || mode != katalog_.Tryb() || sort != katalog_.Sortowanie() || first != katalog_.Pierwszy() ||
      command == kKatZaznacz || command == kKatOdznacz) {
    RysujListe();
  } else if (row != katalog_.WierszKursora()) {
    // Only the cursor moved: its old frame goes, the new one comes.
    RysujRamke(row, false);
    RysujKursor(true);
    RysujStatus();
  }
}

void TKatalog::RysujWszystko() {
  PoleKolorE({0, 0, kSzerokosc - 1, kWysokosc - 1}, kTloPrzycisku);
  PiszxyCienE(18, 64, T("Zbiorów:"));
  PiszxyCienE(130, 64, T("Zajęte:"));
  PiszxyCienE(296, 64, "Wolne:");
  PiszxyCienE(450, 64, "Sort.:");
  RysujPolaFolderu();
  RysujLiczniki();
  RysujListe();
  // Only buttons whose command is below kKatFolder1 are drawn here. RysujPolaFolderu draws the
  // folder buttons along with their lit state.
  for (BUTTONType* b : kolejnosc_)
    if (b->Komenda < kKatFolder1) BUTTON_Draw(*b);
}

void TKatalog::RysujPolaFolderu() {
  const int lit = katalog_.PrzyciskBiezacegoFolderu();
  for (int i = 0; i < 14; ++i) {
    // The current folder's button is numbered from 1, so 0 lights none of them.
    foldery_[i].Stan = (i + 1) == lit;
    BUTTON_Draw(foldery_[i]);
  }
  PiszPoleWklesleE(ProstokatWH(14, 38, 142, 18), kCzarny, kCzarny, kBialy, katalog_.OpisDysku());
  PiszPoleWklesle3KropkiE(ProstokatWH(158, 38, 285, 18), kCzarny, kCzarny, kBialy, katalog_.Folder() + "\\");
}

void TKatalog::RysujLiczniki() {
  PiszPoleWklesleE(ProstokatWH(71, 60, 40, 18), kCzarny, kCzarny, kBialy, std::to_string(katalog_.LiczbaZbiorow()));
  PiszPoleWklesleE(ProstokatWH(175, 60, 100, 18), kCzarny, kCzarny, kBialy,
                   Katalog::TekstRozmiaru(katalog_.RozmiarWpisow()));
  const auto free = katalog_.WolneMiejsce();
  // When free space is unknown, the field is left empty.
  PiszPoleWklesleE(ProstokatWH(343, 60, 100, 18), kCzarny, kCzarny, kBialy,
                   free ? Katalog::TekstRozmiaru(*free) : std::string());
}

void TKatalog::RysujListe() {
  RysujWiersze();
  RysujPasek();
  RysujKursor(true);
  RysujStatus();
}

void TKatalog::RysujWiersze() {
  PoleWklesleE(kLista, kCzarny, kCzarny, kBialy);
  if (katalog_.Liczba() == 0) {
    // The message uses the same y as row 1.
    PiszxyCien(T("W katalogu nie ma zbiorów"), kBialy, 3.5f, 5.6f);
    return;
  }
  for (int k = 1; k <= kWierszy; ++k) {
    // The text y is in row units: row 1 at 5.6, row 10 at 14.6.
    const float y = 4.6f + static_cast<float>(k);
    for (const FragmentWiersza& f : katalog_.Wiersz(k)) {
      if (f.Cien) {
        PiszxyCien(f.Tekst, f.KolorTekstu, f.X, y);
        continue;
      }
      // Plain black text (the archive marks) would vanish on the black
      // list: it keeps its colour on a button-face ground of its own size.
      if (f.KolorTekstu == kCzarny && !f.Tekst.empty())
        PoleKolorE(ProstokatWH(SiatkaX(f.X) - 1, SiatkaY(y), SzerokoscTekstu(f.Tekst) + 2, WysokoscTekstu() - 1),
                   kTloPrzycisku);
      PiszxyKolor(f.Tekst, f.KolorTekstu, f.X, y);
    }
  }
}

void TKatalog::RysujPasek() {
  PoleWklesleE(kPasek, kTloPrzycisku, kCzarny, kBialy);
  const int n = katalog_.Liczba();
  // An empty list keeps an empty bar, which also avoids dividing by zero.
  if (n == 0) return;
  const Prostokat inner = kPasek.Wciety(1);
  const int h = inner.Bottom - inner.Top;
  const int first = katalog_.Pierwszy();
  // The thumb spans entries first..first+9 scaled to the bar height h. With h 200, 40 entries and
  // first 11, it runs from Top+50 to Top+100. The 64-bit product avoids overflow, and the thumb is
  // clamped to the bar and kept at least 2 px high.
  const int top = inner.Top + static_cast<int>(static_cast<int64_t>(first - 1) * h / n);
  const int bottom = std::min(inner.Top + static_cast<int>(static_cast<int64_t>(first + 9) * h / n), inner.Bottom);
  PoleWypukleE({inner.Left, top, inner.Right, std::max(bottom, top + 2)}, kTloPrzycisku, kCzarny, kBialy);
}

void TKatalog::RysujKursor(bool on) { RysujRamke(katalog_.WierszKursora(), on); }

void TKatalog::RysujRamke(int row, bool on) {
  // No frame is drawn or erased on an empty list.
  if (katalog_.Liczba() == 0) return;
  const Prostokat r = RamkaWiersza(row);
  if (on)
    ProstokatPonadE(r, kCzarny, kBialy);
  else
    ProstokatKasujE({r.Left, r.Top, r.Right + 1, r.Bottom + 1}, kCzarny);
}

void TKatalog::RysujStatus() {
  Kolor colour = kBialy;
  // LiniaStatusu may change the colour through the reference; the default is white.
  const std::string text = katalog_.LiniaStatusu(colour);
  PiszPoleWklesleKolorE(kStatus, kCzarny, kCzarny, kBialy, text, colour);
}

}  // namespace pelorix
