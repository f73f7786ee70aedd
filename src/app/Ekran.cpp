/*
 * Decides whether a window system can be reached, reading the environment and, for an X display,
 * making a real connection. PowodBrakuEkranu accepts QT_QPA_PLATFORM or WAYLAND_DISPLAY as given.
 * Otherwise XOdpowiada parses DISPLAY and connects either to the local socket or to TCP port 6000
 * plus the display number on the named host. Each test socket closes as soon as its attempt ends.
 */
#include "app/Ekran.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace pelorix {
namespace {

// A socket closed when it goes out of scope.
struct Gniazdo {
  // -1 when socket() failed, in which case the destructor skips the close.
  int fd;
  explicit Gniazdo(int domain) : fd(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Gniazdo() {
    if (fd >= 0) ::close(fd);
  }
  Gniazdo(const Gniazdo&) = delete;
  Gniazdo& operator=(const Gniazdo&) = delete;
};

// The X server's local socket: the file in /tmp/.X11-unix, or the abstract
// socket of the same name.
bool PolaczLokalnie(const std::string& numer) {
  const std::string path = "/tmp/.X11-unix/X" + numer;
  // The file path is tried first, then the same name in the abstract namespace, which Linux marks
  // by a leading NUL byte.
  for (const bool abstrakcyjne : {false, true}) {
    Gniazdo g(AF_UNIX);
    if (g.fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const size_t start = abstrakcyjne ? 1 : 0;
    // Leaves room for the leading NUL of the abstract form or the trailing NUL of the file form.
    if (path.size() + start >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path + start, path.data(), path.size());
    // The file form's length counts its terminating NUL. The abstract form counts only the leading
    // NUL and the name, because extra bytes would become part of the abstract name.
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstrakcyjne ? 0 : 1));
    if (::connect(g.fd, reinterpret_cast<const sockaddr*>(&a), len) == 0) return true;
  }
  return false;
}

// A display on a host: TCP port 6000 + its number.
bool PolaczPrzezSiec(const std::string& host, int numer) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(6000 + numer).c_str(), &hints, &list) != 0) return false;
  bool ok = false;
  // Each address getaddrinfo returns is tried in turn until one connects.
  for (addrinfo* a = list; a && !ok; a = a->ai_next) {
    Gniazdo g(a->ai_family);
    ok = g.fd >= 0 && ::connect(g.fd, a->ai_addr, a->ai_addrlen) == 0;
  }
  ::freeaddrinfo(list);
  return ok;
}

bool XOdpowiada(const std::string& display) {
  // [host][:]:number[.screen], or a socket path after "unix:".
  const size_t dwukropek = display.rfind(':');
  if (dwukropek == std::string::npos) return false;
  std::string host = display.substr(0, dwukropek);
  std::string numer = display.substr(dwukropek + 1);
  // The screen number after '.' is dropped, so "host:0.1" connects to display 0.
  numer = numer.substr(0, numer.find('.'));
  // Allowing at most five digits keeps std::stoi below within int range. An empty number covers a
  // DISPLAY ending in ':'.
  if (numer.empty() || numer.find_first_not_of("0123456789") != std::string::npos || numer.size() > 5) return false;
  // A double colon, as in "host::0", marks a DECnet display, which is not tried and counts as not
  // answering.
  if (!host.empty() && host.back() == ':') return false;  // DECnet
  if (host.empty() || host == "unix") return PolaczLokalnie(numer);
  return PolaczPrzezSiec(host, std::stoi(numer));
}

}  // namespace

std::string PowodBrakuEkranu(const Srodowisko& env) {
  if (!env("QT_QPA_PLATFORM").empty() || !env("WAYLAND_DISPLAY").empty()) return {};
  const std::string display = env("DISPLAY");
  if (display.empty()) return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  if (!XOdpowiada(display)) return "the display DISPLAY=" + display + " does not answer";
  return {};
}

}  // namespace pelorix
