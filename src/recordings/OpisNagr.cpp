/*
 * Keeps the working copy of one recording's record and description for the description dialog.
 * Otworz reads the description into work_ and opis_, snapshots both for "Początkowe", fills the
 * control texts and read-only facts, derives the markers and asks for the waveform overview, which
 * arrives later through PrzegladNadszedl. Edits go into teksty_ while pokazane_ keeps what was
 * shown, and Akceptuj merges only the changed controls and the moved markers into copies,
 * committing them only after WriteDescription succeeds. Zamknij has to run before a reopen and
 * before destruction, because the timers, the overview callback and the PFL channel all point back
 * at this object.
 */
#include "recordings/OpisNagr.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "audio/Outputs.h"
#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Period of wykresTimer_, which Otworz starts to refresh the labels.
constexpr int kWykresTimerMs = 100;

// The one list of items shared by the three tempo combo boxes.
const std::vector<const char*> kTempa{"1 - wolne", "2 - średnio-wolne", "3 - średnie", "4 - średnio-szybkie",
                                      "5 - szybkie"};

// The extension is upper-cased first, so "a.wav" gives ".WAV" and counts as a recording. This test
// decides whether an overview is requested and whether Akceptuj may write.
bool JestNagraniem(const std::string& path) {
  const std::string ext = UpperAscii(ExtensionOf(path));
  return ext == ".WAV" || ext == ".MP2" || ext == ".MP3";
}

}  // namespace

// Built once, on the first call, as a function-local static. Its order must follow KontrolkaOpisu,
// because the same index selects a row here and a slot in teksty_ and pokazane_. Max is the byte
// count CutTo keeps on save.
const std::array<OpisKontrolki, kLiczbaKontrolek>& KontrolkiOpisu() {
  using O = SygnalOpisType;
  static const std::array<OpisKontrolki, kLiczbaKontrolek> k{{
      {"UtworEdit", "Utwór:", &O::Tyt, 62, false, {}},
      {"PlytaEdit", "Płyta:", &O::Pta, 50, false, {}},
      {"WykonawcaEdit", "Wykonawca:", &O::Wyk, 50, false, {}},
      {"KompozytorEdit", "Kompozytor:", &O::Kom, 50, false, {}},
      {"AutorEdit", "Autor:", &O::Aut, 60, false, {}},
      {"IntroEdit", "Intro:", &O::Int, 9, true, {}},
      {"OutroEdit", "Outro:", &O::Out, 9, true, {}},
      {"MixEdit", "Mix:", &O::Mix, 11, true, {}},
      {"ProducentEdit", "Producent:", &O::Pro, 50, false, {}},
      {"WydawcaEdit", "Wydawca:", &O::Wyd, 50, false, {}},
      {"RokEdit", "Rok:", &O::Rok, 4, false, {}},
      {"KodEdit", "Kod:", &O::Kod, 7, false, {}},
      {"ZakonczEdit", "Zakończenie:", &O::Zak, 1, false, {}},
      {"TempoBPMEdit", "Tempo BPM:", &O::BPM, 3, false, {}},
      {"KategoriaComboBox", "Kategoria:", &O::Ktg, 9, false, {"Muzyka", "Jingiel", "Reklama", "DJ", "Whisper"}},
      {"GenderComboBox",
       "Wokal:",
       &O::Gen,
       20,
       false,
       {"D- Duet", "F - Female (wokalistka)", "I - Instrumental", "M - Male (wokalista)"}},
      {"EraComboBox",
       "Era:",
       &O::Era,
       20,
       false,
       {"0 - lata < 60", "1 - lata 60", "2 - lata 70", "3 - lata 80", "4 - lata 90", "5 - lata 2000"}},
      {"Typ1ComboBox",
       "Typ:",
       &O::Typ,
       20,
       false,
       {"! - in the mood", "# - orkiestra", "$ - klasyczna", "* - kabaretowa", "+ - rave", "4 - pop ballada",
        "5 - techno", "6 - club", "7 - triphop", "8 - dreamdance", "9 - lato", "? - rock'n'roll", "@ - R'N'B",
        "A - alternative", "B - blues", "C - classic", "D - dance", "E - pop-dance", "F - folk", "G - country",
        "H - hip-hop, rap", "J - reggae", "K - muzyka klasyczna", "L - latino", "M - elektronika",
        "N - boże narodzenie", "O - oldies", "P - pop", "Q - polskie", "R - rock", "S - soul", "T - new age",
        "U - urban", "V - italo disco", "W - world music", "X - disco", "Y - rock ballad", "[ - jazz",
        "] - taneczny"}},
      {"NastrojComboBox",
       "Nastrój:",
       &O::Nas,
       20,
       false,
       {"1 – smutny", "2 – obojętny", "3 - wesoły", "4 - niespokojny", "O – optymistyczny", "P – pesymistyczny",
        "Ż – żywy"}},
      {"TempoCaloscComboBox1", "Tempo całości:", &O::Tmc, 20, false, kTempa},
      {"TempoInComboBox", "Tempo intro:", &O::Tmi, 20, false, kTempa},
      {"TempoOutComboBox", "Tempo outro:", &O::Tmo, 20, false, kTempa},
      {"NarodowoscComboBox1",
       "Narodowość:",
       &O::Nar,
       3,
       false,
       {"ANG - anglosaski", "ARA - arabski", "ESP - hiszpański", "FRA - francuski", "GER - niemiecki (germański)",
        "GRE - grecki", "ITA - włoski", "POL - polski", "POR - portugalski", "RUS - rosyjski", "TUR - turecki",
        "YUG - jugosłowiański"}},
      {"JakoscEdit", "Jakość:", &O::Jak, 2, false, {}},
  }};
  return k;
}

