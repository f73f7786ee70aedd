#include "audio/VirtualDevice.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "audio/AudioErrors.h"
#include "core/SimulatedClock.h"

namespace pelorix {

namespace {

// A mixed sample as 16-bit PCM: limited to the range, rounded to nearest
// (ties to even), as std::lrint does in the default rounding mode, but
// without a library call for every sample of an hour's render.
inline int16_t Pcm16(float v) {
  v = std::clamp(v, -1.0f, 32767.0f / 32768.0f) * 32768.0f;
#if defined(__SSE2__)
  return static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(v)));
#else
  return static_cast<int16_t>(std::lrint(v));
#endif
}

// Pcm16 over a block, four samples at a time where SSE2 is at hand; every
// sample as Pcm16 gives it (a NaN, too, becomes what the cast of the
// conversion's 0x80000000 gives: 0).
void ToPcm16(const float* in, int16_t* out, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(32767.0f / 32768.0f), scale = _mm_set1_ps(32768.0f);
  for (; i + 8 <= count; i += 8) {
    __m128i w[2];
    for (int h = 0; h < 2; ++h) {
      // max(lo, v) and min(hi, v) keep v when it is NaN, as std::clamp does.
      const __m128 v = _mm_min_ps(hi, _mm_max_ps(lo, _mm_loadu_ps(in + i + 4 * h)));
      const __m128i x = _mm_cvtps_epi32(_mm_mul_ps(v, scale));
      // The low 16 bits, sign-extended: the cast to int16_t.
      w[h] = _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(w[0], w[1]));
  }
#endif
  for (; i < count; ++i) out[i] = Pcm16(in[i]);
}

}  // namespace

class VirtualBackend::Device : public OutputDevice {
 public:
  Device(VirtualBackend& owner, int index)
      : OutputDevice(owner.devices_[index].Name, owner.rate_, 2), owner_(owner), index_(index) {
    openedAtMs_ = owner.ElapsedMs();
    timer_ = Timer(owner.clock_, owner.stepMs_, [this] { Step(); });
  }
  // A device opened again while the first is held by others: a stream of
  // its own whose sound the first one's mixing adds in, as a card mixes
  // the streams played on it.
  Device(VirtualBackend& owner, int index, std::shared_ptr<Device> first)
      : OutputDevice(owner.devices_[index].Name, owner.rate_, 2), owner_(owner), index_(index), first_(std::move(first)) {}
  ~Device() override {
    // Mix up to the moment of closing.
    if (!first_) Step();
  }
  void Link(const std::shared_ptr<Device>& d) {
    std::erase_if(linked_, [](const std::weak_ptr<Device>& w) { return w.expired(); });
    linked_.push_back(d);
  }

  void NoteVolume(const SoundBuffer& b, int32_t volume) override {
    owner_.records_[index_].Volumes.push_back({owner_.ElapsedMs(), b.Label, volume});
  }
  void Lose() { MarkLost(); }

 private:
  void Step() {
    if (Lost()) return;
    const int64_t due = (owner_.ElapsedMs() - openedAtMs_) * SampleRate() / 1000;
    VirtualDeviceRecord& rec = owner_.records_[index_];
    const bool recorded = rec.Capture || rec.WavFile || rec.Sink;
    while (mixed_ < due) {
      // Silence that nobody records (hours of it when a render's clock
      // moves on to its list's first item) is only counted.
      if (!recorded && Silent()) {
        const int64_t n = due - mixed_;
        CountSilence(static_cast<unsigned long>(n));
        for (const auto& w : linked_)
          if (auto d = w.lock()) d->CountSilence(static_cast<unsigned long>(n));
        mixed_ += n;
        rec.FramesMixed += n;
        break;
      }
      const auto n = static_cast<unsigned long>(std::min<int64_t>(due - mixed_, kMixChunkFrames));
      Mix(mix_.data(), n);
      for (const auto& w : linked_)
        if (auto d = w.lock()) d->MixAdd(mix_.data(), n);
      mixed_ += static_cast<int64_t>(n);
      rec.FramesMixed += static_cast<int64_t>(n);
      if (!rec.Capture && !rec.WavFile && !rec.Sink) continue;
      ToPcm16(mix_.data(), pcm_.data(), n * 2);
      if (rec.Capture) rec.Captured.insert(rec.Captured.end(), pcm_.begin(), pcm_.begin() + n * 2);
      if (rec.WavFile) sf_writef_short(rec.WavFile, pcm_.data(), static_cast<sf_count_t>(n));
      if (rec.Sink) rec.Sink(pcm_.data(), n);
    }
  }

