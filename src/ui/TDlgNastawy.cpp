/*
 * Builds the settings dialog from the field table PolaNastaw and the tab list Zakladki, with one
 * Kontrolka per field kept in table order. A showing opened by the program reloads every control
 * from the configuration and pamiec_. The values shown then become wczytane_, the baseline for
 * unchanged settings. Wartosci reads the controls back as code page 1250 strings in that same
 * order. On "Akceptuj", AkceptujNastawy compares the two lists and decides whether the dialog may
 * close, while reject reports kKodOpusc to the program before closing.
 */
#include "ui/TDlgNastawy.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CodePages.h"
#include "core/Event.h"
#include "core/Text.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Q takes code page 1250 values from the settings, U takes the UTF-8 texts of the field table, and
// Cp converts edited text back to code page 1250.
QString Q(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }
QString U(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string Cp(const QString& s) { return Utf8ToCp1250(s.toStdString()); }

// Any text that ParseInt cannot read gives the fallback.
int ParseIntOr(const std::string& s, int fallback) {
  const auto n = ParseInt(s);
  return n ? *n : fallback;
}

bool MaPrzycisk(RodzajPola r) {
  return r == RodzajPola::Folder || r == RodzajPola::FolderWpisany || r == RodzajPola::FolderNatywny;
}

}  // namespace

// Zbuduj runs last because it adds pages to strony_ and connects buttons that need this dialog.
TDlgNastawy::TDlgNastawy(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
  setWindowTitle(QStringLiteral("Nastawy programu"));
  setFixedSize(612, 423);
  QFont normal(QStringLiteral("Liberation Sans"));
  normal.setPixelSize(11);
  setFont(normal);
  strony_ = new QTabWidget(this);
  strony_->setObjectName(QStringLiteral("PageControl1"));
  strony_->setGeometry(16, 8, 585, 369);
  opusc_ = new QPushButton(QStringLiteral("Opuść"), this);
  opusc_->setGeometry(448, 384, 75, 25);
  opusc_->setAutoDefault(false);
  akceptuj_ = new QPushButton(QStringLiteral("Akceptuj"), this);
  akceptuj_->setGeometry(528, 384, 75, 25);
  akceptuj_->setAutoDefault(false);
  zapisPliku_ = new QCheckBox(QStringLiteral("Zapis zbioru konfiguracji PELORIX.INI po wyborze Akceptuj"), this);
  zapisPliku_->setObjectName(QStringLiteral("CheckBox13"));
  zapisPliku_->setGeometry(16, 392, 420, 17);
  connect(opusc_, &QPushButton::clicked, this, &TDlgNastawy::reject);
  connect(akceptuj_, &QPushButton::clicked, this, &TDlgNastawy::NaAkceptuj);
  Zbuduj();
}

void TDlgNastawy::Zbuduj() {
  const auto& pola = PolaNastaw();
  // kontrolki_ is sized once here, so a control's index matches its field's index in PolaNastaw,
  // wczytane_ and Wartosci.
  kontrolki_.resize(pola.size());
  for (size_t i = 0; i < pola.size(); ++i) kontrolki_[i].Pole = &pola[i];
  const auto& zakladki = Zakladki();
  for (int t = 0; t < static_cast<int>(zakladki.size()); ++t) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    column->setContentsMargins(6, 6, 6, 6);
    QGridLayout* grid = nullptr;
    // Together with the grid == nullptr test, this makes the first field of each tab open a grid.
    // The variable is declared per tab, so groups never carry over between tabs.
    std::string group = "\x01";  // no group open yet
    int row = -1, col = 0;
    for (Kontrolka& k : kontrolki_) {
      const PoleNastaw& f = *k.Pole;
      if (f.Zakladka != t) continue;
      // A new grid starts whenever the group changes between consecutive fields of a tab. An empty
      // group name gives a bare grid, while any other name wraps the grid in a titled frame.
      if (f.Grupa != group || grid == nullptr) {
        group = f.Grupa;
        grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        grid->setContentsMargins(6, 2, 6, 2);
        if (group.empty()) {
          column->addLayout(grid);
        } else {
          auto* box = new QGroupBox(U(group));
          box->setLayout(grid);
          column->addWidget(box);
        }
        row = -1;
      }
      // A field marked ObokPoprzedniego continues the current row after the previous control. The
      // first field of any grid always starts row 0.
      if (!f.ObokPoprzedniego || row < 0) {
        ++row;
        col = 0;
      }
      Dodaj(k, grid, row, col);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    strony_->addTab(scroll, U(zakladki[t].Tytul));
    // Tab index t equals the page index because every tab is added in order, hidden ones included.
    strony_->setTabVisible(t, !zakladki[t].Ukryta);
  }
  // Controls showing one value keep each other in step.
  for (Kontrolka& k : kontrolki_) {
    // Mirroring links check boxes only. The isChecked test stops the echo when two boxes name each
    // other.
    if (k.Pole->Lustro.empty() || k.Check == nullptr) continue;
    if (Kontrolka* other = Znajdz(k.Pole->Lustro); other != nullptr && other->Check != nullptr) {
      QCheckBox* target = other->Check;
      connect(k.Check, &QCheckBox::toggled, target, [target](bool on) {
        if (target->isChecked() != on) target->setChecked(on);
      });
    }
  }
}

