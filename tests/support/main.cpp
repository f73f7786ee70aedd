// The tests' entry point: one QApplication on the offscreen platform lives
// for the whole run, so window tests can make widgets.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  // On the private X server of scripts/with-xvfb the windows go to it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("PELORIX_XSERVER"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
