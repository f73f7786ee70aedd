/*
 * TextLineReader reads the file in 64 KiB blocks and cuts lines at LF. ReadLine can hold back a
 * run of empty lines until a line with text shows that they are not trailing. PiszLinie and
 * CreateEmptyFile each open, write and close the file in a single call.
 */
#include "core/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/SafeFile.h"

namespace pelorix {

TextLineReader::TextLineReader(const fs::path& path) {
  // The file kind is checked with stat before fopen, since opening a pipe could block.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error_ = std::error_code(errno, std::generic_category());
    return;
  }
  // A folder, a pipe or a device is no text file (a pipe would also block).
  if (S_ISDIR(st.st_mode)) {
    error_ = std::make_error_code(std::errc::is_a_directory);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = make_error_code(SafeFileError::NotRegularFile);
    return;
  }
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

bool TextLineReader::ReadLine(std::string& line) {
  if (!skipTrailingEmpty_) return ReadRaw(line);
  line.clear();
  if (emptyAhead_ > 0) {
    --emptyAhead_;
    return true;
  }
  if (held_) {
    held_ = false;
    line.swap(heldLine_);
    return true;
  }
  size_t empty = 0;
  while (ReadRaw(heldLine_)) {
    if (heldLine_.empty()) {
      ++empty;
      continue;
    }
    if (empty == 0) {
      line.swap(heldLine_);
    } else {
      // The empty lines stand between lines with text: they are given first.
      emptyAhead_ = empty - 1;
      held_ = true;
    }
    return true;
  }
  return false;
}

bool TextLineReader::ReadRaw(std::string& line) {
  line.clear();
  if (!file_) return false;
  bool any = false;
  for (;;) {
    if (pos_ >= buffer_.size()) {
      if (eof_) return any;
      buffer_.resize(65536);
      // errno is cleared so that an error left by an earlier call is not reported for this read.
      errno = 0;
      const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
      buffer_.resize(got);
      pos_ = 0;
      if (got == 0) {
        eof_ = true;
        if (std::ferror(file_.get())) {
          error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
          return false;
        }
        return any;
      }
    }
    // any records that bytes were taken, so a last line without LF is still returned while an
    // empty file gives false.
    any = true;
    const size_t nl = buffer_.find('\n', pos_);
    if (nl == std::string::npos) {
      Append(line, buffer_.size() - pos_);
      pos_ = buffer_.size();
      continue;
    }
    Append(line, nl - pos_);
    pos_ = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}

void TextLineReader::Append(std::string& line, size_t n) {
  if (line.size() >= maxLine_) return;
  line.append(buffer_, pos_, std::min(n, maxLine_ - line.size()));
}

bool PiszLinie(const fs::path& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Each result is combined with the earlier ones after its step, so the file is still closed when
  // a write fails.
  ok = std::fwrite("\r\n", 1, 2, f) == 2 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool CreateEmptyFile(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  return std::fclose(f) == 0;
}

}  // namespace pelorix