void TDlgNastawy::Dodaj(Kontrolka& k, QGridLayout* grid, int row, int& col) {
  const PoleNastaw& f = *k.Pole;
  const QString name = U(f.Nazwa);
  auto place = [&](QWidget* w, int span = 1) {
    grid->addWidget(w, row, col, 1, span);
    col += span;
    k.Widzety.push_back(w);
  };
  // Check boxes carry their own text and a Napis is itself the label, so neither gets a separate
  // label. A Wybor shows no label.
  if (f.Rodzaj != RodzajPola::Pole && f.Rodzaj != RodzajPola::Napis && f.Rodzaj != RodzajPola::Wybor &&
      !f.Etykieta.empty()) {
    k.Etykieta = new QLabel(U(f.Etykieta));
    place(k.Etykieta);
  }
  switch (f.Rodzaj) {
    case RodzajPola::Napis: {
      k.Etykieta = new QLabel(U(f.Etykieta));
      k.Etykieta->setObjectName(name);
      QFont bold = k.Etykieta->font();
      bold.setBold(true);
      k.Etykieta->setFont(bold);
      place(k.Etykieta, 4);
      break;
    }
    case RodzajPola::Pole:
      k.Check = new QCheckBox(U(f.Etykieta));
      k.Check->setObjectName(name);
      place(k.Check);
      break;
    case RodzajPola::Tekst:
    case RodzajPola::Haslo:
    case RodzajPola::Litera:
    case RodzajPola::Folder:
    case RodzajPola::FolderWpisany:
    case RodzajPola::FolderNatywny: {
      k.Edit = new QLineEdit;
      k.Edit->setObjectName(name);
      if (f.Rodzaj == RodzajPola::Haslo) k.Edit->setEchoMode(QLineEdit::Password);
      // Short fields get a narrow box; for example, Max 4 gives at most 56 pixels.
      if (f.Max > 0 && f.Max <= 15) k.Edit->setMaximumWidth(f.Max * 8 + 24);
      // A Folder field can change only through its "..." button.
      if (f.Rodzaj == RodzajPola::Folder) k.Edit->setReadOnly(true);
      if (f.Rodzaj == RodzajPola::Litera) {
        k.Edit->setMaxLength(1);
        k.Edit->setMaximumWidth(30);
        k.Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), k.Edit));
      }
      // textEdited fires only on typing, so loaded text is not uppercased. The cursor is restored
      // because setText moves it to the end.
      if (f.Rodzaj == RodzajPola::Litera || f.Wielkie) {
        QLineEdit* edit = k.Edit;
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
          const QString upper = text.toUpper();
          if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
          }
        });
      }
      place(k.Edit);
      if (MaPrzycisk(f.Rodzaj)) {
        k.Przycisk = new QPushButton(QStringLiteral("..."));
        k.Przycisk->setObjectName(name + QStringLiteral("Button"));
        k.Przycisk->setFixedWidth(24);
        k.Przycisk->setAutoDefault(false);
        const std::string n = f.Nazwa;
        // A disabled field's button gets no handler; the loop at the end of Dodaj also greys it
        // out.
        if (!f.Wylaczone) connect(k.Przycisk, &QPushButton::clicked, this, [this, n] { WybierzFolder(n); });
        place(k.Przycisk);
      }
      break;
    }
    case RodzajPola::Liczba:
      k.Spin = new QSpinBox;
      k.Spin->setObjectName(name);
      k.Spin->setRange(f.Min, f.Max);
      place(k.Spin);
      break;
    case RodzajPola::Suwak: {
      k.Suwak = new QSlider(Qt::Horizontal);
      k.Suwak->setObjectName(name);
      k.Suwak->setRange(f.Min, f.Max);
      k.Suwak->setSingleStep(f.Krok);
      // One page step is ten single steps.
      k.Suwak->setPageStep(f.Krok * 10);
      k.Suwak->setMinimumWidth(260);
      k.Edit = new QLineEdit;
      k.Edit->setObjectName(name + QStringLiteral("Edit"));
      k.Edit->setMaximumWidth(60);
      place(k.Suwak);
      place(k.Edit);
      QSlider* bar = k.Suwak;
      QLineEdit* box = k.Edit;
      const PoleNastaw* pole = k.Pole;
      // A moved bar writes its position into the box, rounded down to the
      // bar's step; loading shows the stored value as it stands.
      connect(bar, &QSlider::valueChanged, this, [this, bar, box, pole](int value) {
        // While loading, the stored value is shown unrounded. Otherwise a value off the step is
        // replaced by its rounded position, which fires this handler again to write the box.
        if (!laduje_) {
          const int rounded = PozycjaSuwaka(*pole, value);
          if (rounded != value) {
            bar->setValue(rounded);
            return;
          }
        }
        box->setText(QString::number(value));
      });
      // A typed number moves the bar when it is a whole number within the
      // bar's range; anything else returns the box to the bar.
      connect(box, &QLineEdit::editingFinished, this, [bar, box, pole] {
        // The bar's own handler rounds the typed value. The box is then rewritten from the bar in
        // every case, so text that is not accepted reverts.
        if (const auto position = PozycjaZTekstu(*pole, Cp(box->text()))) bar->setValue(*position);
        box->setText(QString::number(bar->value()));
      });
      break;
    }
    case RodzajPola::Wybor: {
      k.Radio = new QButtonGroup(this);
      k.Radio->setObjectName(name);
      auto* holder = new QWidget;
      auto* line = new QHBoxLayout(holder);
      line->setContentsMargins(0, 0, 0, 0);
      for (size_t i = 0; i < f.Opcje.size(); ++i) {
        auto* radio = new QRadioButton(U(f.Opcje[i]));
        radio->setObjectName(name + QString::number(i));
        // Button ids start at Min, so the stored value is the id; for example, Min 1 with three
        // options gives ids 1, 2 and 3.
        k.Radio->addButton(radio, f.Min + static_cast<int>(i));
        line->addWidget(radio);
      }
      line->addStretch(1);
      place(holder, 4);
      break;
    }
  }
  // Disabling and hiding cover the label and "..." button too, because every placed widget was
  // collected in Widzety.
  for (QWidget* w : k.Widzety) {
    if (f.Wylaczone) w->setEnabled(false);
    if (f.Ukryte) w->setVisible(false);
  }
}

