/*
 * Finds the highest and lowest sample over a range of a 16-bit recording and rewrites that range
 * with a gain that brings the peak to 32766. The file is read in 8192-sample blocks under a
 * progress window that can be interrupted. MaximizeFile checks playability, the drive and the
 * sample format, reads the description, then calls MaximizeLevel. MaximizeLevel runs FindPeak and
 * calls ApplyGain only when the level is below -0.01 dB and the file is writable. FindPeak and
 * ApplyGain each open the file themselves, clamp the range with RangeOf and report any error in a
 * dialog.
 */
#include "recordings/LevelAnalysis.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/BinaryFile.h"
#include "recordings/Descriptions.h"
#include "recordings/NativePath.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// 8192 samples are 16384 bytes per read.
constexpr int64_t kBlock = 8192;  // samples

struct Range {
  int64_t Start = 0;  // in words
  int64_t Count = 0;
  int64_t Blocks = 0;
  int64_t Remainder = 0;
};

// The start is no earlier than DanePocz, the end no later than to, DaneKon or the file's length,
// and Count is never negative. Example: from 0, DanePocz 22, to 100000, DaneKon 90000 and
// fileWords 95000 give Start 22, Count 89978, Blocks 10 and Remainder 8058.
Range RangeOf(const SygnalType& s, int32_t from, int32_t to, int64_t fileWords) {
  Range r;
  r.Start = std::max<int64_t>(from, s.DanePocz);
  const int64_t end = std::min<int64_t>({to, s.DaneKon, fileWords});
  r.Count = std::max<int64_t>(0, end - r.Start);
  r.Blocks = r.Count / kBlock;
  r.Remainder = r.Count % kBlock;
  return r;
}

// A signed little-endian 16-bit sample.
int16_t SampleAt(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Updates sz in place, so the extremes carry over across blocks.
void Scan(const std::vector<unsigned char>& data, int64_t samples, Szczyt& sz) {
  for (int64_t i = 0; i < samples; ++i) {
    const int32_t v = SampleAt(&data[static_cast<size_t>(i * 2)]);
    sz.Najwyzsza = std::max(sz.Najwyzsza, v);
    sz.Najnizsza = std::min(sz.Najnizsza, v);
  }
}

// Rescales in place, rounding to the nearest integer and clamping to the 16-bit range so that loud
// samples saturate instead of wrapping.
void Amplify(std::vector<unsigned char>& data, int64_t samples, float gain) {
  for (int64_t i = 0; i < samples; ++i) {
    unsigned char* p = &data[static_cast<size_t>(i * 2)];
    const double v = std::nearbyint(double{gain} * SampleAt(p));
    const int16_t out = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    PutLe16(p, static_cast<uint16_t>(out));
  }
}

// Read-only only when no write bit is set for user, group or other. A failing stat counts as
// writable.
bool IsReadOnly(const fs::path& native) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string LevelText(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%5.1f", level);
  return text;
}

}  // namespace

// 20*log10(peak) - 90.31: 32767 gives about -0.001 dB and 16384 gives about -6.02 dB. A peak of 0
// gives 0.0.
double PeakLevel(int64_t peak) { return peak > 0 ? 20.0 * std::log10(static_cast<double>(peak)) - 90.31 : 0.0; }

// Przerwano is set when the file cannot be opened, the user stops, or a read or close fails.
Szczyt FindPeak(Program& p, const SygnalType& s, int32_t from, int32_t to) {
  Szczyt sz;
  fs::path native;
  BinaryFile f;
  uint16_t result = NativeRecordingPath(p, s.Adres, native);
  if (result == 0) result = f.Open(native, BinaryFile::ReadOnly);
  if (result != 0) {
    p.Dlg.PokazBladKod(result, "", s.Adres);
    sz.Przerwano = true;
    return sz;
  }
  const Range r = RangeOf(s, from, to, f.Size() / 2);
  std::vector<unsigned char> data(static_cast<size_t>(kBlock * 2));
  // Progress counts whole blocks only; the remainder is read after the bar is full.
  p.Dlg.StanRazem = static_cast<double>(r.Blocks);
  p.Dlg.StanStart(T("Szukanie maksymalnego poziomu nagrania"), "Przerwij", true);
  int64_t pos = r.Start * 2;
  for (int64_t b = 0; b < r.Blocks && result == 0; ++b) {
    result = f.ReadAt(pos, data.data(), data.size());
    if (result != 0) break;
    Scan(data, kBlock, sz);
    pos += kBlock * 2;
    p.Dlg.StanPostep(static_cast<double>(b + 1));
    if (p.Dlg.StanPrzerwij()) {
      sz.Przerwano = true;
      break;
    }
  }
  // The remainder is skipped after a stop or an error, so a partial scan is never reported as
  // complete.
  if (!sz.Przerwano && result == 0 && r.Remainder > 0) {
    result = f.ReadAt(pos, data.data(), static_cast<size_t>(r.Remainder * 2));
    if (result == 0) Scan(data, r.Remainder, sz);
  }
  p.Dlg.StanKoniec();
  // The file is always closed; a close error is reported only when nothing failed before it.
  const uint16_t closed = f.Close();
  if (result == 0) result = closed;
  if (result != 0) {
    p.Dlg.PokazBladKod(result, "", s.Adres);
    sz.Przerwano = true;
  }
  return sz;
}

