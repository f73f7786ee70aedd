#include "recordings/TimeTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ClockPort.h"
#include "recordings/Rounding.h"

namespace pelorix {
namespace {

std::string Format(const char* pattern, auto... values) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, pattern, values...);
  return n > 0 ? std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1)) : std::string();
}

// A group of decimal digits, spaces around it allowed; an empty group is
// allowed only where the caller says so. -1 when not a number.
int64_t Group(std::string_view g, bool emptyIsZero) {
  while (!g.empty() && g.front() == ' ') g.remove_prefix(1);
  while (!g.empty() && g.back() == ' ') g.remove_suffix(1);
  if (g.empty()) return emptyIsZero ? 0 : -1;
  if (g.size() > 9) return -1;
  int64_t v = 0;
  for (char c : g) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Up to three groups separated by sep; the count, or 4 when there are more.
size_t Split(std::string_view s, char sep, std::string_view (&parts)[3]) {
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (count == 3) return 4;
    parts[count++] = s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (at == std::string_view::npos) return count;
    start = at + 1;
  }
}

// Milliseconds after the point: one or two digits are padded on the right.
int64_t Millis(std::string_view digits) {
  if (digits.empty()) return 0;
  const int64_t v = Group(digits, false);
  if (v < 0) return -1;
  if (digits.size() == 1) return v * 100;
  if (digits.size() == 2) return v * 10;
  return v;
}

}  // namespace

std::string TimeToText(int64_t value, int code) {
  if (value < 0) return std::string();
  switch (code) {
    case 1:
      return Format("%2lld:%02lld:%02lld", (long long)(value / 3600), (long long)(value / 60 % 60),
                    (long long)(value % 60));
    case 2:
      return Format("%2lld:%02lld", (long long)(value / 3600), (long long)(value / 60 % 60));
    case 3:
      return Format("%02lld:%02lld", (long long)(value / 60 % 60), (long long)(value % 60));
    case 4:
      // Minutes go on past 59: a marker of a long show keeps its hours.
      return Format("%02lld:%02lld.%03lld", (long long)(value / 60000), (long long)(value / 1000 % 60),
                    (long long)(value % 1000));
    case 5:
      return Format("%2lld:%02lld.%02lld", (long long)(value / 3600), (long long)(value / 60 % 60),
                    (long long)(value % 60));
    case 6:
      return Format("%02lld:%02lld:%02lld.%03lld", (long long)(value / 3600000), (long long)(value / 60000 % 60),
                    (long long)(value / 1000 % 60), (long long)(value % 1000));
    default:
      return std::string();
  }
}

int32_t TextToTime(std::string_view text, int code) {
  if (text.empty()) return -1;
  int64_t h = 0, m = 0, s = 0, ms = 0;
  std::string_view clock = text;
  if (code == 4 || code == 5) {
    const size_t point = text.find('.');
    if (point != std::string_view::npos) {
      clock = text.substr(0, point);
      ms = Millis(text.substr(point + 1));
    }
  }
  std::string_view groups[3];
  const size_t count = Split(clock, ':', groups);
  switch (code) {
    case 1:
    case 5:
      if (count != 3) return -1;
      h = Group(groups[0], false);
      m = Group(groups[1], false);
      s = Group(groups[2], false);
      break;
    case 3:
      if (count != 2) return -1;
      m = Group(groups[0], false);
      s = Group(groups[1], false);
      break;
    case 4:
      // ":ss.mmm" leaves the minutes empty.
      if (count != 2) return -1;
      m = Group(groups[0], true);
      s = Group(groups[1], false);
      break;
    default:
      return -1;
  }
  // Code 4 takes any number of minutes (a marker past an hour).
  if (h < 0 || m < 0 || s < 0 || ms < 0 || h > 24 || (m > 59 && code != 4) || s > 59 || ms > 999) return -1;
  if (code == 4 && m > 35000) return -1;  // beyond the 32-bit milliseconds
  const int64_t seconds = (h * 60 + m) * 60 + s;
  if (code == 1 || code == 3) return static_cast<int32_t>(seconds);
  return static_cast<int32_t>(seconds * 1000 + ms);
}

void TimesToTexts(const SygnalType& s, SygnalOpisType& opis) {
  // Code-4 texts are 9 characters up to 99 minutes and 10 up to 999, within
  // every marker's capacity.
  for (const auto& z : ZnacznikiCzasu()) opis.*(z.Tekst) = TimeToText(s.*(z.Czas), 4);
}

void TextsToTimes(SygnalOpisType& opis, SygnalType& s) {
  // Older descriptions hold the mix time in whole seconds.
  if (opis.Mix.size() == 1) opis.Mix = "00:0" + opis.Mix + ".000";
  else if (opis.Mix.size() == 2) opis.Mix = "00:" + opis.Mix + ".000";
  for (const auto& z : ZnacznikiCzasu()) s.*(z.Czas) = TextToTime(opis.*(z.Tekst), 4);
}

int32_t RecordingDuration(const SygnalType& s) {
  if (JestMpeg(s.Rodzaj)) {
    if (s.Bitrate == 0) return 0;
    return static_cast<int32_t>(Zaokraglij(s.DaneDlug * 16.0 / s.Bitrate));
  }
  if (s.Kanaly == 0 || s.CzestProbk == 0) return 0;
  // A file that is not 16-bit, or not at a rate the playback rule lists,
  // plays for its sample frames at its own rate.
  const uint32_t rate = s.CzestPliku ? s.CzestPliku : s.CzestProbk;
  if ((s.Bity != 0 && s.Bity != 16) || rate != s.CzestProbk) {
    const int64_t frameBytes = int64_t{s.Kanaly} * (((s.Bity ? s.Bity : 16) + 7) / 8);
    const int64_t frames = int64_t{std::max(s.DaneDlug, 0)} * 2 / frameBytes;
    return static_cast<int32_t>((frames * 1000 + rate / 2) / rate);
  }
  const double words = static_cast<double>(Zaokraglij(static_cast<double>(s.DaneDlug) / s.Kanaly));
  return static_cast<int32_t>(Zaokraglij(words / s.CzestProbk * 1000.0));
}

std::string TodayText(const ClockPort& clock) {
  const DataCzas d = clock.Now();
  return Format("%04d-%02d-%02d", d.Rok, d.Miesiac, d.Dzien);
}

std::string DateStamp(const ClockPort& clock, int kind) {
  const DataCzas d = clock.Now();
  switch (kind) {
    case 1: return Format("%02d%02d%02d%02d", d.Miesiac, d.Dzien, d.Godzina, d.Minuta);
    case 2: return Format("%02d%02d%02d", d.Rok % 100, d.Miesiac, d.Dzien);
    case 3: return Format("%02d%02d%02d", d.Miesiac, d.Dzien, d.Godzina);
    case 4: return Format("%02d_%02d", d.Godzina, d.Minuta);
    default: return std::string();
  }
}

}  // namespace pelorix
