// The description window's pre-listening on the PFL output and the ticks
// that follow it.
#include "recordings/OpisNagr.h"

#include <exception>

#include "audio/LevelCurves.h"
#include "audio/Outputs.h"
#include "station/Program.h"
#include "recordings/TimeTexts.h"

namespace pelorix {
namespace {

// Pre-listening tick, and also the step by which the count-in advances the cursor.
constexpr int kPlayTimerMs = 30;

// mm:ss.mmm of a time.
std::string Mmssmmm(int64_t ms) { return TimeToText(ms, 4); }

}  // namespace

void OpisNagr::PrzelaczOdsluch() {
  if (odsluch_)
    StopOdsluchu();
  else
    StartOdsluchu();
}

// The file is reopened only when its name differs from the channel's, so repeated starts reuse it.
// Without a channel or a file, odsluch_ still becomes true and the timer moves the cursor
// silently.
void OpisNagr::StartOdsluchu() {
  if (odsluch_) return;
  plikOtwarty_ = false;
  if (channel_) {
    try {
      const auto native = fileFound_ ? p_.Dyski().Resolve(path_) : std::nullopt;
      if (native) {
        if (channel_->FileName != native->string()) channel_->Open(native->string());
        plikOtwarty_ = !channel_->FileName.empty();
      } else {
        channel_->CloseFile();
      }
    } catch (const std::exception& e) {
      // Clearing the name makes the next start try to open the file again.
      channel_->FileName.clear();
      p_.Dlg.PokazBlad(e.what(), path_);
    }
  }
  odsluch_ = true;
  playTimer_ = Timer(p_.Zegar, kPlayTimerMs, [this] { PlayTimerTick(); });
}

// The window is notified only when pre-listening was running, and the channel is rewound to 0.
void OpisNagr::StopOdsluchu() {
  const bool was = odsluch_;
  playTimer_.Reset();
  odsluch_ = false;
  if (channel_) {
    try {
      channel_->Stop();
      if (!channel_->FileName.empty()) channel_->SetPosition(0);
    } catch (const std::exception&) {
    }
  }
  if (was) Powiadom();
}

// Silence outside [NewStart, NewEnd), a rising curve from NewStart to FadeIn, a falling curve from
// FadeOut to NewEnd, and full level in between.
int32_t OpisNagr::PoziomOdsluchu(int64_t t) const {
  if (t < z_.NewStart || t >= z_.NewEnd) return kPoziomCisza;
  if (t < z_.FadeIn) return PoziomZaniku(Zanik::Narastanie, t, z_.NewStart, z_.FadeIn, 0);
  if (t >= z_.FadeOut) return PoziomZaniku(Zanik::Wygaszanie, t, z_.FadeOut, z_.NewEnd, 0);
  return kPoziomPelny;
}

void OpisNagr::PlayTimerTick() {
  if (!odsluch_) return;
  try {
    const bool gra = channel_ && channel_->Playing != 0;
    if (gra) {
      cursor_ = channel_->Position();
    } else {
      // Example: with NewStart 5000, a cursor at 4990 moves to 5020 and is pulled back to 5000.
      const int64_t before = cursor_;
      cursor_ += kPlayTimerMs;
      // A count-in that reaches the new beginning starts exactly there.
      if (before < z_.NewStart && cursor_ >= z_.NewStart) cursor_ = z_.NewStart;
    }
    // Playback starts when the channel is idle, a file is open and the cursor is inside [NewStart,
    // NewEnd). The level is set to silence before the curve's level.
    if (!gra && plikOtwarty_ && z_.NewStart <= cursor_ && cursor_ < z_.NewEnd) {
      channel_->SetPosition(cursor_);
      channel_->SetVolume(kPoziomCisza);
      // The curve's level from the first sample, so a start inside a fade
      // does not sound at full level until the next tick.
      channel_->SetVolume(PoziomOdsluchu(cursor_ + kPlayTimerMs / 2));
      channel_->Play();
    } else if (gra) {
      // The level for the middle of the coming tick.
      const int32_t level = PoziomOdsluchu(cursor_ + kPlayTimerMs / 2);
      if (channel_->Volume != level) channel_->SetVolume(level);
    }
    // Also stops a running channel once its position reaches NewEnd.
    if (cursor_ >= z_.NewEnd) StopOdsluchu();
  } catch (const std::exception&) {
    StopOdsluchu();
  }
}

// Pozycja changes only for a cursor within 0..total_, so a negative count-in keeps the previous
// text. Example: Intro 12345 with NewStart 0 gives "00:12.345", cut to "00:12.3".
bool OpisNagr::WykresTimerTick() {
  Etykiety e = etykiety_;
  if (cursor_ >= 0 && cursor_ <= total_) e.Pozycja = Mmssmmm(cursor_);
  const auto seven = [](int64_t v) { return v < 0 ? std::string("00:00.0") : Mmssmmm(v).substr(0, 7); };
  e.Intro = seven(int64_t{z_.Intro} - z_.NewStart);
  e.Outro = seven(int64_t{z_.NewEnd} - z_.Outro);
  const int64_t all = int64_t{z_.NewEnd} - z_.NewStart;
  e.Calosc = all < 0 ? std::string("00:00.000") : Mmssmmm(all);
  const bool changed = e.Intro != etykiety_.Intro || e.Pozycja != etykiety_.Pozycja || e.Calosc != etykiety_.Calosc ||
                       e.Outro != etykiety_.Outro;
  etykiety_ = e;
  return changed;
}

}  // namespace pelorix
