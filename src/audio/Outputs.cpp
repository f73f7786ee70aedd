#include "audio/Outputs.h"

#include "audio/LevelCurves.h"

namespace pelorix {

Wyjscia::~Wyjscia() {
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
}

void Wyjscia::StartOnOutput(int n, const std::string& path, int64_t startMs, int32_t itemVolume, double delayMs,
                            bool keepTail) {
  const int i = n - 1;
  TDSMixer& mixer = *mixers_.at(i);
  std::erase_if(tails_, [](const std::unique_ptr<TDSMixerChannel>& c) { return c->Playing == 0; });
  if (keepTail && channels_[i] && channels_[i]->Playing) {
    tails_.push_back(std::move(channels_[i]));
  } else if (channels_[i] && channels_[i]->Playing) {
    channels_[i]->Stop();
    channels_[i]->CloseFile();
  }
  channels_[i].reset();
  if (settings_.KartaZerujJest) mixer.Reopen();
  channels_[i] = std::make_unique<TDSMixerChannel>(mixer);
  TDSMixerChannel& c = *channels_[i];
  c.Nazwa = "Kanal" + std::to_string(n);
  c.Open(path);
  if (Wzmocnienie) c.SetTrim(Wzmocnienie(path));
  c.SetPosition(startMs);
  const int32_t M = PoziomMuzyki(settings_.Poziom0);
  c.SetVolume(OgraniczPoziom(static_cast<int64_t>(itemVolume) + (n == 3 ? 0 : M)));
  c.PlayIn(delayMs);
}

std::vector<std::pair<int, std::string>> Wyjscia::OpenDevices() {
  std::vector<std::pair<int, std::string>> failed;
  for (int n = 1; n <= 4; ++n) {
    try {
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
