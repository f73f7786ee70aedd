/*
 * Stops players when the air stays silent. Each Krok estimates the air level from the peaks of
 * what playing channels 1 to 4 are about to sound, each scaled by its level. The silence start is
 * kept in ciszaOd_, and every playing player is stopped once the silence lasts CiszaSekund.
 */
#include "playlist/StraznikCiszy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/DSMixer.h"
#include "core/CodePages.h"
#include "core/SimulatedClock.h"
#include "playlist/Silnik.h"
#include "station/Program.h"

namespace pelorix {

double StraznikCiszy::SzczytKanalu(TDSMixerChannel& k, int ms) {
  SoundBuffer* b = k.Buffer();
  if (b == nullptr || b->Size() == 0) return 0.0;
  const WaveFormat& f = b->Format();
  if (f.BlockAlign == 0) return 0.0;
  // For example, 16-bit stereo at 44100 Hz is 176400 B/s, so 50 ms is 8820 bytes. That is a whole
  // number of 4-byte blocks, capped at the buffer size.
  uint32_t n = static_cast<uint32_t>(uint64_t{f.AvgBytesPerSec} * static_cast<uint64_t>(ms) / 1000);
  n = std::min(n - n % f.BlockAlign, b->Size());
  const uint8_t* d = b->Data();
  const uint32_t size = b->Size();
  uint32_t pos = b->PlayCursor() % size;
  int peak = 0;
  if (f.BitsPerSample == 8) {
    // 8-bit samples are unsigned around 128. They are scaled by 256 to the 16-bit range so both
    // formats share the same full scale.
    for (uint32_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(d[(pos + i) % size]) - 128) * 256);
  } else {
    // 16-bit samples are read little-endian from an even offset, wrapping around the end of the
    // ring buffer.
    pos -= pos % 2;
    for (uint32_t i = 0; i + 1 < n; i += 2) {
      const uint32_t o = (pos + i) % size;
      const int16_t s = static_cast<int16_t>(static_cast<uint16_t>(d[o] | (d[(o + 1) % size] << 8)));
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
  }
  return peak / 32768.0;
}

double StraznikCiszy::PoziomAnteny() {
  double suma = 0.0;
  for (int n = 1; n <= 4; ++n) {
    if (!s_.Gra(n)) continue;
    TDSMixerChannel& k = s_.Kanal(n);
    suma += SzczytKanalu(k, 50) * GainOfVolume(k.Volume) * k.Trim;
  }
  return suma;
}

void StraznikCiszy::Krok() {
  const UstawieniaSystemu& u = p_.Konfiguracja.System;
  const int64_t teraz = ToEpochMs(p_.Zegar.Now());
  bool gra = false, czeka = false;
  for (int n = 1; n <= 4; ++n) {
    if (!s_.Gra(n)) continue;
    gra = true;
    // A start due on its exact sample has not sounded yet: it is not silence.
    if (s_.Kanal(n).Waiting()) czeka = true;
  }
  // The threshold converts dB to linear: -40 dB gives 0.01. Any reason to stop watching clears the
  // silence start.
  if (u.CiszaSekund <= 0 || !s_.TrybAutomat || !gra || czeka ||
      PoziomAnteny() >= std::pow(10.0, u.CiszaPoziomdB / 20.0)) {
    ciszaOd_ = -1;
    return;
  }
  // The first silent tick only records when the silence began.
  if (ciszaOd_ < 0) {
    ciszaOd_ = teraz;
    return;
  }
  const int64_t trwa = teraz - ciszaOd_;
  if (trwa < int64_t{u.CiszaSekund} * 1000) return;
  // Cleared before stopping, so the next silence is timed from zero.
  ciszaOd_ = -1;
  for (int n = 1; n <= 4; ++n) {
    if (!s_.Gra(n)) continue;
    const MIXMagnetType& m = s_.Odtwarzacz(n);
    char sekundy[32];
    std::snprintf(sekundy, sizeof sekundy, "%.1f", static_cast<double>(trwa) / 1000.0);
    std::string linia = T("Cisza na antenie przez ") + sekundy + T(" s: zatrzymano odtwarzacz ") +
                        std::to_string(n);
    if (m.PozycjaListy > 0) linia += T(", pozycja ") + std::to_string(m.PozycjaListy);
    linia += " (" + m.Sygnal.Nazwa + ")";
    p_.Log.ZapiszLog(linia);
    s_.ZatrzymajOdtwarzacz(n);
  }
}

}  // namespace pelorix
