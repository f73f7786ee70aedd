#pragma once
// The settings dialog "Nastawy programu" without its window: the table of
// its controls (tab, group, caption, kind, range, the key each one edits),
// loading every control from the settings in force, the track bars with
// their number boxes, the folder prompts, and "Akceptuj", which stores only
// the controls the operator changed and may rewrite the configuration file.
// Values of controls are code page 1250 texts: "1"/"0" for check boxes,
// decimal numbers for numbers, track bars and radio groups.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorix {

class Program;
struct Ustawienia;

// Values the dialog keeps for the running program only (no key).
struct PamiecNastaw {
  bool PytanieOListeSynch = false;
  int OpoznienieAutouruchomienia = 0;  // s, 0-30
};

struct StanNastaw {
  Ustawienia& U;
  PamiecNastaw& M;
};

enum class RodzajPola {
  Napis,           // a label alone (the headline)
  Pole,            // check box
  Tekst,           // text box
  Haslo,           // text box whose characters are not shown
  Litera,          // one upper-case letter
  Folder,          // read-only folder box filled by "..." (logical path)
  FolderWpisany,   // folder box that may also be typed into
  FolderNatywny,   // a Linux folder, typed or chosen (drive map)
  Liczba,          // number box with arrows
  Suwak,           // track bar with its number box
  Wybor,           // radio buttons
};

struct PoleNastaw {
  std::string Nazwa;     // the control's name
  int Zakladka = 0;      // tab index (see Zakladki)
  std::string Grupa;     // group caption, UTF-8 ("" none)
  std::string Etykieta;  // caption, UTF-8
  RodzajPola Rodzaj = RodzajPola::Pole;
  // Liczba, Suwak: the range. Tekst, Haslo: at most Max characters typed.
  // Wybor: Min is the value of the first option.
  int Min = 0, Max = 0;
  int Krok = 1;  // Suwak: a moved position is rounded down to a multiple of Krok
  std::vector<std::string> Opcje;  // Wybor: the captions, UTF-8
  std::string Monit;               // Folder: the chooser's prompt, UTF-8
  std::string MonitZPola;          // Folder: the prompt is "[" + that control's text + "]"
  bool Wylaczone = false;          // always disabled
  bool Ukryte = false;             // not shown
  bool Wielkie = false;            // Tekst: shown and stored in upper case
  bool ObokPoprzedniego = false;   // on the same row as the control before it
  std::string Lustro;              // a control that always shows the same value
  // Loading and storing; empty functions: not loaded, or not stored.
  std::function<std::string(StanNastaw&)> Wczytaj;
  std::function<void(StanNastaw&, const std::string&)> Zapisz;
};

// The tab captions in order; Ukryta tells the hidden ones.
struct Zakladka {
  std::string Tytul;  // UTF-8
  bool Ukryta = false;
};
const std::vector<Zakladka>& Zakladki();

// Every control of the dialog, tab by tab.
const std::vector<PoleNastaw>& PolaNastaw();
// The control of that name, or nullptr.
const PoleNastaw* PoleONazwie(const std::string& nazwa);

// The values of every control from the settings in force ("" for the
// controls that are not loaded).
std::vector<std::string> WczytajPola(StanNastaw s);

// Stores the controls whose value differs from the one loaded.
void ZapiszZmienionePola(StanNastaw s, const std::vector<std::string>& wczytane,
                         const std::vector<std::string>& obecne);

// Track bars: a position moved to, rounded down to the bar's step.
int PozycjaSuwaka(const PoleNastaw& pole, int pozycja);
// A typed number box: the position when the text is a whole number within
// the bar's range, otherwise nothing (the box returns to the bar).
std::optional<int> PozycjaZTekstu(const PoleNastaw& pole, const std::string& tekst);

// The folder chooser's prompt of a folder control (code page 1250);
// tekstPola gives the current text of another control by its name.
std::string MonitFolderu(const PoleNastaw& pole, const std::function<std::string(const std::string&)>& tekstPola);

// "Aktywne" may stay ticked only with a password typed.
bool HasloDoPrzyjecia(bool aktywne, const std::string& haslo);

// "Akceptuj": refused (false, with an error box) while the password lock is
// ticked with an empty password; otherwise shows the progress window,
// stores the changed controls, rewrites the configuration file when
// zapisPliku, and leaves the command 20.
bool AkceptujNastawy(Program& p, PamiecNastaw& m, const std::vector<std::string>& wczytane,
                     const std::vector<std::string>& obecne, bool zapisPliku);

}  // namespace pelorix
