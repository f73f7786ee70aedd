#include "audio/Outputs.h"

#include "audio/LevelCurves.h"

namespace pelorix {

Wyjscia::~Wyjscia() {
  for (auto& c : channels_) c.reset();
  for (auto& m : mixers_) m.reset();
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

void Wyjscia::StartOnOutput(int n, const std::string& path, int64_t startMs, int32_t itemVolume) {
  const int i = n - 1;
  TDSMixer& mixer = *mixers_.at(i);
  if (channels_[i] && channels_[i]->Playing) {
    channels_[i]->Stop();
    channels_[i]->CloseFile();
  }
  channels_[i].reset();
  if (settings_.KartaZerujJest) mixer.Close();
  channels_[i] = std::make_unique<TDSMixerChannel>(mixer);
  TDSMixerChannel& c = *channels_[i];
  c.Nazwa = "Kanal" + std::to_string(n);
  c.Open(path);
  c.SetPosition(startMs);
  const int32_t M = PoziomMuzyki(settings_.Poziom0);
  c.SetVolume(OgraniczPoziom(static_cast<int64_t>(itemVolume) + (n == 3 ? 0 : M)));
  c.Play();
}

std::unique_ptr<TDSMixer> Wyjscia::OpenPflOutput() {
  auto mixer = std::make_unique<TDSMixer>(clock_, backend_);
  mixer->SetDevice(settings_.KanalPFL);
  mixer->Close();
  return mixer;
}

}  // namespace pelorix
