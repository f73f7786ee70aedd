/*
 * Converts byte texts between code page 1250, Mazovia, 852 and UTF-8. Decoding looks up each high
 * byte in the page's 128-entry table. Encoding walks the UTF-8 code points and looks each one up
 * in a reverse map built once per page; a miss falls back to '?' or, for descriptions, to a plain
 * ASCII neighbour from kLitery and kSasiedzi. The 18-letter tables move the Polish letters between
 * pages through a single byte map, and Cp1250Upper gives the upper case of code page 1250 bytes.
 */
#include "core/CodePages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>

#include "core/CodePageTables.h"
#include "core/KodowanieOpisow.h"

namespace pelorix {
namespace {

// Cp1250 is also the fallback after the switch, so any value outside the three cases reads as code
// page 1250.
const std::array<char32_t, 128>& HighHalf(CodePage page) {
  switch (page) {
    case CodePage::Mazovia: return codepage::kMazoviaHigh;
    case CodePage::Cp852: return codepage::kCp852High;
    case CodePage::Cp1250: break;
  }
  return codepage::kCp1250High;
}

// Encodes one code point in one to four UTF-8 bytes, chosen by its size. For example, U+0142 is
// below 0x800, so it becomes 0xC0|0x05 = 0xC5 followed by 0x80|0x02 = 0x82.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF for a
// malformed sequence (one byte is consumed).
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFFFFFF;
  }
  // A lead byte whose continuation bytes would run past the end is malformed. Only the lead byte
  // is consumed, so the next call starts on the following byte.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // A byte that is not a continuation fails the sequence the same way; i moves past the lead
    // byte only, so the offending byte is decoded again on its own by the next call.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

struct ReverseTable {
  std::unordered_map<char32_t, char> map;
  explicit ReverseTable(CodePage page) {
    const auto& high = HighHalf(page);
    // emplace keeps the first entry for a code point, so if two high bytes decode to the same
    // character, the lower byte is the one written back.
    for (int k = 0; k < 128; ++k) map.emplace(high[k], static_cast<char>(0x80 + k));
  }
};

// Static locals are initialised when control first passes their declarations, so the first call of
// Reverse, for any page, builds all three tables once.
const ReverseTable& Reverse(CodePage page) {
  static const ReverseTable cp1250(CodePage::Cp1250);
  static const ReverseTable mazovia(CodePage::Mazovia);
  static const ReverseTable cp852(CodePage::Cp852);
  switch (page) {
    case CodePage::Mazovia: return mazovia;
    case CodePage::Cp852: return cp852;
    case CodePage::Cp1250: break;
  }
  return cp1250;
}

// The 18 Polish letters, in the order ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż.
constexpr unsigned char kMazoviaLetters[18] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                                               0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};
constexpr unsigned char kCp1250Letters[18] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                              0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
constexpr unsigned char kCp852Letters[18] = {0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2, 0x98, 0xAB, 0xBE,
                                             0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D, 0xBD};

std::string MapLetters(std::string_view s, const unsigned char (&from)[18], const unsigned char (&to)[18]) {
  // The map starts as the identity and only the 18 source bytes are overridden, so each byte is
  // mapped once and a result is never mapped again. For example, in MazoviaToCp1250 a byte that is
  // in kCp1250Letters but not in kMazoviaLetters stays as it is.
  std::array<unsigned char, 256> map{};
  for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
  for (int k = 0; k < 18; ++k) map[from[k]] = to[k];
  std::string out(s);
  for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return out;
}

// Latin letters U+00C0..U+017F without their marks; '?' where a letter has
// no single plain form (those are in kSasiedzi).
constexpr std::string_view kLitery =
    "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y"
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIiI???JjKk?LlLlLl?"
    "???NnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTt??UuUuUuUuUuUuWwYyYZzZzZz?";

