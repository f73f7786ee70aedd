// The tests' entry point: one QApplication lives for the whole run, so
// window tests can make widgets. Windows are made on the offscreen platform,
// except for tests named XServer.* run on their own on a real X server
// (scripts/with-xvfb sets PELORIX_XSERVER), which see how a desktop shows
// the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <string_view>

int main(int argc, char** argv) {
  bool xserverOnly = false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--gtest_filter=XServer.")) xserverOnly = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", xserverOnly && !qEnvironmentVariableIsEmpty("PELORIX_XSERVER") ? "xcb" : "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
