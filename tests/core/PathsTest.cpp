#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "core/CodePages.h"
#include "core/NativePaths.h"
#include "core/Paths.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(Paths, ResolvesDrivesCaseInsensitively) {
  TempDir dir;
  WriteBytes(dir / "stacja" / "pelorix.ini", "x");
  WriteBytes(dir / "muzyka" / "łąka.wav", "x");  // native names are UTF-8
  DriveMap map;
  map.Set('C', dir.Path().string());
  EXPECT_EQ(map.Resolve("C:\\STACJA\\PELORIX.INI"), dir / "stacja" / "pelorix.ini");
  EXPECT_EQ(map.Resolve("c:\\Stacja\\Pelorix.Ini"), dir / "stacja" / "pelorix.ini");
  EXPECT_EQ(map.Resolve(T("C:\\MUZYKA\\ŁĄKA.WAV")), dir / "muzyka" / "łąka.wav");
  EXPECT_TRUE(FileExists(map, "C:\\STACJA\\PELORIX.INI"));
  EXPECT_TRUE(FolderExists(map, "C:\\STACJA"));
  EXPECT_TRUE(FolderExists(map, "C:"));
  EXPECT_FALSE(FolderExists(map, "C:\\STACJA\\PELORIX.INI"));
}

// A folder's listing is read once for many names, and every change of the
// folder is seen: a name added, and a name added with the folder's time put
// back to what it was (as rsync does), which only its change time tells.
TEST(Paths, AFolderListingFollowsEveryChangeOfTheFolder) {
  TempDir dir;
  const auto folder = dir / "muzyka";
  WriteBytes(folder / "a.dat", "x");
  WriteBytes(folder / "łąka.wav", "x");
  DriveMap map;
  map.Set('C', dir.Path().string());
  // Listings of folders changed in the last two seconds are never kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map.Resolve("C:\\MUZYKA\\A.DAT"), folder / "a.dat");
    EXPECT_EQ(map.Resolve(Utf8ToCp1250("C:\\Muzyka\\ŁĄKA.WAV")), folder / "łąka.wav");
    EXPECT_EQ(map.Resolve("C:\\Muzyka\\B.DAT"), folder / "B.DAT");
  }

  struct stat before {};
  ASSERT_EQ(::stat(folder.c_str(), &before), 0);
  WriteBytes(folder / "b.dat", "x");
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  EXPECT_EQ(map.Resolve("C:\\Muzyka\\B.DAT"), folder / "b.dat");

  WriteBytes(folder / "c.dat", "x");
  EXPECT_EQ(map.Resolve("C:\\Muzyka\\C.DAT"), folder / "c.dat");
  std::filesystem::remove(folder / "a.dat");
  EXPECT_EQ(map.Resolve("C:\\MUZYKA\\A.DAT"), folder / "A.DAT");
}

TEST(Paths, NewNamesAndUnmappedDrives) {
  TempDir dir;
  std::filesystem::create_directories(dir / "stacja");
  DriveMap map;
  map.Set('D', dir.Path().string());
  // A file that does not exist yet takes the name as given, below the real folder.
  EXPECT_EQ(map.Resolve("D:\\STACJA\\NOWY\\Lista.MIX"), dir / "stacja" / "NOWY" / "Lista.MIX");
  // A drive without a mapping resolves to nothing and counts as missing.
  EXPECT_FALSE(map.Resolve("Q:\\STACJA").has_value());
  EXPECT_FALSE(FileExists(map, "Q:\\STACJA\\A.WAV"));
  EXPECT_FALSE(FolderExists(map, "Q:"));
  // ".." never climbs above the root of the drive.
  EXPECT_EQ(map.Resolve("D:\\..\\..\\STACJA"), dir / "stacja");
  EXPECT_FALSE(map.Resolve("").has_value());
  EXPECT_FALSE(map.Resolve("\\BEZ\\DYSKU").has_value());
}

TEST(Paths, NativeToLogicalTakesTheLongestMappedFolder) {
  DriveMap map;  // C: is "/"
  map.Set('H', "/srv/siec");
  EXPECT_EQ(map.ToLogical("/srv/siec/Muzyka/a.wav"), "H:\\Muzyka\\a.wav");
  EXPECT_EQ(map.ToLogical("/srv/inne/a.wav"), "C:\\srv\\inne\\a.wav");
  EXPECT_EQ(map.ToLogical("/srv/siec"), "H:\\");
  EXPECT_EQ(map.ToLogical("/"), "C:\\");
  EXPECT_EQ(map.ToLogical("/srv/siec/../x/./y"), "C:\\srv\\x\\y");
  EXPECT_EQ(map.ToLogical("/tmp/łąka"), T("C:\\tmp\\łąka"));
  DriveMap none;
  none.Clear('C');
  EXPECT_FALSE(none.ToLogical("/tmp").has_value());
}

TEST(Paths, MessagesNameNativePaths) {
  DriveMap map;  // C: is "/"
  map.Set('H', "/srv/siec/");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Nie można utworzyć zbioru C:\\nonexistent\\x.wav", "Nie można utworzyć zbioru /nonexistent/x.wav"},
      {"Brak H:\\Muzyka\\Moja piosenka.mp3 (błąd 2)", "Brak /srv/siec/Muzyka/Moja piosenka.mp3 (błąd 2)"},
      {"\"C:\\studio\\a.wav\" i \"C:\\studio\\b.wav\"", "\"a.wav\" i \"b.wav\""},  // below the folder
      {"C:\\studio2\\a.wav", "/studio2/a.wav"},  // not below it: a longer name
      {"Q:\\bez\\dysku.wav", "Q:\\bez\\dysku.wav"},  // no such drive: as it is
      {"Błąd: czas 10:\\ nie", "Błąd: czas 10:\\ nie"},  // no drive letter
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NativePathsInText(c.text, map, "/studio"), c.shown) << c.text;
}

TEST(Paths, PartsOfLogicalPaths) {
  EXPECT_EQ(DriveOf("d:\\A"), 'D');
  EXPECT_EQ(DriveOf("A.WAV"), 0);
  EXPECT_EQ(FileNameOf("X:\\A\\B.WAV"), "B.WAV");
  EXPECT_EQ(FileNameOf("X:B.WAV"), "B.WAV");
  EXPECT_EQ(FolderOf("X:\\A\\B.WAV"), "X:\\A");
  EXPECT_EQ(FolderOf("X:\\B.WAV"), "X:");
  EXPECT_EQ(ExtensionOf("X:\\A.B\\C.MP2"), ".MP2");
  EXPECT_EQ(ExtensionOf("X:\\A.B\\C"), "");
  EXPECT_EQ(JoinPath("C:", "PELORIX.INI"), "C:\\PELORIX.INI");
  EXPECT_EQ(WithoutTrailingBackslash("C:\\"), "C:");
  EXPECT_EQ(WithoutTrailingBackslash("C:\\A"), "C:\\A");
}

}  // namespace
}  // namespace pelorix