struct Sasiad {
  char32_t Znak;
  std::string_view Ascii;
};
// Typographic characters and letters with no one-letter plain form.
constexpr Sasiad kSasiedzi[] = {
    {0x00A0, " "},   {0x00A6, "|"},   {0x00A9, "(c)"}, {0x00AB, "\""},  {0x00AD, "-"},   {0x00AE, "(R)"},
    {0x00B0, "o"},   {0x00B4, "'"},   {0x00B7, "*"},   {0x00BB, "\""},  {0x00C6, "AE"},  {0x00D0, "D"},
    {0x00D7, "x"},   {0x00D8, "O"},   {0x00DE, "Th"},  {0x00DF, "ss"},  {0x00E6, "ae"},  {0x00F0, "d"},
    {0x00F7, "/"},   {0x00F8, "o"},   {0x00FE, "th"},  {0x0110, "D"},   {0x0111, "d"},   {0x0126, "H"},
    {0x0127, "h"},   {0x0131, "i"},   {0x0132, "IJ"},  {0x0133, "ij"},  {0x0138, "k"},   {0x013F, "L"},
    {0x0140, "l"},   {0x0141, "L"},   {0x0142, "l"},   {0x0149, "n"},   {0x014A, "N"},   {0x014B, "n"},
    {0x0152, "OE"},  {0x0153, "oe"},  {0x0166, "T"},   {0x0167, "t"},   {0x017F, "s"},   {0x02BC, "'"},
    {0x02C6, "^"},   {0x02DC, "~"},   {0x2002, " "},   {0x2003, " "},   {0x2004, " "},   {0x2005, " "},
    {0x2006, " "},   {0x2007, " "},   {0x2008, " "},   {0x2009, " "},   {0x200A, " "},   {0x2010, "-"},
    {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},
    {0x2019, "'"},   {0x201A, ","},   {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},
    {0x201F, "\""},  {0x2020, "+"},   {0x2021, "+"},   {0x2022, "*"},   {0x2026, "..."}, {0x2030, "%"},
    {0x2032, "'"},   {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},   {0x2044, "/"},   {0x202F, " "},
    {0x20AC, "EUR"}, {0x2122, "TM"},  {0x2212, "-"},   {0x2219, "*"},   {0x25CF, "*"},
};

// The plain ASCII neighbour of a character (empty when it has none).
std::string_view SasiadAscii(char32_t cp) {
  // kLitery covers U+00C0..U+017F by offset. U+0105 is offset 0x45, the sixth character of the
  // second row, 'a'. A '?' there, as for U+0142 at offset 0x82, sends the lookup on to kSasiedzi,
  // which gives 'l'.
  if (cp >= 0xC0 && cp < 0xC0 + kLitery.size() && kLitery[cp - 0xC0] != '?') return kLitery.substr(cp - 0xC0, 1);
  const auto it = std::lower_bound(std::begin(kSasiedzi), std::end(kSasiedzi), cp,
                                   [](const Sasiad& s, char32_t c) { return s.Znak < c; });
  // lower_bound compares by Znak. Only an exact match gives its text; anything else gives an empty
  // view, which DopiszSasiada writes as '?'.
  return it != std::end(kSasiedzi) && it->Znak == cp ? it->Ascii : std::string_view();
}

void DopiszSasiada(char32_t cp, std::string& out) {
  const std::string_view s = SasiadAscii(cp);
  if (s.empty())
    out += '?';
  else
    out += s;
}

bool JestLiteraMazovii(unsigned char b) {
  return std::find(std::begin(kMazoviaLetters), std::end(kMazoviaLetters), b) != std::end(kMazoviaLetters);
}

}  // namespace

void AppendAsUtf8(std::string_view bytes, CodePage page, std::string& out) {
  const auto& high = HighHalf(page);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, high[b - 0x80]);
  }
}

std::string ToUtf8(std::string_view bytes, CodePage page) {
  std::string out;
  // Reserves a quarter more room, since each high byte grows to two or three UTF-8 bytes; a longer
  // result simply reallocates.
  out.reserve(bytes.size() + bytes.size() / 4);
  AppendAsUtf8(bytes, page, out);
  return out;
}

// UTF-8 into single bytes: ASCII as it is, every other character as
// `znak(cp, out)` appends it.
template <class Znak>
static std::string Przekoduj(std::string_view utf8, Znak znak) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // A malformed sequence returns 0xFFFFFFFF, which is not below 0x80, so it is handed to znak
    // like any other non-ASCII character.
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80)
      out += static_cast<char>(cp);
    else
      znak(cp, out);
  }
  return out;
}