// NKon and Brak both fall through to NewEnd, so Brak yields a reference to NewEnd rather than
// failing.
int32_t& CzasZnacznika(Znaczniki& z, Znacznik m) {
  switch (m) {
    case Znacznik::Intro: return z.Intro;
    case Znacznik::Outro: return z.Outro;
    case Znacznik::NPocz: return z.NewStart;
    case Znacznik::FadeIn: return z.FadeIn;
    case Znacznik::FadeOut: return z.FadeOut;
    case Znacznik::NKon:
    case Znacznik::Brak: break;
  }
  return z.NewEnd;
}

// The PFL mixer is opened only when outputs are given. An exception leaves both the mixer and the
// channel null, so the dialog still works, with pre-listening that only moves the cursor.
OpisNagr::OpisNagr(Program& program, Wyjscia* pfl) : p_(program), pfl_(pfl), przeglady_(program.Zegar) {
  // Default sizes until the window reports its own through UstawRozmiar.
  widoki_[kWidokCalosc] = {0, 1, 616, 120};
  widoki_[kWidokPoczatek] = {0, 1, 304, 120};
  widoki_[kWidokKoniec] = {0, 1, 304, 120};
  if (pfl_) {
    try {
      mixer_ = pfl_->OpenPflOutput();
      channel_ = std::make_unique<TDSMixerChannel>(*mixer_);
      channel_->Nazwa = "PFL opisu";
    } catch (const std::exception&) {
      channel_.reset();
      mixer_.reset();
    }
  }
}

// Zamknij runs first so the channel's file is closed and the timers whose callbacks capture this
// are reset. The channel is then destroyed before the mixer it was built on.
OpisNagr::~OpisNagr() {
  Zamknij();
  channel_.reset();
  mixer_.reset();
}

// The width floor of 21 keeps Width - 20 at 1 or more, so the step computation in Otworz never
// divides by zero.
void OpisNagr::UstawRozmiar(int widok, int width, int height) {
  widoki_[widok].Width = std::max(width, 21);
  widoki_[widok].Height = std::max(height, 1);
}

