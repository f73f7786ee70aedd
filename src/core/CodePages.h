#pragma once
// Byte texts in the station's code pages and their conversion to UTF-8.
// Inside the program texts stay byte strings in the code page their file
// uses; conversion happens only at the edges (windows, native file names,
// terminal output).
#include <string>
#include <string_view>

namespace pelorix {

enum class CodePage { Cp1250, Mazovia, Cp852 };

std::string ToUtf8(std::string_view bytes, CodePage page);
// The same appended to out.
void AppendAsUtf8(std::string_view bytes, CodePage page, std::string& out);
// Characters the code page cannot hold become '?'. Malformed UTF-8 bytes too.
std::string FromUtf8(std::string_view utf8, CodePage page);

inline std::string Cp1250ToUtf8(std::string_view s) { return ToUtf8(s, CodePage::Cp1250); }
inline void AppendCp1250AsUtf8(std::string_view s, std::string& out) { AppendAsUtf8(s, CodePage::Cp1250, out); }
inline std::string Utf8ToCp1250(std::string_view s) { return FromUtf8(s, CodePage::Cp1250); }
inline std::string MazoviaToUtf8(std::string_view s) { return ToUtf8(s, CodePage::Mazovia); }
inline std::string Utf8ToMazovia(std::string_view s) { return FromUtf8(s, CodePage::Mazovia); }

// The 18 Polish letters between code page 1250 and Mazovia, one pass over
// the bytes; every other byte passes unchanged.
std::string Cp1250ToMazovia(std::string_view s);
std::string MazoviaToCp1250(std::string_view s);
// The 18 Polish letters of code page 852 replaced by their Mazovia bytes.
std::string Cp852ToMazovia(std::string_view s);
// The same into code page 1250: the texts of older lists become item texts.
std::string Cp852ToCp1250(std::string_view s);

// Interface texts are written in the source as UTF-8 and used in code page
// 1250; this converts a literal once.
inline std::string T(std::string_view utf8) { return Utf8ToCp1250(utf8); }

// Letter case of code page 1250 texts, Polish letters included.
char Cp1250Upper(char c);
std::string Cp1250UpperText(std::string_view s);
bool Cp1250EqualNoCase(std::string_view a, std::string_view b);

}  // namespace pelorix