// Each block is read, amplified and written back at the same position, so an interrupted run
// leaves the part already done louder.
void ApplyGain(Program& p, const SygnalType& s, int32_t from, int32_t to, float gain) {
  fs::path native;
  BinaryFile f;
  uint16_t result = NativeRecordingPath(p, s.Adres, native);
  if (result == 0) result = f.Open(native, BinaryFile::ReadWrite);
  if (result != 0) {
    p.Dlg.PokazBladKod(result, "", s.Adres);
    return;
  }
  const Range r = RangeOf(s, from, to, f.Size() / 2);
  std::vector<unsigned char> data(static_cast<size_t>(kBlock * 2));
  const std::string title = T("Wzmacnianie nagrania");
  p.Dlg.StanRazem = static_cast<double>(r.Blocks);
  p.Dlg.StanStart(title, "Przerwij", true);
  // Asked when "Przerwij" was pressed: true to stop.
  auto stopAsked = [&](int64_t done) {
    if (!p.Dlg.StanPrzerwij()) return false;
    // Two beeps, only when the loudspeaker setting is on, before the confirmation question.
    if (p.Konfiguracja.Nastawy.CzyGlosnik) {
      p.Operator.Beep();
      p.Operator.Beep();
    }
    const int answer = p.Dlg.PokazDecyzja(T("Przerwanie spowoduje, że część nagrania będzie głośniejsza !"),
                                          T("Czy na pewno przerwać wzmacnianie ?"), 2);
    // Any answer other than kKodNie stops the run.
    if (answer != kKodNie) return true;
    // Going on: the window is shown afresh, with no press pending.
    p.Dlg.StanStart(title, "Przerwij", true);
    p.Dlg.StanPostep(static_cast<double>(done));
    return false;
  };
  int64_t pos = r.Start * 2;
  bool stopped = false;
  for (int64_t b = 0; b < r.Blocks; ++b) {
    result = f.ReadAt(pos, data.data(), data.size());
    if (result != 0) break;
    Amplify(data, kBlock, gain);
    result = f.WriteAt(pos, data.data(), data.size());
    if (result != 0) break;
    pos += kBlock * 2;
    p.Dlg.StanPostep(static_cast<double>(b + 1));
    if (stopAsked(b + 1)) {
      stopped = true;
      break;
    }
  }
  if (!stopped && result == 0 && r.Remainder > 0) {
    const size_t bytes = static_cast<size_t>(r.Remainder * 2);
    result = f.ReadAt(pos, data.data(), bytes);
    if (result == 0) {
      Amplify(data, r.Remainder, gain);
      result = f.WriteAt(pos, data.data(), bytes);
    }
  }
  p.Dlg.StanKoniec();
  const uint16_t closed = f.Close();
  if (result == 0) result = closed;
  if (result != 0) p.Dlg.PokazBladKod(result, "", s.Adres);
}

void MaximizeLevel(Program& p, const SygnalType& s, int32_t from, int32_t to) {
  fs::path native;
  if (NativeRecordingPath(p, s.Adres, native) != 0) return;
  {
    BinaryFile f;
    if (f.Open(native, BinaryFile::ReadOnly) != 0) return;
    // A data start at or past the end of the file leaves nothing to scan.
    if (int64_t{s.DanePocz} >= f.Size() / 2) return;
  }
  const Szczyt sz = FindPeak(p, s, from, to);
  if (sz.Przerwano) return;
  // A lowest sample of -32768 counts as 32767.
  const int64_t low = sz.Najnizsza == -32768 ? 32767 : -int64_t{sz.Najnizsza};
  const int64_t peak = std::max<int64_t>(sz.Najwyzsza, low);
  if (peak >= INT32_MAX || peak < 0) {
    // No sample lay in the range: there is nothing to measure.
    p.Dlg.PokazInfo(T("Nie ma nagrania - cisza"), "");
    return;
  }
  // A peak of 16383 gives a gain of about 2.0 and a level of -6.02 dB, so the gain is applied.
  // Peaks of 32766 and 32767 measure about -0.001 dB, which is above -0.01, so they are reported
  // as fully driven.
  const float gain = peak == 0 ? 0.0f : 32766.0f / static_cast<float>(peak);
  const double level = PeakLevel(peak);
  if (gain == 0.0f) {
    p.Dlg.PokazInfo(T("Nie ma nagrania - cisza"), "");
  } else if (level <= -0.01) {
    if (IsReadOnly(native))
      p.Dlg.PokazInfo(T("Maksymalny poziom nagrania: ") + LevelText(level) + " dB",
                      T("Nie można wzmocnić - zbiór tylko do odczytu."));
    else
      ApplyGain(p, s, from, to, gain);
  } else {
    p.Dlg.PokazInfo(T("Nagranie jest w pełni wysterowane"), "");
  }
}

void MaximizeFile(Program& p, const std::string& path) {
  if (!CheckPlayable(p, path)) return;
  const char drive = DriveOf(path);
  const UstawieniaKatalogu& k = p.Konfiguracja.Katalogi;
  // A file on a lettered drive that is not local is refused unless network playing is on.
  if (drive != 0 && !k.DyskLokalny(drive) && !k.CzyGranieSiec) {
    p.Dlg.PokazBlad(T("Można maksymalizować nagrania tylko z dysku lokalnego (do ") + std::string(1, k.DyskOstatni) +
                        ":)",
                    "");
    return;
  }
  // Files other than WAV are passed over without a message.
  if (UpperAscii(ExtensionOf(path)) != ".WAV") return;
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  s.Nazwa = FileNameOf(path);
  ReadDescription(p, s, true);
  // The gain is written into 16-bit PCM samples only; other WAV files play
  // but are not rewritten.
  if (s.FormatWAV != kWavPcm || s.Bity != 16) {
    p.Dlg.PokazBlad(T("Program obsługuje tylko zbiory 16 bitowe"), "");
    return;
  }
  // The whole data range of the file is maximized.
  MaximizeLevel(p, s, s.DanePocz, s.DaneKon);
}

}  // namespace pelorix
