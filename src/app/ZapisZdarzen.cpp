/*
 * Turns engine events into tab-separated UTF-8 lines. LiniaOsiCzasu builds the ten columns named
 * in NaglowekOsiCzasu, leaving empty the fields an event kind does not have. LiniaEmisji builds a
 * shorter seven-field playout line. Both share the time, name, type and text helpers.
 */
#include "app/ZapisZdarzen.h"

#include <cmath>
#include <cstdio>

#include "core/CodePages.h"
#include "playlist/Pozycja.h"

namespace pelorix {

// Wraps at kDoba, then splits the time; 3723004 ms gives "01:02:03.004".
std::string CzasDniaTekst(int64_t ms) {
  if (ms < 0) return std::string();
  ms %= kDoba;
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3'600'000),
                static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return b;
}

const char* NazwaZdarzenia(ZdarzenieSilnika::Rodzaj co) {
  switch (co) {
    case ZdarzenieSilnika::Rodzaj::Start: return "start";
    case ZdarzenieSilnika::Rodzaj::Stop: return "stop";
    case ZdarzenieSilnika::Rodzaj::Poziom: return "level";
    case ZdarzenieSilnika::Rodzaj::Blad: return "error";
  }
  // Reached only by a value outside the four kinds.
  return "?";
}

namespace {

// The type's word, or its number when no word is known for it.
std::string Typ(uint8_t kod) {
  const std::string_view s = SlowoTypu(kod);
  return s.empty() ? std::to_string(kod) : std::string(s);
}

// Tabs and line ends inside a text would break the line apart.
std::string Pole(const std::string& cp1250) {
  // Converted first; the replaced bytes are ASCII, so they never fall inside a multibyte UTF-8
  // sequence.
  std::string s = Cp1250ToUtf8(cp1250);
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

std::string NaglowekOsiCzasu() { return "wav_ms\twall\ton_air\tevent\tplayer\titem\ttype\tident\tplanned\tlevel"; }

// Every kind gives ten fields. A start or stop fills item, type, ident and planned. An error puts
// its text in the ident column. A level event fills only the item.
std::string LiniaOsiCzasu(const ZdarzenieSilnika& z, int64_t wavMs) {
  using R = ZdarzenieSilnika::Rodzaj;
  // A start on its exact sample is placed where it sounds.
  wavMs += static_cast<int64_t>(std::llround(z.OpoznienieMs));
  // A start at wavMs 1000 with OpoznienieMs 2.6 is written at 1003.
  std::string l = std::to_string(wavMs) + '\t' + CzasDniaTekst(z.ZegarMs) + '\t' + CzasDniaTekst(z.CzasEmisji) + '\t' +
                  NazwaZdarzenia(z.Co) + '\t' + std::to_string(z.Odtwarzacz) + '\t';
  if (z.Co == R::Start || z.Co == R::Stop)
    l += std::to_string(z.Pozycja) + '\t' + Typ(z.Typ) + '\t' + Pole(z.Ide) + '\t' + CzasDniaTekst(z.Planowany);
  else if (z.Co == R::Blad)
    l += "\t\t" + Pole(z.Tekst) + '\t';
  else
    l += std::to_string(z.Pozycja) + "\t\t\t";
  // Closes the planned column; the level column follows, filled only for start and level events.
  l += '\t';
  if (z.Co == R::Start || z.Co == R::Poziom) l += std::to_string(z.Poziom);
  return l;
}

std::string LiniaEmisji(const ZdarzenieSilnika& z) {
  return CzasDniaTekst(z.ZegarMs) + '\t' + CzasDniaTekst(z.CzasEmisji) + '\t' + NazwaZdarzenia(z.Co) + '\t' +
         std::to_string(z.Odtwarzacz) + '\t' + std::to_string(z.Pozycja) + '\t' + Typ(z.Typ) + '\t' + Pole(z.Ide);
}

}  // namespace pelorix
