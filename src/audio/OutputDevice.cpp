/*
 * Mixes sound buffers into a device's float blocks. Each SoundBuffer is a ring of 8- or 16-bit PCM
 * read from a cursor, scaled by left and right gains, and resampled with soxr when its rate
 * differs from the device's. The mixing thread runs Mix or MixAdd over a fixed array of slots and
 * raises mixing_ while it reads them; Detach, Stop and UstawOdbior wait for that count to reach
 * zero before the thread's pointers or state change. Starts and volume changes can be set for a
 * device frame, counted by framesMixed_. Underrun lengths pass through a small ring read by
 * TakeUnderruns.
 */
#include "audio/OutputDevice.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "audio/AudioErrors.h"

namespace pelorix {

// Hundredths of a decibel to amplitude, 10^(v/2000): -600 gives about 0.501 and -2000 gives 0.1.
// At -10000 or below the gain is exactly 0, not 10^-5.
float GainOfVolume(int32_t v) {
  if (v <= -10000) return 0.0f;
  if (v >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, v / 2000.0));
}

namespace {

// 16-bit frames from src into out with the two channel gains.
template <bool Stereo>
void MixRun16(const uint8_t* src, float* out, int frames, int outChannels, float gl, float gr, uint32_t align) {
  // Scales 16-bit samples into [-1, 1): 32767 gives about 0.99997 and -32768 gives -1.
  constexpr float k = 1.0f / 32768.0f;
  int i = 0;
#if defined(__SSE2__)
  // Packed frames into a stereo device, four at a time: the same products
  // and sums, each rounded as the loop below rounds it.
  if (outChannels == 2 && align == (Stereo ? 4u : 2u)) {
    const __m128 vk = _mm_set1_ps(k), vgl = _mm_set1_ps(gl), vgr = _mm_set1_ps(gr);
    for (; i + 4 <= frames; i += 4) {
      float* o = out + static_cast<size_t>(i) * 2;
      __m128 a, b;  // frames 0-1 and 2-3, each as left, right
      if constexpr (Stereo) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<size_t>(i) * 4));
        // Gains in the order gl, gr, gl, gr, which matches the interleaved left, right pairs.
        const __m128 gains = _mm_unpacklo_ps(vgl, vgr);
        // unpacklo_epi16(s, s) puts each sample into both halves of a 32-bit lane, and the
        // arithmetic shift by 16 sign-extends it. The result is L0 R0 L1 R1 as four int32 values.
        a = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16)), vk), gains);
        b = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(s, s), 16)), vk), gains);
      } else {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + static_cast<size_t>(i) * 2));
        const __m128 m = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16)), vk);
        const __m128 l = _mm_mul_ps(m, vgl), r = _mm_mul_ps(m, vgr);
        // l holds four left products and r four right ones. Interleaving them gives L0 R0 L1 R1
        // and L2 R2 L3 R3, the device's order.
        a = _mm_unpacklo_ps(l, r);
        b = _mm_unpackhi_ps(l, r);
      }
      // Adds onto what earlier buffers in the slot array have already put there. Loads and stores
      // are unaligned because neither pointer is guaranteed 16-byte alignment.
      _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), a));
      _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), b));
    }
  }
#endif
  // Frames left over from the four-at-a-time loop, or every frame when the SSE path does not
  // apply.
  for (; i < frames; ++i) {
    int16_t l, r;
    // memcpy reads a sample that may not be 2-byte aligned in the byte ring.
    std::memcpy(&l, src + static_cast<size_t>(i) * align, 2);
    if constexpr (Stereo)
      std::memcpy(&r, src + static_cast<size_t>(i) * align + 2, 2);
    else
      r = l;
    float* o = out + static_cast<size_t>(i) * outChannels;
    if (outChannels >= 2) {
      o[0] += l * k * gl;
      o[1] += r * k * gr;
    } else {
      // On a one-channel device, the average of the two channels after their gains.
      o[0] += (l * k * gl + r * k * gr) * 0.5f;
    }
  }
}

}  // namespace

