#pragma once
// Every settings section lists its keys once, in writing order, through a
// visitor; the same list reads the section from the configuration file,
// writes it in the whole-file rewrite and prints it.
#include <functional>
#include <string>
#include <system_error>

#include "core/ConfigStore.h"
#include "core/Paths.h"

namespace pelorix {

// What the folder rule needs: a folder value that is "PROGRAM" or names no
// existing folder gives the program folder.
struct FolderContext {
  const DriveMap* Drives = nullptr;
  std::string KatalogProgramu;

  // The folder rule applied to a value read from the file.
  std::string ReadFolder(const std::string& value) const;
  // Folder names compare in any letter case, as on the station's disks.
  bool IsProgramFolder(const std::string& folder) const;
};

class KeyVisitor {
 public:
  virtual ~KeyVisitor() = default;

  // comment is UTF-8 (converted to code page 1250 when written); nullptr
  // means a key line without its comment line.
  // Yes/no: only the integer 1 means yes.
  virtual void YesNo(const char* key, const char* comment, bool& value) = 0;
  // An integer in lo..hi; anything else gives fallback.
  virtual void Int(const char* key, const char* comment, int& value, int lo, int hi, int fallback) = 0;
  // A text taken as it stands.
  virtual void Text(const char* key, const char* comment, std::string& value) = 0;
  // A secret text (a password): read and written as a text, never shown
  // in a printout.
  virtual void Secret(const char* key, const char* comment, std::string& value) { Text(key, comment, value); }
  // A folder: read by the folder rule, written as the full path.
  virtual void Folder(const char* key, const char* comment, std::string& value) = 0;
  // A key with its own reading (called only for a non-empty value) and writing.
  virtual void Custom(const char* key, const char* comment, const std::function<void(const std::string&)>& read,
                      const std::function<std::string()>& write) = 0;
  // A comment line alone.
  virtual void Comment(const char* comment) = 0;
  // True for visitors that write or print the keys rather than read them.
  virtual bool Writes() const { return false; }
};

// Reads each key of a section from the configuration file read once; an
// empty or missing value leaves the key as it is.
class SectionReader : public KeyVisitor {
 public:
  SectionReader(const PlikKluczy& file, std::string section, const FolderContext& folders)
      : file_(file), section_(std::move(section)), folders_(folders) {}

  void YesNo(const char* key, const char* comment, bool& value) override;
  void Int(const char* key, const char* comment, int& value, int lo, int hi, int fallback) override;
  void Text(const char* key, const char* comment, std::string& value) override;
  void Folder(const char* key, const char* comment, std::string& value) override;
  void Custom(const char* key, const char* comment, const std::function<void(const std::string&)>& read,
              const std::function<std::string()>& write) override;
  void Comment(const char*) override {}

 private:
  std::string Read(const char* key) const;
  const PlikKluczy& file_;
  std::string section_;
  const FolderContext& folders_;
};

// Appends the comment and key lines of a section to a file.
class SectionWriter : public KeyVisitor {
 public:
  explicit SectionWriter(fs::path file) : file_(std::move(file)) {}

  void YesNo(const char* key, const char* comment, bool& value) override;
  void Int(const char* key, const char* comment, int& value, int lo, int hi, int fallback) override;
  void Text(const char* key, const char* comment, std::string& value) override;
  void Folder(const char* key, const char* comment, std::string& value) override;
  void Custom(const char* key, const char* comment, const std::function<void(const std::string&)>& read,
              const std::function<std::string()>& write) override;
  void Comment(const char* comment) override;
  bool Writes() const override { return true; }
  // False once a line could not be written.
  bool Ok() const { return ok_; }
  // Why the first line that failed could not be written.
  std::error_code Error() const { return error_; }

 private:
  void Key(const char* key, const char* comment, const std::string& value);
  void Note(bool written);
  fs::path file_;
  bool ok_ = true;
  std::error_code error_;
};

// Collects "Key=value" lines (code page 1250), without comments.
class SectionPrinter : public KeyVisitor {
 public:
  explicit SectionPrinter(std::string& out) : out_(out) {}

  void YesNo(const char* key, const char* comment, bool& value) override;
  void Int(const char* key, const char* comment, int& value, int lo, int hi, int fallback) override;
  void Text(const char* key, const char* comment, std::string& value) override;
  void Secret(const char* key, const char* comment, std::string& value) override;
  void Folder(const char* key, const char* comment, std::string& value) override;
  void Custom(const char* key, const char* comment, const std::function<void(const std::string&)>& read,
              const std::function<std::string()>& write) override;
  void Comment(const char*) override {}
  bool Writes() const override { return true; }

 private:
  void Key(const char* key, const std::string& value);
  std::string& out_;
};

}  // namespace pelorix
