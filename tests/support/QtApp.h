#pragma once
// The QApplication of the test run (made in the tests' main).
#include <QApplication>

namespace pelorix::test {

inline QApplication& QtApp() { return *static_cast<QApplication*>(QApplication::instance()); }

}  // namespace pelorix::test
