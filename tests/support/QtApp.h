#pragma once
// One QApplication for the window tests, on the offscreen platform.
#include <QApplication>
#include <QByteArray>

namespace pelorix::test {

inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "pelorix_tests";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

}  // namespace pelorix::test
