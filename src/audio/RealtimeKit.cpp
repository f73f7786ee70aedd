/*
 * Asks the RealtimeKit service over a private D-Bus connection to raise one thread's scheduling.
 * PoprosRealtimeKit makes one Rozmowa, whose one-second deadline starts at construction and is
 * shared by Polacz and every later call, so the whole exchange stays within that second. Polacz
 * connects and sends Hello. Wlasciwosc then reads the service's limits, OgraniczCzasProcesora
 * lowers RLIMIT_RTTIME to match them, and Watek sends the request. Each failure leaves a short
 * reason in Rozmowa that becomes ZgodaRealtimeKit::Powod, and the unique_ptr deleters release the
 * connection and the messages on return.
 */
#include "audio/RealtimeKit.h"

#include <dbus/dbus.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pelorix {

namespace {

constexpr const char* kUsluga = "org.freedesktop.RealtimeKit1";
constexpr const char* kObiekt = "/org/freedesktop/RealtimeKit1";
constexpr int kNiceZastepczy = -11;
// The longest reason kept from a D-Bus error, in characters; longer texts are cut.
constexpr size_t kNajdluzszyPowod = 120;

// A connection from dbus_connection_open_private must be closed before its last reference is
// dropped, so the deleter closes it first and then unrefs it.
struct ZamknijPolaczenie {
  void operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
struct ZwolnijWiadomosc {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Polaczenie = std::unique_ptr<DBusConnection, ZamknijPolaczenie>;
using Wiadomosc = std::unique_ptr<DBusMessage, ZwolnijWiadomosc>;

// Owns one DBusError for the length of a call and frees whatever libdbus set in it.
class Blad {
 public:
  Blad() { dbus_error_init(&e_); }
  ~Blad() { dbus_error_free(&e_); }
  Blad(const Blad&) = delete;
  Blad& operator=(const Blad&) = delete;
  DBusError* Wsk() { return &e_; }
  bool Jest() const { return dbus_error_is_set(&e_); }
  std::string Tekst() const {
    // Prefers the error message, falls back to the error name, and is empty when neither is set;
    // for example, a 200-character message keeps its first 120.
    std::string t = e_.message && *e_.message ? e_.message : (e_.name ? e_.name : "");
    if (t.size() > kNajdluzszyPowod) t.resize(kNajdluzszyPowod);
    return t;
  }

 private:
  DBusError e_;
};

// One connection with a common deadline for all its calls.
class Rozmowa {
 public:
  // The deadline is fixed here, so time spent connecting is taken from what the later calls may
  // wait.
  explicit Rozmowa(std::chrono::milliseconds czas) : koniec_(std::chrono::steady_clock::now() + czas) {}

  bool Polacz(const std::string& adres) {
    Blad b;
    polaczenie_.reset(dbus_connection_open_private(adres.c_str(), b.Wsk()));
    if (!polaczenie_) return Nie(b.Jest() ? b.Tekst() : "no connection");
    // With this off, a dropped connection only fails the pending call and does not end the
    // process.
    dbus_connection_set_exit_on_disconnect(polaczenie_.get(), FALSE);
    // The bus answers nothing before Hello; dbus_bus_register would wait
    // 25 s for it.
    Wiadomosc hello(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                 "Hello"));
    return hello && Wyslij(hello.get()) != nullptr;
  }

  // The reply to `m`, or null with the reason kept.
  Wiadomosc Wyslij(DBusMessage* m) {
    // The time left, in whole milliseconds; for example, with 300 ms of the second already used,
    // this call may block for 700 ms.
    const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec_ - std::chrono::steady_clock::now());
    // Once the deadline has passed, no call is sent at all.
    if (zostalo.count() <= 0) {
      Nie("timed out");
      return nullptr;
    }
    Blad b;
    Wiadomosc odp(
        dbus_connection_send_with_reply_and_block(polaczenie_.get(), m, static_cast<int>(zostalo.count()), b.Wsk()));
    if (!odp) Nie(b.Jest() ? b.Tekst() : "no reply");
    return odp;
  }

  // A numeric property of RealtimeKit, whichever integer type it comes in.
  std::optional<int64_t> Wlasciwosc(const char* nazwa) {
    // A Properties.Get on the RealtimeKit interface; its reply is a single variant that holds the
    // value.
    Wiadomosc m(dbus_message_new_method_call(kUsluga, kObiekt, "org.freedesktop.DBus.Properties", "Get"));
    const char* interfejs = kUsluga;
    if (!m || !dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &interfejs, DBUS_TYPE_STRING, &nazwa,
                                        DBUS_TYPE_INVALID))
      return std::nullopt;
    Wiadomosc odp = Wyslij(m.get());
    if (!odp) return std::nullopt;
    DBusMessageIter it, wariant;
    if (!dbus_message_iter_init(odp.get(), &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) {
      Nie(std::string("bad ") + nazwa);
      return std::nullopt;
    }
    dbus_message_iter_recurse(&it, &wariant);
    // Each integer type the variant may carry is widened to int64_t, and any other type is
    // refused.
    switch (dbus_message_iter_get_arg_type(&wariant)) {
      case DBUS_TYPE_INT32: {
        dbus_int32_t v = 0;
        dbus_message_iter_get_basic(&wariant, &v);
        return v;
      }
      case DBUS_TYPE_UINT32: {
        dbus_uint32_t v = 0;
        dbus_message_iter_get_basic(&wariant, &v);
        return v;
      }
      case DBUS_TYPE_INT64: {
        dbus_int64_t v = 0;
        dbus_message_iter_get_basic(&wariant, &v);
        return v;
      }
      case DBUS_TYPE_UINT64: {
        dbus_uint64_t v = 0;
        dbus_message_iter_get_basic(&wariant, &v);
        // Unsigned values above INT64_MAX are capped there rather than wrapping to a negative
        // number.
        return static_cast<int64_t>(std::min<dbus_uint64_t>(v, INT64_MAX));
      }
      default:
        Nie(std::string("bad ") + nazwa);
        return std::nullopt;
    }
  }

