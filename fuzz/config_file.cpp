// The configuration file: read, written anew by the whole-file rewrite and
// read back, the settings are the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFile.h"
#include "station/Settings.h"

namespace {

using namespace pelorix;

// Reads every section the way the start does (the drive map first); the
// printout of what a rewrite would write.
std::string ReadAndPrint(const std::filesystem::path& file, Ustawienia& u) {
  u.System.SetDefaults();
  u.ReadSystem(file);
  const FolderContext folders{&u.System.Dyski, "C:"};
  u.SetDefaults(folders);
  u.Read(file, folders);
  u.Complete();
  return u.Print(folders) + "\n" + u.Nastawy.HasloINITekst;
}

// The rewrite's folder, in memory where the system has one: the rewrite
// flushes its file to disk every time.
struct Scratch {
  std::filesystem::path Dir;
  Scratch() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "pelorix-fuzz-ini-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    Dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pelorix::fuzz::FuzzFile input;
  static Scratch scratch;
  const std::filesystem::path& file = input.Put(data, size);
  Ustawienia first;
  const std::string printed = ReadAndPrint(file, first);
  const std::filesystem::path rewritten = scratch.Dir / "PELORIX.INI";
  const FolderContext folders{&first.System.Dyski, "C:"};
  if (first.Rewrite(rewritten, folders)) std::abort();
  Ustawienia back;
  if (ReadAndPrint(rewritten, back) != printed) std::abort();
  return 0;
}
