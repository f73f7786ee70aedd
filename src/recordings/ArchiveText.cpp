/*
 * Builds a recording's list text for the catalog, with its archive marks, in code page 1250.
 * ListText reads the description into p.SygnalOpis and takes the start date from ICRD or, failing
 * that, from the file's modification date. It adds the iobw period using a fixed month-length
 * table and compares the result with today's date from p.Zegar.
 */
#include "recordings/ArchiveText.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Program.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"

namespace pelorix {
namespace {

// sscanf takes at most four year digits, and anything after the tenth character is ignored, so a
// date followed by a time also passes.
bool ReadDate(const std::string& text, int& y, int& m, int& d) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return false;
  return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

std::string DateText(int y, int m, int d) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", y, m, d);
  return s;
}

// The date of the recording the validity counts from: the creation date of
// its description, else the file's modification date.
std::string StartDate(Program& p, const std::string& path) {
  int y, m, d;
  // ICRD may hold more than the date; only its first ten characters are kept.
  if (ReadDate(p.SygnalOpis.ICRD, y, m, d)) return p.SygnalOpis.ICRD.substr(0, 10);
  const auto native = p.Dyski().Resolve(path);
  struct stat st {};
  // A path that cannot be resolved or examined gives an empty start. ExpiryDate then returns empty
  // and no "|" mark is set.
  if (!native || ::stat(native->c_str(), &st) != 0) return std::string();
  std::tm tm{};
  ::localtime_r(&st.st_mtime, &tm);
  // localtime_r counts years from 1900 and months from 0.
  return DateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

std::string ExpiryDate(const std::string& start, const std::string& period) {
  if (start.empty() || period.empty()) return std::string();
  if (period == "0") return "Bez ogr.";
  int y, m, d;
  if (!ReadDate(start, y, m, d)) return std::string();
  int days = 0;
  for (char c : period) {
    // Any character other than a digit, a sign included, makes the period unreadable.
    if (c < '0' || c > '9') return std::string();
    days = days * 10 + (c - '0');
  }
  // Whole calendar days: a sound addition that carries over as many months
  // as it needs (February counted with 28 days, as the station's files do).
  static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  d += days;
  // For example, a January 25th start plus 30 days gives d=55; subtracting 31 leaves February
  // 24th. A year rolls over when m passes 12.
  while (d > kLength[m - 1]) {
    d -= kLength[m - 1];
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return DateText(y, m, d);
}

bool IsPast(const std::string& date, const std::string& today) {
  int y, m, d, ty, tm, td;
  if (!ReadDate(date, y, m, d) || !ReadDate(today, ty, tm, td)) return false;
  // Same ordering key as elsewhere: month*31+day stays below 404, so the year decides first.
  return y * 404 + m * 31 + d < ty * 404 + tm * 31 + td;
}

std::string ListText(Program& p, const std::string& path) {
  const std::string ext = UpperAscii(ExtensionOf(path));
  if (ext != ".WAV" && ext != ".MP2" && ext != ".MP3") return std::string();
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  ReadDescription(p, s, true);
  const SygnalOpisType& o = p.SygnalOpis;
  std::string text = o.iobw.empty() ? T("| >>> Brak DATY ważności <<<") : MazoviaToCp1250(s.Tytul);
  const std::string expiry = ExpiryDate(StartDate(p, path), o.iobw);
  const DataCzas now = p.Zegar.Now();
  if (!expiry.empty() && expiry != "Bez ogr." && IsPast(expiry, DateText(now.Rok, now.Miesiac, now.Dzien)))
    text = "|" + text;
  if (o.idah == "1" && o.iarh == "0") text = ")" + text;
  return text;
}

}  // namespace pelorix
