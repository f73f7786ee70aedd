/*
 * Drives the settings dialog over a program fixture started from given INI text. A test calls
 * Open, edits controls found by their object names, then presses Akceptuj or Opuść. It then checks
 * both the settings in force (f.Prog.Konfiguracja) and the PELORIX.INI written in the fixture's
 * folder. Akceptuj stores the controls into the settings and rewrites the file only when
 * CheckBox13 is ticked. Opuść stores nothing, and each showing of the dialog reloads its controls
 * from the settings in force.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>
#include <memory>

#include "core/CodePages.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "ui/TDlgNastawy.h"

namespace pelorix {
namespace {

// The single quotes make the shell take a path with spaces as one word.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// dlg is a pointer so that the dialog is built only in Open, after the fixture has started with
// its settings.
struct Nastawy : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  std::unique_ptr<TDlgNastawy> dlg;

  // Every test calls Open first; the other helpers use dlg.
  void Open(const std::string& sections) {
    f.StartWith(sections);
    dlg = std::make_unique<TDlgNastawy>(f.Prog);
    dlg->show();
  }
  template <class W>
  W* Get(const std::string& name) {
    // findChild searches every child by object name. A missing name records a failure and returns
    // nullptr.
    W* w = dlg->findChild<W*>(QString::fromStdString(name));
    if (w == nullptr) ADD_FAILURE() << "no control " << name;
    return w;
  }
  // Typing into a box ends with Enter or leaving it.
  void Type(const std::string& box, const std::string& utf8) {
    QLineEdit* e = Get<QLineEdit>(box);
    e->setText(QString::fromStdString(utf8));
    // setText does not emit editingFinished, so it is emitted here to make the dialog take the
    // text as it would after Enter.
    emit e->editingFinished();
  }
  std::string Text(const std::string& box) { return Get<QLineEdit>(box)->text().toStdString(); }
  // The whole configuration file of the fixture's folder, read as raw bytes.
  std::string File() { return test::ReadBytes(f.Dir / "PELORIX.INI"); }
};

TEST_F(Nastawy, FormHasItsSizeTabsAndButtons) {
  Open("");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nastawy programu"));
  EXPECT_EQ(dlg->size(), QSize(612, 423));
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());  // a fixed border
  EXPECT_EQ(dlg->Strony()->geometry(), QRect(16, 8, 585, 369));
  EXPECT_EQ(dlg->Opusc()->geometry(), QRect(448, 384, 75, 25));
  EXPECT_EQ(dlg->Akceptuj()->geometry(), QRect(528, 384, 75, 25));
  EXPECT_EQ(dlg->CheckBox13()->text(), QStringLiteral("Zapis zbioru konfiguracji PELORIX.INI po wyborze Akceptuj"));
  EXPECT_FALSE(dlg->CheckBox13()->isChecked());
  // A tab marked false is hidden but still counted in the tab widget.
  const std::vector<std::pair<QString, bool>> tabs = {
      {"Program", true},   {"Katalog", true}, {"Playlista", true}, {"Single", true},
      {"Lista", false},    {"Miksy, kaczka", true}, {"Baza", false}, {"Sterowanie, HST, RDS", true},
      {"Wgrywanie", false}, {"System", true}};
  ASSERT_EQ(dlg->Strony()->count(), static_cast<int>(tabs.size()));
  for (int i = 0; i < dlg->Strony()->count(); ++i) {
    EXPECT_EQ(dlg->Strony()->tabText(i), tabs[i].first);
    EXPECT_EQ(dlg->Strony()->isTabVisible(i), tabs[i].second) << tabs[i].first.toStdString();
  }
  EXPECT_EQ(Get<QLineEdit>("MaskEdit1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Get<QLineEdit>("MaskEdit1")->maxLength(), 10);
  EXPECT_TRUE(Get<QLineEdit>("KatHSTEdit")->isReadOnly());
  EXPECT_FALSE(Get<QCheckBox>("PFLStolCheckBox")->isEnabled());
  EXPECT_TRUE(Get<QCheckBox>("ZnaczOutroCheckBox")->isHidden());
}

// Values the controls of old could not hold survive an untouched
// "Akceptuj": the file written equals the one of the settings command.
TEST_F(Nastawy, UntouchedAcceptRewritesTheFileAsTheSettingsCommand) {
  // These values lie outside what the controls hold. The Id has 15 characters, the password 12
  // where the box takes 10, and ModulStart 7 has no radio button.
  Open(
      "[Nastawy programu]\r\nId=ABCDEFGHIJKLMNO\r\nModulStart=7\r\nHasloINITekst=Dwanascie123\r\n"
      "[Katalogi]\r\nKatOpis1=DLUGANAZWA\r\n"
      "[Emisja MIX]\r\nCzasCross=8000\r\nCzasStop=2995\r\nTHST=500\r\n"
      "[Wgrywanie]\r\nKaczkaPoziomdB=60\r\nKaczkaWejscieMS=1500\r\n");
  // The loaded file is copied as WEJSCIE.INI, and the program's settings command rewrites it as
  // REF.INI, which is the file expected from an untouched Akceptuj.
  test::WriteBytes(f.Dir / "WEJSCIE.INI", File());
  const std::string command = "cd " + Quoted(f.Dir.Path().string()) + " && " + Quoted(PELORIX_BINARY) +
                              " settings --config WEJSCIE.INI --write REF.INI";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // ModulStart = 7 matches no radio button, so none is checked.
  for (auto* radio : Get<QButtonGroup>("ModulStartRadioGroup")->buttons()) EXPECT_FALSE(radio->isChecked());
  EXPECT_EQ(Text("CzasCrossEdit"), "8000");
  EXPECT_EQ(Text("CzasStopEdit"), "2995");
  dlg->CheckBox13()->setChecked(true);
  dlg->Akceptuj()->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(f.Prog.Zdarz.JestKomenda(kKodAkceptuj));
  // Byte for byte, the rewrite equals the settings command's output.
  EXPECT_EQ(File(), test::ReadBytes(f.Dir / "REF.INI"));
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.CzasCross, 8000);
  EXPECT_EQ(f.Prog.Konfiguracja.Nastawy.ModulStart, 7);
  EXPECT_NE(File().find("Id=ABCDEFGHIJKLMNO\r\n"), std::string::npos);
  // The first message is the status line of the rewrite.
  EXPECT_EQ(f.Operator.Shown.front(), "Stan: Zapis konfiguracji programu do zbioru PELORIX.INI");
}

// Track bars with their number boxes: rounding to 10, the dB conversions,
// the whole ranges of the keys, refused texts; Akceptuj without CheckBox13
// changes the settings in force but not the file.
TEST_F(Nastawy, TrackBarsStoreWhatTheirBoxesShow) {
  Open("");
  const std::string before = File();
  struct Case {
    const char* Bar;
    const char* Typed;
    const char* Shown;
    std::function<int(const Ustawienia&)> Key;
    int Stored;
  };
  // Typed text becomes the shown value, which becomes the stored one. 4995 is rounded down to
  // 4990. CzasSCross refuses 40000 and shows 1000. "12a" gives 0. PoziomStop 30 is stored ×100 as
  // 3000. Poziom0 3 is stored as -3. -10 gives 0.
  const std::vector<Case> cases = {
      {"CzasCross", "4995", "4990", [](const Ustawienia& u) { return u.Emisja.CzasCross; }, 4990},
      {"CzasJCross", "30000", "30000", [](const Ustawienia& u) { return u.Emisja.CzasJCross; }, 30000},
      {"CzasSCross", "40000", "1000", [](const Ustawienia& u) { return u.Emisja.CzasSCross; }, 1000},
      {"CzasRCross", "12a", "0", [](const Ustawienia& u) { return u.Emisja.CzasRCross; }, 0},
      {"PoziomStop", "30", "30", [](const Ustawienia& u) { return u.Emisja.PoziomStop; }, 3000},
      {"Poziom0", "3", "3", [](const Ustawienia& u) { return u.Emisja.Poziom0; }, -3},
      {"CzasStop", "10000", "10000", [](const Ustawienia& u) { return u.Emisja.CzasStop; }, 10000},
      {"KaczkaPoziomdB", "30", "30", [](const Ustawienia& u) { return u.Wgrywanie.KaczkaPoziomdB; }, 30},
      {"KaczkaWyjscieMS", "2000", "2000", [](const Ustawienia& u) { return u.Wgrywanie.KaczkaWyjscieMS; }, 2000},
      {"KaczkaWejscieMS", "-10", "0", [](const Ustawienia& u) { return u.Wgrywanie.KaczkaWejscieMS; }, 0},
  };
  for (const Case& c : cases) {
    const std::string box = std::string(c.Bar) + "Edit";
    Type(box, c.Typed);
    EXPECT_EQ(Text(box), c.Shown) << c.Bar;
    // Each track bar follows the value its box shows.
    EXPECT_EQ(std::to_string(Get<QSlider>(c.Bar)->value()), c.Shown) << c.Bar;
  }
  // Moving a bar rounds down as well.
  Get<QSlider>("CzasStop")->setValue(1234);
  // 1234 is rounded down to 1230 in both the box and the bar.
  EXPECT_EQ(Text("CzasStopEdit"), "1230");
  EXPECT_EQ(Get<QSlider>("CzasStop")->value(), 1230);
  // The value is put back to 10000 so that CzasStop's case still holds at the check below.
  Type("CzasStopEdit", "10000");
  Get<QRadioButton>("ModulStartRadioGroup1")->click();
  dlg->Akceptuj()->click();
  // Akceptuj stored every shown value into the settings in force.
  for (const Case& c : cases) EXPECT_EQ(c.Key(f.Prog.Konfiguracja), c.Stored) << c.Bar;
  EXPECT_EQ(f.Prog.Konfiguracja.Nastawy.ModulStart, 1);
  // With CheckBox13 unticked, the file stays byte for byte as before.
  EXPECT_EQ(File(), before);
}

TEST_F(Nastawy, OpuscStoresNothingAndEveryOpeningReloads) {
  Open("[Emisja MIX]\r\nAutoStop=1\r\n");
  // A printout of all settings in force, to show later that Opuść changed none of them.
  const std::string settings = f.Prog.Konfiguracja.Print(f.Prog.Foldery());
  const std::string before = File();
  Get<QCheckBox>("AutoStopCheckBox")->setChecked(false);
  Type("UzytkownikLabeledEdit", "Ktoś");
  Type("CzasCrossEdit", "100");
  Type("KatalogNazwa2", "ROCK");
  dlg->CheckBox13()->setChecked(true);
  dlg->Opusc()->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(f.Prog.Zdarz.JestKomenda(kKodOpusc));
  EXPECT_EQ(f.Prog.Konfiguracja.Print(f.Prog.Foldery()), settings);
  EXPECT_EQ(File(), before);

  f.Prog.Konfiguracja.Emisja.CzasCross = 1230;  // the settings in force changed meanwhile
  dlg->show();
  EXPECT_TRUE(Get<QCheckBox>("AutoStopCheckBox")->isChecked());
  EXPECT_EQ(Text("UzytkownikLabeledEdit"), "Użytkownik ?");
  // The box shows the value changed meanwhile, not the last one typed, so showing the dialog
  // reloads it from the settings in force.
  EXPECT_EQ(Text("CzasCrossEdit"), "1230");
  // "Użytkownik ?" and "PROGRAM" are the values loaded from the settings after the empty start.
  EXPECT_EQ(Text("KatalogNazwa2"), "PROGRAM");
  EXPECT_TRUE(dlg->CheckBox13()->isChecked());  // the one control that keeps its state
}

TEST_F(Nastawy, ActivePasswordNeedsAPasswordAndIsNeverShown) {
  Open("[Nastawy programu]\r\nHasloINIJest=0\r\n");
  Get<QCheckBox>("HasloAktywneCheckBox")->setChecked(true);
  Type("MaskEdit1", "");
  dlg->Akceptuj()->click();
  // The active flag with an empty password is refused: the dialog stays open and the flag stays
  // off.
  EXPECT_TRUE(dlg->isVisible());  // refused
  EXPECT_FALSE(f.Prog.Konfiguracja.Nastawy.HasloINIJest);
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Hasło jest aktywne - należy je podać");

  // Only setText is used here, and Akceptuj still takes the password from the box.
  Get<QLineEdit>("MaskEdit1")->setText(QStringLiteral("Tajne"));
  dlg->CheckBox13()->setChecked(true);
  dlg->Akceptuj()->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(f.Prog.Konfiguracja.Nastawy.HasloINIJest);
  EXPECT_EQ(f.Prog.Konfiguracja.Nastawy.HasloINITekst, "Tajne");
  EXPECT_NE(File().find("HasloINITekst=Tajne\r\n"), std::string::npos);  // the file keeps it
  for (const std::string& s : f.Operator.Shown) EXPECT_EQ(s.find("Tajne"), std::string::npos) << s;
  // The password appears neither in any message shown nor in the log file.
  EXPECT_EQ(test::ReadBytes(f.Dir / "Pelorix.LOG").find("Tajne"), std::string::npos);
}

// Every "..." button asks the folder chooser with its prompt and puts the
// chosen logical path into its box; a cancelled choice leaves the box.
TEST_F(Nastawy, FolderButtonsAskWithTheirPromptsAndTakeLogicalPaths) {
  Open("");
  std::vector<std::pair<std::string, std::string>> prompts = {
      {"KatLista1Edit", "Folder pierwszej listy LST"},
      {"KatLista2Edit", "Folder drugiej listy LST"},
      {"KatMuzyka1Edit", "Folder szukanych nagrań - albumy"},
      {"KatMuzyka2Edit", "Folder szukanych nagrań - single"},
      {"KatDJEdit", "Folder szukanych nagrań DJ"},
      {"KatJingleEdit", "Folder szukanych jingli"},
      {"KatAudycjeEdit", "Folder szukanych audycji"},
      {"KatHSTEdit", "Folder zbiorów dokumentacji emisji"},
      {"KatalogUzytkownikaLabeledEdit", "Folder użytkownika"},
      {"SingleKatAdres1Edit", "Folder pierwszego zestawu singli"},
      {"SingleKatAdres2Edit", "Folder drugiego zestawu singli"},
      {"SingleKatAdres3Edit", "Folder trzeciego zestawu singli"},
      {"SingleKatAdres4Edit", "Folder czwartego zestawu singli"},
      {"SingleKatAdres5Edit", "Folder piątego zestawu singli"},
      {"SingleKatAdres6Edit", "Folder szóstego zestawu singli"},
      {"Edit20", "Folder, do którego kopiowane są single"},
      {"KatRDSZbiorEdit", "Folder zbiorów RDS"},
  };
  // The fourteen catalog buttons take indices 17 to 30. Their prompt names the button's caption,
  // PROGRAM by default.
  for (int n = 1; n <= 14; ++n) prompts.push_back({"KatalogAdres" + std::to_string(n), "Folder wybierany przyciskiem [PROGRAM]"});
  Type("KatalogNazwa3", "ROCK");  // typed, not yet accepted
  // Index 17 + 2 is KatalogAdres3. Its caption was just typed as ROCK and not yet accepted, and
  // the prompt already uses it.
  prompts[17 + 2].second = "Folder wybierany przyciskiem [ROCK]";
  for (size_t i = 0; i < prompts.size(); ++i) {
    const auto& [box, prompt] = prompts[i];
    const std::string folder = "D:\\F" + std::to_string(i);
    // The fixture's chooser answers with the next queued folder, so each button gets its own
    // folder, D:\F<index>.
    f.Operator.Folders.push_back(folder);
    Get<QPushButton>(box + "Button")->click();
    EXPECT_EQ(f.Operator.Shown.back(), "Folder: " + prompt);
    EXPECT_EQ(Text(box), folder) << box;
  }
  // An empty answer stands for a cancelled choice. KatHSTEdit, at index 7, keeps D:\F7.
  f.Operator.Folders.push_back("");  // cancelled
  Get<QPushButton>("KatHSTEditButton")->click();
  EXPECT_EQ(Text("KatHSTEdit"), "D:\\F7");
  dlg->Akceptuj()->click();
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.KatHST, "D:\\F7");
  // Przyciski[2] is the third catalog button, filled from index 19. Edit20, at index 15, gave
  // SingleKatalogKopiowanie.
  EXPECT_EQ(f.Prog.Konfiguracja.Katalogi.Przyciski[2].Adres, "D:\\F19");
  EXPECT_EQ(f.Prog.Konfiguracja.Katalogi.Przyciski[2].Opis, "ROCK");
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.SingleKatalogKopiowanie, "D:\\F15");
}

// The tab of our own: drive folders, the desk's port and autostart (shown
// on two tabs), kept by the rewrite in the section "System".
TEST_F(Nastawy, SystemTabEditsTheDriveMapAndIsRewritten) {
  Open("[System]\r\nDyskC=/\r\n");
  Type("DyskD", (f.Dir / "d").string());
  Type("PortStoluEdit", "/dev/parport1");
  Get<QCheckBox>("AutouruchomienieCheckBox")->setChecked(true);
  // The autostart box on one tab ticks its twin on the System tab.
  EXPECT_TRUE(Get<QCheckBox>("SystemAutouruchomienieCheckBox")->isChecked());
  Type("DyskOstatniEdit", "e");
  EXPECT_EQ(Text("DyskOstatniEdit"), "e");  // typed programmatically; stored upper-cased
  // Loudness normalisation and the silence watchdog, off and at their defaults.
  EXPECT_FALSE(Get<QCheckBox>("GlosnoscJestCheckBox")->isChecked());
  EXPECT_EQ(Get<QSpinBox>("GlosnoscCelLUFSSpinEdit")->value(), -23);
  EXPECT_EQ(Get<QSpinBox>("CiszaSekundSpinEdit")->value(), 0);
  EXPECT_EQ(Get<QSpinBox>("CiszaPoziomdBSpinEdit")->value(), -50);
  Get<QCheckBox>("GlosnoscJestCheckBox")->setChecked(true);
  Get<QSpinBox>("GlosnoscCelLUFSSpinEdit")->setValue(-16);
  Get<QSpinBox>("CiszaSekundSpinEdit")->setValue(8);
  Get<QSpinBox>("CiszaPoziomdBSpinEdit")->setValue(-60);
  dlg->CheckBox13()->setChecked(true);
  dlg->Akceptuj()->click();
  const auto& s = f.Prog.Konfiguracja.System;
  EXPECT_TRUE(s.GlosnoscJest);
  EXPECT_EQ(s.GlosnoscCelLUFS, -16);
  EXPECT_EQ(s.CiszaSekund, 8);
  EXPECT_EQ(s.CiszaPoziomdB, -60);
  // The typed folder for D is added to the drive map, and the map keeps C from the file.
  EXPECT_EQ(s.Dyski.Folder('D'), (f.Dir / "d").string());
  EXPECT_EQ(s.Dyski.Folder('C'), "/");
  EXPECT_EQ(s.PortStolu, "/dev/parport1");
  EXPECT_TRUE(s.Autouruchomienie);
  EXPECT_EQ(f.Prog.Konfiguracja.Katalogi.DyskOstatni, 'E');
  const std::string file = File();
  // The keys below are searched for only from the System section onwards, so equal text in other
  // sections does not count.
  const size_t system = file.find("[System]\r\n");
  ASSERT_NE(system, std::string::npos);
  EXPECT_NE(file.find("DyskD=" + (f.Dir / "d").string() + "\r\n", system), std::string::npos);
  EXPECT_NE(file.find("PortStolu=/dev/parport1\r\n", system), std::string::npos);
  EXPECT_NE(file.find("Autouruchomienie=1\r\n", system), std::string::npos);
  // Each with its comment line, as the section's other keys.
  EXPECT_NE(file.find(T("; Wyrównanie głośności nagrań do poziomu docelowego EBU R128 (0 - nie, 1 - tak) ?\r\n"
                        "GlosnoscJest=1\r\n"),
                      system),
            std::string::npos);
  EXPECT_NE(file.find(T("; Docelowa głośność nagrań w LUFS (-70 do -5)\r\nGlosnoscCelLUFS=-16\r\n"), system),
            std::string::npos);
  // The leading line break makes the match start a key at the beginning of a line, not the tail of
  // another key.
  EXPECT_NE(file.find("\r\nCiszaSekund=8\r\n", system), std::string::npos);
  EXPECT_NE(file.find("\r\nCiszaPoziomdB=-60\r\n", system), std::string::npos);
}

// The stream's keys on the "System" tab, the password masked.
TEST_F(Nastawy, SystemTabEditsTheStream) {
  Open("[System]\r\nDyskC=/\r\nStrumienHaslo=stare\r\n");
  // With no stream keys in the file, the defaults are an empty server, port 8000, /pelorix.mp3,
  // the user "source" and 128 kbps.
  EXPECT_EQ(Text("StrumienSerwerEdit"), "");
  EXPECT_EQ(Get<QSpinBox>("StrumienPortSpinEdit")->value(), 8000);
  EXPECT_EQ(Text("StrumienPunktEdit"), "/pelorix.mp3");
  EXPECT_EQ(Text("StrumienUzytkownikEdit"), "source");
  EXPECT_EQ(Get<QSpinBox>("StrumienKbpsSpinEdit")->value(), 128);
  EXPECT_EQ(Get<QLineEdit>("StrumienHasloEdit")->echoMode(), QLineEdit::Password);
  Type("StrumienSerwerEdit", "icecast.radio.pl");
  Get<QSpinBox>("StrumienPortSpinEdit")->setValue(8010);
  Type("StrumienHasloEdit", "nowe");
  Get<QSpinBox>("StrumienKbpsSpinEdit")->setValue(192);
  // CheckBox13 is not ticked, so only the settings in force are checked.
  dlg->Akceptuj()->click();
  const auto& s = f.Prog.Konfiguracja.System;
  EXPECT_EQ(s.StrumienSerwer, "icecast.radio.pl");
  EXPECT_EQ(s.StrumienPort, 8010);
  EXPECT_EQ(s.StrumienHaslo, "nowe");
  EXPECT_EQ(s.StrumienKbps, 192);
}

}  // namespace
}  // namespace pelorix
