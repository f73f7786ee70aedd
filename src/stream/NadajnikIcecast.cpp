/*
 * Drives one libshout source connection. The library is initialised once per process. Polacz
 * builds and configures the shout object on the first attempt and reuses it on every later one,
 * then opens it non-blocking and polls until it connects or the timeout passes. Wyslij, Zalegle
 * and UstawTytul act only while connected, and a send error closes the connection so the next
 * Polacz starts over. The last error text is kept for Blad.
 */
#include "stream/NadajnikIcecast.h"

#include <shout/shout.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace pelorix {
namespace {

void InicjujBiblioteke() {
  static std::once_flag raz;
  // call_once runs shout_init exactly once, however many senders are made and from whichever
  // threads.
  std::call_once(raz, [] { shout_init(); });
}

}  // namespace

std::string AdresStrumienia::Opis() const { return Serwer + ":" + std::to_string(Port) + Punkt; }

NadajnikIcecast::NadajnikIcecast() { InicjujBiblioteke(); }

NadajnikIcecast::~NadajnikIcecast() {
  Rozlacz();
  if (shout_) shout_free(shout_);
}

NadajnikIcecast::Wynik NadajnikIcecast::Polacz(const AdresStrumienia& a, int timeoutMs) {
  // A call made while connected first closes the old connection, so the reused object is never
  // opened twice.
  Rozlacz();
  // One object for every attempt: the library does not free one whose
  // connection failed, but one opened again and freed at the end it does.
  if (!shout_) {
    shout_ = shout_new();
    if (!shout_) {
      blad_ = "out of memory";
      return Wynik::Blad;
    }
    const std::string rate = std::to_string(a.Czestotliwosc);
    const std::string kbps = std::to_string(a.Kbps);
    shout_t* s = shout_;
    const bool ustawione =
        shout_set_host(s, a.Serwer.c_str()) == SHOUTERR_SUCCESS &&
        shout_set_port(s, static_cast<unsigned short>(a.Port)) == SHOUTERR_SUCCESS &&
        shout_set_mount(s, a.Punkt.c_str()) == SHOUTERR_SUCCESS &&
        shout_set_user(s, a.Uzytkownik.c_str()) == SHOUTERR_SUCCESS &&
        shout_set_password(s, a.Haslo.c_str()) == SHOUTERR_SUCCESS &&
        shout_set_protocol(s, SHOUT_PROTOCOL_HTTP) == SHOUTERR_SUCCESS &&
        shout_set_content_format(s, SHOUT_FORMAT_MP3, SHOUT_USAGE_AUDIO, nullptr) == SHOUTERR_SUCCESS &&
        shout_set_tls(s, SHOUT_TLS_DISABLED) == SHOUTERR_SUCCESS && shout_set_nonblocking(s, 1) == SHOUTERR_SUCCESS &&
        shout_set_meta(s, SHOUT_META_NAME, "Pelorix") == SHOUTERR_SUCCESS &&
        shout_set_audio_info(s, SHOUT_AI_SAMPLERATE, rate.c_str()) == SHOUTERR_SUCCESS &&
        shout_set_audio_info(s, SHOUT_AI_CHANNELS, "2") == SHOUTERR_SUCCESS &&
        shout_set_audio_info(s, SHOUT_AI_BITRATE, kbps.c_str()) == SHOUTERR_SUCCESS;
    // If any setter fails, the error text is read first, then the half-configured object is freed
    // and nulled, so the next attempt builds a new one from scratch.
    if (!ustawione) {
      blad_ = shout_get_error(s);
      shout_free(s);
      shout_ = nullptr;
      return Wynik::Blad;
    }
    czestotliwosc_ = a.Czestotliwosc;
  }
  // The mix's rate changed since: the server is told the new one.
  if (a.Czestotliwosc != czestotliwosc_ &&
      shout_set_audio_info(shout_, SHOUT_AI_SAMPLERATE, std::to_string(a.Czestotliwosc).c_str()) == SHOUTERR_SUCCESS)
    czestotliwosc_ = a.Czestotliwosc;
  // A non-blocking open answers busy or retry while the handshake is under way, so the connection
  // is polled every 10 ms. With 2000 ms that is about 200 polls before "no answer".
  int e = shout_open(shout_);
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (e == SHOUTERR_BUSY || e == SHOUTERR_RETRY) {
    if (std::chrono::steady_clock::now() >= koniec) {
      blad_ = "no answer";
      // Only closed, not freed: the object is kept for the next attempt, and polaczony_ stays
      // false.
      shout_close(shout_);
      return Wynik::Blad;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    e = shout_get_connected(shout_);
  }
  if (e != SHOUTERR_SUCCESS && e != SHOUTERR_CONNECTED) {
    blad_ = shout_get_error(shout_);
    shout_close(shout_);
    // A login refusal is reported as Odmowa, so the caller can tell wrong credentials apart from
    // an unreachable server.
    return e == SHOUTERR_NOLOGIN ? Wynik::Odmowa : Wynik::Blad;
  }
  polaczony_ = true;
  blad_.clear();
  return Wynik::Polaczony;
}

bool NadajnikIcecast::Wyslij(const uint8_t* data, size_t size) {
  if (!polaczony_) return false;
  const int e = shout_send(shout_, data, size);
  // Busy still counts as success, because the bytes were queued and go out with later sends.
  if (e == SHOUTERR_SUCCESS || e == SHOUTERR_BUSY) return true;
  blad_ = shout_get_error(shout_);
  Rozlacz();
  return false;
}

size_t NadajnikIcecast::Zalegle() const {
  if (!polaczony_) return 0;
  const ssize_t n = shout_queuelen(shout_);
  // A negative queue length, which is an error from the library, reads as nothing pending.
  return n > 0 ? static_cast<size_t>(n) : 0;
}

bool NadajnikIcecast::UstawTytul(const std::string& utf8) {
  if (!polaczony_) return false;
  shout_metadata_t* m = shout_metadata_new();
  if (!m) return false;
  bool ok = shout_metadata_add(m, "song", utf8.c_str()) == SHOUTERR_SUCCESS;
  if (ok) {
    int e = shout_set_metadata_utf8(shout_, m);
    // A non-blocking connection answers "busy" while the request is on its way.
    for (int i = 0; i < 200 && (e == SHOUTERR_BUSY || e == SHOUTERR_RETRY); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      e = shout_set_metadata_utf8(shout_, m);
    }
    ok = e == SHOUTERR_SUCCESS;
    if (!ok) blad_ = shout_get_error(shout_);
  }
  shout_metadata_free(m);
  return ok;
}

void NadajnikIcecast::Rozlacz() {
  // A second call, or a call before any connection, does nothing.
  if (!polaczony_) return;
  shout_close(shout_);
  polaczony_ = false;
}

}  // namespace pelorix
