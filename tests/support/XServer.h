#pragma once
// Tests of how a desktop places and shows the windows are named XServer.*
// and need a real X server with a window manager: scripts/with-xvfb starts
// one and scripts/test runs them under it. Elsewhere they skip with the
// reason. The test program takes the X server's platform (xcb) only when
// its filter names XServer.* tests (see main.cpp).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <string>

namespace pelorix::test {

// Empty when the windows are on a real X server; otherwise why not.
inline std::string WhyNoXServer() {
  if (!qEnvironmentVariableIsSet("PELORIX_XSERVER")) {
    const QByteArray why = qgetenv("PELORIX_XSERVER_UNAVAILABLE");
    return why.isEmpty() ? std::string("no X server with a window manager: run under scripts/with-xvfb")
                         : "no X server: " + why.toStdString();
  }
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return "the windows are on the " + QGuiApplication::platformName().toStdString() +
           " platform: run the XServer.* tests alone (--gtest_filter='XServer.*')";
  return {};
}

// Lets the window manager and the program work until done() holds or the
// time is up; returns done().
template <typename Done>
bool WaitFor(Done done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

}  // namespace pelorix::test

#define PELORIX_NEEDS_XSERVER()                                        \
  do {                                                                 \
    const std::string why_ = ::pelorix::test::WhyNoXServer();          \
    if (!why_.empty()) GTEST_SKIP() << why_;                           \
  } while (0)
