// The tests' entry point: one QApplication on the offscreen platform lives
// for the whole run, so window tests can make widgets. Tests write only
// into their own temporary folders or the build folder: a file that the run
// leaves in the working folder fails the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <set>
#include <string>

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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WorkingFolderStaysClean);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
