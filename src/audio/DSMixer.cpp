/*
 * TDSMixer holds one output device and the list of its channels. Each TDSMixerChannel registers
 * itself in that list, owns a file reader and a looping SoundBuffer, and on each timer tick copies
 * file data into the part of the buffer the play cursor has passed. Every block written is logged
 * in TPositionTimes with its file times, so PositionExact can turn the play cursor back into a
 * file time. When the file runs out, EndPos marks the first byte without data and silence fills
 * the rest. Once the cursor comes within EndMargin of that mark EndArmed is set, and a later tick
 * that finds the cursor past it stops the channel.
 */
#include "audio/DSMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/SimulatedClock.h"

namespace pelorix {

// ---- TDSMixer ----

TDSMixer::TDSMixer(ClockPort& clock, AudioBackend& backend) : clock_(clock), backend_(backend) {}

TDSMixer::~TDSMixer() {
  Close();
  // Surviving channels are detached so that their destructors leave the list alone; their
  // CreateBuffer then raises NoDriver.
  for (TDSMixerChannel* c : channels_) c->mixer_ = nullptr;
}

// A rate out of range is clamped: 50 becomes 100 and 200000 becomes 100000.
void TDSMixer::SetFrequency(int hz) { frequency_ = std::clamp(hz, 100, 100000); }

void TDSMixer::SetDevice(int index) {
  if (index >= 0 && index < static_cast<int>(backend_.OutputDevices().size())) deviceIndex_ = index;
}

void TDSMixer::Close() {
  for (TDSMixerChannel* c : channels_) c->CloseBuffer();
  device_.reset();
}

void TDSMixer::OpenDevice() {
  // A lost device is dropped, together with every channel's buffer, before a new one opens.
  if (device_ && device_->Lost()) DropLostDevice();
  if (device_) return;
  if (!Enabled) throw EDirectXError(kodywyjscia::NoDriver);
  device_ = backend_.OpenOutput(deviceIndex_, frequency_);
}

void TDSMixer::Reopen() {
  Close();
  if (!Enabled) throw EDirectXError(kodywyjscia::NoDriver);
  device_ = backend_.OpenOutputAnew(deviceIndex_, frequency_);
}

bool TDSMixer::DropLostDevice() {
  if (!device_ || !device_->Lost()) return false;
  Close();
  return true;
}

// ---- TPositionTimes ----

void TPositionTimes::Clear() {
  // With every entry marked unused, TimeAt's backward walk stops at once.
  used_.fill(false);
  next_ = 0;
}

void TPositionTimes::Add(uint32_t startPos, uint32_t endPos, int64_t timeStart, int64_t timeEnd) {
  if (timeEnd < timeStart) throw std::logic_error("Internal Error: Time Start higher then Time End");
  if (startPos >= endPos) throw std::logic_error("Internal Error: Position Start not inferior to Position End");
  // After 50 adds the ring overwrites its oldest entry.
  entries_[next_] = Entry{startPos, endPos, timeStart, timeEnd};
  used_[next_] = true;
  next_ = (next_ + 1) % kEntries;
}

int64_t TPositionTimes::TimeAt(uint32_t p) const {
  for (int k = 1; k <= kEntries; ++k) {
    // Walks back from the newest entry, so a byte rewritten by a later refill maps to its newest
    // time; the first unused slot ends the search.
    const int i = (next_ - k + kEntries) % kEntries;
    if (!used_[i]) break;
    const Entry& e = entries_[i];
    if (e.StartPos <= p && p < e.EndPos) {
      // Linear interpolation: byte 1000 of an entry spanning bytes 0 to 4000 with times 0 to 40000
      // gives 0.25 * 40000 = 10000.
      const double frac = static_cast<double>(p - e.StartPos) / (e.EndPos - e.StartPos);
      return e.TimeStart + std::llround(frac * static_cast<double>(e.TimeEnd - e.TimeStart));
    }
  }
  throw std::logic_error("Internal Error: unable to GetPosTime");
}

// ---- TDSMixerChannel ----

TDSMixerChannel::TDSMixerChannel(TDSMixer& mixer) : mixer_(&mixer) {
  mixer.channels_.push_back(this);
  // Ticks every kTimerInterval ms on the mixer's clock and stays disabled until Start.
  timer_ = Timer(mixer.clock_, kTimerInterval, [this] { Tick(); });
  timer_.SetEnabled(false);
}

TDSMixerChannel::~TDSMixerChannel() {
  // The timer is reset first so that no tick runs during destruction; errors from CloseFile are
  // swallowed because a destructor must not throw.
  timer_.Reset();
  try {
    CloseFile();
  } catch (...) {
  }
  // mixer_ is null once the mixer's destructor has run, and then there is no list to leave.
  if (mixer_) std::erase(mixer_->channels_, this);
}

int64_t TDSMixerChannel::TickCount() const {
  // Refill pacing uses the mixer's clock in epoch ms, or 0 when the channel is detached.
  return mixer_ ? ToEpochMs(mixer_->clock_.Now()) : 0;
}

void TDSMixerChannel::CloseBuffer() {
  if (buffer_) {
    Stop();
    buffer_.reset();
  }
  Playing = 0;
  Filled = 0;
  EndArmed = 0;
  WritePos = 0;
  // -1 means the end of the file has not been written into the buffer yet.
  EndPos = -1;
}

void TDSMixerChannel::CloseFile() {
  CloseBuffer();
  reader_.reset();
  FileName.clear();
  StartMs = 0;
  EndMs = 0;
}

void TDSMixerChannel::Open(const std::string& path) {
  CloseBuffer();
  CloseFile();
  if (path.empty()) return;
  // The reader overload closes everything again before taking the new reader.
  Open(std::make_unique<TAudioFileReader>(path));
}

void TDSMixerChannel::Open(std::unique_ptr<TAudioFileReader> reader) {
  CloseBuffer();
  CloseFile();
  if (!reader) return;
  const std::string path = reader->FileName();
  const WaveFormat& f = reader->Format();
  // A duration under one ms counts as empty.
  LengthMs = reader->Duration() / kJednostekNaMs;
  if (LengthMs == 0) throw std::runtime_error("Audio file is empty.");
  if (f.Channels != 1 && f.Channels != 2) throw std::runtime_error("Invalid number of channels.");
  if (f.BitsPerSample != 8 && f.BitsPerSample != 16) throw std::runtime_error("Invalid number of bits per sample.");
  SampleRate = f.SamplesPerSec;
  Channels = f.Channels;
  Bits = f.BitsPerSample;
  BlockAlign = f.BlockAlign;
  reader_ = std::move(reader);
  // CloseFile has just zeroed StartMs and EndMs, so these calls set the reader to the whole file.
  SetStartMs(StartMs);
  SetEndMs(EndMs);
  FileName = path;
}

void TDSMixerChannel::CreateBuffer() {
  if (!reader_) throw std::runtime_error("No file opened");
  if (!mixer_) throw EDirectXError(kodywyjscia::NoDriver);
  const WaveFormat& f = reader_->Format();
  // 4000 ms of bytes, rounded down to whole frames. For 16-bit stereo at 44100 Hz that is 705600
  // bytes, and EndMargin, 40% of it, is 282240.
  BufferBytes = static_cast<uint32_t>(static_cast<uint64_t>(f.AvgBytesPerSec) * BufferMs / 1000);
  BufferBytes -= BufferBytes % f.BlockAlign;
  EndMargin = static_cast<uint32_t>(static_cast<uint64_t>(BufferBytes) * 40 / 100);
  mixer_->OpenDevice();
  buffer_ = std::make_unique<SoundBuffer>(mixer_->device_, f, BufferBytes);
  buffer_->Label = Nazwa;
  buffer_->SetVolume(Volume);
  buffer_->SetPan(Pan);
  buffer_->SetTrim(Trim);
  times_.Clear();
}

// The caller keeps o + n within BufferBytes, so a region never wraps. Data is read until the file
// ends, and silence follows it.
void TDSMixerChannel::FillRegion(uint32_t o, uint32_t n) {
  uint8_t* data = buffer_->Data();
  while (n > 0) {
    if (EndPos == -1) {
      uint32_t b = 0;
      try {
        b = reader_->Read(data + o, n);
      } catch (const EAudioReadError&) {
        // A file that cannot be decoded further ends here, as at its end.
        b = 0;
      }
      if (b > 0) {
        times_.Add(o, o + b, reader_->SampleStart, reader_->SampleEnd);
        n -= b;
      }
      // A short read means the file or the window ended. EndPos becomes the byte after the last
      // data, later calls take the silence branch, and the reader is rewound.
      if (n > 0) {
        EndPos = o + b;
        try {
          reader_->Seek(0);
        } catch (const EAudioReadError&) {
        }
      }
      o += b;
      continue;
    }
    std::fill(data + o, data + o + n, static_cast<uint8_t>(Bits == 8 ? 128 : 0));
    // Silence maps to a constant time, the end of the last block, so the reported position holds
    // there.
    times_.Add(o, o + n, reader_->SampleEnd, reader_->SampleEnd);
    break;
  }
  buffer_->Publish();
}

void TDSMixerChannel::Refill() {
  if (!buffer_) CreateBuffer();
  // The first fill loads the whole buffer; later fills load only what the cursor has played since
  // WritePos.
  if (Filled == 0) {
    FillRegion(0, BufferBytes);
    Filled = 1;
    return;
  }
  const uint32_t p = buffer_->PlayCursor();
  // The cursor has wrapped. With BufferBytes 1000, WritePos 800 and cursor 200, bytes 800 to 1000
  // and then 0 to 200 are filled; an unmoved cursor fills nothing.
  if (p < WritePos) {
    FillRegion(WritePos, BufferBytes - WritePos);
    if (p > 0) FillRegion(0, p);
  } else if (p > WritePos) {
    FillRegion(WritePos, p - WritePos);
  }
  WritePos = p;
}

uint32_t TDSMixerChannel::DistanceToEnd(uint32_t p) const {
  // The bytes the cursor still has to play to reach EndPos around the ring, from 1 to BufferBytes.
  // With BufferBytes 1000, EndPos 100 and cursor 900 this is 200; a cursor exactly on EndPos
  // counts as a full turn.
  int64_t d = EndPos - static_cast<int64_t>(p);
  if (d <= 0) d += BufferBytes;
  return static_cast<uint32_t>(d);
}

bool TDSMixerChannel::HandleLostDevice() {
  if (!mixer_ || !buffer_ || !buffer_->Device().Lost()) return false;
  mixer_->DropLostDevice();
  CloseBuffer();
  return true;
}

void TDSMixerChannel::Tick() {
  try {
    if (!buffer_ || HandleLostDevice()) return;
    // Once armed, a distance above EndMargin means the cursor has passed EndPos and the distance
    // jumped to nearly a full turn, so playback stops.
    if (EndArmed && DistanceToEnd(buffer_->PlayCursor()) > EndMargin) {
      Stop();
      return;
    }
    const int64_t now = TickCount();
    // A clock set back does not hold refills up.
    if (now - LastRefillTick >= kTimerInterval || now < LastRefillTick) {
      LastRefillTick = now;
      // Arming is judged from the cursor as it stands before this refill.
      if (EndPos != -1 && DistanceToEnd(buffer_->PlayCursor()) <= EndMargin) EndArmed = 1;
      Refill();
    }
  } catch (...) {
    // The refill clock swallows what a tick raises.
  }
}

void TDSMixerChannel::Play() { Start(-1); }

void TDSMixerChannel::PlayIn(double ms) {
  if (Playing == 1) return;
  if (ms <= 0) {
    Start(-1);
    return;
  }
  if (buffer_ && buffer_->Device().Lost()) HandleLostDevice();
  if (!buffer_) CreateBuffer();
  const OutputDevice& d = buffer_->Device();
  // The start frame is FramesMixed plus the delay in frames: 250 ms at 48000 Hz adds 12000.
  Start(d.FramesMixed() + static_cast<int64_t>(std::llround(ms * d.SampleRate() / 1000.0)));
}

void TDSMixerChannel::Start(int64_t atFrame) {
  if (Playing == 1) return;
  if (buffer_ && buffer_->Device().Lost()) HandleLostDevice();
  if (!buffer_) CreateBuffer();
  if (Filled == 0) {
    FillRegion(0, BufferBytes);
    Filled = 1;
    // When the data already ends within reach (a short file, or a start near
    // the end), the end is watched from the first tick on; otherwise the
    // cursor could pass it before any refill noticed it, and the channel
    // would go on playing silence for a whole turn of the buffer.
    if (EndPos != -1 && (EndPos == buffer_->PlayCursor() || DistanceToEnd(buffer_->PlayCursor()) <= EndMargin))
      EndArmed = 1;
  }
  if (atFrame >= 0)
    buffer_->PlayAt(atFrame);
  else
    buffer_->Play();
  Playing = 1;
  timer_.SetEnabled(true);
}

double TDSMixerChannel::LatencyMs() { return buffer_ ? buffer_->Device().OutputLatency() * 1000.0 : 0.0; }

void TDSMixerChannel::Stop() {
  if (!buffer_) return;
  timer_.SetEnabled(false);
  buffer_->Stop();
  Playing = 0;
  // Cursor and reader are rewound together with Filled set to 0, so the next Start refills the
  // whole buffer from the reader's start time, since Seek clamps 0 up to it.
  buffer_->SetPlayCursor(0);
  WritePos = 0;
  if (reader_) {
    // Stopping must not fail (it runs from destructors too); a file that
    // cannot seek is read on from where it stands.
    try {
      reader_->Seek(0);
    } catch (const EAudioReadError&) {
    }
  }
  Filled = 0;
  EndPos = -1;
  EndArmed = 0;
}

int64_t TDSMixerChannel::Position() { return static_cast<int64_t>(std::floor(PositionExact())); }

double TDSMixerChannel::PositionExact() {
  if (buffer_ && Filled) {
    const OutputDevice& d = buffer_->Device();
    const double waiting = static_cast<double>(buffer_->PendingFrames()) * 1000.0 / d.SampleRate();
    // The file time of the byte under the play cursor, less the ms a delayed start still waits and
    // the output latency. A cursor time of 10000 ms with nothing pending and 20 ms latency gives
    // 9980.
    return static_cast<double>(times_.TimeAt(buffer_->PlayCursor())) / kJednostekNaMs - waiting -
           d.OutputLatency() * 1000.0;
  }
  // Without a filled buffer the reader's position is used, truncated to whole ms.
  return reader_ ? static_cast<double>(reader_->Position() / kJednostekNaMs) : 0.0;
}

void TDSMixerChannel::SetPosition(int64_t ms) {
  if (!reader_) return;
  Stop();
  // Stop has rewound the reader, so this Seek must come after it; the next Start fills from here.
  reader_->Seek(ms * kJednostekNaMs);
}

void TDSMixerChannel::SetStartMs(int64_t ms) {
  StartMs = ms;
  if (!reader_) return;
  reader_->SetStartTime(ms * kJednostekNaMs);
  if (EndMs > 0) SetEndMs(EndMs);  // the length runs from the new start
}

void TDSMixerChannel::SetEndMs(int64_t ms) {
  EndMs = ms;
  if (!reader_) return;
  // The reader gets EndMs minus StartMs, at least 1 ms: a start of 2000 and an end of 5000 give
  // 3000 ms. An EndMs of 0 leaves the length open-ended.
  reader_->SetLength(ms > 0 ? std::max<int64_t>(ms - StartMs, 1) * kJednostekNaMs : 0);
}

void TDSMixerChannel::SetTrim(float linear) {
  // A zero or negative trim falls back to 1.
  Trim = linear > 0.0f ? linear : 1.0f;
  if (buffer_) buffer_->SetTrim(Trim);
}

void TDSMixerChannel::SetVolume(int32_t v) {
  Volume = v;
  if (buffer_) buffer_->SetVolume(v);
}

void TDSMixerChannel::SetVolumeIn(int32_t v, double ms) {
  if (ms <= 0 || !buffer_) {
    SetVolume(v);
    return;
  }
  // Volume records the target at once, although it sounds only later.
  Volume = v;
  const OutputDevice& d = buffer_->Device();
  buffer_->SetVolumeAt(v, d.FramesMixed() + static_cast<int64_t>(std::llround(ms * d.SampleRate() / 1000.0)));
}

void TDSMixerChannel::SetPan(int32_t pan) {
  Pan = pan;
  if (buffer_) buffer_->SetPan(pan);
}

}  // namespace pelorix
