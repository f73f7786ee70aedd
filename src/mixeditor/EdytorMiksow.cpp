/*
 * Drives the mix editor around an EdycjaMiksow model, its preview and a DJ recorder. The
 * constructor sends preview ticks to PoTikuPodgladu and input blocks to the recorder, and each
 * block also updates the length of the target slot. WgrajDJ arms slot Cel with a 2 s pre-roll. The
 * tick starts the recording once the preview passes StartUzbrojenia and stops it near the other
 * overlay, and KoniecNagrania turns the file into the overlay link or empties the slot. Cel,
 * Uzbrojony and StartUzbrojenia are the shared recording state; the window closes only after
 * Akceptuj or Opusc has set Zamykany and the input reports that it is closed.
 */
#include "mixeditor/EdytorMiksow.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "playlist/OpisNagrania.h"
#include "recordings/Descriptions.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// The sign is dropped: 125034 gives "02:05.034", and so does -125034.
std::string MmSsMmm(int64_t ms) {
  if (ms < 0) ms = -ms;
  char b[32];
  std::snprintf(b, sizeof b, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return b;
}

// Duck-in end and duck-out start of a new link of duration d from start.
void RampyKaczki(SciezkaMiksu& t, const UstawieniaWgrywania& w) {
  // A ramp is used only when it is shorter than half the link. With d 10000, a duck-in of 300 ends
  // at Start+300, while a duck-out of 6000 collapses to the end, Start+10000.
  const int32_t d = t.Czas;
  t.KoniecKFI = w.KaczkaWejscieMS < d / 2 ? t.Start + w.KaczkaWejscieMS : t.Start;
  t.PoczatekKFO = w.KaczkaWyjscieMS < d / 2 ? t.Start + d - w.KaczkaWyjscieMS : t.Start + d;
}

}  // namespace

EdytorMiksow::EdytorMiksow(Program& p, Wyjscia& wyjscia, InputDriver& wejscie)
    : Model(p), Podglad(p, Model, wyjscia), Nagranie(p), p_(p), wyjscia_(wyjscia), wejscie_(p.Zegar, p.Operator, wejscie) {
  Podglad.PoTiku = [this] { PoTikuPodgladu(); };
  wejscie_.PoBloku = [this](const std::vector<uint8_t>& block) {
    Nagranie.Blok(block);
    // Setting Czas on every block lets the drawn link grow while it is being recorded.
    if (Cel != 0) Model.S[Cel].Czas = Nagranie.Czas();
  };
  wejscie_.PoZamknieciu = [this] {
    // Zamknij runs only after Akceptuj or Opusc. Zamykanie clears Zamykany before closing the
    // input itself, so that close does not call it.
    if (Zamykany && Zamknij) Zamknij();
  };
}

EdytorMiksow::~EdytorMiksow() { Zamykanie(); }

bool EdytorMiksow::Otworz() {
  const std::string powod = Model.Otworz();
  if (!powod.empty()) {
    p_.Dlg.PokazInfo(T("Nie można ustawić miksów"), powod);
    return false;
  }
  Zamykany = false;
  // On failure nothing after Model.Otworz runs: no preview, no input and no new file.
  Podglad.Przygotuj();
  wejscie_.Otworz();
  Nagranie.NastepnyPlik();
  return true;
}

void EdytorMiksow::PlayStop() {
  if (Podglad.Gra())
    Stop(true);
  else
    Podglad.Start();
  if (Odswiez) Odswiez();
}

void EdytorMiksow::Stop(bool koniecNagrania) {
  Podglad.Stop();
  if (koniecNagrania) KoniecNagrania();
}

