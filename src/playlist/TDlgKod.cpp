/*
 * Builds the "Kod pozycji playlisty" dialog from the kPrzyciski table. Each button stores its item
 * code and closes the dialog. "Opuść", Esc and the close box go through reject, which sets 0.
 */
#include "playlist/TDlgKod.h"

#include <QFrame>
#include <QPushButton>

namespace pelorix {
namespace {

// Name, caption and item code of one code button.
struct Przyciski {
  const char* Nazwa;  // control name
  const char* Napis;  // caption (UTF-8)
  int Kod;
};

// Three columns of four: the recordings on the left and in the middle, the
// items without a recording on the right.
constexpr Przyciski kPrzyciski[] = {
    {"NagranieButton", "Nagranie", 1}, {"JingielButton", "Jingiel", 9},   {"InfoButton", "Info", 2},
    {"ReklamaButton", "Reklama", 5},   {"PromosButton", "Promos", 11},    {"BreakButton", "Break", 3},
    {"DzwiekDJButton", "Dzwięk DJ", 6}, {"Button1", "Sponsor", 12},       {"AlarmButton", "Alarm", 4},
    {"Button3", "Whisper", 14},        {"Button2", "Audycja", 13},        {"ReklamaOButton", "Reklama o", 7},
};

}  // namespace

TDlgKod::TDlgKod(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kod pozycji playlisty"));
  setFixedSize(340, 176);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  setFont(font);
  int i = 0;
  for (const Przyciski& p : kPrzyciski) {
    auto* b = new QPushButton(QString::fromUtf8(p.Napis), this);
    b->setObjectName(QString::fromLatin1(p.Nazwa));
    // Buttons fill rows of three: for example, i = 7 is column 1, row 2, at x 120 and y 70.
    b->setGeometry(12 + (i % 3) * 108, 10 + (i / 3) * 30, 100, 25);
    b->setAutoDefault(false);
    const int code = p.Kod;
    connect(b, &QPushButton::clicked, this, [this, code] {
      code_ = code;
      QDialog::accept();
    });
    // The map is keyed by item code so Przycisk can look up a button by code.
    buttons_[code] = b;
    ++i;
  }
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 134, 340, 2);
  auto* opusc = new QPushButton(QStringLiteral("Opuść"), this);
  opusc->setObjectName(QStringLiteral("OpuscButton"));
  opusc->setGeometry(132, 142, 75, 25);
  opusc->setAutoDefault(false);
  // "Opuść" closes through reject, the same path as Esc, which sets 0.
  connect(opusc, &QPushButton::clicked, this, &TDlgKod::reject);
  buttons_[0] = opusc;
}

int TDlgKod::Pokaz() {
  // Reset first, so that closing by the frame also answers 0.
  code_ = 0;
  // Code 1 is "Nagranie", the first button in the table.
  buttons_[1]->setFocus();
  exec();
  return code_;
}

void TDlgKod::reject() {
  code_ = 0;
  QDialog::reject();
}

QPushButton* TDlgKod::Przycisk(int code) const {
  const auto it = buttons_.find(code);
  // A code with no button gives nullptr.
  return it == buttons_.end() ? nullptr : it->second;
}

}  // namespace pelorix
