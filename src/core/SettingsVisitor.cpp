/*
 * Three KeyVisitor implementations share one Visit walk over the settings fields. SectionReader
 * reads each key from a section of the config file into its field. SectionWriter writes each field
 * back as a key line, with a translated comment line when one is given. SectionPrinter builds the
 * same keys as plain "key=value" text in memory. The readers leave a field alone when its key is
 * missing or empty, so the values set by SetDefaults stay. FolderContext decides what a folder
 * value read from the file becomes.
 */
#include "core/SettingsVisitor.h"

#include <cerrno>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/Text.h"

namespace pelorix {

std::string FolderContext::ReadFolder(const std::string& value) const {
  const std::string upper = UpperAscii(value);
  // A folder falls back to the program folder when the value is "PROGRAM", when no drive
  // information is given, or when the folder is not found. Example: "c:\muz" becomes "C:\MUZ" if
  // that folder exists.
  if (upper == "PROGRAM" || Drives == nullptr || !FolderExists(*Drives, upper)) return KatalogProgramu;
  // The program folder written out reads back as itself, not upper-cased.
  if (IsProgramFolder(upper)) return KatalogProgramu;
  return upper;
}

bool FolderContext::IsProgramFolder(const std::string& folder) const {
  // The comparison ignores letter case, following the cp1250 code page.
  return Cp1250EqualNoCase(folder, KatalogProgramu);
}

std::string SectionReader::Read(const char* key) const { return file_.Klucz(section_, key); }

void SectionReader::YesNo(const char* key, const char*, bool& value) {
  const std::string text = Read(key);
  // Only a value that parses to exactly 1 is true; "2" or text that is not a number gives false.
  if (!text.empty()) value = ParseInt(text) == 1;
}

void SectionReader::Int(const char* key, const char*, int& value, int lo, int hi, int fallback) {
  const std::string text = Read(key);
  if (text.empty()) return;
  const auto number = ParseInt(text);
  // A value out of range or not a number takes fallback, not the previous value. Example: lo 0, hi
  // 100, fallback 90: "150" gives 90, while a missing key leaves the field unchanged.
  value = number && *number >= lo && *number <= hi ? *number : fallback;
}

void SectionReader::Text(const char* key, const char*, std::string& value) {
  std::string text = Read(key);
  // An empty value cannot clear a field: a key written empty reads back as its default.
  if (!text.empty()) value = std::move(text);
}

void SectionReader::Folder(const char* key, const char*, std::string& value) {
  const std::string text = Read(key);
  if (!text.empty()) value = folders_.ReadFolder(text);
}

void SectionReader::Custom(const char* key, const char*, const std::function<void(const std::string&)>& read,
                           const std::function<std::string()>&) {
  const std::string text = Read(key);
  if (!text.empty()) read(text);
}

void SectionWriter::Key(const char* key, const char* comment, const std::string& value) {
  // With a comment, the key goes through PiszKlucz with the translated comment; without one, only
  // a bare "key=value" line is written.
  Note(comment != nullptr ? PiszKlucz(file_, T(comment), key, value)
                          : PiszLinie(file_, std::string(key) + "=" + value));
}

void SectionWriter::Note(bool written) {
  // Only the first failure is kept, using its errno, or EIO when errno is 0; after that ok_ stays
  // false.
  if (!written && ok_) error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  ok_ = ok_ && written;
}

void SectionWriter::YesNo(const char* key, const char* comment, bool& value) { Key(key, comment, value ? "1" : "0"); }

// The range and fallback apply only when reading; the value is written as it is.
void SectionWriter::Int(const char* key, const char* comment, int& value, int, int, int) {
  Key(key, comment, std::to_string(value));
}

void SectionWriter::Text(const char* key, const char* comment, std::string& value) { Key(key, comment, value); }

void SectionWriter::Folder(const char* key, const char* comment, std::string& value) { Key(key, comment, value); }

void SectionWriter::Custom(const char* key, const char* comment, const std::function<void(const std::string&)>&,
                           const std::function<std::string()>& write) {
  Key(key, comment, write());
}

void SectionWriter::Comment(const char* comment) { Note(PiszLinie(file_, "; " + T(comment))); }

void SectionPrinter::Key(const char* key, const std::string& value) {
  out_ += key;
  out_ += '=';
  out_ += value;
  out_ += '\n';
}

void SectionPrinter::YesNo(const char* key, const char*, bool& value) { Key(key, value ? "1" : "0"); }
void SectionPrinter::Int(const char* key, const char*, int& value, int, int, int) { Key(key, std::to_string(value)); }
void SectionPrinter::Text(const char* key, const char*, std::string& value) { Key(key, value); }
// A password shows only that one is set.
void SectionPrinter::Secret(const char* key, const char*, std::string& value) {
  Key(key, value.empty() ? "" : "********");
}
void SectionPrinter::Folder(const char* key, const char*, std::string& value) { Key(key, value); }
void SectionPrinter::Custom(const char* key, const char*, const std::function<void(const std::string&)>&,
                            const std::function<std::string()>& write) {
  // Custom fields supply their own text through write, the same text SectionWriter stores.
  Key(key, write());
}

}  // namespace pelorix