void EdytorMiksow::PoTikuPodgladu() {
  EdycjaMiksow& m = Model;
  if (Podglad.Gra()) {
    // Pozycja passes StartUzbrojenia after the 2 s pre-roll that WgrajDJ set, and the recording
    // starts at that moment.
    if (Uzbrojony && m.Pozycja > StartUzbrojenia) {
      Uzbrojony = false;
      Nagranie.Rozpocznij();
      Podglad.SlotNagrania = Cel;
    }
    if (Nagranie.Nagrywa() && Cel != 0) {
      // Recording into one overlay stops when it comes within 500 ms of the other.
      const SciezkaMiksu& t = m.S[Cel];
      const SciezkaMiksu& o = m.S[Cel == 3 ? 4 : 3];
      // Example: t.Start 10000, Czas 4600 and o.Start 15000 give 15000 < 15100, so the recording
      // stops. Only an overlay that starts after this one counts.
      if (o.Jest && o.Start > t.Start && o.Start < t.Start + t.Czas + 500) Stop(true);
    }
  } else {
    // Stopped at the window's edge: a recording ends with it.
    KoniecNagrania();
  }
  // A recording ended by a file error is finished on the next tick, and what was written is kept.
  if (!Nagranie.Nagrywa() && Cel != 0 && !Uzbrojony && Nagranie.Blad() != 0) KoniecNagrania();
  if (Odswiez) Odswiez();
}

void EdytorMiksow::KoniecNagrania() {
  Podglad.SlotNagrania = 0;
  const int cel = Cel;
  // A recording stopped by an error still counts, so its partial data becomes the link.
  const bool nagrywal = Nagranie.Nagrywa() || Nagranie.Blad() != 0;
  if (nagrywal && cel != 0) {
    const NagranieDJ::Wynik w = Nagranie.Zakoncz(true);
    SciezkaMiksu& t = Model.S[cel];
    if (w.Nagrano && w.Czas > 0) {
      t.Jest = true;
      t.Kolor = kTypDJ;
      t.Zastepczy = false;
      t.DoKopii = true;
      t.NagranaTu = true;
      t.Adr = w.Plik;
      t.Wzm = 0;
      t.Czas = w.Czas;
      t.NowyPoczatek = t.Start;
      // The new link plays whole: its start and end sit at its edges, with no fades.
      t.NowyKoniec = t.Start + w.Czas;
      t.KoniecFIn = t.Start;
      t.PoczatekFOu = t.NowyKoniec;
      RampyKaczki(t, p_.Konfiguracja.Wgrywanie);
      Model.Wybierz(cel);
      Model.Zmieniony = true;
      Podglad.Przygotuj();  // the new link opens on its preview channel
    } else {
      t = SciezkaMiksu{};
    }
    // A fresh file is prepared, so the next recording does not write into this link.
    Nagranie.NastepnyPlik();
  } else if (Uzbrojony && cel != 0) {
    // Stopped while armed: the armed slot stays empty.
    Model.S[cel] = SciezkaMiksu{};
  }
  Cel = 0;
  Uzbrojony = false;
}

// Ends are inclusive. When both overlays cover t, 4 is returned.
int EdytorMiksow::TrafionySlot(int64_t t) const {
  int hit = 0;
  for (int n : {3, 4}) {
    const SciezkaMiksu& s = Model.S[n];
    if (s.Jest && t >= s.Start && t <= s.Koniec()) hit = n;  // overlay 4 wins
  }
  return hit;
}

void EdytorMiksow::WgrajDJ() {
  if (Podglad.Gra()) return;
  EdycjaMiksow& m = Model;
  const int hit = TrafionySlot(m.WgrajPocz);
  if (hit == 0 && m.S[3].Jest && m.S[4].Jest) {
    p_.Dlg.PokazBlad(T("Nie można wgrać DJa - są już dwa wgrania!"), "");
    return;
  }
  if (hit != 0 && !m.S[hit].Zastepczy &&
      p_.Dlg.PokazDecyzja(T("Czy zastąpić istniejącego DJa?"), "", 2) != kKodTak)
    return;
  if (hit != 0) WyczyscSlot(hit);
  // After any clear, the first free slot takes the link, 3 before 4. Jest stays false until
  // KoniecNagrania fills the slot.
  const int slot = !m.S[3].Jest ? 3 : 4;
  SciezkaMiksu& t = m.S[slot];
  t = SciezkaMiksu{};
  // Kac is -100 times the configured level: a level of 12 gives -1200.
  t.Kac = -100 * p_.Konfiguracja.Wgrywanie.KaczkaPoziomdB;
  t.Kolor = kTypDJ;
  t.Start = m.WgrajPocz;
  t.NowyPoczatek = t.NowyKoniec = t.KoniecKFI = t.PoczatekKFO = t.KoniecFIn = t.PoczatekFOu = t.Start;
  Cel = slot;
  Uzbrojony = true;
  StartUzbrojenia = m.WgrajPocz;
  // The preview starts 2000 ms before the recording point.
  m.Pozycja = m.WgrajPocz - 2000;
  Podglad.Start();
  if (Odswiez) Odswiez();
}

