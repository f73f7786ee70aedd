#pragma once
// Archive attributes of WAV recordings: the expiry of their validity period
// and the marks the catalog's lists put before their titles.
#include <string>
#include <string_view>

namespace pelorix {

class ClockPort;
class Program;

// The expiry date (YYYY-MM-DD) of a recording created on creation
// (YYYY-MM-DD) and valid for period days ("0", "1", "7", "30"): "Bez ogr."
// for "0", empty when either text is empty or not a date or number. Days
// are added on the real calendar.
std::string ExpiryDate(std::string_view creation, std::string_view period);
// True when the date (YYYY-MM-DD) lies before today.
bool IsPast(const ClockPort& clock, std::string_view date);
// The catalog's list text of a file (Mazovia): its title, "|" first when its
// validity period (counted from the description's creation date ICRD) has
// passed, ")" first when it is to be archived and is not yet. Empty for
// files other than .WAV, .MP2 and .MP3.
std::string ListText(Program& p, const std::string& path);

}  // namespace pelorix
