/*
 * Builds the four player mixers with one channel each, starts recordings on them at the item
 * volume plus the music level, and keeps a few readers opened ahead on a worker for later starts
 * of the same unchanged file. A one-second timer sends each device's scheduling class and
 * underruns to Zapis. CreateOutputs must run before StartOnOutput, OpenDevices, PflNaUrzadzeniu or
 * Mikser, which dereference mixers_.
 */
#include "audio/Outputs.h"

#include "audio/LevelCurves.h"

#include <algorithm>
#include <sys/stat.h>

#include "core/CodePages.h"

namespace pelorix {

// The timer goes first so ZglosStanUrzadzen stops firing, then the opener whose callbacks capture
// this; channels are built on their mixers, so they are freed before them.
Wyjscia::~Wyjscia() {
  raport_.Reset();
  otwieracz_.reset();
  gotowe_.clear();
  tails_.clear();
  for (auto& c : channels_) c.reset();
  for (auto& m : mixers_) m.reset();
  pfl_.reset();
}

void Wyjscia::CreateOutputs(const EmisjaMix& settings) {
  settings_ = settings;
  for (int n = 0; n < 4; ++n) {
    channels_[n].reset();
    mixers_[n] = std::make_unique<TDSMixer>(clock_, backend_);
    mixers_[n]->SetDevice(settings.Kanal[n]);
    mixers_[n]->Close();
  }
  for (int n = 0; n < 4; ++n) {
    channels_[n] = std::make_unique<TDSMixerChannel>(*mixers_[n]);
    channels_[n]->Nazwa = "Kanal" + std::to_string(n + 1);
  }
  raport_ = Timer(clock_, 1000, [this] { ZglosStanUrzadzen(); });
}

namespace {

// Size and modification time (ns) of a file, or size -1.
std::pair<int64_t, int64_t> StanPliku(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {-1, 0};
  // Modification time in nanoseconds: 10 s and 5 ns give 10000000005.
  return {static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

constexpr size_t kGotoweNajwyzej = 4;

}  // namespace

void Wyjscia::OtworzZawczasu(const std::string& path) {
  if (!OtwieranieZawczasu || path.empty()) return;
  // A path still awaiting its reader is not asked for twice.
  if (std::find(zadane_.begin(), zadane_.end(), path) != zadane_.end()) return;
  const std::pair<int64_t, int64_t> stan = StanPliku(path);
  const int64_t rozmiar = stan.first, zmiana = stan.second;
  if (rozmiar < 0) return;
  // A reader already opened on the same size and modification time is kept as it is.
  for (const Gotowy& g : gotowe_)
    if (g.Sciezka == path && g.Rozmiar == rozmiar && g.Zmiana == zmiana) return;
  if (!otwieracz_) otwieracz_ = std::make_unique<OtwieraczNagran>(clock_);
  zadane_.push_back(path);
  // The path leaves zadane_ even on failure, so a later call asks again; a newer reader replaces
  // one of the same path, and past four the oldest, at the front, is dropped.
  otwieracz_->Zadaj(path, [this, path, rozmiar, zmiana](std::unique_ptr<TAudioFileReader> r) {
    std::erase(zadane_, path);
    if (!r) return;
    std::erase_if(gotowe_, [&](const Gotowy& g) { return g.Sciezka == path; });
    gotowe_.push_back({path, rozmiar, zmiana, std::move(r)});
    if (gotowe_.size() > kGotoweNajwyzej) gotowe_.erase(gotowe_.begin());
  });
}

std::unique_ptr<TAudioFileReader> Wyjscia::WezGotowy(const std::string& path) {
  const auto it = std::find_if(gotowe_.begin(), gotowe_.end(), [&](const Gotowy& g) { return g.Sciezka == path; });
  if (it == gotowe_.end()) return nullptr;
  auto reader = std::move(it->Czytnik);
  // The entry is removed either way; a file whose size or time changed since the ask loses its
  // reader and is opened anew by the caller.
  const bool taki_sam = StanPliku(path) == std::make_pair(it->Rozmiar, it->Zmiana);
  gotowe_.erase(it);
  // A file replaced or written since it was opened is opened again.
  return taki_sam ? std::move(reader) : nullptr;
}

void Wyjscia::ZglosStanUrzadzen() {
  if (!Zapis) return;
  std::vector<const OutputDevice*> seen;
  auto report = [&](const std::shared_ptr<OutputDevice>& d) {
    // Mixers sharing one device report it once per pass.
    if (!d || std::find(seen.begin(), seen.end(), d.get()) != seen.end()) return;
    seen.push_back(d.get());
    std::erase_if(announced_, [](const std::weak_ptr<OutputDevice>& w) { return w.expired(); });
    const bool known = std::any_of(announced_.begin(), announced_.end(),
                                   [&](const std::weak_ptr<OutputDevice>& w) { return w.lock() == d; });
    if (!known) {
      const std::string k = d->SchedulingClass();
      // An empty class means the mixing thread has not asked yet; the device stays unannounced and
      // is tried again next second.
      if (!k.empty()) {
        Zapis(T("Wątek dźwięku urządzenia ") + T(d->Name()) + ": " + k);
        announced_.push_back(d);
      }
    }
    for (const int64_t us : d->TakeUnderruns())
      Zapis(T("Przerwa w dźwięku (niedobór danych) na urządzeniu ") + T(d->Name()) +
            (us >= 0 ? ": " + std::to_string((us + 500) / 1000) + " ms" : std::string()));
  };
  for (const auto& m : mixers_)
    if (m) report(m->Device());
  report(pfl_);
}

void Wyjscia::StartOnOutput(int n, const std::string& path, int64_t startMs, int32_t itemVolume, double delayMs,
                            bool keepTail) {
  const int i = n - 1;
  TDSMixer& mixer = *mixers_.at(i);
  // Tails that finished playing are freed at every start.
  std::erase_if(tails_, [](const std::unique_ptr<TDSMixerChannel>& c) { return c->Playing == 0; });
  if (keepTail && channels_[i] && channels_[i]->Playing) {
    tails_.push_back(std::move(channels_[i]));
  } else if (channels_[i] && channels_[i]->Playing) {
    channels_[i]->Stop();
    channels_[i]->CloseFile();
  }
  // Frees the old channel unless keepTail moved it into tails_.
  channels_[i].reset();
  if (settings_.KartaZerujJest) mixer.Reopen();
  channels_[i] = std::make_unique<TDSMixerChannel>(mixer);
  TDSMixerChannel& c = *channels_[i];
  c.Nazwa = "Kanal" + std::to_string(n);
  if (auto reader = WezGotowy(path))
    c.Open(std::move(reader));
  else
    c.Open(path);
  if (Wzmocnienie) c.SetTrim(Wzmocnienie(path));
  c.SetPosition(startMs);
  const int32_t M = PoziomMuzyki(settings_.Poziom0);
  // With itemVolume -500 and M -300 the level is -800; on player 3 it stays -500.
  c.SetVolume(OgraniczPoziom(static_cast<int64_t>(itemVolume) + (n == 3 ? 0 : M)));
  c.PlayIn(delayMs);
}

std::vector<std::pair<int, std::string>> Wyjscia::OpenDevices() {
  std::vector<std::pair<int, std::string>> failed;
  for (int n = 1; n <= 4; ++n) {
    try {
      // Each player is tried on its own; one that fails does not stop the rest.
      mixers_[n - 1]->OpenDevice();
    } catch (const std::exception& e) {
      failed.emplace_back(n, e.what());
    }
  }
  // The pre-listening windows make their own mixers on this device; held
  // open here, it is open when they start.
  const int pfl = settings_.KanalPFL >= 0 && settings_.KanalPFL < static_cast<int>(backend_.OutputDevices().size())
                      ? settings_.KanalPFL
                      : 0;
  try {
    pfl_ = backend_.OpenOutput(pfl, 44100);
  } catch (const std::exception& e) {
    failed.emplace_back(0, e.what());
  }
  return failed;
}

bool Wyjscia::PflNaUrzadzeniu(int n) const {
  const auto& m = mixers_.at(static_cast<size_t>(n - 1));
  if (!m) return false;
  // A temporary mixer resolves KanalPFL to a device index just as the pre-listening mixers do, for
  // comparison with player n's.
  TDSMixer pfl(clock_, backend_);
  pfl.SetDevice(settings_.KanalPFL);
  return pfl.DeviceIndex() == m->DeviceIndex();
}

std::unique_ptr<TDSMixer> Wyjscia::OpenPflOutput() {
  auto mixer = std::make_unique<TDSMixer>(clock_, backend_);
  mixer->SetDevice(settings_.KanalPFL);
  mixer->Close();
  return mixer;
}

}  // namespace pelorix
