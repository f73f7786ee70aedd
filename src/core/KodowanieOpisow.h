#pragma once
// Description texts between UTF-8 (what the operator types, the command
// line) and the bytes a description keeps. The texts are Mazovia bytes in
// memory; a WAV file keeps them in code page 1250 with the 18 Polish letters
// mapped byte for byte, the side file of an MPEG recording in Mazovia itself.
#include <string>
#include <string_view>

#include "core/CodePages.h"

namespace pelorix {

// The code page of the file that keeps a recording's description texts.
inline CodePage StronaOpisu(bool mpeg) { return mpeg ? CodePage::Mazovia : CodePage::Cp1250; }

// Every character the file's code page holds is kept so that it comes back
// as itself; any other becomes its plain ASCII neighbour (’ ', • *, – -,
// … ..., Ø O), never a Polish letter, and '?' only when it has none.
std::string DescriptionFromUtf8(std::string_view utf8, CodePage filePage);
std::string DescriptionToUtf8(std::string_view bytes, CodePage filePage);

}  // namespace pelorix
