#pragma once
// The time texts of the playlist file: the time of day hh:mm:ss.mmm and the
// duration mm:ss.mmm. A duration of an hour or more is written as its total
// minutes ("75:00.000") and read back the same way; times of day keep their
// limits.
#include <cstdint>
#include <string>
#include <string_view>

namespace pelorix {

// hh:mm:ss.mmm; a negative value gives an empty text.
std::string TekstCzasuDnia(int32_t ms);
// mm:ss.mmm, minutes beyond 59 as total minutes; a negative value gives an
// empty text.
std::string TekstCzasuTrwania(int32_t ms);

// Hours from characters 1-2, minutes 4-5, seconds 7-8 (any separators),
// milliseconds from character 10 ("000" when shorter). -1 when invalid.
int32_t CzytajCzasDnia(std::string_view text);
// mm:ss.mmm, m:ss.mmm, :ss.mmm, and three or more minute digits. -1 when
// invalid.
int32_t CzytajCzasTrwania(std::string_view text);

}  // namespace pelorix
