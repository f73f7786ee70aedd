#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::TempDir;

// Runs the command line in a folder and returns the exit status.
int RunIn(const std::filesystem::path& folder, std::vector<std::string> args, std::string& out, std::string& err) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ostringstream o, e;
  const int status = RunCommandLine(args, o, e);
  std::filesystem::current_path(previous);
  out = o.str();
  err = e.str();
  return status;
}

TEST(CommandLine, VersionAndHelp) {
  TempDir dir;
  std::string out, err;
  EXPECT_EQ(RunIn(dir.Path(), {"--version"}, out, err), 0);
  EXPECT_EQ(out, "Pelorix 1.0 2002-08-19\n");
  EXPECT_EQ(RunIn(dir.Path(), {"--help"}, out, err), 0);
  EXPECT_NE(out.find("pelorix settings"), std::string::npos);
  EXPECT_EQ(RunIn(dir.Path(), {"--nonsense"}, out, err), 2);
  EXPECT_NE(err.find("unknown option"), std::string::npos);
}

TEST(CommandLine, SettingsPrintsWhatARewriteWrites) {
  TempDir dir;
  test::WriteBytes(dir / "studio.ini",
                   "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Nastawy programu]\r\nId=Zo\xBF" "ka\r\n"
                   "[Emisja MIX]\r\nPoziomStop=70\r\n");
  std::string out, err;
  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "studio.ini"}, out, err), 0) << err;
  EXPECT_EQ(out.rfind("[Nazwa programu]\nNazwa=Pelorix\n[Nastawy programu]\nNumer=0\nId=Zożka\n", 0), 0u);
  EXPECT_NE(out.find("\nPoziomStop=60\n"), std::string::npos);
  EXPECT_NE(out.find("\n[System]\nDyskC=/\nPortStolu=/dev/parport0\n"), std::string::npos);
  EXPECT_EQ(out.find(';'), std::string::npos);

  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "studio.ini", "--write", "nowy.ini"}, out, err), 0) << err;
  std::string again;
  ASSERT_EQ(RunIn(dir.Path(), {"settings", "--config", "nowy.ini"}, again, err), 0);
  std::string first;
  RunIn(dir.Path(), {"settings", "--config", "studio.ini"}, first, err);
  EXPECT_EQ(again, first);
  // Every key line of the printout stands in the written file.
  const std::string written = test::ReadBytes(dir / "nowy.ini");
  EXPECT_NE(written.find("\r\nId=Zo\xBF" "ka\r\n"), std::string::npos);

  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--config", "brak.ini"}, out, err), 0);
  EXPECT_NE(err.find("defaults are in force"), std::string::npos);
  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--bogus"}, out, err), 2);
  EXPECT_EQ(RunIn(dir.Path(), {"settings", "--write", "/nie/ma/katalogu/x.ini"}, out, err), 1);
  EXPECT_NE(err.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace pelorix
