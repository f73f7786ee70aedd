/*
 * Runs a real icecast2 process for a test and talks to it over HTTP on loopback. The constructor
 * picks a port with FreePort and writes icecast.xml into the server's own TempDir. Start spawns
 * the binary with that config and polls /status-json.xsl through HttpGet until it answers. Kill,
 * also run by the destructor, ends and reaps the child, and Log gathers what it wrote for a
 * failing test's message.
 */
#pragma once
// A real Icecast 2 server on a free local port, configured in a folder of
// the test's own, and the few HTTP requests the tests make of it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// Passed to posix_spawn so the server inherits the test's environment.
extern char** environ;

namespace pelorix::test {

// A TCP port nothing listens on now.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, so bind lets the kernel pick a free one, which getsockname then reads
  // back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// The body of GET path on 127.0.0.1:port ("" when nothing answers).
inline std::string HttpGet(int port, const std::string& path) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A two-second receive timeout keeps recv from hanging on a server that accepts but never
  // replies.
  timeval tv{2, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return "";
  }
  // HTTP/1.0 makes the server close the connection after the reply, and that close is what ends
  // the recv loop below.
  const std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  // MSG_NOSIGNAL turns a reset connection into an error return instead of a SIGPIPE that would end
  // the test process.
  if (::send(s, req.data(), req.size(), MSG_NOSIGNAL) < 0) {
    ::close(s);
    return "";
  }
  std::string r;
  char buf[4096];
  for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;) r.append(buf, static_cast<size_t>(n));
  ::close(s);
  // The body starts after the blank line that ends the headers; a reply without one counts as no
  // answer.
  const size_t body = r.find("\r\n\r\n");
  return body == std::string::npos ? "" : r.substr(body + 4);
}

class IcecastServer {
 public:
  explicit IcecastServer(std::string password = "tajne-haslo") : password_(std::move(password)), port_(FreePort()) {
    // The server drops root for its own user, who must read the folder.
    ::chmod(dir_.Path().c_str(), 0755);
    std::filesystem::create_directories(dir_ / "log");
    ::chmod((dir_ / "log").c_str(), 0777);
    // Only a root process can switch users, so the changeowner block is written only when running
    // as root.
    const bool root = ::geteuid() == 0;
    WriteBytes(dir_ / "icecast.xml",
               "<icecast>\n<location>test</location><admin>test@localhost</admin>\n"
               "<limits><clients>20</clients><sources>4</sources><source-timeout>10</source-timeout>"
               "<burst-on-connect>0</burst-on-connect></limits>\n"
               "<authentication><source-password>" + password_ + "</source-password>"
               "<admin-user>admin</admin-user><admin-password>admin-" + password_ + "</admin-password></authentication>\n"
               "<hostname>127.0.0.1</hostname>\n"
               "<listen-socket><port>" + std::to_string(port_) + "</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
               "<paths><basedir>/usr/share/icecast2</basedir><logdir>" + (dir_ / "log").string() +
               "</logdir><webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>\n"
               "<logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>3</loglevel></logging>\n"
               "<security><chroot>0</chroot>" +
               std::string(root ? "<changeowner><user>icecast2</user><group>icecast</group></changeowner>" : "") +
               "</security>\n</icecast>\n");
  }
  ~IcecastServer() { Kill(); }
  IcecastServer(const IcecastServer&) = delete;
  IcecastServer& operator=(const IcecastServer&) = delete;

  static bool Installed() { return ::access("/usr/bin/icecast2", X_OK) == 0; }

  // Starts the server; true once it answers.
  bool Start() {
    std::vector<std::string> args = {"/usr/bin/icecast2", "-c", (dir_ / "icecast.xml").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = (dir_ / "server.out").string();
    // The child's stdout is appended to server.out, and stderr is pointed at the same file.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    // posix_spawn returns an error number rather than setting errno; on failure pid_ is reset so
    // Kill does nothing.
    const int e = posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (e != 0) {
      pid_ = -1;
      return false;
    }
    // Up to 100 tries 100 ms apart, about ten seconds plus each request's own wait; a false return
    // leaves the process running for Kill to end.
    for (int i = 0; i < 100; ++i) {
      if (!HttpGet(port_, "/status-json.xsl").empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Ends the server at once, as a crash would.
  void Kill() {
    // pid_ is -1 before Start, after a failed spawn and after an earlier Kill, so a repeated call,
    // including the one from the destructor, returns here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  int Port() const { return port_; }
  const std::string& Password() const { return password_; }
  std::string Status() const { return HttpGet(port_, "/status-json.xsl"); }
  // What the server wrote of itself (for a failing test's message).
  std::string Log() const { return ReadBytes(dir_ / "server.out") + ReadBytes(dir_ / "log" / "error.log"); }

 private:
  TempDir dir_;
  std::string password_;
  int port_;
  pid_t pid_ = -1;
};

}  // namespace pelorix::test
