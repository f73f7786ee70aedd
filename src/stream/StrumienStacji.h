#pragma once
// The stream of a station, as its "System" settings configure it: the
// devices the engine plays on (tapped for the stream), the stream itself,
// the title of the item on air, and the stream's notes in the event log.
// Without a server set there is no stream and the devices are the real
// ones, untouched.
#include <cstddef>
#include <memory>
#include <string>

#include "core/ClockPort.h"
#include "stream/TytulAnteny.h"

namespace pelorix {

class AudioBackend;
class BackendStrumienia;
class Program;
class Silnik;
class StrumienAnteny;
struct ZdarzenieSilnika;

class StrumienStacji {
 public:
  // After the configuration is read, before the engine is made; it
  // outlives the engine, which plays on its devices.
  StrumienStacji(Program& p, AudioBackend& devices);
  ~StrumienStacji();
  StrumienStacji(const StrumienStacji&) = delete;
  StrumienStacji& operator=(const StrumienStacji&) = delete;

  // What the engine plays on.
  AudioBackend& Urzadzenia();
  bool Wlaczony() const { return stream_ != nullptr; }
  StrumienAnteny* Strumien() { return stream_.get(); }
  // The titles follow the engine's starts and stops.
  void Podlacz(Silnik& s);
  // Each second: the stream's notes into the event log.
  void Zglos();

 private:
  void Zdarzenie(const ZdarzenieSilnika& z);

  Program& p_;
  AudioBackend& devices_;
  std::unique_ptr<StrumienAnteny> stream_;
  std::unique_ptr<BackendStrumienia> backend_;
  Silnik* silnik_ = nullptr;
  TytulAnteny tytul_;
  Timer raport_;
};

}  // namespace pelorix