// ---- SoundBuffer ----

SoundBuffer::SoundBuffer(std::shared_ptr<OutputDevice> device, const WaveFormat& format, uint32_t bytes)
    : device_(std::move(device)), format_(format), data_(bytes, format.BitsPerSample == 8 ? 128 : 0) {
  const int devRate = device_->SampleRate();
  if (static_cast<int>(format_.SamplesPerSec) != devRate) {
    // High quality (flat to 20 kHz at 44.1 kHz), on the calling thread only:
    // the mixing thread pulls its input from the ring as it needs it.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    resampler_ = soxr_create(format_.SamplesPerSec, devRate, static_cast<unsigned>(format_.Channels), &error, &io,
                             &quality, &runtime);
    if (!resampler_ || error) {
      if (resampler_) soxr_delete(resampler_);
      throw EDirectXError(kodywyjscia::OutOfMemory, error ? error : "soxr_create");
    }
    // Device frames per source frame: a 44,100 Hz buffer on a 48,000 Hz device gives about 1.088.
    // Each input pull is sized at a chunk's worth of source frames plus 64 spare.
    ratio_ = static_cast<double>(devRate) / format_.SamplesPerSec;
    const auto inFrames = static_cast<size_t>(std::ceil(kMixChunkFrames / ratio_)) + 64;
    srcIn_.resize(inFrames * format_.Channels);
    srcOut_.resize(static_cast<size_t>(kMixChunkFrames) * format_.Channels);
    // soxr pulls source frames through FeedResampler as it needs them, at most inFrames per pull.
    soxr_set_input_fn(resampler_, &SoundBuffer::FeedResampler, this, inFrames);
  }
  // Attach fails when every slot is taken. The resampler is freed here because a constructor that
  // throws runs no destructor.
  if (!device_->Attach(this)) {
    if (resampler_) soxr_delete(resampler_);
    throw EDirectXError(kodywyjscia::Allocated);
  }
}

SoundBuffer::~SoundBuffer() {
  // Detach returns only after any mix pass has ended, so the resampler is no longer in use when it
  // is deleted.
  device_->Detach(this);
  if (resampler_) soxr_delete(resampler_);
}

void SoundBuffer::Publish() { published_.fetch_add(1, std::memory_order_release); }

// Rounds down to a whole frame, and an offset past the end becomes 0. With BlockAlign 4, 1027
// gives byte 1024 and heard_ 256. The resampler is cleared on the next Play.
void SoundBuffer::SetPlayCursor(uint32_t pos) {
  const uint32_t align = format_.BlockAlign ? format_.BlockAlign : 1;
  pos -= pos % align;
  pos = pos < Size() ? pos : 0;
  cursor_.store(pos, std::memory_order_release);
  feed_ = pos;
  heard_ = static_cast<double>(pos / align);
  needsReset_ = true;
}

void SoundBuffer::Play() {
  // Only after a stop or a new cursor, so never while the mixing thread
  // uses the resampler.
  if (resampler_ && needsReset_) {
    soxr_clear(resampler_);
    soxr_set_input_fn(resampler_, &SoundBuffer::FeedResampler, this,
                      srcIn_.size() / static_cast<size_t>(format_.Channels));
  }
  // A start at a frame already mixed is a start now.
  if (startFrame_.load(std::memory_order_relaxed) < device_->FramesMixed())
    startFrame_.store(0, std::memory_order_relaxed);
  // Cleared before Publish, so the mixing thread sees a buffer that is ready.
  needsReset_ = false;
  // The release increment pairs with the acquire in MixInto, so data written before Play is
  // visible once playing_ is seen true.
  Publish();
  playing_.store(true, std::memory_order_release);
}

// The start frame is stored first, so Play can turn a frame already mixed into "now" (0).
void SoundBuffer::PlayAt(int64_t deviceFrame) {
  startFrame_.store(deviceFrame, std::memory_order_release);
  Play();
}

