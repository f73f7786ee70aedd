#pragma once
// The connection to an Icecast 2 server (libshout): a source on one mount,
// MP3 data sent without blocking, the title set through the server's
// metadata request. The password is handed to the library only.
#include <cstdint>
#include <string>

struct shout;

namespace pelorix {

struct AdresStrumienia {
  std::string Serwer;
  int Port = 8000;
  std::string Punkt = "/pelorix.mp3";  // with its leading "/"
  std::string Uzytkownik = "source";
  std::string Haslo;
  int Kbps = 128;
  int Czestotliwosc = 44100;
  // "Serwer:Port/Punkt", for messages (never the password).
  std::string Opis() const;
};

class NadajnikIcecast {
 public:
  NadajnikIcecast();
  ~NadajnikIcecast();
  NadajnikIcecast(const NadajnikIcecast&) = delete;
  NadajnikIcecast& operator=(const NadajnikIcecast&) = delete;

  enum class Wynik { Polaczony, Odmowa, Blad };
  // Connects within timeoutMs; on failure Blad() tells why, and Odmowa
  // means the server refused the user or the password.
  Wynik Polacz(const AdresStrumienia& a, int timeoutMs);
  // Queues the bytes and sends what the socket takes now. False when the
  // connection is gone.
  bool Wyslij(const uint8_t* data, size_t size);
  // Bytes queued and not sent yet.
  size_t Zalegle() const;
  // The stream's title (UTF-8). False when the server did not take it.
  bool UstawTytul(const std::string& utf8);
  void Rozlacz();
  bool Polaczony() const { return polaczony_; }
  const std::string& Blad() const { return blad_; }

 private:
  shout* shout_ = nullptr;  // made at the first attempt, for every later one
  bool polaczony_ = false;
  int czestotliwosc_ = 0;  // the rate the server was told
  std::string blad_;
};

}  // namespace pelorix
