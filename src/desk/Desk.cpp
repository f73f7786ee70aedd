/*
 * The desk is read through the parallel port. PortZapisz and PortOdczytaj spread an access of 1, 2
 * or 4 bytes over consecutive port addresses. BadajStol accepts a reading only when nine reads
 * agree, and KrawedzieStolu turns a change between two readings into start, stop and PFL
 * reactions.
 */
#include "desk/Desk.h"

#include "core/CodePages.h"
#include "core/Dialogs.h"

namespace pelorix {

void Stol::PortZapisz(uint16_t port, int size, uint32_t value) {
  if (!DostepDoPortow) return;
  // A size of 0 means one byte, 1 means two bytes and anything else four; byte i goes to port + i,
  // lowest byte first.
  const int bytes = size == 0 ? 1 : size == 1 ? 2 : 4;
  for (int i = 0; i < bytes; ++i) {
    const auto b = static_cast<uint8_t>(value >> (8 * i));
    const int address = port + i;
    if (address == kPortDanych)
      port_->WriteData(b);
    else if (address == kPortSterowania)
      port_->WriteControl(b);
    // the status register takes no writes
  }
}

uint32_t Stol::PortOdczytaj(uint16_t port, int size) {
  if (!DostepDoPortow) return 0;
  const int bytes = size == 0 ? 1 : size == 1 ? 2 : 4;
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const int address = port + i;
    uint8_t b = 0;
    if (address == kPortDanych)
      b = port_->ReadData();
    else if (address == kPortStatusu)
      b = port_->ReadStatus();
    else if (address == kPortSterowania)
      b = port_->ReadControl();
    v |= static_cast<uint32_t>(b) << (8 * i);
  }
  return v;
}

uint8_t Stol::JedenOdczyt() {
  // D0 high feeds the desk's contacts, then the status lines are read.
  PortZapisz(kPortDanych, 0, 1);
  // A size-1 read takes two bytes, the status register and the next address, and only the low byte
  // is kept.
  return static_cast<uint8_t>(PortOdczytaj(kPortStatusu, 1) & 0xFF);
}

bool Stol::BadajStol() {
  if (!SterowanieZeStolu) return false;
  PoprzedniStanStolu = StanStolu;
  const uint8_t a = JedenOdczyt() & kMaskaStolu;
  int agree = 0;
  for (int i = 0; i < 8; ++i)
    if ((JedenOdczyt() & kMaskaStolu) == a) ++agree;
  // All eight further reads must match the first, and the state must differ from the previous one.
  // PoprzedniStanStolu is updated even when nothing changed.
  if (agree == 8 && a != PoprzedniStanStolu) {
    StanStolu = a;
    return true;
  }
  return false;
}

ReakcjeStolu KrawedzieStolu(uint8_t p, uint8_t c, const WarunkiStolu& w) {
  ReakcjeStolu r;
  if (p == c) return r;
  if (w.StartStol) {
    r.UstawZnacznik = true;
    // The start mark is set unless both PFL bits are set in the new state.
    r.ZnacznikStartu = !((c & kLiniaPfl1) && (c & kLiniaPfl2));
  }
  const uint8_t start[2] = {kLiniaStart1, kLiniaStart2};
  const uint8_t pfl[2] = {kLiniaPfl1, kLiniaPfl2};
  for (int n = 0; n < 2; ++n) {
    const bool mayStart = w.StartStol && !w.NaAntenie[n] && w.SilnikBezczynny;
    const bool startIdle = (c & start[n]) != 0;
    if (mayStart && LiniaAktywna(p, c, start[n])) r.StartNastepnej[n] = true;
    // A PFL edge sets StartBiezacej only while that line's start bit is set in the new state.
    if (mayStart && startIdle && LiniaAktywna(p, c, pfl[n])) r.StartBiezacej[n] = true;
    const bool mayStop = w.StopStol && w.SilnikBezczynny;
    if (mayStop && LiniaBezczynna(p, c, start[n])) r.Stop[n] = true;
    if (mayStop && startIdle && LiniaBezczynna(p, c, pfl[n])) r.Stop[n] = true;
  }
  if (!w.PflGra && (LiniaAktywna(p, c, kLiniaPfl1) || LiniaAktywna(p, c, kLiniaPfl2))) r.PowtorzPfl = true;
  return r;
}

bool SprawdzStolNaStarcie(Stol& stol, Dialogi& dialogi) {
  stol.BadajStol();
  // With desk control on, a state of 0 after the reading shows a message and makes the check
  // return false.
  if (stol.SterowanieZeStolu && stol.StanStolu == 0) {
    dialogi.PokazInfo(T("Należy uruchomić program raz jeszcze"), T("Brak sterowania ze stołu"));
    return false;
  }
  return true;
}

}  // namespace pelorix