// Frames left until a scheduled start; 0 once it has been reached or when no start is set.
int64_t SoundBuffer::PendingFrames() const {
  return std::max<int64_t>(0, startFrame_.load(std::memory_order_acquire) - device_->FramesMixed());
}

// After the wait, no mix pass that saw playing_ true is still running, so the ring and resampler
// may be changed.
void SoundBuffer::Stop() {
  playing_.store(false, std::memory_order_seq_cst);
  startFrame_.store(0, std::memory_order_release);
  device_->WaitForMixPass();
  needsReset_ = true;
}

// A gain set now replaces any scheduled change. A positive pan lowers only the left channel: pan
// 600 gives left 0.501 and right 1.
void SoundBuffer::ApplyGains() {
  pendingFrame_.store(kNoFrame, std::memory_order_release);
  const float g = GainOfVolume(volume_) * trim_;
  const float left = pan_ > 0 ? GainOfVolume(-pan_) : 1.0f;
  const float right = pan_ < 0 ? GainOfVolume(pan_) : 1.0f;
  gainL_.store(g * left, std::memory_order_relaxed);
  gainR_.store(g * right, std::memory_order_relaxed);
}

void SoundBuffer::SetVolume(int32_t v) {
  volume_ = std::clamp(v, -10000, 0);
  ApplyGains();
  device_->NoteVolume(*this, volume_);
}

void SoundBuffer::SetTrim(float linear) {
  // A trim of zero or below counts as 1.
  trim_ = linear > 0.0f ? linear : 1.0f;
  ApplyGains();
}

void SoundBuffer::SetVolumeAt(int32_t v, int64_t deviceFrame) {
  // A frame already mixed takes effect at once.
  if (deviceFrame <= device_->FramesMixed()) {
    SetVolume(v);
    return;
  }
  volume_ = std::clamp(v, -10000, 0);
  const float g = GainOfVolume(volume_) * trim_;
  pendingL_.store(g * (pan_ > 0 ? GainOfVolume(-pan_) : 1.0f), std::memory_order_relaxed);
  pendingR_.store(g * (pan_ < 0 ? GainOfVolume(pan_) : 1.0f), std::memory_order_relaxed);
  // Stored last with release, so a mixing thread that reads this frame also finds the new
  // pendingL_ and pendingR_. volume_ already shows the new value.
  pendingFrame_.store(deviceFrame, std::memory_order_release);
  device_->NoteVolume(*this, volume_);
}

