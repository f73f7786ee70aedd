#pragma once
// Line-by-line reading and appending of the station's text files.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace pelorix {

namespace fs = std::filesystem;

// Reads a text file one line at a time. A line ends at LF; a CR before it is
// dropped, so CR LF and LF files read alike. A file that cannot be opened
// (missing, unreadable, a folder, a pipe) reads as empty, and Error() says
// why; a read error ends the reading the same way, so a caller that must
// not take a failed read for a short file checks Error() after the last
// line.
class TextLineReader {
 public:
  explicit TextLineReader(const fs::path& path);
  bool IsOpen() const { return file_ != nullptr; }
  // False at the end of the file or on a read error.
  bool ReadLine(std::string& line);
  // Why the file could not be opened, or why reading it failed; empty at a
  // plain end of the file.
  std::error_code Error() const { return error_; }
  // Lines longer than this keep their first max bytes; the rest of such a
  // line is skipped. Guards against binary files without line ends.
  void SetMaxLine(size_t max) { maxLine_ = max; }
  // Empty lines at the end of the file (after the last line with text) are
  // not read: a blank line an editor left at the end is no entry. Empty
  // lines between lines with text are read as they stand.
  void SkipTrailingEmptyLines() { skipTrailingEmpty_ = true; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  bool ReadRaw(std::string& line);
  void Append(std::string& line, size_t n);
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
  size_t pos_ = 0;
  bool eof_ = false;
  std::error_code error_;
  size_t maxLine_ = static_cast<size_t>(-1);
  bool skipTrailingEmpty_ = false;
  size_t emptyAhead_ = 0;  // empty lines read ahead, still to be given
  std::string heldLine_;   // the line with text that followed them
  bool held_ = false;
};

// Appends text and CR LF: opens, writes and closes the file for every line.
// Creates the file when missing. Returns false when the line could not be
// written; the caller decides whether that matters.
bool PiszLinie(const fs::path& path, std::string_view text);

// Creates or empties a file.
bool CreateEmptyFile(const fs::path& path);

}  // namespace pelorix
