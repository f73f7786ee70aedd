/*
 * Pre-listens one recording on a PFL mixer of its own. Start refuses when the main players are
 * busy, the PFL output is on air or the file cannot be opened; otherwise it plays from the given
 * position and runs a 100 ms timer. On each tick, Tick refreshes the "mm:ss" text and replays from
 * the start position on a PFL edge of the desk, and poTiku learns whether playback has ended.
 * Zakoncz, also run by the destructor, frees the channel before the mixer and hands the desk back
 * to the main window.
 */
#include "singles/Magnetofon.h"

#include <cstdio>
#include <exception>

#include "audio/Outputs.h"
#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "desk/Desk.h"
#include "recordings/Descriptions.h"
#include "station/Program.h"

namespace pelorix {

// Negative positions show as 00:00 and minutes are not wrapped: 125 400 ms gives 02:05, 6 000 000
// ms gives 100:00.
std::string CzasMagnetofonu(int64_t ms) {
  if (ms < 0) ms = 0;
  const int64_t s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  return text;
}

Magnetofon::Magnetofon(Program& program, PolaczeniaMagnetofonu polaczenia)
    : program_(program), polaczenia_(std::move(polaczenia)) {}

Magnetofon::~Magnetofon() { Zakoncz(); }

bool Magnetofon::Gra() const { return channel_ && channel_->Playing != 0; }

bool Magnetofon::Start(const std::string& path, int64_t startMs, std::function<void(bool)> poTiku) {
  // A second Start first closes the pre-listen already running.
  if (Pokazany()) Zakoncz();
  if (polaczenia_.OdtwarzaczeZajete && polaczenia_.OdtwarzaczeZajete()) return false;
  if (polaczenia_.PflNaAntenie && polaczenia_.PflNaAntenie()) {
    program_.Dlg.PokazInfo(T("Nie można odsłuchać nagrania"), T("(wyjście odsłuchu gra na antenie)"));
    return false;
  }
  if (polaczenia_.Wyjscie == nullptr) {
    program_.Dlg.PokazBladProgramu(305, "");
    return false;
  }
  const auto native = program_.Dyski().Resolve(path);
  if (!native) {
    program_.Dlg.PokazBladKod(3, "", path);
    return false;
  }
  try {
    mixer_ = polaczenia_.Wyjscie->OpenPflOutput();
    channel_ = std::make_unique<TDSMixerChannel>(*mixer_);
    channel_->Nazwa = "PFL";
    channel_->Open(native->string());
    channel_->SetPosition(startMs);
  } catch (const std::exception& e) {
    // The channel is freed before the mixer it was built on.
    channel_.reset();
    mixer_.reset();
    program_.Dlg.PokazBlad(e.what(), path);
    return false;
  }
  start_ = startMs;
  started_ = false;
  poTiku_ = std::move(poTiku);
  if (polaczenia_.StolOknaGlownego) polaczenia_.StolOknaGlownego(false);
  try {
    channel_->Play();
  } catch (const std::exception& e) {
    // The next tick finds the channel silent and closes the window.
    program_.Dlg.PokazBlad(e.what(), path);
  }
  // Set even when Play threw, so the first silent tick reports that the window must close.
  started_ = true;
  czas_ = CzasMagnetofonu(Gra() ? channel_->Position() : 0);
  timer_ = Timer(program_.Zegar, 100, [this] {
    const bool zamknij = Tick();
    if (poTiku_) poTiku_(zamknij);
  });
  return true;
}

bool Magnetofon::Tick() {
  if (!channel_) return true;
  try {
    czas_ = CzasMagnetofonu(Gra() ? channel_->Position() : 0);
    Stol* stol = polaczenia_.StolPultu;
    if (!Gra() && stol && stol->DostepDoPortow && program_.Konfiguracja.Emisja.StartStol && stol->BadajStol()) {
      WarunkiStolu w;
      w.StartStol = true;
      w.PflGra = false;
      if (KrawedzieStolu(stol->PoprzedniStanStolu, stol->StanStolu, w).PowtorzPfl) {
        channel_->SetPosition(start_);
        channel_->Play();
        started_ = true;
      }
    }
    // The window closes only once playback has been started and is now silent.
    return !Gra() && started_;
  } catch (const std::exception&) {
    return true;
  }
}

void Magnetofon::Zakoncz() {
  timer_.Reset();
  poTiku_ = nullptr;
  // With no mixer nothing was opened, so the desk is not handed back either.
  if (!mixer_) return;
  try {
    if (channel_) {
      channel_->Stop();
      channel_->CloseFile();
    }
  } catch (const std::exception&) {
  }
  channel_.reset();
  mixer_.reset();
  started_ = false;
  if (polaczenia_.StolOknaGlownego) polaczenia_.StolOknaGlownego(true);
}

void PreListenFile(Program& p, const std::string& name, const std::string& path,
                   const std::function<void(const std::string& path, int64_t startMs)>& playOnTape) {
  (void)name;
  const auto& k = p.Konfiguracja.Katalogi;
  if (!k.DyskLokalny(DriveOf(path)) && !k.CzyGranieSiec) {
    p.Dlg.PokazBlad(T("Można grać nagrania tylko z dysku lokalnego (do ") + std::string(1, k.DyskOstatni) + ":)", "");
    return;
  }
  const std::string ext = UpperAscii(ExtensionOf(path));
  if (ext != ".WAV" && ext != ".MP2" && ext != ".MP3") return;
  // Files whose duration is zero or not known (<= 0) are dropped without a message.
  if (DurationOfFile(p, path) <= 0) return;
  if (playOnTape) playOnTape(path, 0);
}

}  // namespace pelorix
