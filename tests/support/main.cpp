// The tests' entry point: one QApplication lives for the whole run, so
// window tests can make widgets. Windows are made on the offscreen platform,
// except for tests named XServer.* run on their own on a real X server
// (scripts/with-xvfb sets PELORIX_XSERVER), which see how a desktop shows
// the windows. Tests write only into their own temporary folders or the
// build folder: a file that the run leaves in the working folder fails the
// run.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace {

std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

class WorkingFolderStaysClean : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::filesystem::current_path();
    before_ = Entries(folder_);
  }
  void TearDown() override {
    std::string left;
    for (const std::string& name : Entries(folder_))
      if (!before_.count(name) && name != "output") left += " " + name;
    EXPECT_TRUE(left.empty()) << "the tests left files in the working folder " << folder_ << ":" << left;
  }

 private:
  std::filesystem::path folder_;
  std::set<std::string> before_;
};

}  // namespace

int main(int argc, char** argv) {
  bool xserverOnly = false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--gtest_filter=XServer.")) xserverOnly = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", xserverOnly && !qEnvironmentVariableIsEmpty("PELORIX_XSERVER") ? "xcb" : "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WorkingFolderStaysClean);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
