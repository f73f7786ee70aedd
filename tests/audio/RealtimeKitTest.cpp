// Real-time priority through RealtimeKit: a private message bus carries a
// stand-in for the service, answered by this test on a thread of its own.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/RealtimePriority.h"
#include "support/TempDir.h"

extern char** environ;

namespace pelorix {
namespace {

// dbus-daemon with the session policy, listening in the test's folder.
class PrivateBus {
 public:
  // Spawns dbus-daemon with stdout written to the address file and stderr to bus.log. It waits up
  // to 500 × 10 ms for a non-empty first line. If the spawn fails, pid_ stays -1, the wait is
  // skipped and Ready() is false.
  explicit PrivateBus(const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "address";
    address_ = "unix:path=" + (dir / "bus").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::filesystem::path log = dir / "bus.log";
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork", "--print-address", "--address=" + address_};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "dbus-daemon", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    // It prints its address once it listens.
    for (int i = 0; pid_ > 0 && i < 500 && !ready_; ++i) {
      std::ifstream f(out);
      std::string line;
      ready_ = static_cast<bool>(std::getline(f, line)) && !line.empty();
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // SIGTERM then waitpid, so the daemon is reaped before the test's folder goes away.
  ~PrivateBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool Ready() const { return ready_; }
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string address_;
};

// Grant accepts both requests. RefuseRealtime denies only MakeThreadRealtime. RefuseAll denies
// both. Silent records calls but never replies.
enum class Answer { Grant, RefuseRealtime, RefuseAll, Silent };

struct Call {
  std::string method;
  uint64_t thread = 0;
  int64_t value = 0;
  rlimit rttime{};  // this process's limit when the call arrived
};

// The service's stand-in: the properties, and the two requests answered as told.
class FakeRealtimeKit {
 public:
  // Owned only if the private connection registers and becomes primary owner of the RealtimeKit1
  // name; DO_NOT_QUEUE makes a taken name fail at once. The serving thread starts only when owned.
  FakeRealtimeKit(const std::string& address, Answer answer, int32_t maxPriority, int64_t rttimeMax)
      : answer_(answer), maxPriority_(maxPriority), rttimeMax_(rttimeMax) {
    DBusError e;
    dbus_error_init(&e);
    conn_ = dbus_connection_open_private(address.c_str(), &e);
    if (conn_ && dbus_bus_register(conn_, &e) &&
        dbus_bus_request_name(conn_, "org.freedesktop.RealtimeKit1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      owned_ = true;
    dbus_error_free(&e);
    if (owned_) thread_ = std::thread([this] { Serve(); });
  }
  // stop_ is set and the thread joined before the connection is closed, because Serve uses conn_.
  // The 20 ms read_write timeout bounds the join.
  ~FakeRealtimeKit() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool Owned() const { return owned_; }
  // Returns a copy under the lock, since the serving thread appends concurrently.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> l(m_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(conn_, 20);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        Handle(m);
        dbus_message_unref(m);
      }
    }
  }
  void Reply(DBusMessage* r) {
    dbus_connection_send(conn_, r, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(r);
  }
  // Properties.Get answers MaxRealtimePriority as an int32 variant and RTTimeUSecMax as an int64
  // variant. Other property names, or unreadable arguments (name left null), get InvalidArgs. Any
  // message that is neither Get nor one of the two requests gets no reply.
  void Handle(DBusMessage* m) {
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Properties", "Get")) {
      const char* iface = nullptr;
      const char* name = nullptr;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
      const std::string n = name ? name : "";
      if (n != "MaxRealtimePriority" && n != "RTTimeUSecMax")
        return Reply(dbus_message_new_error(m, "org.freedesktop.DBus.Error.InvalidArgs", "no such property"));
      DBusMessage* r = dbus_message_new_method_return(m);
      DBusMessageIter it, v;
      dbus_message_iter_init_append(r, &it);
      if (n == "MaxRealtimePriority") {
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &v);
        dbus_message_iter_append_basic(&v, DBUS_TYPE_INT32, &maxPriority_);
      } else {
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "x", &v);
        dbus_message_iter_append_basic(&v, DBUS_TYPE_INT64, &rttimeMax_);
      }
      dbus_message_iter_close_container(&it, &v);
      return Reply(r);
    }
    const bool realtime = dbus_message_is_method_call(m, "org.freedesktop.RealtimeKit1", "MakeThreadRealtime");
    const bool high = dbus_message_is_method_call(m, "org.freedesktop.RealtimeKit1", "MakeThreadHighPriority");
    if (!realtime && !high) return;
    Call c;
    c.method = dbus_message_get_member(m);
    dbus_uint64_t thread = 0;
    dbus_uint32_t priority = 0;
    dbus_int32_t nice = 0;
    if (realtime)
      dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32, &priority, DBUS_TYPE_INVALID);
    else
      dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT64, &thread, DBUS_TYPE_INT32, &nice, DBUS_TYPE_INVALID);
    c.thread = thread;
    c.value = realtime ? static_cast<int64_t>(priority) : nice;
    ::getrlimit(RLIMIT_RTTIME, &c.rttime);
    {
      std::lock_guard<std::mutex> l(m_);
      calls_.push_back(c);
    }
    if (answer_ == Answer::Silent) return;
    // RefuseRealtime still grants MakeThreadHighPriority. That lets the client fall back to a nice
    // level.
    const bool grant = answer_ == Answer::Grant || (answer_ == Answer::RefuseRealtime && high);
    Reply(grant ? dbus_message_new_method_return(m)
                : dbus_message_new_error(m, "org.freedesktop.DBus.Error.AccessDenied", "Operation not permitted"));
  }

  DBusConnection* conn_ = nullptr;
  bool owned_ = false;
  Answer answer_;
  dbus_int32_t maxPriority_;
  dbus_int64_t rttimeMax_;
  // Atomic because the test thread writes it while Serve reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards calls_ between Serve and Calls().
  std::mutex m_;
  std::vector<Call> calls_;
};

