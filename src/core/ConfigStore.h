#pragma once
// The configuration file's line syntax: sections, key lines and comments,
// one key looked up at a time, and the writers of header blocks and keys.
// The same key syntax serves playlists and profiles.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/TextFile.h"

namespace pelorix {

namespace fs = std::filesystem;

// A key line "key=value": the key upper-cased (ASCII letters only) and both
// trimmed of spaces. False for comments and lines without "=".
bool ParseKeyLine(std::string_view line, std::string& keyUpper, std::string& value);

// The value of key in section, or empty when the file, the section or the
// key is missing. After the section's header the scan goes on to the end
// of the file across later sections, and the last matching key line wins.
std::string CzytajKlucz(const fs::path& file, std::string_view section, std::string_view key);

// Scans forward from the reader's current line to the first key line whose
// key matches, regardless of sections. Returns its value, a single space for
// an empty value, and an empty text when the file ends first.
std::string CzytajKluczDalej(TextLineReader& reader, std::string_view key);

// True when the file names itself as expectedName in "Nazwa programu".
bool IsOwnConfiguration(const fs::path& file, std::string_view expectedName);

// The header block line for a title: "; ###  " + title + "  " padded with
// "#" to 81 characters.
std::string HeaderBlockLine(std::string_view title);
// Appends an empty line, the header block line and "[" + section + "]".
bool PiszNaglowekSekcji(const fs::path& file, std::string_view title, std::string_view section);
// Appends "; " + description, then key + "=" + value.
bool PiszKlucz(const fs::path& file, std::string_view description, std::string_view key,
               std::string_view value);

}  // namespace pelorix
