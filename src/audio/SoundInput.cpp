/*
 * Keeps the input driver supplied with buffers and closes it in stages. Otworz queues the buffers
 * and starts a 20 ms poll. Each poll takes every returned buffer, records its peak, passes it to
 * PoBloku and queues a fresh one. Zamykaj stops the requeueing, and ZamknijUrzadzenie runs once
 * Kolejka reaches zero; a driver still holding buffers a second after Zamykaj is reset on each
 * poll.
 */
#include "audio/SoundInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/SimulatedClock.h"

namespace pelorix {
namespace {

// The platform's message box: caption and text.
void Komunikat(OperatorPort& port, const char* caption, const char* text) {
  port.ShowPlainMessage(std::string(caption) + ": " + text);
}

constexpr int kOdbiorMs = 20;          // how often returned buffers are taken
constexpr int64_t kCzekanieNaZwrot = 1000;  // then a closing input resets the device

}  // namespace

int SzczytBloku(const std::vector<uint8_t>& block) {
  int peak = 0;
  const size_t samples = block.size() / 2;
  // Starts at the second sample and stops before index 820, so a 16,384-byte block is measured
  // over 819 samples.
  for (size_t i = 1; i < std::min<size_t>(samples, 820); ++i) {
    int16_t s;
    std::memcpy(&s, &block[2 * i], 2);
    peak = std::max(peak, static_cast<int>(s));
  }
  return peak;
}

int PoziomWskaznika(int peak) {
  // A zero or negative peak counts as 1, which gives -90 and so -60; for example, peak 3280 gives
  // -20 and peak 32767 gives 0.
  const double p = peak <= 0 ? 1.0 : peak;
  const int v = -static_cast<int>(20 * std::log10(32800.0 / p));
  return std::max(v, -60);
}

WejscieDzwieku::WejscieDzwieku(ClockPort& clock, OperatorPort& port, InputDriver& driver)
    : clock_(clock), port_(port), driver_(driver) {}

WejscieDzwieku::~WejscieDzwieku() {
  poll_.Reset();
  if (UrzadzenieOtwarte && !UrzadzenieZamkniete) {
    driver_.Reset();
    driver_.Close();
  }
}

bool WejscieDzwieku::DodajBufor() {
  std::vector<uint8_t> buffer(kWejscieBajtyBufora, 0);
  if (!driver_.AddBuffer(std::move(buffer))) {
    Komunikat(port_, "error", "Add buffer error");
    return false;
  }
  ++Kolejka;
  return true;
}

void WejscieDzwieku::Otworz() {
  if (!driver_.FormatSupported()) Komunikat(port_, "Record format not supported", "Error");
  if (!driver_.Open()) {
    Komunikat(port_, "Problem creating record handle", "Error");
    return;
  }
  // A buffer that fails to queue is not counted in Kolejka.
  for (int i = 0; i < kWejscieBufory; ++i) DodajBufor();
  if (!driver_.Start()) Komunikat(port_, "error", "Start error");
  Zamykanie = false;
  UrzadzenieZamkniete = false;
  UrzadzenieOtwarte = true;
  poll_ = Timer(clock_, kOdbiorMs, [this] { Odbierz(); });
}

void WejscieDzwieku::Odbierz() {
  if (!UrzadzenieOtwarte || UrzadzenieZamkniete) return;
  std::vector<uint8_t> block;
  uint32_t bytes = 0;
  while (driver_.TakeReturned(block, bytes)) {
    --Kolejka;
    OstatniSzczyt = SzczytBloku(block);
    if (PoBloku) PoBloku(block);
    if (!Zamykanie) DodajBufor();
  }
  // From a second after Zamykaj, each poll resets the driver and does not close while buffers are
  // still out.
  if (Zamykanie && Kolejka > 0 && ToEpochMs(clock_.Now()) - zamykanieOd_ >= kCzekanieNaZwrot) {
    // A device that stopped delivering would keep its buffers for ever.
    driver_.Reset();
    return;
  }
  if (Zamykanie && Kolejka <= 0) ZamknijUrzadzenie();
}

void WejscieDzwieku::Zamykaj() {
  Zamykanie = true;
  zamykanieOd_ = ToEpochMs(clock_.Now());
  // Without a working device nothing would ever come back.
  if (!UrzadzenieOtwarte || Kolejka <= 0) ZamknijUrzadzenie();
}

void WejscieDzwieku::ZamknijUrzadzenie() {
  poll_.Reset();
  if (UrzadzenieOtwarte) driver_.Close();
  UrzadzenieOtwarte = false;
  UrzadzenieZamkniete = true;
  if (PoZamknieciu) PoZamknieciu();
}

}  // namespace pelorix
