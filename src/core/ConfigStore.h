#pragma once
// The configuration file's line syntax: sections, key lines and comments,
// one key looked up at a time, and the writers of header blocks and keys.
// The same key syntax serves playlists and profiles.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/TextFile.h"

namespace pelorix {

namespace fs = std::filesystem;

// A key line "key=value": the key upper-cased (ASCII letters only) and both
// trimmed of spaces. False for comments and lines without "=".
bool ParseKeyLine(std::string_view line, std::string& keyUpper, std::string& value);

// A file of the configuration syntax read once, answering every lookup as
// CzytajKlucz would: the first header line of the section starts it, and
// the last matching key line after it, in whatever section, wins. Lines are
// kept to their first kMaxLinia bytes, so a file without line ends costs no
// more memory than one line; time and memory grow with the file's size.
class PlikKluczy {
 public:
  static constexpr size_t kMaxLinia = 64 * 1024;

  explicit PlikKluczy(const fs::path& file);
  // The value, or empty when the section or the key is missing.
  std::string Klucz(std::string_view section, std::string_view key) const;
  // Why the file could not be read (missing, no permission, a read error);
  // empty when it was read to its end.
  std::error_code Blad() const { return error_; }

 private:
  // The first line number of each header line (upper-cased, as it stands).
  std::unordered_map<std::string, size_t> headers_;
  // The last line number and value of each key (upper-cased).
  std::unordered_map<std::string, std::pair<size_t, std::string>> keys_;
  std::error_code error_;
};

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
