/*
 * Assembles the windowed studio. The constructor starts the program and, when start-up asks for
 * desk probing, makes the desk. It then makes the station stream, the playback engine, the main
 * window with its dialogs, and the singles cart and timelist with their panels. PodlaczPolecenia
 * binds the console's command codes to engine and playlist operations, and gives the main window
 * its readers of engine state. Pokaz shows the window and starts the program, and Zakoncz shuts it
 * down once. RunWindows picks between this and the headless mode, and between PortAudio and silent
 * audio.
 */
#include "app/Studio.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "app/Commands.h"
#include "app/Ekran.h"
#include "audio/PortAudioBackend.h"
#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "station/CyklProgramu.h"
#include "core/Paths.h"
#include "station/StartUp.h"
#include "desk/Desk.h"
#include "desk/ParallelPort.h"
#include "library/BazaOperacje.h"
#include "library/TBaza.h"
#include "audio/InputDriver.h"
#include "library/TKatalog.h"
#include "mixeditor/TEdycjaMiksow.h"
#include "mainwindow/TPelo.h"
#include "playlist/Edycja.h"
#include "playlist/Harmonogram.h"
#include "playlist/PlikMix.h"
#include "playlist/Silnik.h"
#include "playlist/Wczytywanie.h"
#include "recordings/TDlgOpisNagr.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/PanelSingli.h"
#include "singles/TDMagnetofon.h"
#include "singles/TPaneleSingli.h"
#include "stream/StrumienStacji.h"
#include "ui/QtClock.h"
#include "ui/QtOperator.h"
#include "ui/TDlgNastawy.h"

