#pragma once
// The logic of the recording description dialog "Informacja o nagraniu":
// the texts of the tab "Opisy" with their controls, the markers of the tab
// "Czasy" on three waveform views (whole, beginning, end) with dragging,
// zoom and the marker buttons, pre-listening on the PFL output with the
// fade curves and a count-in, "Czyść", "Początkowe" and "Akceptuj". The
// window TDlgOpisNagr draws it and turns input into these calls.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/DSMixer.h"
#include "core/ClockPort.h"
#include "core/KodowanieOpisow.h"
#include "recordings/Description.h"
#include "recordings/Przeglad.h"
#include "recordings/WidokFali.h"

namespace pelorix {

class Program;
class Wyjscia;

// The controls of the tab "Opisy" that are edited and saved.
enum KontrolkaOpisu : int {
  kUtworEdit,
  kPlytaEdit,
  kWykonawcaEdit,
  kKompozytorEdit,
  kAutorEdit,
  kIntroEdit,
  kOutroEdit,
  kMixEdit,
  kProducentEdit,
  kWydawcaEdit,
  kRokEdit,
  kKodEdit,
  kZakonczEdit,
  kTempoBPMEdit,
  kKategoriaComboBox,
  kGenderComboBox,
  kEraComboBox,
  kTyp1ComboBox,
  kNastrojComboBox,
  kTempoCaloscComboBox1,
  kTempoInComboBox,
  kTempoOutComboBox,
  kNarodowoscComboBox1,
  kJakoscEdit,
  kLiczbaKontrolek
};

struct OpisKontrolki {
  const char* Nazwa;   // the control's name
  const char* Etykieta;  // its label (UTF-8)
  std::string SygnalOpisType::*Pole;
  uint8_t Max;         // bytes saved
  bool Sekundy;        // IntroEdit, OutroEdit, MixEdit: the seconds digits only
  std::vector<const char*> Lista;  // the combo box's items (UTF-8); empty for an edit
};
const std::array<OpisKontrolki, kLiczbaKontrolek>& KontrolkiOpisu();

// Read-only facts of the tab "Opisy".
struct FaktyNagrania {
  std::string Typ, Czestotliwosc, Tryb, Wgral, Program, Data, Adres, Czas;  // code page 1250
};

enum class Znacznik { Brak, Intro, Outro, NPocz, FadeIn, FadeOut, NKon };

struct Znaczniki {
  int32_t Intro = 0, Outro = 0, NewStart = 0, NewEnd = 0, FadeIn = 0, FadeOut = 0;
  bool operator==(const Znaczniki&) const = default;
};

enum NumerWidoku : int { kWidokCalosc = 0, kWidokPoczatek = 1, kWidokKoniec = 2 };

// A square or a line of a marker in a view: the rectangle in the view's
// pixels.
struct UchwytZnacznika {
  Znacznik Ktory = Znacznik::Brak;
  int X = 0, Y = 0, W = 0, H = 0;
};

class OpisNagr {
 public:
  // pfl: the outputs whose PFL mixer the dialog plays on (none: no sound).
  OpisNagr(Program& program, Wyjscia* pfl);
  ~OpisNagr();
  OpisNagr(const OpisNagr&) = delete;
  OpisNagr& operator=(const OpisNagr&) = delete;

  // Sizes of the three views, as the window lays them out.
  void UstawRozmiar(int widok, int width, int height);

  // Opening: reads the description of s (Adres set) with texts, fills the
  // controls and the markers, asks for the overview, sets the views.
  void Otworz(const SygnalType& s, bool edytowalny);
  // Closing by any way: pre-listening stopped, the file closed, the timers
  // and a pending overview stopped.
  void Zamknij();

  // --- "Opisy" ---
  const std::string& Tekst(int kontrolka) const { return teksty_[kontrolka]; }
  // What the operator typed (Mazovia bytes).
  void UstawTekst(int kontrolka, std::string mazovia);
  bool Opener = false;
  const FaktyNagrania& Fakty() const { return fakty_; }
  // The archive attributes dialog wrote the description: its texts are
  // taken over, so "Akceptuj" does not put the old ones back.
  void PrzyjmijArchiwum(const SygnalOpisType& zapisany);
  // The archive dialog is offered in editable mode for WAV files only.
  bool ArchiwumDostepne() const { return edytowalny_ && fileFound_ && work_.Rodzaj == kRodzajWav; }

  // --- "Czasy" ---
  const Znaczniki& Czasy() const { return z_; }
  int32_t Total() const { return total_; }
  int64_t Cursor() const { return cursor_; }
  bool FileFound() const { return fileFound_; }
  bool Edytowalny() const { return edytowalny_; }
  const WidokFali& Widok(int n) const { return widoki_[n]; }
  // The overview, when there is one (nullptr: the envelope fill).
  const std::vector<uint8_t>* Przeglad_() const { return przeglad_ ? przeglad_.get() : nullptr; }
  bool PrzegladOczekuje() const { return przegladOczekuje_; }
  // Blue once a file is loaded, white before.
  bool KolorNiebieski() const { return fileFound_; }
  Obwiednia Obwiednia_() const { return {z_.NewStart, z_.FadeIn, z_.FadeOut, z_.NewEnd}; }

  // The scroll bars of the beginning and end views (0..kScrollMax).
  static constexpr int kScrollMax = 100;
  int ScrollPoczatek = 0;
  int ScrollKoniec = kScrollMax;
  // Offsets of the beginning and end views from their scroll bars.
  void RozlozWidoki();
  void ZoomPlus(int widok);
  void ZoomMinus(int widok);

