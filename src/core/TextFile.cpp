#include "core/TextFile.h"

#include <algorithm>
#include <system_error>

namespace pelorix {

TextLineReader::TextLineReader(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  file_.reset(std::fopen(path.c_str(), "rb"));
}

bool TextLineReader::ReadLine(std::string& line) {
  line.clear();
  if (!file_) return false;
  bool any = false;
  for (;;) {
    if (pos_ >= buffer_.size()) {
      if (eof_) return any;
      buffer_.resize(65536);
      const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
      buffer_.resize(got);
      pos_ = 0;
      if (got == 0) {
        eof_ = true;
        return any;
      }
    }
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
