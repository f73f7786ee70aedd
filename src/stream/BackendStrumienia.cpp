/*
 * Wraps another audio backend so that on-air outputs also feed the stream. Each on-air device
 * opened through it takes a free source slot and is told its slot number. When a card fails for an
 * on-air index, a device without a card stands in, is shared by later plain opens of that index,
 * and the failure is reported once. Without a stream, every call goes straight to the inner
 * backend.
 */
#include "stream/BackendStrumienia.h"

#include <exception>

#include "audio/WyjscieBezKarty.h"
#include "stream/StrumienAnteny.h"

namespace pelorix {

BackendStrumienia::BackendStrumienia(AudioBackend& inner, StrumienAnteny* stream, std::set<int> antena)
    : inner_(inner), stream_(stream), antena_(std::move(antena)), zrodla_(StrumienAnteny::kZrodla) {}

BackendStrumienia::~BackendStrumienia() {
  // Devices that outlive this (held by a window, say) no longer call the stream.
  for (auto& w : zrodla_)
    if (auto d = w.lock()) d->UstawOdbior(nullptr, 0);
}

std::shared_ptr<OutputDevice> BackendStrumienia::OpenOutput(int index, int preferredRate) {
  return Otworz(index, preferredRate, false);
}

std::shared_ptr<OutputDevice> BackendStrumienia::OpenOutputAnew(int index, int preferredRate) {
  return Otworz(index, preferredRate, true);
}

std::shared_ptr<OutputDevice> BackendStrumienia::Otworz(int index, int preferredRate, bool anew) {
  // With no stream, exceptions from the inner backend propagate unchanged.
  if (!stream_) return anew ? inner_.OpenOutputAnew(index, preferredRate) : inner_.OpenOutput(index, preferredRate);
  std::shared_ptr<OutputDevice> d;
  try {
    d = anew ? inner_.OpenOutputAnew(index, preferredRate) : inner_.OpenOutput(index, preferredRate);
  } catch (const std::exception& e) {
    // Only the on-air devices play on without a card; PFL has no use for it.
    if (!antena_.count(index)) throw;
    // A plain open reuses the index's card-less device while something still holds it; an anew
    // open always makes a fresh one.
    if (!anew)
      if (auto istniejace = bezKarty_[index].lock()) return istniejace;
    // 44100 Hz is used when no rate is preferred (0 or less); the device is always two-channel.
    d = std::make_shared<WyjscieBezKarty>(preferredRate > 0 ? preferredRate : 44100, 2);
    bezKarty_[index] = d;
    if (!zgloszone_ && Zapis)
      Zapis("Strumień: urządzenie dźwiękowe nr " + std::to_string(index) + " nie działa (" + e.what() +
            "); odtwarzacze grają tylko do strumienia");
    // Set even without a Zapis callback, so a later failure is not reported either.
    zgloszone_ = true;
  }
  if (antena_.count(index)) Podlacz(d);
  return d;
}

void BackendStrumienia::Podlacz(const std::shared_ptr<OutputDevice>& device) {
  // A device already in a slot is not registered twice.
  if (Zrodlo(device.get()) >= 0) return;
  // The first slot whose device is gone is reused. When every slot is live, the device still plays
  // but does not feed the stream.
  for (size_t z = 0; z < zrodla_.size(); ++z) {
    if (!zrodla_[z].expired()) continue;
    zrodla_[z] = device;
    device->UstawOdbior(stream_, static_cast<int>(z));
    return;
  }
}

int BackendStrumienia::Zrodlo(const OutputDevice* device) const {
  for (size_t z = 0; z < zrodla_.size(); ++z)
    if (auto d = zrodla_[z].lock(); d && d.get() == device) return static_cast<int>(z);
  return -1;
}

}  // namespace pelorix
