#pragma once
// Logical DOS-style paths ("X:\A\B.WAV", code page 1250 bytes) and the drive
// map that places each drive letter in a native folder. The station's files
// store logical paths; only this layer turns them into native ones.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorix {

namespace fs = std::filesystem;

class DriveMap {
 public:
  // The default map: drive C is the root of the native file system.
  DriveMap();

  // Native folder of a drive letter (either case); empty when not mapped.
  const std::string& Folder(char letter) const;
  void Set(char letter, std::string nativeFolder);
  void Clear(char letter);
  bool IsMapped(char letter) const { return !Folder(letter).empty(); }

  // A logical path turned into a native one. Each component is looked up
  // case-insensitively (the exact name first, then a scan of the folder);
  // components that do not exist yet keep the name as given. A drive
  // without a mapping, or a path without a drive that is not relative,
  // gives nothing. A relative path stays relative to the working directory.
  std::optional<fs::path> Resolve(std::string_view logical) const;

  // A native path turned into a logical one through the mapping with the
  // longest matching folder; nothing when no drive holds it.
  std::optional<std::string> ToLogical(const fs::path& native) const;

  bool operator==(const DriveMap&) const = default;

 private:
  std::array<std::string, 26> folders_;
};

// A relative logical path ("A\B.INI") looked up below a native folder,
// component by component in any letter case.
fs::path LookUpNoCase(const fs::path& base, std::string_view relativeLogical);

// Drive letter of a logical path in upper case, or 0 when it has none.
char DriveOf(std::string_view logical);
// "X:\A\B.WAV" -> "B.WAV"
std::string FileNameOf(std::string_view logical);
// "X:\A\B.WAV" -> "X:\A"; a file in a drive root gives "X:"
std::string FolderOf(std::string_view logical);
// ".WAV" (with the dot, as written) or empty
std::string ExtensionOf(std::string_view logical);
// folder + "\" + name
std::string JoinPath(std::string_view folder, std::string_view name);
// "C:\" becomes "C:"; other paths lose one trailing backslash as well.
std::string WithoutTrailingBackslash(std::string_view folder);

// Existence checks of logical paths through the drive map.
bool FolderExists(const DriveMap& map, std::string_view logical);
bool FileExists(const DriveMap& map, std::string_view logical);

}  // namespace pelorix
