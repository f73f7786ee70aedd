#pragma once
// Line-by-line reading and appending of the station's text files.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pelorix {

namespace fs = std::filesystem;

// Reads a text file one line at a time. A line ends at LF; a CR before it is
// dropped, so CR LF and LF files read alike. A file that cannot be opened
// (missing, unreadable, a folder) reads as empty.
class TextLineReader {
 public:
  explicit TextLineReader(const fs::path& path);
  bool IsOpen() const { return file_ != nullptr; }
  // False at the end of the file (or on a read error).
  bool ReadLine(std::string& line);
  // Lines longer than this keep their first max bytes; the rest of such a
  // line is skipped. Guards against binary files without line ends.
  void SetMaxLine(size_t max) { maxLine_ = max; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void Append(std::string& line, size_t n);
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
  size_t pos_ = 0;
  bool eof_ = false;
  size_t maxLine_ = static_cast<size_t>(-1);
};

// Appends text and CR LF: opens, writes and closes the file for every line.
// Creates the file when missing. Returns false when the line could not be
// written; the caller decides whether that matters.
bool PiszLinie(const fs::path& path, std::string_view text);

// Creates or empties a file.
bool CreateEmptyFile(const fs::path& path);

}  // namespace pelorix