void EdytorMiksow::WstawDJ() {
  if (Podglad.Gra()) return;
  EdycjaMiksow& m = Model;
  const int hit = TrafionySlot(m.Pozycja);
  if (hit == 0 && m.S[3].Jest && m.S[4].Jest) {
    p_.Dlg.PokazBlad(T("Nie można wstawić DJa - są już dwa wgrania!"), "");
    return;
  }
  if (hit != 0 && !m.S[hit].Zastepczy &&
      p_.Dlg.PokazDecyzja(T("Czy zastąpić istniejącego DJa?"), "", 2) != kKodTak)
    return;
  FileRequest r;
  r.Mask = ".WAV:.MP2:.MP3";
  r.Tryb = 3;
  const auto chosen = p_.Operator.ChooseFile(r);
  if (!chosen || chosen->empty()) return;
  if (hit != 0) WyczyscSlot(hit);
  const int32_t d = DurationOfFile(p_, *chosen);
  // The start is snapped to the pixel grid, but the overlap test below uses the unsnapped Pozycja.
  const int64_t start = m.CzasPiksela(m.PikselCzasu(m.Pozycja));
  const bool jedna = m.S[3].Jest != m.S[4].Jest;
  if (jedna) {
    const SciezkaMiksu& o = m.S[m.S[3].Jest ? 3 : 4];
    const int64_t koniec = m.Pozycja + d;
    // This test runs only when exactly one overlay exists, and only the end of the new link is
    // checked against its span.
    if (koniec > o.Start && koniec < o.Koniec()) {
      p_.Dlg.PokazBlad(T("Nie można wstawić DJa - w tym miejscu już jest!"), "");
      return;
    }
  }
  const int slot = !m.S[3].Jest ? 3 : 4;
  SciezkaMiksu& t = m.S[slot];
  t = SciezkaMiksu{};
  t.Jest = true;
  t.Kolor = kTypDJ;
  t.Adr = *chosen;
  t.Start = start;
  t.Czas = d;
  // Description texts are Mazovia; playlist items hold code page 1250.
  t.Tytul = TekstOpisu(p_.SygnalOpis.Tyt, pojemnosc::Tyt);
  t.NowyPoczatek = t.KoniecFIn = start;
  t.NowyKoniec = t.PoczatekFOu = start + d;
  RampyKaczki(t, p_.Konfiguracja.Wgrywanie);
  t.Kac = -100 * p_.Konfiguracja.Wgrywanie.KaczkaPoziomdB;
  m.Wybierz(slot);
  m.Zmieniony = true;
  if (Odswiez) Odswiez();
}

void EdytorMiksow::UsunDJ() {
  if (Podglad.Gra()) return;
  // When both overlays are selected, slot 3 is cleared.
  if (Model.S[3].Jest && Model.S[3].Wybrana)
    WyczyscSlot(3);
  else if (Model.S[4].Jest && Model.S[4].Wybrana)
    WyczyscSlot(4);
}

