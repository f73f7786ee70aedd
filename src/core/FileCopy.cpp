/*
 * Copies one file behind the progress window. Both logical paths are resolved through the drive
 * map. The source is read in 8192-byte blocks into the temporary file that SafeRewrite keeps
 * beside the target. Only a complete, uninterrupted copy with no failure is committed over the
 * target. The result keeps the file-error number of the first failure, and every return closes the
 * progress window first.
 */
#include "core/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"
#include "core/SafeFile.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr size_t kBlok = 8192;

}  // namespace

WynikKopiowania KopiujZbior(Dialogi& dlg, const DriveMap& drives, const std::string& source,
                            const std::string& target, int item) {
  WynikKopiowania wynik;
  const std::string text = T("Kopiowanie zbioru ") + Cp1250UpperText(FileNameOf(source)) + T(" - proszę czekać");
  if (item > 0)
    dlg.StanStart2(text, "Przerwij", true);
  else
    dlg.StanStart(text, "Przerwij", true);
  // Only the first failure is kept: a write error after a short read leaves the read error's 100
  // in place.
  auto note = [&](int code) {
    if (wynik.Kod == 0) wynik.Kod = code;
  };

  const auto src = drives.Resolve(source);
  const auto dst = drives.Resolve(target);
  std::error_code ec;
  // A source that is missing, unmapped or not a regular file gives 2. A target that does not
  // resolve gives 3.
  if (!src || !fs::is_regular_file(*src, ec)) {
    note(2);
  } else if (!dst) {
    note(3);
  }
  if (wynik.Kod != 0) {
    dlg.StanKoniec();
    return wynik;
  }

  FilePtr in(std::fopen(src->c_str(), "rb"));
  if (!in) {
    note(KodBleduZbioru(std::error_code(errno, std::generic_category()), false));
    dlg.StanKoniec();
    return wynik;
  }
  SafeRewrite rewrite(*dst);
  if (!rewrite.Created()) {
    note(KodBleduZbioru(rewrite.CreateError(), true));
    dlg.StanKoniec();
    return wynik;
  }
  FilePtr out(std::fopen(rewrite.TempPath().c_str(), "wb"));
  if (!out) {
    note(KodBleduZbioru(std::error_code(errno, std::generic_category()), true));
    dlg.StanKoniec();
    return wynik;
  }

  const uintmax_t size = fs::file_size(*src, ec);
  if (ec) note(100);
  // For 20000 bytes: blocks is 2, rest is 3616 and StanRazem is 3. The loop reports 2 and 3 after
  // its blocks, and the rest is copied without a step of its own.
  const uintmax_t blocks = size / kBlok;
  const size_t rest = static_cast<size_t>(size % kBlok);
  dlg.StanRazem = static_cast<double>(blocks + 1);
  std::vector<char> buffer(kBlok);
  auto copy = [&](size_t n) {
    if (n == 0) return;
    const size_t got = std::fread(buffer.data(), 1, n, in.get());
    if (got != n) note(100);
    if (got > 0 && std::fwrite(buffer.data(), 1, got, out.get()) != got) note(101);
  };
  for (uintmax_t i = 1; i <= blocks && !wynik.Przerwane; ++i) {
    copy(kBlok);
    std::this_thread::yield();
    if (item > 0)
      dlg.StanPostep2(item, static_cast<double>(i + 1));
    else
      dlg.StanPostep(static_cast<double>(i + 1));
    wynik.Przerwane = dlg.StanPrzerwij();
  }
  if (!wynik.Przerwane) copy(rest);
  in.reset();
  // The output is closed by hand so that a failing close, which may still flush buffered data,
  // counts as a write error.
  if (std::fclose(out.release()) != 0) note(101);

  if (!wynik.Przerwane && wynik.Kod == 0) {
    // The copy takes the source's modification time. A failure to set it is not reported.
    fs::last_write_time(rewrite.TempPath(), fs::last_write_time(*src, ec), ec);
    const std::error_code commit = rewrite.Commit();
    if (commit) note(KodBleduZbioru(commit, true));
  }
  // Otherwise the temporary file goes with the rewrite; the target stays as it was.
  dlg.StanKoniec();
  return wynik;
}

}  // namespace pelorix