  // Squares and lines of the markers shown in a view.
  std::vector<UchwytZnacznika> Uchwyty(int widok) const;
  // The marker under a point of the view (squares before lines).
  Znacznik Trafiony(int widok, int x, int y) const;
  // Dragging with the left button: the press on a marker, then every move.
  void ZacznijPrzeciaganie(int widok, Znacznik z, int mouseX);
  void Przeciagaj(int mouseX);
  void KoniecPrzeciagania() { drag_ = Znacznik::Brak; }
  bool Przeciaga() const { return drag_ != Znacznik::Brak; }
  // A press on the waveform or panel: pre-listening stops and the cursor
  // goes there; with the right button pre-listening starts from there.
  void KlikniecieWidoku(int widok, int x, bool prawy);

  // The marker buttons "NPocz", "FadeIn", "Intro", "Outro", "FadeOut", "NKon".
  void PrzyciskZnacznika(Znacznik z);
  // "P L A Y" / "S T O P".
  void PrzelaczOdsluch();
  void StartOdsluchu();
  void StopOdsluchu();
  bool Odsluch() const { return odsluch_; }
  // One PlayTimer tick (30 ms).
  void PlayTimerTick();

  // The labels: "Intro:", "Pozycja:", "Całość:", "Outro:" (ASCII texts).
  struct Etykiety {
    std::string Intro, Pozycja, Calosc, Outro;
  };
  const Etykiety& Etykiety_() const { return etykiety_; }
  // One WykresTimer tick (100 ms): the label texts; true when one changed.
  bool WykresTimerTick();

  // "Czyść" and "Początkowe" on a tab (true: "Czasy"), after the question;
  // true when something changed.
  bool Czysc(bool czasy);
  bool Poczatkowe(bool czasy);
  // "Akceptuj" after the question: writes the description; true when
  // written (the dialog closes with OK). An error is shown and the dialog
  // stays open.
  bool Akceptuj();
  bool Zapisano() const { return zapisano_; }

  const SygnalType& WorkRecord() const { return work_; }
  // The code page of the file that keeps the texts (typed text is converted
  // for it).
  CodePage StronaKodowa() const { return StronaOpisu(JestMpeg(work_.Rodzaj)); }
  const std::string& FilePath() const { return path_; }

  // Told after every change the window must draw (a timer tick, an
  // overview arriving, the pre-listen stopping).
  std::function<void()> PoZmianie;
  // The PFL channel (for the tests).
  TDSMixerChannel* Kanal() { return channel_.get(); }

 private:
  void WypelnijKontrolki();
  void UstawZnacznikiZTekstow();
  void PrzegladNadszedl(std::shared_ptr<const std::vector<uint8_t>> bytes);
  void Ogranicz();
  int32_t PoziomOdsluchu(int64_t t) const;
  void Powiadom() {
    if (PoZmianie) PoZmianie();
  }

  Program& p_;
  Wyjscia* pfl_;
  std::unique_ptr<TDSMixer> mixer_;
  std::unique_ptr<TDSMixerChannel> channel_;
  PrzegladyNagran przeglady_;

  SygnalType work_, saved_;
  SygnalOpisType opis_, savedTexts_;
  std::string path_;
  bool fileFound_ = false;
  bool edytowalny_ = false;
  bool zapisano_ = false;
  int32_t total_ = 0;
  Znaczniki z_, savedTimes_;
  // Markers whose text was missing and which got their default: saved as
  // they were while still at that default.
  std::array<bool, 6> domyslny_{};
  Znaczniki domyslne_;
  int64_t cursor_ = 0;
  std::shared_ptr<const std::vector<uint8_t>> przeglad_;
  bool przegladOczekuje_ = false;
  std::array<WidokFali, 3> widoki_;

  std::array<std::string, kLiczbaKontrolek> teksty_, pokazane_;
  FaktyNagrania fakty_;

  // Dragging.
  Znacznik drag_ = Znacznik::Brak;
  int dragWidok_ = 0;
  int dragAnchor_ = 0;
  int dragStartX_ = 0;

  bool odsluch_ = false;
  bool plikOtwarty_ = false;
  Timer playTimer_, wykresTimer_;
  Etykiety etykiety_;
};

// A marker's time in the record of markers.
int32_t& CzasZnacznika(Znaczniki& z, Znacznik m);

// How the dialog is shown: the record (Adres and Nazwa set) and whether it
// edits; true when the description was written.
using PokazOpis = std::function<bool(const SygnalType& s, bool edytowalny)>;

// The catalog's "~Info": a .WAV, .MP2 or .MP3 file that CheckPlayable
// accepts is shown editable from an eight-track placeholder with Adres the
// path and Nazwa the shown name. True when the description was written.
bool EditFileDescription(Program& p, const std::string& name, const std::string& path, const PokazOpis& show);
// The main window's "~Info": the recording of the item at the cursor, read
// only, from the placeholder of a WAV file with the item's identifier and
// address. Nothing when the list is empty or the item has no address.
void InfoPozycji(Program& p, const PokazOpis& show);
// The same read-only view for any recording the program names by identifier
// and address (singles and timelist "Info"); nothing without an address.
void InfoNagrania(const std::string& ide, const std::string& adres, const PokazOpis& show);

}  // namespace pelorix
