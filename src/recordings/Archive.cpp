/*
 * Computes the validity expiry date and the catalog's list text of a recording from its
 * description fields. ListText reads the description into the shared p.SygnalOpis. ExpiryDate then
 * turns ICRD and the iobw period into an end date, and IsPast compares that with the clock's
 * today. Dates are parsed strictly as YYYY-MM-DD.
 */
#include "recordings/Archive.h"

#include <chrono>
#include <cstdio>

#include "core/ClockPort.h"
#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "station/Program.h"

namespace pelorix {
namespace {

struct Date {
  int Year = 0, Month = 0, Day = 0;
};

// Needs exactly ten characters with dashes at positions 4 and 7. The day is checked only against
// 31, so a February 31st still parses.
bool ParseDate(std::string_view text, Date& d) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto y = ParseInt(text.substr(0, 4));
  const auto m = ParseInt(text.substr(5, 2));
  const auto day = ParseInt(text.substr(8, 2));
  if (!y || !m || !day || *y < 0 || *m < 1 || *m > 12 || *day < 1 || *day > 31) return false;
  d = Date{*y, *m, *day};
  return true;
}

}  // namespace

std::string ExpiryDate(std::string_view creation, std::string_view period) {
  if (creation.empty() || period.empty()) return std::string();
  // Period "0" means no limit and is checked before any parsing.
  if (period == "0") return "Bez ogr.";
  Date d;
  const auto days = ParseInt(period);
  if (!ParseDate(creation, d) || !days || *days < 0) return std::string();
  using namespace std::chrono;
  // A day past the end of its month counts from that month's last day.
  year_month_day start{year{d.Year}, month{static_cast<unsigned>(d.Month)}, day{static_cast<unsigned>(d.Day)}};
  // A day past its month's end becomes that month's last day, so February 30th of a common year
  // becomes February 28th before the days are added.
  if (!start.ok()) start = year_month_day_last{start.year(), month_day_last{start.month()}};
  const year_month_day end{sys_days{start} + std::chrono::days{*days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(end.year()), static_cast<unsigned>(end.month()),
                static_cast<unsigned>(end.day()));
  return text;
}

bool IsPast(const ClockPort& clock, std::string_view date) {
  Date d;
  if (!ParseDate(date, d)) return false;
  const DataCzas now = clock.Now();
  // Month*31+day is at most 403, below 404, so the year always outweighs month and day in this
  // ordering key.
  return d.Year * 404 + d.Month * 31 + d.Day < now.Rok * 404 + now.Miesiac * 31 + now.Dzien;
}

std::string ListText(Program& p, const std::string& path) {
  const std::string ext = UpperAscii(ExtensionOf(path));
  if (ext != ".WAV" && ext != ".MP2" && ext != ".MP3") return std::string();
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  ReadDescription(p, s, true);
  // A failed description read gives "Bez opisu" with no marks.
  if (p.LastIoResult != 0) return "Bez opisu";
  const SygnalOpisType& o = p.SygnalOpis;
  // Without a period, the text is a warning instead of the title.
  std::string text = o.iobw.empty() ? Utf8ToMazovia("| >>> Brak DATY ważności <<<") : s.Tytul;
  const std::string expiry = ExpiryDate(o.ICRD, o.iobw);
  if (!expiry.empty() && expiry != "Bez ogr." && IsPast(p.Zegar, expiry)) text = "|" + text;
  // The ")" goes outermost, before any "|".
  if (o.idah == "1" && o.iarh == "0") text = ")" + text;
  return text;
}

}  // namespace pelorix