  // MakeThreadRealtime (t, u) or MakeThreadHighPriority (t, i).
  bool Watek(const char* metoda, int tid, int typ, const void* wartosc) {
    Wiadomosc m(dbus_message_new_method_call(kUsluga, kObiekt, kUsluga, metoda));
    const dbus_uint64_t watek = static_cast<dbus_uint64_t>(tid);
    // wartosc must point at a value of the D-Bus type typ; append_args copies it into the message.
    if (!m || !dbus_message_append_args(m.get(), DBUS_TYPE_UINT64, &watek, typ, wartosc, DBUS_TYPE_INVALID))
      return Nie("out of memory");
    return Wyslij(m.get()) != nullptr;
  }

  const std::string& Powod() const { return powod_; }

 private:
  // Returns false so a caller can record a reason and fail in a single return.
  bool Nie(std::string powod) {
    powod_ = std::move(powod);
    return false;
  }

  std::chrono::steady_clock::time_point koniec_;
  Polaczenie polaczenie_;
  std::string powod_;
};

std::string AdresMagistraliSystemu() {
  const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // An empty variable counts as unset.
  return a && *a ? a : "unix:path=/var/run/dbus/system_bus_socket";
}

// RealtimeKit grants only to a process whose RLIMIT_RTTIME (soft and hard)
// is within its own: a real-time thread that spins is then stopped.
bool OgraniczCzasProcesora(int64_t najwiecejUs) {
  rlimit lim{};
  // A non-positive maximum is refused rather than set as a limit.
  if (najwiecejUs <= 0 || ::getrlimit(RLIMIT_RTTIME, &lim) != 0) return false;
  const rlim_t gora = static_cast<rlim_t>(najwiecejUs);
  // Limits are only ever lowered: soft and hard both unlimited with RTTimeUSecMax 200000 both
  // become 200000, and a soft limit already below the new hard limit is kept.
  lim.rlim_max = std::min(lim.rlim_max, gora);
  lim.rlim_cur = std::min(lim.rlim_cur, lim.rlim_max);
  return ::setrlimit(RLIMIT_RTTIME, &lim) == 0;
}

}  // namespace

ZgodaRealtimeKit PoprosRealtimeKit(int priorytet, int tid, const std::string& adres) {
  ZgodaRealtimeKit z;
  Rozmowa r(std::chrono::seconds(1));
  if (!r.Polacz(adres.empty() ? AdresMagistraliSystemu() : adres)) {
    z.Powod = r.Powod();
    return z;
  }
  const auto najwyzszy = r.Wlasciwosc("MaxRealtimePriority");
  // The second property is read only when the first succeeded, so the reason kept is the first
  // failure.
  const auto czas = najwyzszy ? r.Wlasciwosc("RTTimeUSecMax") : std::nullopt;
  if (!najwyzszy || !czas) {
    z.Powod = r.Powod();
  } else if (*najwyzszy < 1) {
    z.Powod = "MaxRealtimePriority " + std::to_string(*najwyzszy);
  } else if (!OgraniczCzasProcesora(*czas)) {
    z.Powod = "RLIMIT_RTTIME not lowered to " + std::to_string(*czas);
  } else {
    // The earlier branch guarantees that *najwyzszy is at least 1, as clamp needs; for example,
    // priorytet 20 with MaxRealtimePriority 10 asks for 10, and priorytet 0 asks for 1.
    const dbus_uint32_t p = static_cast<dbus_uint32_t>(std::clamp<int64_t>(priorytet, 1, *najwyzszy));
    if (r.Watek("MakeThreadRealtime", tid, DBUS_TYPE_UINT32, &p)) {
      z.Klasa = KlasaWatku{true, static_cast<int>(p), "SCHED_RR " + std::to_string(p) + " (RealtimeKit)"};
      return z;
    }
    z.Powod = r.Powod();
  }
  // Second best: a larger share of the processor at normal priority.
  const dbus_int32_t nice = kNiceZastepczy;
  // Reached after any refusal once connected, including a failed property read; Powod still holds
  // the real-time reason even when this request succeeds.
  if (r.Watek("MakeThreadHighPriority", tid, DBUS_TYPE_INT32, &nice))
    z.Klasa = KlasaWatku{false, 0, "SCHED_OTHER nice " + std::to_string(nice) + " (RealtimeKit)"};
  return z;
}

}  // namespace pelorix