// Applies the scheduled gains once their frame is at or before frame. Otherwise it does nothing.
void SoundBuffer::TakePendingGains(int64_t frame) {
  int64_t due = pendingFrame_.load(std::memory_order_acquire);
  if (due > frame) return;
  gainL_.store(pendingL_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  gainR_.store(pendingR_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  // A change set meanwhile stays to come.
  pendingFrame_.compare_exchange_strong(due, kNoFrame, std::memory_order_acq_rel);
}

void SoundBuffer::SetPan(int32_t pan) {
  pan_ = std::clamp(pan, -10000, 10000);
  ApplyGains();
}

float SoundBuffer::SampleAt(uint32_t off) const {
  // 8-bit samples are unsigned around 128, scaled by 1/128; 16-bit samples are scaled by 1/32768.
  if (format_.BitsPerSample == 8) return (static_cast<int>(data_[off]) - 128) * (1.0f / 128.0f);
  int16_t s;
  std::memcpy(&s, &data_[off], 2);
  return s * (1.0f / 32768.0f);
}

void SoundBuffer::MixInto(float* out, int frames, int outChannels, int64_t firstFrame) {
  (void)published_.load(std::memory_order_acquire);
  // Not yet at the frame it starts on: nothing, or only the part after it.
  const int64_t start = startFrame_.load(std::memory_order_acquire);
  // With start 1000, firstFrame 900 and 256 frames, the first 100 frames are skipped and 156 are
  // mixed from out + 100 frames.
  if (start > firstFrame) {
    if (start - firstFrame >= frames) return;
    const int skip = static_cast<int>(start - firstFrame);
    out += static_cast<size_t>(skip) * outChannels;
    frames -= skip;
    firstFrame = start;
  }
  // A volume change due within the block splits it at its frame.
  TakePendingGains(firstFrame);
  const int64_t due = pendingFrame_.load(std::memory_order_acquire);
  // With due 1050, firstFrame 1000 and 256 frames, 50 frames use the old gains, the new ones are
  // taken at 1050, and 206 follow. A due frame earlier than firstFrame gives before = 0.
  if (due < firstFrame + frames) {
    const int before = static_cast<int>(std::max<int64_t>(due - firstFrame, 0));
    MixFrames(out, before, outChannels, gainL_.load(std::memory_order_relaxed), gainR_.load(std::memory_order_relaxed));
    TakePendingGains(due);
    out += static_cast<size_t>(before) * outChannels;
    frames -= before;
  }
  MixFrames(out, frames, outChannels, gainL_.load(std::memory_order_relaxed), gainR_.load(std::memory_order_relaxed));
}

void SoundBuffer::MixFrames(float* out, int frames, int outChannels, float gl, float gr) {
  const uint32_t size = Size();
  const uint32_t align = format_.BlockAlign;
  const bool stereo = format_.Channels >= 2;
  uint32_t cur = cursor_.load(std::memory_order_relaxed);

  auto emit = [&](float* o, float l, float r) {
    if (outChannels >= 2) {
      o[0] += l * gl;
      o[1] += r * gr;
    } else {
      o[0] += (l * gl + r * gr) * 0.5f;
    }
  };

  if (!resampler_) {
    // Runs up to the end of the ring, each with the format's own loop.
    int i = 0;
    while (i < frames) {
      // A run stops at the ring's end. With size 4096, cur 4000 and align 4, 24 frames are mixed
      // and the cursor wraps to 0.
      const int run = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(frames - i), (size - cur) / align));
      float* o = out + static_cast<size_t>(i) * outChannels;
      const uint8_t* src = data_.data() + cur;
      if (format_.BitsPerSample == 16) {
        if (stereo)
          MixRun16<true>(src, o, run, outChannels, gl, gr, align);
        else
          MixRun16<false>(src, o, run, outChannels, gl, gr, align);
      } else {
        for (int k = 0; k < run; ++k) {
          const float l = (static_cast<int>(src[k * align]) - 128) * (1.0f / 128.0f);
          const float r = stereo ? (static_cast<int>(src[k * align + 1]) - 128) * (1.0f / 128.0f) : l;
          emit(o + static_cast<size_t>(k) * outChannels, l, r);
        }
      }
      i += run;
      cur += static_cast<uint32_t>(run) * align;
      if (cur >= size) cur = 0;
    }
    cursor_.store(cur, std::memory_order_release);
    return;
  }

  // Resampled: the resampler pulls from its own read position, a little
  // ahead; the cursor shows the frame being heard, from the frames produced.
  const int ch = format_.Channels;
  // heard_ counts source frames, as a fraction. 480 device frames at a ratio of about 1.088 move
  // it about 441 frames, wrapping at the ring's length.
  const uint32_t sizeFrames = size / align;
  long generated = 0;
  while (generated < frames) {
    const size_t want = std::min<size_t>(static_cast<size_t>(frames - generated), srcOut_.size() / ch);
    const size_t got = soxr_output(resampler_, srcOut_.data(), want);
    for (size_t i = 0; i < got; ++i) {
      const float l = srcOut_[i * ch];
      const float r = ch >= 2 ? srcOut_[i * ch + 1] : l;
      emit(out + static_cast<size_t>(generated + static_cast<long>(i)) * outChannels, l, r);
    }
    generated += static_cast<long>(got);
    // When the resampler gives fewer frames than asked, the rest of the block gets nothing from
    // this buffer.
    if (got < want) break;
  }
  heard_ += generated / ratio_;
  if (heard_ >= sizeFrames) heard_ -= sizeFrames;
  cursor_.store(static_cast<uint32_t>(heard_) * align, std::memory_order_release);
}