  // No buffer plays here nor on a device linked to this one.
  bool Silent() {
    if (AnyPlaying()) return false;
    for (const auto& w : linked_)
      if (auto d = w.lock(); d && d->AnyPlaying()) return false;
    return true;
  }

  VirtualBackend& owner_;
  int index_;
  int64_t openedAtMs_ = 0;
  int64_t mixed_ = 0;
  std::shared_ptr<Device> first_;
  std::vector<std::weak_ptr<Device>> linked_;
  std::array<float, kMixChunkFrames * 2> mix_{};
  std::array<int16_t, kMixChunkFrames * 2> pcm_{};
  Timer timer_;
};

VirtualBackend::VirtualBackend(ClockPort& clock, int deviceCount, int rate, int stepMs)
    : clock_(clock),
      simulated_(dynamic_cast<const SimulatedClock*>(&clock)),
      rate_(rate),
      stepMs_(stepMs),
      startMs_(ToEpochMs(clock.Now())) {
  records_.resize(static_cast<size_t>(std::max(deviceCount, 1)));
  for (size_t i = 0; i < records_.size(); ++i)
    devices_.push_back(DeviceInfo{"Virtual " + std::to_string(i + 1), "virtual", 2, static_cast<double>(rate)});
}

VirtualBackend::~VirtualBackend() {
  for (auto& r : records_)
    if (r.WavFile) sf_close(r.WavFile);
}

void VirtualBackend::SetNames(const std::string& prefix) {
  for (size_t i = 0; i < devices_.size(); ++i)
    devices_[i].Name = devices_.size() == 1 ? prefix : prefix + " " + std::to_string(i + 1);
}

int64_t VirtualBackend::ElapsedMs() const {
  return (simulated_ ? simulated_->EpochMs() : ToEpochMs(clock_.Now())) - startMs_;
}

std::shared_ptr<OutputDevice> VirtualBackend::OpenOutput(int index, int) {
  if (index < 0 || index >= static_cast<int>(devices_.size())) throw EDirectXError(kodywyjscia::NoDriver);
  if (auto d = open_[index].lock(); d && !d->Lost()) return d;
  auto d = std::make_shared<Device>(*this, index);
  open_[index] = d;
  ++records_[index].OpenCount;
  return d;
}

std::shared_ptr<OutputDevice> VirtualBackend::OpenOutputAnew(int index, int preferredRate) {
  if (index < 0 || index >= static_cast<int>(devices_.size())) throw EDirectXError(kodywyjscia::NoDriver);
  auto first = open_[index].lock();
  if (!first || first->Lost()) return OpenOutput(index, preferredRate);
  auto d = std::make_shared<Device>(*this, index, first);
  first->Link(d);
  ++records_[index].OpenCount;
  return d;
}

bool VirtualBackend::WriteToWav(int index, const std::string& path) {
  VirtualDeviceRecord& rec = records_.at(index);
  if (rec.WavFile) sf_close(rec.WavFile);
  SF_INFO info{};
  info.samplerate = rate_;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  rec.WavFile = sf_open(path.c_str(), SFM_WRITE, &info);
  return rec.WavFile != nullptr;
}

void VirtualBackend::LoseDevice(int index) {
  if (auto d = open_[index].lock()) d->Lose();
}

NullBackend::NullBackend(ClockPort& clock) : VirtualBackend(clock, 1, 44100, 20) { SetNames("Null"); }

}  // namespace pelorix