// This is a linear search by field name that returns the first match, or null if none matches.
TDlgNastawy::Kontrolka* TDlgNastawy::Znajdz(const std::string& nazwa) {
  for (Kontrolka& k : kontrolki_)
    if (k.Pole->Nazwa == nazwa) return &k;
  return nullptr;
}

void TDlgNastawy::Ustaw(Kontrolka& k, const std::string& value) {
  const PoleNastaw& f = *k.Pole;
  // Only the text "1" ticks a check box; any other value clears it.
  if (k.Check) k.Check->setChecked(value == "1");
  if (k.Suwak) {
    // An unreadable value falls back to Min and is clamped into the bar's range. The box shows
    // what the bar actually took.
    const int v = std::clamp(ParseIntOr(value, f.Min), f.Min, f.Max);
    k.Suwak->setValue(v);
    k.Edit->setText(QString::number(k.Suwak->value()));
  } else if (k.Edit) {
    // Typing is limited; a longer stored text is shown whole.
    const QString text = Q(value);
    // For example, with Max 8 and a stored text of 12 characters, the limit becomes 12.
    if (f.Max > 0) k.Edit->setMaxLength(std::max<int>(f.Max, static_cast<int>(text.size())));
    k.Edit->setText(text);
  }
  if (k.Spin) k.Spin->setValue(ParseIntOr(value, f.Min));
  if (k.Radio) {
    QAbstractButton* chosen = k.Radio->button(ParseIntOr(value, -1));
    if (chosen != nullptr) {
      chosen->setChecked(true);
    } else {
      // A value without a button (ModulStart=7) leaves every button clear.
      k.Radio->setExclusive(false);
      for (QAbstractButton* b : k.Radio->buttons()) b->setChecked(false);
      k.Radio->setExclusive(true);
    }
  }
}

