/*
 * Builds the station's stream only when a server is set. The address is converted from code page
 * 1250 to UTF-8 with defaults filled in, a StrumienAnteny sends it, and a BackendStrumienia wraps
 * the real devices so the on-air ones also feed the stream. The engine's start and stop events
 * become titles placed at the device frame where the item begins. A one-second timer moves the
 * stream's notes into the event log.
 */
#include "stream/StrumienStacji.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "audio/AudioBackend.h"
#include "core/CodePages.h"
#include "playlist/Silnik.h"
#include "station/Program.h"
#include "stream/BackendStrumienia.h"
#include "stream/StrumienAnteny.h"

namespace pelorix {

StrumienStacji::StrumienStacji(Program& p, AudioBackend& devices) : p_(p), devices_(devices) {
  const UstawieniaSystemu& u = p.Konfiguracja.System;
  if (u.StrumienSerwer.empty()) return;
  AdresStrumienia a;
  a.Serwer = Cp1250ToUtf8(u.StrumienSerwer);
  a.Port = u.StrumienPort;
  a.Punkt = u.StrumienPunkt.empty() ? std::string("/pelorix.mp3") : Cp1250ToUtf8(u.StrumienPunkt);
  // Punkt is never empty here because of the default; a mount such as "radio" becomes "/radio".
  if (a.Punkt[0] != '/') a.Punkt.insert(0, 1, '/');
  a.Uzytkownik = u.StrumienUzytkownik.empty() ? std::string("source") : Cp1250ToUtf8(u.StrumienUzytkownik);
  a.Haslo = Cp1250ToUtf8(u.StrumienHaslo);
  // For example, 500 becomes 320 and 0 becomes 32.
  a.Kbps = std::clamp(u.StrumienKbps, 32, 320);
  std::string format = u.StrumienFormat;
  std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!format.empty() && format != "mp3")
    p.Log.ZapiszLog(T("Strumień: format \"") + u.StrumienFormat + T("\" nie jest obsługiwany, nadawany jest mp3"));
  stream_ = std::make_unique<StrumienAnteny>(a);
  // The devices of players 1 to 4, as their mixers take the numbers.
  const int liczba = static_cast<int>(devices.OutputDevices().size());
  std::set<int> antena;
  // A channel number outside the device list counts as device 0, and duplicates collapse in the
  // set.
  for (int k : p.Konfiguracja.Emisja.Kanal) antena.insert(k >= 0 && k < liczba ? k : 0);
  backend_ = std::make_unique<BackendStrumienia>(devices, stream_.get(), antena);
  backend_->Zapis = [this](const std::string& tekst) { p_.Log.ZapiszLog(T(tekst)); };
  raport_ = Timer(p.Zegar, 1000, [this] { Zglos(); });
}

StrumienStacji::~StrumienStacji() {
  // The timer is stopped first so Zglos cannot run while the members are being torn down.
  raport_.Reset();
  // The devices let go of the stream before it ends.
  backend_.reset();
  stream_.reset();
}

AudioBackend& StrumienStacji::Urzadzenia() { return backend_ ? static_cast<AudioBackend&>(*backend_) : devices_; }

void StrumienStacji::Podlacz(Silnik& s) {
  if (!stream_) return;
  silnik_ = &s;
  s.Sluchacze.push_back([this](const ZdarzenieSilnika& z) { Zdarzenie(z); });
}

void StrumienStacji::Zdarzenie(const ZdarzenieSilnika& z) {
  if (z.Co == ZdarzenieSilnika::Rodzaj::Start) {
    if (!tytul_.Start(z.Odtwarzacz, TekstTytulu(Cp1250ToUtf8(z.Wykonawca), Cp1250ToUtf8(z.Tytul), Cp1250ToUtf8(z.Ide))))
      return;
    // From the item's first sample on, on the device it plays on.
    int zrodlo = -1;
    int64_t ramka = -1;
    if (SoundBuffer* b = silnik_->Kanal(z.Odtwarzacz).Buffer()) {
      zrodlo = backend_->Zrodlo(&b->Device());
      // Frames already mixed plus frames buffered and not yet mixed give the device frame where
      // the item's first sample will be mixed. For example, 48000 + 2048 puts the title at frame
      // 50048.
      if (zrodlo >= 0) ramka = b->Device().FramesMixed() + b->PendingFrames();
    }
    // A device that is not on air, or a player with no buffer, gives source 0 and frame -1, so the
    // title is set at once.
    stream_->UstawTytul(tytul_.Obecny(), std::max(zrodlo, 0), ramka);
  } else if (z.Co == ZdarzenieSilnika::Rodzaj::Stop) {
    // Something is sent only when stopping changes the chosen title, and it is set at once.
    if (tytul_.Stop(z.Odtwarzacz)) stream_->UstawTytul(tytul_.Obecny(), 0, -1);
  }
}

void StrumienStacji::Zglos() {
  if (!stream_) return;
  for (const std::string& tekst : stream_->WezKomunikaty()) p_.Log.ZapiszLog(T(tekst));
}

}  // namespace pelorix