// The directory iterator's own descriptor counts both times, so comparing two calls still shows
// whether a descriptor was left open.
size_t OpenFiles() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// A hard limit lowered cannot be raised again here (root without
// CAP_SYS_RESOURCE), so each stand-in asks just below the present one.
int64_t JustBelowTheRtTimeLimit() {
  rlimit now{};
  ::getrlimit(RLIMIT_RTTIME, &now);
  return static_cast<int64_t>(std::min<rlim_t>(now.rlim_max, INT64_MAX)) - 1;
}

// The class asked from a thread of its own, so its id differs from the process's.
KlasaWatku AskFromThread(const std::string& bus, pid_t* tid) {
  KlasaWatku k;
  std::thread t([&] {
    *tid = ::gettid();
    DrogiCzasuRzeczywistego drogi;
    drogi.Bezposrednio = false;
    drogi.MagistralaRealtimeKit = bus;
    k = PrzejdzNaCzasRzeczywisty(kPriorytetMiksowania, 0, drogi);
  });
  // Joining before returning makes the writes to k and *tid visible to the caller.
  t.join();
  return k;
}

TEST(RealtimeKit, GrantsTheCallingThreadWithinItsLimitsAndFallsBackQuietlyWhenRefused) {
  struct Case {
    Answer answer;
    std::vector<std::string> methods;
    bool realtime;
    std::string report;
  };
  // RefuseRealtime expects a second call falling back to nice -11. RefuseAll expects both calls
  // and a report carrying the service's error text.
  const std::vector<Case> cases = {
      {Answer::Grant, {"MakeThreadRealtime"}, true, "SCHED_RR 9 (RealtimeKit)"},
      {Answer::RefuseRealtime, {"MakeThreadRealtime", "MakeThreadHighPriority"}, false,
       "SCHED_OTHER nice -11 (RealtimeKit)"},
      {Answer::RefuseAll, {"MakeThreadRealtime", "MakeThreadHighPriority"}, false,
       "; RealtimeKit: Operation not permitted)"},
  };
  test::TempDir dir;
  PrivateBus bus(dir.Path());
  ASSERT_TRUE(bus.Ready()) << "dbus-daemon did not start (package dbus-daemon)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const int64_t rttime = JustBelowTheRtTimeLimit();
    FakeRealtimeKit fake(bus.Address(), c.answer, 9, rttime);
    ASSERT_TRUE(fake.Owned());
    pid_t tid = 0;
    const size_t files = OpenFiles();
    const KlasaWatku k = AskFromThread(bus.Address(), &tid);
    // Equal counts mean the client closed its connection to the bus.
    EXPECT_EQ(OpenFiles(), files) << "the connection to the bus stays open";
    EXPECT_EQ(k.CzasRzeczywisty, c.realtime);
    if (c.realtime)
      EXPECT_EQ(k.Opis, c.report);
    else
      EXPECT_NE(k.Opis.find(c.report), std::string::npos) << k.Opis;
    // Every report, granted or not, begins with the scheduling class.
    EXPECT_EQ(k.Opis.rfind("SCHED_", 0), 0u) << k.Opis;

    const std::vector<Call> calls = fake.Calls();
    ASSERT_EQ(calls.size(), c.methods.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].method, c.methods[i]);
      EXPECT_EQ(calls[i].thread, static_cast<uint64_t>(tid));
      EXPECT_NE(calls[i].thread, static_cast<uint64_t>(::getpid()));
    }
    // Priority 20 asked, lowered to the service's highest; the process's
    // real-time budget within the service's before it was asked.
    EXPECT_EQ(calls[0].value, 9);
    EXPECT_EQ(calls[0].rttime.rlim_max, static_cast<rlim_t>(rttime));
    EXPECT_LE(calls[0].rttime.rlim_cur, static_cast<rlim_t>(rttime));
    if (calls.size() > 1) {
      EXPECT_EQ(calls[1].value, -11);
    }
  }
}

TEST(RealtimeKit, NoServiceOrNoAnswerLeavesNormalPriorityWithoutHanging) {
  test::TempDir dir;
  PrivateBus bus(dir.Path());
  ASSERT_TRUE(bus.Ready()) << "dbus-daemon did not start (package dbus-daemon)";
  pid_t tid = 0;

  // No bus at all, then a bus without the service.
  for (const std::string& address : {"unix:path=" + (dir / "none").string(), bus.Address()}) {
    const KlasaWatku k = AskFromThread(address, &tid);
    EXPECT_FALSE(k.CzasRzeczywisty);
    EXPECT_EQ(k.Opis.rfind("SCHED_OTHER (", 0), 0u) << k.Opis;
    EXPECT_NE(k.Opis.find("RealtimeKit: "), std::string::npos) << k.Opis;
  }

  // A service that never answers costs at most its time limit.
  FakeRealtimeKit fake(bus.Address(), Answer::Silent, 20, JustBelowTheRtTimeLimit());
  ASSERT_TRUE(fake.Owned());
  const auto start = std::chrono::steady_clock::now();
  const KlasaWatku k = AskFromThread(bus.Address(), &tid);
  // The client's own reply timeout must end the wait well before 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(k.CzasRzeczywisty);
  EXPECT_EQ(k.Opis.rfind("SCHED_OTHER (", 0), 0u) << k.Opis;
  ASSERT_FALSE(fake.Calls().empty());
  EXPECT_EQ(fake.Calls()[0].method, "MakeThreadRealtime");
}

}  // namespace
}  // namespace pelorix
