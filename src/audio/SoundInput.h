#pragma once
// The sound input of the mix editor: opened with the editor and kept
// running so the level meter always shows the input. Three buffers of
// 16,384 bytes stay queued; each one that comes back is measured, handed to
// the user-interface thread in order, and replaced unless the input is
// closing. Device errors reach the operator as plain message boxes.
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/InputDriver.h"
#include "core/ClockPort.h"
#include "core/OperatorPort.h"

namespace pelorix {

class WejscieDzwieku {
 public:
  WejscieDzwieku(ClockPort& clock, OperatorPort& port, InputDriver& driver);
  ~WejscieDzwieku();
  WejscieDzwieku(const WejscieDzwieku&) = delete;
  WejscieDzwieku& operator=(const WejscieDzwieku&) = delete;

  // Every block that comes back (16,384 bytes, whatever part was recorded),
  // on the user-interface thread, in order.
  std::function<void(const std::vector<uint8_t>& block)> PoBloku;
  // The device has closed after Zamykaj.
  std::function<void()> PoZamknieciu;

  // Opens and starts the device; errors are shown and the input goes on
  // without a device.
  void Otworz();
  // No buffer is queued again; once every buffer is back the device closes.
  void Zamykaj();

  int OstatniSzczyt = 0;  // the last block's peak
  bool UrzadzenieOtwarte = false;
  bool Zamykanie = false;
  bool UrzadzenieZamkniete = false;
  int Kolejka = 0;  // buffers queued

 private:
  void Odbierz();
  bool DodajBufor();
  void ZamknijUrzadzenie();

  ClockPort& clock_;
  OperatorPort& port_;
  InputDriver& driver_;
  Timer poll_;
  int64_t zamykanieOd_ = -1;
};

// The peak of a block: the largest of samples 2 to 820 (signed 16-bit),
// never below 0.
int SzczytBloku(const std::vector<uint8_t>& block);
// The input meter (-60..0) for a peak: -trunc(20 log10(32800 / p)).
int PoziomWskaznika(int peak);

}  // namespace pelorix