void OpisNagr::Otworz(const SygnalType& s, bool edytowalny) {
  // Stops the previous recording's pre-listening and cancels its pending overview, so an old
  // callback cannot land in the new state.
  Zamknij();
  edytowalny_ = edytowalny;
  zapisano_ = false;
  work_ = s;
  ReadDescription(p_, work_, true);
  saved_ = work_;
  // The texts are copied out of the shared p_.SygnalOpis right after reading, before anything else
  // can overwrite that record.
  opis_ = p_.SygnalOpis;
  savedTexts_ = opis_;
  // The path is cut to 255 bytes with CutTo.
  path_ = CutTo(work_.Adres, 255);
  Opener = false;
  WypelnijKontrolki();

  // "Czasy" anew.
  fileFound_ = FileExists(p_.Dyski(), path_);
  total_ = 0;
  z_ = Znaczniki{};
  domyslny_.fill(false);
  cursor_ = 0;
  przeglad_.reset();
  przegladOczekuje_ = false;
  if (fileFound_) {
    // total_ has to be known before UstawZnacznikiZTekstow, because the default end markers equal
    // it.
    total_ = RecordingDuration(work_);
    UstawZnacznikiZTekstow();
    // An overview is asked for only when the path resolves to a native path and has a recording
    // extension. przegladOczekuje_ stays true until the callback runs.
    if (const auto native = p_.Dyski().Resolve(path_); native && JestNagraniem(path_)) {
      przegladOczekuje_ = true;
      przeglady_.Zadaj(*native, [this](std::shared_ptr<const std::vector<uint8_t>> bytes) {
        PrzegladNadszedl(std::move(bytes));
      });
    }
  }
  // Snapshot taken after the markers were corrected, so "Początkowe" on "Czasy" restores the
  // corrected values, not the raw texts.
  savedTimes_ = z_;

  WidokFali& w = widoki_[kWidokCalosc];
  // Example: total_ 180000 and Width 616 give 180000/10 = 18000, then /596 = 30, then +1 = 31. The
  // clamp keeps the step at 1 or more for an empty or missing file.
  w.Step = static_cast<int>(std::clamp<int64_t>(total_ / 10 / (w.Width - 20) + 1, 1, 1 << 30));
  // Centres total_ within the view's Span(); the offset goes negative when the span is longer than
  // the recording.
  w.Offset = (total_ - w.Span()) / 2;
  widoki_[kWidokPoczatek].Step = 1;
  widoki_[kWidokKoniec].Step = 1;
  // The beginning view starts at its left end and the end view at its right end; RozlozWidoki
  // turns these positions into offsets.
  ScrollPoczatek = 0;
  ScrollKoniec = kScrollMax;
  RozlozWidoki();
  // Cleared so the immediate tick computes every label afresh.
  etykiety_ = {};
  WykresTimerTick();
  wykresTimer_ = Timer(p_.Zegar, kWykresTimerMs, [this] {
    if (WykresTimerTick()) Powiadom();
  });
}

// Each step only stops or clears something, so a second call (for example from the destructor)
// does nothing more. A CloseFile exception is swallowed so the rest of closing still happens.
void OpisNagr::Zamknij() {
  StopOdsluchu();
  if (channel_) {
    try {
      channel_->CloseFile();
    } catch (const std::exception&) {
    }
  }
  plikOtwarty_ = false;
  wykresTimer_.Reset();
  przeglady_.Anuluj();
  przegladOczekuje_ = false;
  drag_ = Znacznik::Brak;
}

// A null or empty result keeps przeglad_ as Otworz reset it, and the views then draw the envelope
// fill.
void OpisNagr::PrzegladNadszedl(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  przegladOczekuje_ = false;
  if (bytes && !bytes->empty()) przeglad_ = std::move(bytes);
  Powiadom();
}

