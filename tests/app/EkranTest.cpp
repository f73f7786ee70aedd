// Whether the windows can open: an X display must answer on its socket,
// else the program runs without windows instead of being ended by Qt.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <map>

#include "app/Ekran.h"

namespace pelorix {
namespace {

Srodowisko Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) {
    const auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  };
}

// A listening socket that stands in for an X server while it lives.
struct Listener {
  int fd = -1;
  ~Listener() {
    if (fd >= 0) ::close(fd);
  }
  // The abstract local socket of display n.
  bool Local(int n) {
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    std::memcpy(a.sun_path + 1, path.data(), path.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(fd, 1) == 0;
  }
  // TCP on 127.0.0.1 at a free port above 6000; its display number.
  int Tcp() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    for (int n = 3900; n < 4000; ++n) {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(6000 + n));
      if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0) return n;
    }
    return -1;
  }
};

TEST(Ekran, WindowsOpenOnlyOnADisplayThatAnswers) {
  EXPECT_EQ(PowodBrakuEkranu(Env({})), "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  EXPECT_EQ(PowodBrakuEkranu(Env({{"QT_QPA_PLATFORM", "offscreen"}})), "");
  EXPECT_EQ(PowodBrakuEkranu(Env({{"WAYLAND_DISPLAY", "wayland-0"}})), "");

  Listener local;
  ASSERT_TRUE(local.Local(4242));
  EXPECT_EQ(PowodBrakuEkranu(Env({{"DISPLAY", ":4242"}})), "");
  EXPECT_EQ(PowodBrakuEkranu(Env({{"DISPLAY", "unix:4242.0"}})), "");
  EXPECT_EQ(PowodBrakuEkranu(Env({{"DISPLAY", ":4243"}})), "the display DISPLAY=:4243 does not answer");
  for (const char* bad : {"garbage", ":x", "::1", "host::1"})
    EXPECT_NE(PowodBrakuEkranu(Env({{"DISPLAY", bad}})), "") << bad;

  Listener tcp;
  const int n = tcp.Tcp();
  ASSERT_GT(n, 0);
  EXPECT_EQ(PowodBrakuEkranu(Env({{"DISPLAY", "127.0.0.1:" + std::to_string(n) + ".0"}})), "");
}

}  // namespace
}  // namespace pelorix
