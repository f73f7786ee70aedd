// Safe rewrites: the old file survives every failure, a link keeps linking,
// what is not a writable regular file is refused with the real cause, and
// temporaries left by a killed save go at the next save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/SafeFile.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace pelorix::test {
namespace {

namespace fs = std::filesystem;

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(folder)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(SafeFile, WritesThroughASymbolicLinkIntoTheTargetsFolder) {
  TempDir dir;
  WriteBytes(dir / "wspolne" / "LISTA.MIX", "stara");
  fs::create_directories(dir / "studio");
  fs::create_symlink("../wspolne/LISTA.MIX", dir / "studio" / "LISTA.MIX");
  ASSERT_FALSE(WriteFileSafely(dir / "studio" / "LISTA.MIX", "nowa"));
  EXPECT_TRUE(fs::is_symlink(dir / "studio" / "LISTA.MIX"));
  EXPECT_EQ(ReadBytes(dir / "wspolne" / "LISTA.MIX"), "nowa");
  // The temporary file was made beside the target, not beside the link.
  EXPECT_EQ(Names(dir / "studio"), std::vector<std::string>{"LISTA.MIX"});
  EXPECT_EQ(Names(dir / "wspolne"), std::vector<std::string>{"LISTA.MIX"});

  // A link to a file not made yet makes that file.
  fs::create_symlink(dir / "wspolne" / "NOWA.MIX", dir / "studio" / "NOWA.MIX");
  ASSERT_FALSE(WriteFileSafely(dir / "studio" / "NOWA.MIX", "x"));
  EXPECT_TRUE(fs::is_symlink(dir / "studio" / "NOWA.MIX"));
  EXPECT_EQ(ReadBytes(dir / "wspolne" / "NOWA.MIX"), "x");

  // A loop of links is refused.
  fs::create_symlink("B", dir / "A");
  fs::create_symlink("A", dir / "B");
  const std::error_code ec = WriteFileSafely(dir / "A", "x");
  EXPECT_EQ(ec, SafeFileError::TooManyLinks);
  EXPECT_TRUE(fs::is_symlink(dir / "A"));
}

TEST(SafeFile, RefusesWhatIsNotAWritableRegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "KOLEJKA.MIX").c_str(), 0644), 0);
  fs::create_directories(dir / "KATALOG.MIX");
  WriteBytes(dir / "TYLKO.MIX", "chroniona");
  fs::permissions(dir / "TYLKO.MIX", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  struct Case {
    const char* name;
    std::error_code expected;
  } cases[] = {
      {"KOLEJKA.MIX", SafeFileError::NotRegularFile},
      {"KATALOG.MIX", SafeFileError::NotRegularFile},
      // Read-only even for root, who could otherwise replace it.
      {"TYLKO.MIX", std::error_code(EACCES, std::generic_category())},
  };
  for (const Case& c : cases) {
    const std::error_code ec = WriteFileSafely(dir / c.name, "nowa");
    EXPECT_EQ(ec, c.expected) << c.name << ": " << ec.message();
    // Reported as the WAV writer reports a protected file.
    EXPECT_EQ(KodBleduZbioru(ec, true), 5) << c.name;
    EXPECT_EQ(Cp1250ToUtf8(OpisBleduZbioru(ec, true)).rfind("Dostęp do zbioru zabroniony (", 0), 0u) << c.name;
  }
  EXPECT_EQ(fs::status(dir / "KOLEJKA.MIX").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(dir / "KATALOG.MIX"));
  EXPECT_EQ(ReadBytes(dir / "TYLKO.MIX"), "chroniona");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"KATALOG.MIX", "KOLEJKA.MIX", "TYLKO.MIX"}));
}

TEST(SafeFile, TemporariesOfAKilledSaveGoAtTheNextSaveOfThatFile) {
  TempDir dir;
  WriteBytes(dir / "LISTA.MIX", "stara");
  // Left by processes that no longer run (pids beyond any the system gives).
  WriteBytes(dir / ".LISTA.MIX.2147483000.0.tmp", std::string(1000, 'x'));
  WriteBytes(dir / ".LISTA.MIX.2147483001.17.tmp", "y");
  // Not ours, or of another file: kept.
  WriteBytes(dir / ".LISTA.MIX.abc.tmp", "z");
  WriteBytes(dir / ".INNA.MIX.2147483000.0.tmp", "z");
  WriteBytes(dir / "LISTA.MIX.2147483000.0.tmp", "z");
  ASSERT_FALSE(WriteFileSafely(dir / "LISTA.MIX", "nowa"));
  EXPECT_EQ(ReadBytes(dir / "LISTA.MIX"), "nowa");
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{".INNA.MIX.2147483000.0.tmp", ".LISTA.MIX.abc.tmp",
                                                         "LISTA.MIX", "LISTA.MIX.2147483000.0.tmp"}));
}

TEST(SafeFile, AFullDiskKeepsTheOldFileAndSaysSo) {
  FullDisk disk;
  WriteBytes(disk / "LISTA.MIX", "stara lista");
  disk.Fill();
  const std::error_code ec = WriteFileSafely(disk / "LISTA.MIX", std::string(100000, 'n'));
  disk.Empty();
  EXPECT_EQ(ec, std::error_code(disk.WriteError(), std::generic_category())) << ec.message();
  EXPECT_EQ(ReadBytes(disk / "LISTA.MIX"), "stara lista");
  EXPECT_FALSE(fs::exists(disk / ".filler"));
  EXPECT_EQ(Names(disk.Path()), std::vector<std::string>{"LISTA.MIX"});
}

}  // namespace
}  // namespace pelorix::test