namespace pelorix {

Studio::Studio(ClockPort& clock, OperatorPort& port, AudioBackend& backend, const std::filesystem::path& workingDirectory,
               const std::vector<std::string>& args, PortFactory deskPort)
    : program_(clock, port) {
  Program& p = program_;
  // The main window's creation: the start-up reading, the empty state, the
  // history file and the players.
  StartProgram(p, workingDirectory, args);
  // Without a factory, Stol is given a null port.
  if (p.BadanieStolu) {
    if (deskPort) deskPort_ = deskPort(p.Konfiguracja.System.PortStolu);
    stol_ = std::make_unique<Stol>(deskPort_.get());
  }
  strumien_ = std::make_unique<StrumienStacji>(p, backend);
  engine_ = std::make_unique<Silnik>(p, strumien_->Urzadzenia(), stol_.get());
  // The stream and the engine refer to each other, so the stream is connected only once the engine
  // exists.
  strumien_->Podlacz(*engine_);
  engine_->Autouruchomienie = p.Konfiguracja.System.Autouruchomienie;
  PrzygotujProgram(p, *engine_);
  // The windows, in the program's order (the main window first).
  pelo_ = std::make_unique<TPelo>(p, clock);
  katalog_ = std::make_unique<TKatalog>(p, p.Kit);
  PolaczeniaMagnetofonu tape;
  tape.Wyjscie = &engine_->Wyjscia_();
  tape.StolPultu = stol_.get();
  // The tape counts the players as busy only when both are on air.
  tape.OdtwarzaczeZajete = [this] { return engine_->NaAntenie(1) && engine_->NaAntenie(2); };
  tape.PflNaAntenie = [this] {
    for (int n = 1; n <= 2; ++n)
      if (engine_->NaAntenie(n) && engine_->Wyjscia_().PflNaUrzadzeniu(n)) return true;
    return false;
  };
  // Lets the tape window switch desk probing in the engine on and off.
  tape.StolOknaGlownego = [this](bool on) { engine_->BadanieStoluDozwolone = on; };
  tape_ = std::make_unique<TDMagnetofon>(p, tape, &p.Kit);
  opis_ = std::make_unique<TDlgOpisNagr>(p, &engine_->Wyjscia_());
  OperacjeKatalogu ops;
  ops.EdytujOpis = [this](const std::string& path) { return opis_->EditFileDescription(FileNameOf(path), path); };
  ops.Odsluch = [this](const std::string& name, const std::string& path) { tape_->PreListen(name, path); };
  katalog_->WypelnijZadania(ops);
  baza_ = std::make_unique<TBaza>(p, p.Kit, pelo_.get());
  OperacjeBazy bops;
  bops.Odsluch = ops.Odsluch;
  bops.Opis = [this](const SygnalType& s) { opis_->ShowDescription(s, true); };
  baza_->UstawOperacje(bops);
  nastawy_ = std::make_unique<TDlgNastawy>(p, pelo_.get());
  PodlaczPolecenia();
  // The singles cart and the timelist, their panels and commands.
  karta_ = std::make_unique<KartaSingli>(p);
  tlista_ = std::make_unique<ListaSynchroniczna>(p);
  karta_->Polaczenia.Odsluch = [this](const std::string& adres, int32_t od) { tape_->PlayOnTape(adres, od); };
  // "Info" of the cart and the timelist: the description, read-only, with
  // the desk's edges waiting while the dialog is open.
  const auto info = [this](const std::string& adres, const std::string& ide) {
    // Cleared while the dialog is open and set again after it, as for the modal commands below.
    engine_->Bezczynny = false;
    InfoNagrania(ide, adres, [this](const SygnalType& s, bool editable) { return opis_->ShowDescription(s, editable); });
    engine_->Bezczynny = true;
  };
  karta_->Polaczenia.Opis = info;
  tlista_->Opis = info;
  PodlaczSingleITListe(p, pelo_->Konsole(), *engine_, *karta_, *tlista_);
  panele_ = std::make_unique<TPaneleSingli>(p, *pelo_, *karta_, *tlista_);
  // The destructor unregisters these panels again.
  pelo_->UstawPanele(panele_.get());
}

Studio::~Studio() {
  // Zakoncz does nothing if it already ran. The main window and the engine are then left with no
  // panels or callback pointing into this object.
  Zakoncz();
  if (pelo_) pelo_->UstawPanele(nullptr);
  if (engine_) engine_->PoZatrzymaniuWszystkiego = nullptr;
}

void Studio::PolaczOperatora(QtOperator& op) {
  // A choice from the database opens the database window, every other one the catalog.
  op.SetFileChooser([this](const FileRequest& r) {
    // A request for the database opens the database window; any other goes to the catalog.
    return r.Baza ? baza_->PokazBaze() : katalog_->WybierzZbior(r);
  });
  // The folder chooser shows Linux folders; the program keeps logical paths.
  op.SetPathMapping([this](const std::string& native) { return program_.Dyski().ToLogical(native); },
                    [this](const std::string& logical) -> std::optional<std::string> {
                      // nullopt when no drive maps the logical path.
                      const auto native = program_.Dyski().Resolve(logical);
                      if (!native) return std::nullopt;
                      return native->string();
                    });
}

void Studio::PodlaczPolecenia() {
  Program& p = program_;
  Silnik& s = *engine_;
  TPelo& w = *pelo_;
  Konsola& k = w.Konsole();
  // Every operation leaves the list to be drawn again.
  const auto op = [&k](uint16_t command, std::function<void()> run) {
    // Each command is wrapped so that the console's list is marked for redraw after it runs.
    k.Operacje[command] = [&k, run = std::move(run)] {
      run();
      k.OdswiezListe = true;
    };
  };
  op(kPeloStop, [&s] { s.Stop(1); });
  op(kPeloStop + 100, [&s] { s.Stop(2); });
  op(kPeloFOut, [&s] { s.FOut(1); });
  op(kPeloFOut + 100, [&s] { s.FOut(2); });
  op(kPeloAutoStop, [&s] { s.PrzelaczAutoStop(); });
  op(kPeloAutomat, [&s] { s.PrzelaczAutomat(); });
  op(kPeloStopWszystko, [&s] { s.ZatrzymajWszystko(); });
  // Does the same as kPeloStopWszystko.
  op(kWieloStop, [&s] { s.ZatrzymajWszystko(); });
  op(kPeloPlay, [&p, &s] {
    // While a move is in progress, Play confirms the move instead of starting playback.
    if (p.Lista.Przesuwanie.Aktywny)
      PotwierdzPrzesuniecie(p);
    else
      s.Play();
  });
  op(kPeloOpusc, [&p] {
    // Does nothing unless a move is in progress.
    if (p.Lista.Przesuwanie.Aktywny) ZakonczPrzesuwanie(p);
  });
  // Modal playlist operations clear the engine's idle flag, so the desk's
  // edges wait until they are over.
  const auto modal = [&s](std::function<void(void)> run) {
    return [&s, run = std::move(run)] {
      // If run throws, Bezczynny is not set back to true.
      s.Bezczynny = false;
      run();
      s.Bezczynny = true;
    };
  };
  op(kPeloCzytaj, modal([&p] { CzytajPlayliste(p); }));
  op(kPeloDoklej, modal([&p] { DoklejListe(p); }));
  op(kPeloZapisz, modal([&p] { ZapiszPlayliste(p); }));
  op(kPeloX, modal([&p] { WyczyscListe(p); }));
  op(kPeloUstaw, modal([&p] { UstawStartListy(p); }));
  op(kPeloWstaw, modal([&p] { WstawNagranie(p, false); }));
  op(kPeloBaza, modal([&p] { WstawNagranie(p, true); }));
  op(kPeloUsun, modal([&p] { UsunPozycje(p); }));
  // Starting a move and marking the next item are not modal, so the desk's edges go on being
  // handled.
  op(kPeloPrzesun, [&p] { ZacznijPrzesuwanie(p); });
  op(kPeloKod, modal([&p] { WstawWgKodu(p); }));
  op(kPeloZmien, modal([&p] { ZmienPozycje(p); }));
  op(kPeloNastepna, [&p] { OznaczNastepna(p); });
  op(kPeloInfo, modal([this, &p] {
    InfoPozycji(p, [this](const SygnalType& s, bool editable) { return opis_->ShowDescription(s, editable); });
  }));
  // "Konf.": the settings dialog behind the settings lock.
  op(kPeloKonf, modal([this, &p] {
    // The dialog opens only when the settings lock is passed.
    if (ZamekNastaw(p.Dlg, p.Konfiguracja.Nastawy)) nastawy_->Pokaz();
  }));
  op(kPeloMiksy, modal([this] { OtworzEdytorMiksow(); }));

  w.Kanal = [&s](int n) {
    StanKanalu c;
    TDSMixerChannel& ch = s.Kanal(n);
    // Open when the channel has a file name. The position is clamped to zero or above, and is 0
    // for a closed channel.
    c.Otwarty = !ch.FileName.empty();
    c.Gra = ch.Playing != 0;
    c.Pozycja = static_cast<int32_t>(c.Otwarty ? std::max<int64_t>(ch.Position(), 0) : 0);
    c.Dlugosc = static_cast<int32_t>(ch.LengthMs);
    const MIXMagnetType& m = s.Odtwarzacz(n);
    // Fading when an auto-stop has been requested or is under way.
    c.Wygaszanie = m.AutoStopZadanie != 0 || m.AutoStopWygaszanie != 0;
    return c;
  };
  w.CzasEmisji = [&s] { return s.CzasEmisji; };
  w.Automat = [&s] { return s.TrybAutomat; };
  w.NaTik = [&s, &k] {
    // The engine's flag is taken and cleared, so one change gives one redraw.
    if (s.ListaZmieniona) {
      s.ListaZmieniona = false;
      k.OdswiezListe = true;
    }
  };
  w.Przesluchaj = [this](int item, int32_t fromMs) {
    // An item outside 1..Liczba is ignored.
    if (item >= 1 && item <= program_.Lista.Liczba) tape_->PlayOnTape(program_.Lista[item].Adr, fromMs);
  };
  w.Zamykanie = [this] { return ZamknijProgram(program_, *engine_); };
}

void Studio::OtworzEdytorMiksow() {
  // WejscieDJ is used when it is set and returns an input; otherwise PortAudioInput(-1) is opened.
  std::unique_ptr<InputDriver> wejscie = WejscieDJ ? WejscieDJ() : nullptr;
  if (!wejscie) wejscie = std::make_unique<PortAudioInput>(-1);
  TEdycjaMiksow okno(program_, engine_->Wyjscia_(), *wejscie, pelo_.get());
  // The empty DJ file of the last opening is taken again.
  okno.Edytor().Nagranie.Pamietaj(plikDJ_);
  okno.Pokaz();
  plikDJ_ = okno.Edytor().Nagranie.Plik();
}

bool Studio::Pokaz() {
  pelo_->show();
  pelo_->RysujWszystko();
  // On failure the program is not started, and RunWindows exits with 1.
  if (!PokazProgram(program_, *engine_, stol_.get())) return false;
  pelo_->Uruchom();
  return true;
}

void Studio::Zakoncz() {
  // A second call, or one without an engine, does nothing.
  if (ended_ || !engine_) return;
  ended_ = true;
  engine_->WlaczTimery(false);
  ZakonczProgram(program_, *engine_);
}

int RunWindows(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // A non-empty reason means there is no display; the environment is read through getenv.
  const std::string noDisplay = PowodBrakuEkranu([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
  if (!noDisplay.empty()) {
    err << "pelorix: " << noDisplay << ": running without windows, as pelorix --headless; stop it with Ctrl+C\n";
    std::vector<std::string> headless;
    for (const auto& a : args) {
      // The first argument is dropped unless ArgumentNamesConfiguration accepts it.
      if (&a == &args.front() && !ArgumentNamesConfiguration({a})) continue;  // no configuration path: ignored
      // The first argument kept that ArgumentNamesConfiguration accepts, and that does not end in
      // .MIX or .mix, gets "--config" before it. A playlist path passes as it is.
      const bool config = headless.empty() && ArgumentNamesConfiguration({a}) &&
                          (a.size() < 4 || (a.substr(a.size() - 4) != ".MIX" && a.substr(a.size() - 4) != ".mix"));
      if (config) headless.push_back("--config");
      headless.push_back(a);
    }
    return HeadlessCommand(headless, out, err);
  }
  // Qt gets a fixed program name and no command-line arguments; argc and argv are locals of this
  // function, as app is.
  int argc = 1;
  char name[] = "pelorix";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QtClock clock;
  QtOperator op;
  PortAudioBackend portAudio;
  std::unique_ptr<NullBackend> silent;
  AudioBackend* backend = &portAudio;
  // Without PortAudio, a NullBackend driven by the Qt clock stands in, and WejscieDJ is not set
  // (see below).
  if (!portAudio.Available()) {
    err << "pelorix: the sound system cannot start (" << portAudio.InitError() << "); playing without sound\n";
    silent = std::make_unique<NullBackend>(clock);
    backend = silent.get();
  }
  Studio studio(clock, op, *backend, std::filesystem::current_path(), args,
                [](const std::string& device) { return std::make_unique<PpdevPort>(device); });
  studio.PolaczOperatora(op);
  if (portAudio.Available())
    studio.WejscieDJ = [&portAudio]() -> std::unique_ptr<InputDriver> {
      return std::make_unique<PortAudioInput>(portAudio.InputDeviceId(0));
    };
  if (!studio.Pokaz()) return 1;
  const int status = QApplication::exec();
  // Shutdown runs before the studio and the backends are destroyed; the destructor's call then
  // does nothing.
  studio.Zakoncz();
  return status;
}

}  // namespace pelorix
