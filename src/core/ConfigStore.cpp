/*
 * Reads and writes the key-line syntax. ParseKeyLine splits one line, PlikKluczy indexes a whole
 * file by line number so each lookup is two hash searches, and CzytajKluczDalej scans on from a
 * reader. The writers append lines through PiszLinie.
 */
#include "core/ConfigStore.h"

#include "core/Text.h"

namespace pelorix {

bool ParseKeyLine(std::string_view line, std::string& keyUpper, std::string& value) {
  if (!line.empty() && line.front() == ';') return false;
  // The split is at the first '=', so 'a = b=c' gives key 'A' and value 'b=c'.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  keyUpper = UpperAscii(TrimSpaces(line.substr(0, eq)));
  value = std::string(TrimSpaces(line.substr(eq + 1)));
  return true;
}

PlikKluczy::PlikKluczy(const fs::path& file) {
  TextLineReader reader(file);
  reader.SetMaxLine(kMaxLinia);
  std::string line, k, v;
  for (size_t n = 0; reader.ReadLine(line); ++n) {
    // try_emplace keeps a header's first line number, while insert_or_assign keeps a key's last
    // one.
    if (!line.empty() && line.front() == '[') headers_.try_emplace(UpperAscii(line), n);
    if (ParseKeyLine(line, k, v)) keys_.insert_or_assign(std::move(k), std::make_pair(n, std::move(v)));
  }
  error_ = reader.Error();
}

std::string PlikKluczy::Klucz(std::string_view section, std::string_view key) const {
  const auto header = headers_.find("[" + UpperAscii(section) + "]");
  if (header == headers_.end()) return {};
  const auto found = keys_.find(UpperAscii(key));
  if (found == keys_.end() || found->second.first <= header->second) return {};
  return found->second.second;
}

std::string CzytajKlucz(const fs::path& file, std::string_view section, std::string_view key) {
  return PlikKluczy(file).Klucz(section, key);
}

std::string CzytajKluczDalej(TextLineReader& reader, std::string_view key) {
  const std::string wanted = UpperAscii(key);
  std::string line, k, v;
  while (reader.ReadLine(line)) {
    // The single space lets a caller tell a present but empty key from a missing one.
    if (ParseKeyLine(line, k, v) && k == wanted) return v.empty() ? std::string(" ") : v;
  }
  return std::string();
}

bool IsOwnConfiguration(const fs::path& file, std::string_view expectedName) {
  const std::string name = CzytajKlucz(file, "Nazwa programu", "Nazwa");
  return !name.empty() && UpperAscii(name) == UpperAscii(expectedName);
}

std::string HeaderBlockLine(std::string_view title) {
  std::string line = "; ###  ";
  line += title;
  line += "  ";
  // For example, title 'Ab' makes 11 characters, padded with 70 '#'. A line already 81 characters
  // or longer is left uncut.
  if (line.size() < 81) line.append(81 - line.size(), '#');
  return line;
}

bool PiszNaglowekSekcji(const fs::path& file, std::string_view title, std::string_view section) {
  // Each write runs before ok is tested, so every line is tried even after a failure, and ok ends
  // false if any write failed.
  bool ok = PiszLinie(file, "");
  ok = PiszLinie(file, HeaderBlockLine(title)) && ok;
  ok = PiszLinie(file, "[" + std::string(section) + "]") && ok;
  return ok;
}

bool PiszKlucz(const fs::path& file, std::string_view description, std::string_view key,
               std::string_view value) {
  bool ok = PiszLinie(file, "; " + std::string(description));
  ok = PiszLinie(file, std::string(key) + "=" + std::string(value)) && ok;
  return ok;
}

}  // namespace pelorix