std::string TDlgNastawy::Wartosc(size_t i) const {
  const Kontrolka& k = kontrolki_[i];
  // The slider is tested before Edit because a slider control also owns an Edit.
  if (k.Check) return k.Check->isChecked() ? "1" : "0";
  if (k.Suwak) return std::to_string(k.Suwak->value());
  if (k.Edit) return Cp(k.Edit->text());
  if (k.Spin) return std::to_string(k.Spin->value());
  if (k.Radio) {
    const int id = k.Radio->checkedId();
    if (id >= 0) return std::to_string(id);
    // With no button checked, the loaded value is returned, so a stored value with no button
    // passes through as unchanged. During FormShow this still reads the raw loaded list, because
    // it runs before the assignment.
    return i < wczytane_.size() ? wczytane_[i] : std::string();
  }
  return std::string();
}

std::vector<std::string> TDlgNastawy::Wartosci() const {
  std::vector<std::string> v;
  for (size_t i = 0; i < kontrolki_.size(); ++i) v.push_back(Wartosc(i));
  return v;
}

void TDlgNastawy::FormShow() {
  // Only fields marked Wczytaj are set. laduje_ stops the slider handler from rounding loaded
  // values.
  wczytane_ = WczytajPola(StanNastaw{program_.Konfiguracja, pamiec_});
  laduje_ = true;
  for (size_t i = 0; i < kontrolki_.size(); ++i)
    if (kontrolki_[i].Pole->Wczytaj) Ustaw(kontrolki_[i], wczytane_[i]);
  laduje_ = false;
  // What the controls show is what counts as unchanged.
  wczytane_ = Wartosci();
  strony_->setCurrentIndex(0);
}

void TDlgNastawy::showEvent(QShowEvent* event) {
  // Show events sent by the window system, such as a restore from minimising, do not reload, so
  // unaccepted edits survive.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

int TDlgNastawy::Pokaz() {
  // Presetting the code means any close other than "Akceptuj" returns kKodOpusc.
  kod_ = kKodOpusc;
  exec();
  return kod_;
}

void TDlgNastawy::WybierzFolder(const std::string& nazwa) {
  Kontrolka* k = Znajdz(nazwa);
  if (k == nullptr || k->Edit == nullptr) return;
  // MonitFolderu can read the current text of other fields by name; an unknown field or one
  // without an edit box yields an empty string.
  const std::string monit = MonitFolderu(*k->Pole, [this](const std::string& other) {
    const Kontrolka* o = Znajdz(other);
    return o != nullptr && o->Edit != nullptr ? Cp(o->Edit->text()) : std::string();
  });
  if (k->Pole->Rodzaj == RodzajPola::FolderNatywny) {
    // A drive's folder is a Linux folder, chosen as it stands.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, Q(monit), k->Edit->text(), QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty()) k->Edit->setText(chosen);
    return;
  }
  std::string folder;
  // The program's folder chooser gives a code page 1250 path; the field is left alone when it
  // returns false.
  if (program_.Dlg.WybierzFolder(monit, folder)) k->Edit->setText(Q(folder));
}

void TDlgNastawy::NaAkceptuj() {
  // When AkceptujNastawy refuses, the dialog stays open with its edits.
  if (!AkceptujNastawy(program_, pamiec_, wczytane_, Wartosci(), zapisPliku_->isChecked())) return;
  kod_ = kKodAkceptuj;
  QDialog::accept();
}

void TDlgNastawy::reject() {
  // Esc, the close box and "Opuść" all pass through here and report kKodOpusc to the program's
  // events before closing.
  program_.Zdarz.Komenda(kKodOpusc);
  kod_ = kKodOpusc;
  QDialog::reject();
}

}  // namespace pelorix
