// The tests' entry point: one QApplication lives for the whole run, so
// window tests can make widgets. Windows are offscreen, except when only
// XServer.* tests run on a real X server (scripts/with-xvfb): those see how
// a desktop places and shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

namespace {

bool OnlyXServerTests() {
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (filter.rfind("XServer.", 0) != 0) return false;
  return filter.find_first_of(":-") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    const bool x = qEnvironmentVariableIsSet("PELORIX_XSERVER") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
                   OnlyXServerTests();
    qputenv("QT_QPA_PLATFORM", x ? "xcb" : "offscreen");
  }
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