void EdytorMiksow::WyczyscSlot(int n) {
  SciezkaMiksu& t = Model.S[n];
  // The preview channel is released before the file is deleted.
  Podglad.Zwolnij(n);
  // Only a file recorded in this editor is deleted, and an error in removing it is ignored.
  if (t.NagranaTu && !t.Adr.empty()) {
    if (const auto native = p_.Dyski().Resolve(t.Adr)) {
      std::error_code ec;
      std::filesystem::remove(*native, ec);
    }
  }
  t = SciezkaMiksu{};
  // The remaining overlay, if there is one, becomes selected.
  for (int o : {3, 4})
    if (Model.S[o].Jest) Model.S[o].Wybrana = true;
  Model.Zmieniony = true;
  if (Odswiez) Odswiez();
}

void EdytorMiksow::ZastosujIZamien(bool akceptuj) {
  if (!Model.Zmieniony) return;
  // The list of files is taken before the question and the apply.
  const std::vector<std::string> kopie = Model.DoSkopiowania();
  const bool tak = p_.Dlg.PokazDecyzja(T("Czy modyfikować playlistę?"), "", 2) == kKodTak;
  // A "Tak" whose Zastosuj is refused for lack of room leaves the playlist unchanged but still
  // reaches the copy below.
  if (tak && Model.Zastosuj()) Model.DoPlaylisty();
  // "Akceptuj" copies the new links whatever the answer was; going to
  // another transition only after "Tak".
  if (akceptuj || tak) KopiaDJNaDyskSieciowy(p_, kopie);
}

void EdytorMiksow::Przejdz(bool naprzod) {
  if (Podglad.Gra()) return;
  ZastosujIZamien(false);
  Nagranie.NastepnyPlik();
  // The cursor is saved so it can be restored below when the model finds no item (Kursor 0).
  const int kursor = p_.Lista.Biezaca;
  // The transition is looked for on a fresh copy of the playlist.
  Model.Otworz();
  std::string powod;
  if (!(naprzod ? Model.Nastepny(powod) : Model.Poprzedni(powod)))
    p_.Dlg.PokazInfo(T("Nie można ustawić miksów"), powod);
  p_.Lista.Biezaca = Model.Kursor > 0 ? Model.Kursor : kursor;
  Podglad.Przygotuj();
  if (Odswiez) Odswiez();
}

void EdytorMiksow::PoprzedniMix() { Przejdz(false); }
void EdytorMiksow::NastepnyMix() { Przejdz(true); }

void EdytorMiksow::Akceptuj() {
  // The recording ends before applying, so a link just recorded is part of the changes.
  Stop(true);
  ZastosujIZamien(true);
  Zamykany = true;
  wejscie_.Zamykaj();
}

void EdytorMiksow::Opusc() {
  // Refused while recording. Stop(false) leaves the rest to KoniecNagrania below, which finishes a
  // recording that a file error ended and empties an armed slot.
  if (Nagranie.Nagrywa()) return;
  Stop(false);
  KoniecNagrania();
  Zamykany = true;
  wejscie_.Zamykaj();
}

void EdytorMiksow::Zamykanie() {
  Podglad.Stop();
  KoniecNagrania();
  if (!wejscie_.UrzadzenieZamkniete) {
    // The window is closing on its own, so PoZamknieciu must not call Zamknij.
    Zamykany = false;
    wejscie_.Zamykaj();
  }
}

std::string EdytorMiksow::CzasWgrania(KolorCzasu& kolor) const {
  const EdycjaMiksow& m = Model;
  if (Nagranie.Nagrywa() && Cel != 0) {
    kolor = KolorCzasu::Czerwony;
    // Red: the time left in the range. The sign is dropped, so an overrun shows as a positive
    // count.
    return MmSsMmm((m.WgrajKon - m.WgrajPocz) - m.S[Cel].Czas);
  }
  if (Uzbrojony) {
    kolor = KolorCzasu::Limonka;
    // Lime: countdown to the armed start.
    return MmSsMmm(StartUzbrojenia - m.Pozycja);
  }
  kolor = KolorCzasu::Aqua;
  // Aqua: the recorded length, or the length of the range when no slot is targeted.
  if (Cel != 0) return MmSsMmm(m.S[Cel].Czas);
  return MmSsMmm(m.WgrajKon - m.WgrajPocz);
}

}  // namespace pelorix
