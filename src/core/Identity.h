#pragma once
// The program's identity: the log, the configuration header, the recording
// tags and the about box show it.
namespace pelorix {

inline constexpr const char* kNazwaProgramu = "Pelorix";
inline constexpr const char* kWersja = "1.0";
inline constexpr const char* kDataUtworzenia = PELORIX_BUILD_DATE;

}  // namespace pelorix