// teksty_ and pokazane_ get the same text, which is how Akceptuj tells the edited controls from
// the untouched ones.
void OpisNagr::WypelnijKontrolki() {
  const auto& k = KontrolkiOpisu();
  for (int i = 0; i < kLiczbaKontrolek; ++i) {
    // Example for a seconds control: the field "00:07.500" shows "07". A field of 3 characters or
    // fewer shows nothing.
    const std::string& field = opis_.*(k[i].Pole);
    // The seconds digits (characters 4 and 5) of a time text.
    teksty_[i] = k[i].Sekundy ? (field.size() > 3 ? field.substr(3, 2) : std::string()) : field;
    pokazane_[i] = teksty_[i];
  }
  FaktyNagrania f;
  char line[96];
  if (work_.Rodzaj == kRodzajWav) {
    f.Typ = T("liniowy PCM,    ") + std::to_string(work_.Bity) + T(" bitów");
  } else if (work_.Rodzaj == kRodzajMp2 || work_.Rodzaj == kRodzajMp3) {
    f.Typ = std::string(work_.Rodzaj == kRodzajMp2 ? "kompresja MPEG-2,    " : "kompresja MPEG-3,    ") +
            std::to_string(work_.Bitrate) + "kB/s";
  } else {
    f.Typ = "nieznany";
  }
  f.Czestotliwosc = std::to_string(work_.CzestProbk) + " Hz";
  f.Tryb = work_.Kanaly == 1 ? "mono" : "stereo";
  // The stored texts are Mazovia and are converted only for display; the editable texts stay
  // Mazovia.
  f.Wgral = MazoviaToCp1250(opis_.IENG);
  f.Program = MazoviaToCp1250(opis_.ISFT);
  f.Data = MazoviaToCp1250(opis_.ICRD);
  f.Adres = path_;
  const int32_t ms = RecordingDuration(work_);
  // Example: 185250 ms gives 3, 5 and 250, printed as " 3m05s250".
  std::snprintf(line, sizeof line, "%2dm%02ds%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
  f.Czas = line;
  fakty_ = f;
}

// Only the seven fields the archive dialog writes are taken over. Title and author are set in both
// teksty_ and pokazane_, so Akceptuj treats them as unchanged and keeps these new values; any text
// typed into those two controls earlier is lost.
void OpisNagr::PrzyjmijArchiwum(const SygnalOpisType& z) {
  opis_.Tyt = z.Tyt;
  opis_.Aut = z.Aut;
  opis_.iprg = z.iprg;
  opis_.IKEY = z.IKEY;
  opis_.iobw = z.iobw;
  opis_.idah = z.idah;
  opis_.iarh = z.iarh;
  work_.Tytul = z.Tyt;
  teksty_[kUtworEdit] = pokazane_[kUtworEdit] = z.Tyt;
  teksty_[kAutorEdit] = pokazane_[kAutorEdit] = z.Aut;
}

// There is no length check here; CutTo to the control's Max happens in Akceptuj.
void OpisNagr::UstawTekst(int kontrolka, std::string mazovia) { teksty_[kontrolka] = std::move(mazovia); }

bool OpisNagr::Czysc(bool czasy) {
  if (!edytowalny_) return false;
  if (czasy) {
    if (p_.Dlg.PokazDecyzja(T("Czy zerować ustawienia?"), "", 2) != kKodTak) return false;
    // domyslny_ is not cleared here. A marker that had its default and is reset to that same value
    // is therefore still saved with the description's original text.
    z_.NewStart = z_.FadeIn = z_.Intro = 0;
    z_.Outro = z_.FadeOut = z_.NewEnd = total_;
    RozlozWidoki();
    WykresTimerTick();
    return true;
  }
  if (p_.Dlg.PokazDecyzja(T("Czy skasować pola informacji?"), "", 2) != kKodTak) return false;
  // Only what the tab shows: the archive marks, the dates and the other
  // hidden fields keep their values.
  const auto& k = KontrolkiOpisu();
  // pokazane_ is left as it was. In Akceptuj, each control that showed text now differs from it
  // and is written empty; an emptied seconds control keeps its field, which is already cleared
  // here.
  for (int i = 0; i < kLiczbaKontrolek; ++i) {
    teksty_[i].clear();
    (opis_.*(k[i].Pole)).clear();
  }
  Opener = false;
  return true;
}

// "Czasy" brings back savedTimes_. The texts branch brings back both records and refills the
// controls, which also resets pokazane_; the markers are not touched.
bool OpisNagr::Poczatkowe(bool czasy) {
  if (czasy) {
    if (p_.Dlg.PokazDecyzja(T("Czy przywrócić początkowe ustawienia?"), "", 2) != kKodTak) return false;
    z_ = savedTimes_;
    RozlozWidoki();
    WykresTimerTick();
    return true;
  }
  if (p_.Dlg.PokazDecyzja(T("Czy przywrócić początkowe dane?"), "", 2) != kKodTak) return false;
  opis_ = savedTexts_;
  work_ = saved_;
  WypelnijKontrolki();
  return true;
}

bool OpisNagr::Akceptuj() {
  if (!edytowalny_) return false;
  if (p_.Dlg.PokazDecyzja(T("Czy zapisać zmiany ?"), "", 2) != kKodTak) return false;
  // Only an existing recording is written to.
  if (!JestNagraniem(path_)) {
    p_.Dlg.PokazBladKod(kBladFormatu, "", path_);
    return false;
  }
  if (!FileExists(p_.Dyski(), path_)) {
    p_.Dlg.PokazBladKod(2, "", path_);
    return false;
  }
  // The work is done on copies; work_ and opis_ change only after a successful write, so a failure
  // leaves the dialog as it was.
  SygnalType s = work_;
  SygnalOpisType o = opis_;
  TimesToTexts(s, o);
  const auto& k = KontrolkiOpisu();
  for (int i = 0; i < kLiczbaKontrolek; ++i) {
    // A control left as shown keeps its field's text whole.
    if (teksty_[i] == pokazane_[i]) continue;
    if (k[i].Sekundy) {
      // Example: a typed "12" becomes "00:12.000", 9 bytes, which fits Max 9. An emptied seconds
      // control keeps its field's old text.
      if (!teksty_[i].empty()) o.*(k[i].Pole) = CutTo("00:" + teksty_[i] + ".000", k[i].Max);
    } else {
      o.*(k[i].Pole) = CutTo(teksty_[i], k[i].Max);
    }
  }
  TextsToTimes(o, s);
  // The markers of "Czasy"; one that only had its default keeps what the
  // description said (not set).
  const int32_t Znaczniki::*czasy[6] = {&Znaczniki::Intro,  &Znaczniki::Outro,  &Znaczniki::NewStart,
                                         &Znaczniki::NewEnd, &Znaczniki::FadeIn, &Znaczniki::FadeOut};
  int32_t SygnalType::*pola[6] = {&SygnalType::Int, &SygnalType::Out, &SygnalType::NwP,
                                   &SygnalType::NwK, &SygnalType::FIn, &SygnalType::FOu};
  // Example: a description without NwK and total_ 180000 give NewEnd the default 180000. If NewEnd
  // is still 180000 here, s.NwK keeps saved_'s value; any other value writes the marker.
  for (int i = 0; i < 6; ++i) {
    if (domyslny_[i] && z_.*(czasy[i]) == domyslne_.*(czasy[i]))
      s.*(pola[i]) = saved_.*(pola[i]);
    else
      s.*(pola[i]) = z_.*(czasy[i]);
  }
  TimesToTexts(s, o);
  // The dialog's own texts: the engine may have read other descriptions
  // into the shared record while the dialog was open.
  p_.SygnalOpis = o;
  // Cleared before the write so that a non-zero value afterwards belongs to this write.
  p_.LastIoResult = 0;
  WriteDescription(p_, s);
  if (p_.LastIoResult != 0) {
    // Side files report their own failures.
    if (s.Rodzaj == kRodzajWav) p_.Dlg.PokazBladKod(p_.LastIoResult, "", path_);
    return false;
  }
  // Commit: the record and texts as written become the new working state.
  work_ = s;
  opis_ = o;
  zapisano_ = true;
  return true;
}

// Returns false without showing anything for a file that has no recording extension or that
// CheckPlayable rejects.
bool EditFileDescription(Program& p, const std::string& name, const std::string& path, const PokazOpis& show) {
  if (!JestNagraniem(path) || !CheckPlayable(p, path)) return false;
  SygnalType s;
  // SetPlaceholder fills the record first; Adres and Nazwa then overwrite their fields.
  SetPlaceholder(s, 1);
  s.Adres = path;
  s.Nazwa = name;
  return show(s, true);
}

void InfoPozycji(Program& p, const PokazOpis& show) {
  const Playlista& l = p.Lista;
  // Biezaca is 1-based and must lie within 1..Liczba.
  if (l.Liczba <= 0 || l.Biezaca < 1 || l.Biezaca > l.Liczba) return;
  const PozycjaType& item = l[l.Biezaca];
  InfoNagrania(item.Ide, item.Adr, show);
}

void InfoNagrania(const std::string& ide, const std::string& adres, const PokazOpis& show) {
  // An address that is empty or a single space counts as none.
  if (adres.empty() || adres == " ") return;
  SygnalType s;
  SetPlaceholder(s, 2);
  s.Nazwa = ide;
  s.Adres = adres;
  // The result of show is ignored because this view is read-only.
  show(s, false);
}

}  // namespace pelorix