// Called by soxr inside soxr_output on the mixing thread. It converts frames from feed_ onward to
// float, wraps at the ring's end, and never gives more than srcIn_ holds. The pointer it returns
// is to srcIn_, which the next call overwrites.
size_t SoundBuffer::FeedResampler(void* self, const void** data, size_t frames) {
  auto& b = *static_cast<SoundBuffer*>(self);
  const int ch = b.format_.Channels;
  const uint32_t align = b.format_.BlockAlign;
  const uint32_t bytesPerSample = b.format_.BitsPerSample / 8;
  const uint32_t size = b.Size();
  frames = std::min(frames, b.srcIn_.size() / static_cast<size_t>(ch));
  uint32_t p = b.feed_;
  for (size_t i = 0; i < frames; ++i) {
    b.srcIn_[i * ch] = b.SampleAt(p);
    if (ch >= 2) b.srcIn_[i * ch + 1] = b.SampleAt(p + bytesPerSample);
    p += align;
    if (p >= size) p = 0;
  }
  b.feed_ = p;
  *data = b.srcIn_.data();
  return frames;
}

// ---- OutputDevice ----

OutputDevice::OutputDevice(std::string name, int sampleRate, int channels)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {}

// The compare-exchange claims the first empty slot, so two callers never take the same one.
// attached_ lets AnyPlaying skip the scan when no buffer is attached.
bool OutputDevice::Attach(SoundBuffer* buffer) {
  for (auto& s : slots_) {
    SoundBuffer* expected = nullptr;
    if (s.compare_exchange_strong(expected, buffer)) {
      attached_.fetch_add(1, std::memory_order_seq_cst);
      return true;
    }
  }
  return false;
}

// The slot is emptied first, then the wait ensures no pass still holds the pointer. The wait runs
// even when the buffer was not found.
void OutputDevice::Detach(SoundBuffer* buffer) {
  for (auto& s : slots_) {
    SoundBuffer* expected = buffer;
    if (s.compare_exchange_strong(expected, nullptr)) {
      attached_.fetch_sub(1, std::memory_order_seq_cst);
      break;
    }
  }
  WaitForMixPass();
}