// UTF-8 into the code page; a character it cannot hold becomes '?', or
// with `sasiedzi` its plain neighbour.
static std::string Zakoduj(std::string_view utf8, CodePage page, bool sasiedzi) {
  // If the page's reverse map lacks U+0142, it becomes 'l' with sasiedzi and '?' without.
  const auto& reverse = Reverse(page).map;
  return Przekoduj(utf8, [&](char32_t cp, std::string& out) {
    const auto it = reverse.find(cp);
    if (it != reverse.end())
      out += it->second;
    else if (sasiedzi)
      DopiszSasiada(cp, out);
    else
      out += '?';
  });
}

std::string FromUtf8(std::string_view utf8, CodePage page) { return Zakoduj(utf8, page, false); }

std::string DescriptionFromUtf8(std::string_view utf8, CodePage filePage) {
  // Mazovia and 852 files store their own letters, so plain encoding with neighbours is enough for
  // them.
  if (filePage != CodePage::Cp1250) return Zakoduj(utf8, filePage, true);
  // Code page 1250 with the 18 letters moved to their Mazovia bytes: a
  // character whose 1250 byte is one of those Mazovia bytes would come back
  // as a Polish letter, so it takes its plain neighbour instead.
  const auto& cp1250 = Reverse(CodePage::Cp1250).map;
  return Przekoduj(utf8, [&](char32_t cp, std::string& out) {
    const auto it = cp1250.find(cp);
    // A character that code page 1250 cannot hold takes its neighbour directly.
    if (it == cp1250.end()) {
      DopiszSasiada(cp, out);
      return;
    }
    const auto b = static_cast<unsigned char>(it->second);
    // A byte found at index k of kCp1250Letters is written as kMazoviaLetters[k]; for example,
    // 0xB9 at index 0 becomes 0x86.
    const auto letter = std::find(std::begin(kCp1250Letters), std::end(kCp1250Letters), b);
    if (letter != std::end(kCp1250Letters))
      out += static_cast<char>(kMazoviaLetters[letter - std::begin(kCp1250Letters)]);
    else if (JestLiteraMazovii(b))
      DopiszSasiada(cp, out);
    else
      out += it->second;
  });
}

std::string DescriptionToUtf8(std::string_view bytes, CodePage filePage) {
  // Reverses DescriptionFromUtf8 for 1250 files: the Mazovia letter bytes go back to their 1250
  // bytes first, then the whole text decodes as code page 1250.
  if (filePage != CodePage::Cp1250) return ToUtf8(bytes, filePage);
  return Cp1250ToUtf8(MazoviaToCp1250(bytes));
}

std::string Cp1250ToMazovia(std::string_view s) { return MapLetters(s, kCp1250Letters, kMazoviaLetters); }
std::string MazoviaToCp1250(std::string_view s) { return MapLetters(s, kMazoviaLetters, kCp1250Letters); }
std::string Cp852ToMazovia(std::string_view s) { return MapLetters(s, kCp852Letters, kMazoviaLetters); }
std::string Cp852ToCp1250(std::string_view s) { return MapLetters(s, kCp852Letters, kCp1250Letters); }

char Cp1250Upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  // ASCII letters move down by 32, for example 'q' (0x71) to 'Q' (0x51).
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // ś
    case 0x9D: return static_cast<char>(0x8D);  // ť
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0x9F: return static_cast<char>(0x8F);  // ź
    case 0xB3: return static_cast<char>(0xA3);  // ł
    case 0xB9: return static_cast<char>(0xA5);  // ą
    case 0xBA: return static_cast<char>(0xAA);  // ş
    case 0xBE: return static_cast<char>(0xBC);  // ľ
    case 0xBF: return static_cast<char>(0xAF);  // ż
    default: break;
  }
  // The rest of the lower-case block, 0xE0..0xFE, sits 32 above its capitals, so 0xE6 becomes
  // 0xC6. 0xF7 is excluded, and 0xFF is left as it is.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  return c;
}

std::string Cp1250UpperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Cp1250Upper(c);
  return out;
}

bool Cp1250EqualNoCase(std::string_view a, std::string_view b) {
  // Texts of different byte lengths never match. Otherwise each byte pair is compared after
  // Cp1250Upper, so only single-byte case pairs are treated as equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Cp1250Upper(a[i]) != Cp1250Upper(b[i])) return false;
  return true;
}

}  // namespace pelorix
