/*
 * A fixed-layout Qt dialog that shows a WAV recording's facts and edits its archive attributes,
 * while OpisArch in logika_ reads and writes them. Przygotuj loads the recording through Otworz
 * and copies the logic's fields into the widgets: facts are converted from code page 1250 and
 * texts from Mazovia. The Kasuj and Akceptuj buttons first call Pobierz, which copies widget state
 * back into the logic before the logic acts. Pokaz chains Przygotuj, a modal exec and Zapisano.
 */
#include "recordings/TDlgOpisArch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/CodePages.h"
#include "core/KodowanieOpisow.h"

namespace pelorix {

QString ZMazovii(const std::string& mazovia, CodePage strona) {
  return QString::fromStdString(DescriptionToUtf8(mazovia, strona));
}
std::string DoMazovii(const QString& text, CodePage strona) {
  return DescriptionFromUtf8(text.toStdString(), strona);
}
QString Z1250(const std::string& cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

TDlgOpisArch::TDlgOpisArch(Program& program, QWidget* parent) : QDialog(parent), logika_(program) {
  setWindowTitle(QStringLiteral("Informacje o nagraniu"));
  setFixedSize(480, 360);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  setFont(font);
  int y = 8;
  // Each call adds a caption and an empty value label on one row and moves y down 18 pixels. y is
  // captured by reference, so the rows stack.
  const auto info = [&](const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setGeometry(8, y, 150, 16);
    auto* v = new QLabel(this);
    v->setGeometry(160, y, 310, 16);
    y += 18;
    return v;
  };
  tytul_ = info(QStringLiteral("Tytuł:"));
  czas_ = info(QStringLiteral("Czas:"));
  czest_ = info(QStringLiteral("Częstotliwość:"));
  sladow_ = info(QStringLiteral("Ślady:"));
  dataUtw_ = info(QStringLiteral("Data utworzenia nagrania:"));
  dataUsun_ = info(QStringLiteral("Data usunięcia nagrania:"));
  adres_ = info(QStringLiteral("Adres:"));
  y += 4;
  const auto edit = [&](const QString& caption, const char* name, int max) {
    auto* l = new QLabel(caption, this);
    l->setGeometry(8, y + 2, 60, 16);
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(70, y, 400, 20);
    // Limits the characters typed, counted in the window's text before DoMazovii turns it into
    // bytes.
    e->setMaxLength(max);
    y += 24;
    return e;
  };
  opis_ = edit(QStringLiteral("Opis:"), "OpisTekst", 62);
  autor_ = edit(QStringLiteral("Autor:"), "AutorTekst", 60);
  program_ = edit(QStringLiteral("Progr.:"), "ProgramTekst", 60);
  klucze_ = edit(QStringLiteral("Klucze:"), "KluczeTekst", 62);
  auto* group = new QGroupBox(QStringLiteral("Okres ważności nagrania:"), this);
  group->setGeometry(8, y, 300, 70);
  const char* names[4] = {"Dzień", "Tydzień", "Miesiąc", "Bez ograniczeń"};
  // A two-by-two grid: i % 2 picks the column and i / 2 the row, so i = 3 ("Bez ograniczeń")
  // stands at x 148, y 40 in the group. Pobierz and Przygotuj take the button index as the
  // OkresWaznosci value.
  for (int i = 0; i < 4; ++i) {
    okres_[i] = new QRadioButton(QString::fromUtf8(names[i]), group);
    okres_[i]->setGeometry(8 + (i % 2) * 140, 18 + (i / 2) * 22, 135, 20);
  }
  doArch_ = new QCheckBox(QStringLiteral("Do Archiwum"), this);
  doArch_->setGeometry(320, y + 14, 150, 20);
  zarch_ = new QCheckBox(QStringLiteral("Zarchiwizowany"), this);
  zarch_->setGeometry(320, y + 38, 150, 20);
  y += 80;
  kasuj_ = new QPushButton(QStringLiteral("Kasuj"), this);
  kasuj_->setGeometry(8, y, 80, 25);
  opusc_ = new QPushButton(QStringLiteral("Opuść"), this);
  opusc_->setGeometry(300, y, 80, 25);
  akceptuj_ = new QPushButton(QStringLiteral("Akceptuj"), this);
  akceptuj_->setGeometry(390, y, 80, 25);
  connect(opusc_, &QPushButton::clicked, this, &QDialog::reject);
  // Hands the current widget state to the logic first. The four texts are cleared only when the
  // logic reports success; the period and the flags stay as shown.
  connect(kasuj_, &QPushButton::clicked, this, [this] {
    Pobierz();
    if (logika_.Kasuj()) {
      for (QLineEdit* e : {opis_, autor_, program_, klucze_}) e->clear();
    }
  });
  connect(akceptuj_, &QPushButton::clicked, this, [this] {
    Pobierz();
    // The dialog closes only when the logic accepts.
    if (logika_.Akceptuj()) accept();
  });
}

void TDlgOpisArch::Pobierz() {
  logika_.Opis = DoMazovii(opis_->text());
  logika_.Autor = DoMazovii(autor_->text());
  logika_.ProgramNazwa = DoMazovii(program_->text());
  logika_.Klucze = DoMazovii(klucze_->text());
  // Brak stays when no button is checked.
  logika_.Okres = OkresWaznosci::Brak;
  for (int i = 0; i < 4; ++i)
    if (okres_[i]->isChecked()) logika_.Okres = static_cast<OkresWaznosci>(i);
  logika_.DoArchiwum = doArch_->isChecked();
  logika_.Zarchiwizowany = zarch_->isChecked();
}

bool TDlgOpisArch::Przygotuj(const std::string& path) {
  if (!logika_.Otworz(path)) return false;
  const OpisArch& l = logika_;
  tytul_->setText(Z1250(l.TytulInfo));
  czas_->setText(Z1250(l.CzasInfo));
  czest_->setText(Z1250(l.CzestInfo));
  sladow_->setText(Z1250(l.SladowInfo));
  dataUtw_->setText(Z1250(l.DataUtwInfo));
  dataUsun_->setText(Z1250(l.DataUsunInfo));
  adres_->setText(Z1250(l.AdresTekst));
  opis_->setText(ZMazovii(l.Opis));
  autor_->setText(ZMazovii(l.Autor));
  program_->setText(ZMazovii(l.ProgramNazwa));
  klucze_->setText(ZMazovii(l.Klucze));
  // No period in the description: no button is chosen until the operator
  // picks one.
  for (int i = 0; i < 4; ++i) {
    // An auto-exclusive button cannot be unchecked. So exclusivity is off while setting, which
    // lets all four stay unchecked when Okres matches no index.
    okres_[i]->setAutoExclusive(false);
    okres_[i]->setChecked(i == static_cast<int>(l.Okres));
    okres_[i]->setAutoExclusive(true);
  }
  doArch_->setChecked(l.DoArchiwum);
  zarch_->setChecked(l.Zarchiwizowany);
  return true;
}

bool TDlgOpisArch::Pokaz(const std::string& path) {
  if (!Przygotuj(path)) return false;
  exec();
  // Whether anything was written is asked of the logic, not taken from exec's result.
  return logika_.Zapisano();
}

}  // namespace pelorix