// Sleeps 200 µs at a time while any Mix, MixAdd or AnyPlaying pass is in progress.
void OutputDevice::WaitForMixPass() const {
  while (mixing_.load(std::memory_order_seq_cst) != 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void OutputDevice::NoteUnderrun(int64_t micros) {
  // The length is written before head is published with release, so a reader that acquires head
  // finds it.
  const uint32_t head = underrunHead_.load(std::memory_order_relaxed);
  underrunLengths_[head % kUnderrunRing].store(micros, std::memory_order_relaxed);
  underrunHead_.store(head + 1, std::memory_order_release);
  underruns_.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<int64_t> OutputDevice::TakeUnderruns() {
  std::vector<int64_t> lengths;
  const uint32_t head = underrunHead_.load(std::memory_order_acquire);
  // Lengths overwritten before they were taken are left out.
  if (head - underrunTail_ > static_cast<uint32_t>(kUnderrunRing)) underrunTail_ = head - kUnderrunRing;
  for (; underrunTail_ != head; ++underrunTail_)
    lengths.push_back(underrunLengths_[underrunTail_ % kUnderrunRing].load(std::memory_order_relaxed));
  return lengths;
}

void OutputDevice::NoteSchedulingClass(const std::string& text) {
  // Only the first call is kept. It copies at most the array's size minus one bytes, adds the
  // terminator, and then publishes the flag.
  if (schedulingKnown_.load(std::memory_order_acquire)) return;
  const size_t n = std::min(text.size(), schedulingClass_.size() - 1);
  std::memcpy(schedulingClass_.data(), text.data(), n);
  schedulingClass_[n] = 0;
  schedulingKnown_.store(true, std::memory_order_release);
}

std::string OutputDevice::SchedulingClass() const {
  return schedulingKnown_.load(std::memory_order_acquire) ? std::string(schedulingClass_.data()) : std::string();
}

// A cheap relaxed check first. The exchange takes each request once, so one sleep answers one
// request.
void OutputDevice::HoldIfAsked() {
  if (hold_.load(std::memory_order_relaxed) == 0) return;
  if (const int ms = hold_.exchange(0, std::memory_order_acq_rel); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void OutputDevice::Mix(float* out, unsigned long frames) {
  std::fill(out, out + frames * channels_, 0.0f);
  // The block's first frame, read before MixAdd advances the count, so the receiver is told where
  // the block starts.
  const int64_t first = framesMixed_.load(std::memory_order_relaxed);
  mixing_.fetch_add(1, std::memory_order_seq_cst);
  MixAdd(out, frames);
  // Called while mixing_ is raised, so UstawOdbior can wait for a call in progress to end.
  if (OdbiorMiksu* o = odbior_.load(std::memory_order_seq_cst))
    o->Odbierz(odbiorZrodlo_.load(std::memory_order_relaxed), out, frames, channels_, sampleRate_, first);
  mixing_.fetch_sub(1, std::memory_order_seq_cst);
}

// The receiver is withdrawn and a pass allowed to finish before the source changes. The source is
// stored before the seq_cst store of the receiver, so a pass that loads the new receiver reads the
// matching source.
void OutputDevice::UstawOdbior(OdbiorMiksu* receiver, int source) {
  odbior_.store(nullptr, std::memory_order_seq_cst);
  WaitForMixPass();
  odbiorZrodlo_.store(source, std::memory_order_relaxed);
  odbior_.store(receiver, std::memory_order_seq_cst);
}

// Adds into out without clearing it; Mix clears it first. The block is mixed in chunks of
// kMixChunkFrames, and framesMixed_ advances after each chunk, so scheduled starts and volume
// changes are placed within each chunk.
void OutputDevice::MixAdd(float* out, unsigned long frames) {
  mixing_.fetch_add(1, std::memory_order_seq_cst);
  unsigned long done = 0;
  while (done < frames) {
    const int n = static_cast<int>(std::min<unsigned long>(frames - done, kMixChunkFrames));
    float* o = out + done * channels_;
    const int64_t first = framesMixed_.load(std::memory_order_relaxed);
    for (auto& s : slots_) {
      SoundBuffer* b = s.load(std::memory_order_seq_cst);
      if (b && b->Playing()) b->MixInto(o, n, channels_, first);
    }
    done += static_cast<unsigned long>(n);
    framesMixed_.store(first + n, std::memory_order_release);
  }
  mixing_.fetch_sub(1, std::memory_order_seq_cst);
}

bool OutputDevice::AnyPlaying() {
  // No buffer at all (hours of a render's clock before its first item).
  if (attached_.load(std::memory_order_seq_cst) == 0) return false;
  // mixing_ is raised during the scan, so a Detach waits before a buffer read here can be
  // destroyed.
  mixing_.fetch_add(1, std::memory_order_seq_cst);
  bool playing = false;
  for (auto& s : slots_) {
    SoundBuffer* b = s.load(std::memory_order_seq_cst);
    if (b && b->Playing()) playing = true;
  }
  mixing_.fetch_sub(1, std::memory_order_seq_cst);
  return playing;
}

// Advances the device's frame count as if the frames had been mixed, so scheduled starts and
// volume changes keep their place.
void OutputDevice::CountSilence(unsigned long frames) {
  framesMixed_.store(framesMixed_.load(std::memory_order_relaxed) + static_cast<int64_t>(frames),
                     std::memory_order_release);
}

}  // namespace pelorix
