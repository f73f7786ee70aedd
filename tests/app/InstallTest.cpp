/*
 * Checks cmake --install into a temporary prefix by running shell commands through std::system and
 * inspecting the files that land there. Quoted and Have prepare the commands, and each command's
 * output goes to a file in the prefix so that a failed assertion can print it. The order matters:
 * the needed tools must exist, the install must succeed, and only then are the program, desktop
 * entry, icon, bash completion and manual page checked one by one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Single quotes keep spaces in paths from splitting the shell command.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }
// command -v exits with 0 only when the shell can find the tool; its output is thrown away.
bool Have(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

// cmake --install puts the program, its desktop entry, icon, manual page and completion
// in their standard places; the entry passes desktop-file-validate and
// "man pelorix" finds the page with the sections a station needs.
TEST(Install, PutsProgramDesktopEntryIconAndManualPage) {
  // A missing tool fails this test instead of skipping it.
  ASSERT_TRUE(Have("desktop-file-validate")) << "desktop-file-validate is missing: install desktop-file-utils "
                                                "(scripts/setup installs scripts/packages.txt)";
  ASSERT_TRUE(Have("man")) << "man is missing: install man-db (scripts/setup installs scripts/packages.txt)";
  test::TempDir prefix;
  const fs::path log = prefix / "install.log";
  // The install output goes to install.log, which is printed when the exit status is not 0.
  ASSERT_EQ(std::system((Quoted(PELORIX_CMAKE) + " --install " + Quoted(PELORIX_BUILD_DIR) + " --prefix " +
                         Quoted(prefix.Path().string()) + " >" + Quoted(log.string()) + " 2>&1")
                            .c_str()),
            0)
      << test::ReadBytes(log);

  const fs::path bin = prefix / "bin/pelorix";
  ASSERT_TRUE(fs::is_regular_file(bin));
  EXPECT_NE(fs::status(bin).permissions() & fs::perms::owner_exec, fs::perms::none);
  // Running --version with exit status 0 shows that the installed binary starts.
  EXPECT_EQ(std::system((Quoted(bin.string()) + " --version >/dev/null").c_str()), 0);

  const fs::path desktop = prefix / "share/applications/pelorix.desktop";
  ASSERT_TRUE(fs::is_regular_file(desktop));
  const fs::path report = prefix / "validate.txt";
  EXPECT_EQ(std::system(("desktop-file-validate " + Quoted(desktop.string()) + " >" + Quoted(report.string()) +
                         " 2>&1")
                            .c_str()),
            0);
  // desktop-file-validate can print hints and still exit with 0, so the report must also be empty.
  EXPECT_EQ(test::ReadBytes(report), "");  // not even a hint
  const std::string entry = test::ReadBytes(desktop);
  // The newline on each side makes the key match a whole line, so "Exec=pelorix --x" or a key on
  // the file's first line does not count.
  EXPECT_NE(entry.find("\nExec=pelorix\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=pelorix\n"), std::string::npos);
  EXPECT_NE(entry.find("\nCategories=AudioVideo;"), std::string::npos);

  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/pelorix.svg"));
  // The bash completion where bash-completion loads it on demand: named after the command.
  EXPECT_EQ(test::ReadBytes(prefix / "share/bash-completion/completions/pelorix"),
            test::ReadBytes(PELORIX_SOURCE_DIR "/dist/pelorix.bash-completion"));

  ASSERT_TRUE(fs::is_regular_file(prefix / "share/man/man1/pelorix.1"));
  const fs::path page = prefix / "man.txt";
  // MANPATH limits man to the prefix; LC_ALL=C and MANWIDTH=100 fix the language and width so that
  // headings come out as plain lines, and -P cat bypasses the pager.
  ASSERT_EQ(std::system(("MANPATH=" + Quoted((prefix / "share/man").string()) + " LC_ALL=C MANWIDTH=100 man -P cat pelorix >" +
                         Quoted(page.string()) + " 2>&1")
                            .c_str()),
            0)
      << test::ReadBytes(page);
  // The page is well formed: groff has nothing to warn about.
  const fs::path warnings = prefix / "groff.txt";
  // -ww turns on every groff warning and -z discards the formatted text, so only warnings reach
  // groff.txt.
  EXPECT_EQ(std::system(("LC_ALL=C groff -man -Tascii -ww -z " + Quoted((prefix / "share/man/man1/pelorix.1").string()) +
                         " >" + Quoted(warnings.string()) + " 2>&1")
                            .c_str()),
            0);
  EXPECT_EQ(test::ReadBytes(warnings), "");
  const std::string text = test::ReadBytes(page);
  // Each heading must stand alone on its own line in the rendered page.
  for (const char* section : {"NAME", "SYNOPSIS", "STATION FOLDER", "COMMANDS", "CONFIGURATION FILE", "DRIVES",
                              "SOUND DEVICES", "DESK", "FILES"})
    EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  for (const char* command : {"pelorix settings", "pelorix devices", "pelorix render", "pelorix --headless"})
    EXPECT_NE(text.find(command), std::string::npos) << command;
}

}  // namespace
}  // namespace pelorix
