/*
 * AddBuffer queues caller buffers in fixed slots, and each slot cycles through three states. A
 * slot is kWolny when free and kWKolejce when queued for capture. Feed, or ReturnQueued, moves it
 * to kZwrocony, and TakeReturned then frees it again. Sequence numbers make Feed fill, and
 * TakeReturned hand back, the oldest buffer first. Every State store is a release and every load
 * an acquire, so a slot's data written before a state change is seen by the thread that reads that
 * state. PortAudioInput feeds mono 16-bit samples from its stream callback; VirtualInput feeds
 * them from a WAV file on a clock timer, as many as the elapsed time calls for.
 */
#include "audio/InputDriver.h"

#include <portaudio.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "core/SimulatedClock.h"

namespace pelorix {

// ---- InputDriver ----

bool InputDriver::AddBuffer(std::vector<uint8_t> buffer) {
  // Empty buffers are refused; the result is also false when no slot is free.
  if (buffer.empty()) return false;
  for (Slot& s : slots_) {
    if (s.State.load(std::memory_order_acquire) != kWolny) continue;
    s.Data = std::move(buffer);
    s.Filled = 0;
    // The next sequence number places this buffer behind every one queued before it.
    s.Seq = nextSeq_++;
    s.State.store(kWKolejce, std::memory_order_release);
    return true;
  }
  return false;
}

bool InputDriver::TakeReturned(std::vector<uint8_t>& buffer, uint32_t& bytes) {
  Slot* oldest = nullptr;
  for (Slot& s : slots_)
    if (s.State.load(std::memory_order_acquire) == kZwrocony && (!oldest || s.Seq < oldest->Seq)) oldest = &s;
  if (!oldest) return false;
  buffer = std::move(oldest->Data);
  bytes = oldest->Filled;
  // The slot is emptied before it is marked kWolny, so AddBuffer can reuse it.
  oldest->Data = {};
  oldest->State.store(kWolny, std::memory_order_release);
  return true;
}

int InputDriver::Queued() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.State.load(std::memory_order_acquire) == kWKolejce;
  return n;
}

void InputDriver::Feed(const int16_t* samples, unsigned long count) {
  while (count > 0) {
    // Without a current slot, the queued slot with the lowest Seq becomes current.
    if (current_ < 0) {
      for (int i = 0; i < kSlots; ++i)
        if (slots_[i].State.load(std::memory_order_acquire) == kWKolejce &&
            (current_ < 0 || slots_[i].Seq < slots_[current_].Seq))
          current_ = i;
      if (current_ < 0) return;  // no buffer queued: lost
    }
    Slot& s = slots_[current_];
    const uint32_t room = static_cast<uint32_t>(s.Data.size()) - s.Filled;
    // Only whole 16-bit samples are copied. A 1001-byte slot takes 500 samples, and the odd byte
    // left over makes it count as full.
    const uint32_t n = std::min<uint32_t>(room / 2, static_cast<uint32_t>(count));
    std::memcpy(s.Data.data() + s.Filled, samples, n * 2);
    s.Filled += n * 2;
    samples += n;
    count -= n;
    if (s.Data.size() - s.Filled < 2) {
      // A full slot is returned, and the loop picks the next queued slot for the remaining
      // samples.
      s.State.store(kZwrocony, std::memory_order_release);
      current_ = -1;
    }
  }
}

void InputDriver::ReturnQueued() {
  // Oldest first, so that they come back in order.
  for (;;) {
    Slot* oldest = nullptr;
    for (Slot& s : slots_)
      if (s.State.load(std::memory_order_acquire) == kWKolejce && (!oldest || s.Seq < oldest->Seq)) oldest = &s;
    if (!oldest) break;
    oldest->State.store(kZwrocony, std::memory_order_release);
  }
  // The half-filled current slot was still kWKolejce, so it is returned too, and Feed starts on a
  // fresh one.
  current_ = -1;
}

// ---- PortAudioInput ----

