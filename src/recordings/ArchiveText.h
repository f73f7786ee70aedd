#pragma once
// Archive state of a recording as the catalog's lists show it: the expiry
// of its validity period and the list text with its marks ("|" expired,
// ")" still to be archived).
#include <string>

namespace pelorix {

class Program;

// The expiry date (YYYY-MM-DD) of a period of "1", "7" or "30" days counted
// from a start date (YYYY-MM-DD); "Bez ogr." for the period "0"; empty when
// either is empty or the start date cannot be read.
std::string ExpiryDate(const std::string& start, const std::string& period);
// True when the date (YYYY-MM-DD) lies before today (YYYY-MM-DD).
bool IsPast(const std::string& date, const std::string& today);
// The catalog's text of a .WAV, .MP2 or .MP3 file: its title (code page
// 1250) with the archive marks in front; empty for other files.
std::string ListText(Program& p, const std::string& path);

}  // namespace pelorix
