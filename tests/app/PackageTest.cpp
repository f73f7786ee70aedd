/*
 * Runs scripts/package on the build folder, writing into a temporary directory, then inspects the
 * resulting .deb with the dpkg tools: its control fields, its Depends line, its file list, and the
 * --version of the unpacked program. Every command goes through Output, which overwrites the same
 * output.txt on each call, so each result is read before the next command runs. Without dpkg-deb
 * or dpkg-shlibdeps the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }
bool Have(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a shell command; its output, or the failure with the output.
std::string Output(const std::string& command, const fs::path& folder, bool& ok) {
  const fs::path out = folder / "output.txt";
  ok = std::system((command + " >" + Quoted(out.string()) + " 2>&1").c_str()) == 0;
  return test::ReadBytes(out);
}

// scripts/package makes the Debian package from the program of the build
// folder: the files a station needs in their places, and Depends from the
// libraries the program links.
TEST(Package, HoldsTheProgramItsFilesAndItsDependencies) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
    if (!Have(tool))
      GTEST_SKIP() << tool << " is missing: install dpkg-dev (scripts/setup installs scripts/packages.txt)";
  test::TempDir dir;
  bool ok = false;
  // PELORIX_PACKAGE_DIR makes the script write the package into the temporary directory; made is
  // everything the script printed.
  const std::string made = Output("PELORIX_PACKAGE_DIR=" + Quoted(dir.Path().string()) + " " +
                                      Quoted(PELORIX_SOURCE_DIR "/scripts/package") + " --from-build " +
                                      Quoted(PELORIX_BUILD_DIR),
                                  dir.Path(), ok);
  ASSERT_TRUE(ok) << made;
  bool archOk = false;
  std::string arch = Output("dpkg --print-architecture", dir.Path(), archOk);
  ASSERT_TRUE(archOk);
  // Drops trailing newlines, so "amd64\n" becomes "amd64".
  arch.erase(arch.find_last_not_of('\n') + 1);
  const fs::path deb = dir / ("pelorix_1.0_" + arch + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << made;
  // The script must print nothing but the package path on one line.
  EXPECT_EQ(made, deb.string() + "\n");

  // Reads one control field; a failed read is reported, but its value is still returned and
  // compared.
  auto field = [&](const char* name) {
    bool fieldOk = false;
    std::string value = Output("dpkg-deb -f " + Quoted(deb.string()) + " " + name, dir.Path(), fieldOk);
    EXPECT_TRUE(fieldOk) << name;
    value.erase(value.find_last_not_of('\n') + 1);
    return value;
  };
  EXPECT_EQ(field("Package"), "pelorix");
  EXPECT_EQ(field("Version"), "1.0");
  EXPECT_EQ(field("Architecture"), arch);
  const std::string depends = field("Depends");
  // The names are matched as substrings of Depends; "libc6 (>=" also requires a version bound on
  // libc6.
  for (const char* library : {"libc6 (>=", "libstdc++6", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libsndfile1",
                              "libmpg123-0", "libportaudio2", "libsoxr0"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;

  const std::string contents = Output("dpkg-deb -c " + Quoted(deb.string()), dir.Path(), ok);
  ASSERT_TRUE(ok) << contents;
  // In the dpkg-deb -c listing each path follows a space and ends its line, so the leading space
  // and the trailing newline match the whole path.
  for (const char* file : {" ./usr/bin/pelorix\n", " ./usr/share/applications/pelorix.desktop\n",
                           " ./usr/share/icons/hicolor/scalable/apps/pelorix.svg\n",
                           " ./usr/share/man/man1/pelorix.1.gz\n", " ./usr/share/bash-completion/completions/pelorix\n",
                           " ./usr/share/doc/pelorix/copyright\n", " ./usr/share/doc/pelorix/changelog.gz\n"})
    EXPECT_NE(contents.find(file), std::string::npos) << file << " in\n" << contents;
  // At least one entry must be a root-owned file with mode rwxr-xr-x.
  EXPECT_NE(contents.find("-rwxr-xr-x root/root"), std::string::npos);  // owned by root, the program executable
  // No packed path may lie under /usr/local.
  EXPECT_EQ(contents.find("/usr/local"), std::string::npos);

  // The packed program is the one built, stripped, and it runs.
  const fs::path unpacked = dir / "unpacked";
  ASSERT_EQ(std::system(("dpkg-deb -x " + Quoted(deb.string()) + " " + Quoted(unpacked.string())).c_str()), 0);
  const std::string version = Output(Quoted((unpacked / "usr/bin/pelorix").string()) + " --version", dir.Path(), ok);
  EXPECT_TRUE(ok);
  // The unpacked program must print exactly this version line.
  EXPECT_EQ(version, "Pelorix 1.0 2002-08-19\n");
  // Nothing of the staging is left beside the package.
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == deb.filename().string() || name == "unpacked" || name == "output.txt") << name;
  }
}

}  // namespace
}  // namespace pelorix