namespace {
PaStreamParameters InputParameters(int device) {
  PaStreamParameters p{};
  p.device = device;
  p.channelCount = 1;
  p.sampleFormat = paInt16;
  const PaDeviceInfo* d = device >= 0 ? Pa_GetDeviceInfo(device) : nullptr;
  // The device's default high input latency is used, or 0.1 s when the device is unknown.
  p.suggestedLatency = d ? d->defaultHighInputLatency : 0.1;
  return p;
}
}  // namespace

PortAudioInput::~PortAudioInput() { Close(); }

bool PortAudioInput::FormatSupported() {
  if (device_ < 0) return false;
  const PaStreamParameters p = InputParameters(device_);
  return Pa_IsFormatSupported(&p, nullptr, kWejscieCzestotliwosc) == paFormatIsSupported;
}

struct PortAudioInputCallback {
  static int Run(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* user) {
    // This runs on PortAudio's callback thread; a null input adds nothing.
    if (input) static_cast<PortAudioInput*>(user)->Feed(static_cast<const int16_t*>(input), frames);
    return paContinue;
  }
};

bool PortAudioInput::Open() {
  if (device_ < 0 || stream_) return false;
  const PaStreamParameters p = InputParameters(device_);
  PaStream* s = nullptr;
  if (Pa_OpenStream(&s, &p, nullptr, kWejscieCzestotliwosc, paFramesPerBufferUnspecified, paNoFlag,
                    &PortAudioInputCallback::Run, this) != paNoError)
    return false;
  stream_ = s;
  return true;
}

bool PortAudioInput::Start() { return stream_ && Pa_StartStream(stream_) == paNoError; }

void PortAudioInput::Reset() {
  // Only a running stream is stopped; then every queued buffer is returned, filled or not.
  if (stream_ && Pa_IsStreamStopped(stream_) == 0) Pa_StopStream(stream_);
  ReturnQueued();
}

void PortAudioInput::Close() {
  if (!stream_) return;
  Pa_StopStream(stream_);
  Pa_CloseStream(stream_);
  stream_ = nullptr;
}

// ---- VirtualInput ----

VirtualInput::VirtualInput(ClockPort& clock, const std::string& wavPath, int stepMs)
    : clock_(clock), path_(wavPath), stepMs_(stepMs) {
  SF_INFO info{};
  file_ = sf_open(path_.c_str(), SFM_READ, &info);
  // Only a mono file at kWejscieCzestotliwosc is accepted; otherwise Open and Start fail.
  formatOk_ = file_ && info.channels == 1 && info.samplerate == kWejscieCzestotliwosc;
}

VirtualInput::~VirtualInput() {
  timer_.Reset();
  if (file_) sf_close(file_);
}

bool VirtualInput::Open() { return formatOk_ && !FailOpen; }

bool VirtualInput::Start() {
  if (!formatOk_ || FailOpen) return false;
  running_ = true;
  startedMs_ = ToEpochMs(clock_.Now());
  fed_ = 0;
  timer_ = Timer(clock_, stepMs_, [this] { Step(); });
  return true;
}

void VirtualInput::Step() {
  if (!running_) return;
  // The samples due since Start, from the clock: at a rate of 8000 Hz, 250 ms elapsed gives 2000.
  const int64_t due = (ToEpochMs(clock_.Now()) - startedMs_) * kWejscieCzestotliwosc / 1000;
  while (fed_ < due) {
    const auto n = static_cast<sf_count_t>(std::min<int64_t>(due - fed_, 4096));
    // At most 4096 samples per pass. scratch_ is zeroed, so samples past the file's end are fed as
    // silence and the count stays tied to the clock.
    scratch_.assign(static_cast<size_t>(n), 0);
    sf_count_t got = 0;
    while (got < n) {
      const sf_count_t r = sf_readf_short(file_, scratch_.data() + got, n - got);
      if (r <= 0) break;
      got += r;
    }
    Feed(scratch_.data(), static_cast<unsigned long>(n));
    fed_ += n;
  }
}

void VirtualInput::Reset() {
  // A last Step delivers the samples due up to now before the queue is returned.
  Step();
  running_ = false;
  timer_.Reset();
  ReturnQueued();
}

void VirtualInput::Close() {
  running_ = false;
  timer_.Reset();
}

}  // namespace pelorix
