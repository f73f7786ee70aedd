/*
 * Runs the main console's commands. Uloz places the buttons for a screen scale. Obsluz turns one
 * key or mouse event into a command number, and Wykonaj runs it through the move-mode and on-air
 * rules to the handler in Operacje, lighting that command's button while it runs. The screen mode
 * is kept in tryb_ and shown by the Opis, Dluga and Wieloslad buttons; a mode change sets
 * OdswiezListe so the window redraws. DeltaT, PanelOdtwarzacza and PozycjaWKrotce work out clock
 * and panel texts and colours from plain numbers.
 */
#include "mainwindow/Konsola.h"

#include <cstdio>
#include <cstdlib>

#include "core/CodePages.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr Kolor kMaroon = 0x800000;

// Formats milliseconds as minutes and seconds, dropping hours; negative values show 00:00.
// Example: 3,725,000 ms is 62 minutes, so it shows "02:05".
std::string MmSs(int32_t ms) {
  if (ms < 0) ms = 0;
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d", ms / 60000 % 60, ms / 1000 % 60);
  return t;
}

}  // namespace

Konsola::Konsola(Program& program) : program_(program) { Uloz(SkalaEkranu{}); }

void Konsola::Uloz(const SkalaEkranu& s) {
  const auto& e = program_.Konfiguracja.Emisja;
  const bool emisja = e.CzyTrybEmisja;
  // Each button's Stan is saved and put back around BUTTON_Init, so a new layout keeps lit buttons
  // lit.
  auto init = [&](BUTTONType& b, double x, double y, double w, double h, const char* title, uint16_t command) {
    const bool was = b.Stan;
    BUTTON_Init(b, s.ProstokatSkalaWH(x, y, w, h), T(title), command);
    b.Stan = was;
  };
  for (int p = 0; p < 2; ++p) {
    const double x0 = p == 0 ? 0 : 227;
    init(Stop[p], x0 + 10, 51, 46, 20, "STOP", kPeloStop);
    init(FOut[p], x0 + 65, 51, 46, 20, "FOut", kPeloFOut);
  }
  init(AutoStop, 456, 81, 85, 23, "~AutoStop", kPeloAutoStop);
  init(Automat, 551, 81, 85, 23, "Au~tomat", kPeloAutomat);
  init(Ustaw, 456, 114, 54, 17, "U~staw", kPeloUstaw);
  init(X, 519, 114, 22, 17, "~x", kPeloX);
  init(Doklej, 456, 134, 54, 20, "~Doklej", kPeloDoklej);
  init(Czytaj, 519, 134, 54, 20, "~Czytaj", kPeloCzytaj);
  init(Zapisz, 582, 134, 54, 20, "~Zapisz", kPeloZapisz);
  // In emission mode, Wstaw, Usun and Info grow to 43 units and cover the row where Kod and Zmien
  // stand. Przesun moves up into Ustaw's place, and those three buttons are hidden below.
  const double tall = emisja ? 43 : 20;
  init(Wstaw, 456, 164, 54, tall, "~Wstaw", kPeloWstaw);
  init(Usun, 519, 164, 54, tall, "~Usuń", kPeloUsun);
  init(Info, 582, 164, 54, tall, "~Info", kPeloInfo);
  if (emisja)
    init(Przesun, 456, 114, 54, 17, "Przesuń", kPeloPrzesun);
  else
    init(Przesun, 456, 186, 54, 20, "Przesuń", kPeloPrzesun);
  init(Kod, 519, 186, 54, 20, "~Kod", kPeloKod);
  init(Zmien, 582, 186, 54, 20, "Zmi~eń", kPeloZmien);
  init(Opis, 456, 214, 54, 20, "~Opis", kPeloOpis);
  init(Dluga, 519, 214, 54, 20, "Dłu~ga", kPeloDluga);
  init(Wieloslad, 582, 214, 54, 20, "Wie~loślad", kPeloWieloslad);
  init(Miksy, 456, 242, 85, 20, "Miks~y", kPeloMiksy);
  init(Baza, 551, 242, 85, 20, "~Baza", kPeloBaza);
  init(Odcz, 571, 4, 28, 14, "Odcz.", kPeloOdczytProfilu);
  init(Zapis, 601, 4, 28, 14, "Zapis", kPeloZapisProfilu);
  init(Konf, 601, 19, 28, 14, "Konf.", kPeloKonf);
  if (emisja) Ustaw.Widoczny = Kod.Widoczny = Zmien.Widoczny = false;
  if (e.CzyDodatkowaKlawiatura)
    for (BUTTONType* b : {&AutoStop, &Automat, &Info, &Wstaw, &Czytaj, &Kod, &Baza}) b->KolorTla = kMaroon;
  // After the layout, the states that mirror program state are applied again: AutoStop from the
  // engine flag, and the three screen-mode buttons from tryb_.
  AutoStop.Stan = program_.TrybAutoStop;
  Opis.Stan = tryb_ == kEkranInfo;
  Dluga.Stan = tryb_ == kEkranDluga;
  Wieloslad.Stan = tryb_ == kEkranWieloslad;
}

// Obsluz stops at the first button that takes the event, so this order decides which button wins.
std::vector<BUTTONType*> Konsola::PrzyciskiKomend() {
  return {&AutoStop, &Automat, &Przesun, &Miksy, &Usun, &Info,  &Wstaw,    &Czytaj, &Zapisz, &X,    &Ustaw,
          &Kod,      &Zmien,   &Baza,    &Doklej, &Konf, &Odcz, &Zapis,    &Opis,   &Dluga,  &Wieloslad};
}

bool Konsola::TrybPrzesuwania() const { return program_.Lista.Przesuwanie.Aktywny; }

bool Konsola::NaAntenie() const { return program_.Lista.NaAntenie[1] || program_.Lista.NaAntenie[2]; }

// Wykonaj drops these commands while NaAntenie() holds. Besides the named constants, the set
// covers 5004 and 6001 to 6003.
bool Konsola::TylkoBezczynny(uint16_t c) {
  return c == kPeloX || c == kPeloDoklej || c == kPeloCzytaj || c == kPeloPrzesun || c == kPeloKonf ||
         c == kPeloOdczytProfilu || c == kPeloZapisProfilu || c == 5004 || (c >= 6001 && c <= 6003);
}

// Listed codes are checked first, then two ranges. Any other key gives 0, and Obsluz then executes
// nothing for it.
uint16_t Konsola::KomendaKlawisza(uint16_t key) {
  switch (key) {
    case 0x011B: return kPeloOpusc;
    case 0x1C0D: return kPeloPlay;
    case 0x1C0A:
    case 0x1910: return kPeloNastepna;
    case 0x320D: return kPeloPrzesun;
    case 0x3920: return kPeloStopWszystko;
    case 0x4800: return kKursorWGore;
    case 0x5000: return kKursorWDol;
    case 0x4900: return kKursorStronaWGore;
    case 0x5100: return kKursorStronaWDol;
    case 0x4700: return kKursorPierwsza;
    case 0x4F00: return kKursorOstatnia;
    case 0x5200: return kPeloWstaw;
    case 0x5300: return kPeloUsun;
    case 0x4B00: return 4101;
    case 0x4D00: return 4102;
    case 0x4500: return 4211;
    case 0x8600: return 4212;
    case 0x6600: return 4018;
    case 0x6700: return 4017;
    case 0x6701: return 4019;
    case 0x6702: return 4020;
    case 0x2E00: return 4012;
    case 0x1100: return 4014;
    case 0x4838: return 5201;
    case 0x5032: return 5202;
    case 0x4939: return 5203;
    case 0x5133: return 5204;
    case 0x4737: return 5205;
    case 0x4F31: return 5206;
    case 0x4A2D: return 5004;
    case 0x5230: return 5005;
    case 0x532E: return 5006;
    case 0x4E2B: return 5007;
    default: break;
  }
  // This range needs a zero low byte. Example: 0x3D00 gives 4201 + (0x3D − 0x3B) = 4203. The next
  // line works the same way from 0x5E, so 0x6300 gives 4006.
  if (key >= 0x3B00 && key <= 0x4400 && (key & 0xFF) == 0) return static_cast<uint16_t>(4201 + ((key >> 8) - 0x3B));
  if (key >= 0x5E00 && key <= 0x6300 && (key & 0xFF) == 0) return static_cast<uint16_t>(4001 + ((key >> 8) - 0x5E));
  return 0;
}

// Events that are not key or mouse events return 0 untouched. Every other path clears the event
// with Wyczysc before it returns.
uint16_t Konsola::Obsluz(Zdarzenie& z, StanZdarzen& s) {
  if (z.Rodzaj != kZdarzenieKlawisz && z.Rodzaj != kZdarzenieMysz) return 0;
  // 1. The player panels' buttons act at once; Esc is command 10 there.
  for (int p = 0; p < 2; ++p) {
    for (BUTTONType* b : {&Stop[p], &FOut[p]}) {
      if (BUTTON_Selected(*b, z, s)) {
        const uint16_t command = z.Kod;
        if (!TrybPrzesuwania()) {
          // Player 2's operations are stored 100 higher; for example, its STOP looks up 1101.
          // These buttons bypass Wykonaj. In move mode the press is still consumed and returned,
          // but nothing runs.
          const auto it = Operacje.find(static_cast<uint16_t>(command + (p == 0 ? 0 : 100)));
          if (it != Operacje.end() && it->second) it->second();
        }
        z.Wyczysc();
        return command;
      }
    }
  }
  uint16_t command = 0;
  if (z.Rodzaj == kZdarzenieKlawisz && z.Kod == 0x011B) command = kPeloOpusc;
  // 2. The command buttons, then the panels' buttons.
  if (command == 0) {
    for (BUTTONType* b : PrzyciskiKomend())
      if (BUTTON_Selected(*b, z, s)) {
        command = z.Kod;
        break;
      }
  }
  if (command == 0) {
    for (BUTTONType* b : PrzyciskiPaneli)
      if (BUTTON_Selected(*b, z, s)) {
        command = z.Kod;
        break;
      }
  }
  // 3. and 4. The key table and the mouse map.
  if (command == 0 && z.Rodzaj == kZdarzenieKlawisz) {
    command = KomendaKlawisza(z.Kod);
    // The stop-all key works only when StopSpacja is enabled in the configuration.
    if (command == kPeloStopWszystko && !program_.Konfiguracja.Emisja.StopSpacja) command = 0;
  }
  if (command == 0 && z.Rodzaj == kZdarzenieMysz && MapaMyszy) command = MapaMyszy(z);
  z.Wyczysc();
  // The command is returned even if Wykonaj then ignores it because of move mode or an on-air
  // player.
  if (command != 0) Wykonaj(command);
  return command;
}

void Konsola::Wykonaj(uint16_t command) {
  // In move mode only Esc, Play and the cursor commands pass. This needs the cursor commands to be
  // numbered without gaps from kKursorWGore to kKursorOstatnia.
  if (TrybPrzesuwania() && command != kPeloOpusc && command != kPeloPlay &&
      !(command >= kKursorWGore && command <= kKursorOstatnia))
    return;
  if (TylkoBezczynny(command) && NaAntenie()) return;
  switch (command) {
    case kPeloOpis: UstawTryb(tryb_ == kEkranInfo ? kEkranSingle : kEkranInfo); break;
    case kPeloDluga: UstawTryb(tryb_ == kEkranDluga ? kEkranSingle : kEkranDluga); break;
    case kPeloWieloslad: UstawTryb(tryb_ == kEkranWieloslad ? kEkranSingle : kEkranWieloslad); break;
    case kKursorWGore:
    case kKursorWDol:
    case kKursorStronaWGore:
    case kKursorStronaWDol:
    case kKursorPierwsza:
    case kKursorOstatnia: {
      Playlista& l = program_.Lista;
      if (l.Liczba > 0) {
        // The page step is 12 rows in the long view and 7 otherwise. An empty list leaves the
        // cursor alone but still asks for a redraw. With ZgodnoscDOS, the next item follows the
        // cursor.
        l.Biezaca = RuchKursora(command, l.Biezaca, tryb_ == kEkranDluga ? 12 : 7, l.Liczba);
        if (program_.Konfiguracja.Nastawy.ZgodnoscDOS) l.Nastepna = l.Biezaca;
      }
      OdswiezListe = true;
      // In move mode the editing follows the cursor too.
      if (const auto it = Operacje.find(command); it != Operacje.end() && it->second) it->second();
      return;
    }
    default: break;
  }
  if (const auto it = Operacje.find(command); it != Operacje.end() && it->second) {
    // The button glows while the handler runs. Przesun is not switched off here, because move mode
    // outlasts the call; the last line of this method then matches it to move mode.
    BUTTONType* lit = PrzyciskOperacji(command);
    if (lit) Zapal(*lit, true);
    it->second();
    if (lit && lit != &Przesun) Zapal(*lit, false);
  }
  if (Przesun.Stan != TrybPrzesuwania()) Zapal(Przesun, TrybPrzesuwania());
}

// Buttons that show a state return nullptr, so lighting an operation never overwrites their state.
// Hidden buttons are skipped.
BUTTONType* Konsola::PrzyciskOperacji(uint16_t command) {
  if (command == kPeloAutoStop || command == kPeloAutomat || command == kPeloOpis || command == kPeloDluga ||
      command == kPeloWieloslad)
    return nullptr;
  for (BUTTONType* b : PrzyciskiKomend())
    if (b->Komenda == command && b->Widoczny) return b;
  for (BUTTONType* b : PrzyciskiPaneli)
    if (b->Komenda == command && b->Widoczny) return b;
  return nullptr;
}

void Konsola::Zapal(BUTTONType& b, bool on) {
  b.Stan = on;
  if (RysujPrzycisk) RysujPrzycisk(b);
}

void Konsola::UstawTryb(int tryb) {
  tryb_ = tryb >= 0 && tryb <= 3 ? tryb : 0;
  Opis.Stan = tryb_ == kEkranInfo;
  Dluga.Stan = tryb_ == kEkranDluga;
  Wieloslad.Stan = tryb_ == kEkranWieloslad;
  OdswiezListe = true;
}

// Both times are milliseconds since midnight. When no player is on air, a placeholder is shown in
// white.
TekstDeltaT DeltaT(bool naAntenie, int32_t teraz, int32_t czasEmisji) {
  if (!naAntenie) return {" --:--", kBialy};
  int64_t d = static_cast<int64_t>(teraz) - czasEmisji;
  // Around midnight the two clocks are compared the short way round.
  if (d > 43'200'000) d -= 86'400'000;
  if (d < -43'200'000) d += 86'400'000;
  // d = teraz − czasEmisji. Up to 10 s either way the text stays white. When czasEmisji is later
  // than teraz, it turns green past 10 s and lime past 60 s; the other way it turns maroon past 10
  // s and red past 60 s.
  Kolor c = kBialy;
  if (d < -10'000) c = kZielony;
  if (d < -60'000) c = kLimonka;
  if (d > 10'000) c = kMaroon;
  if (d > 60'000) c = kCzerwony;
  std::string text;
  // The shown sign is the opposite of d's. Example: teraz 36,000,000 and czasEmisji 36,075,000
  // give d = −75,000, so the text is lime "+01:15".
  if (d < -3'600'000)
    text = "> 1h";
  else if (d > 3'600'000)
    text = "> 1h ";
  else
    text = MmSs(static_cast<int32_t>(std::llabs(d)));
  if (d < 0) text = "+" + text;
  if (d > 0) text = "-" + text;
  return {text, c};
}

StanPanelu PanelOdtwarzacza(const MIXMagnetType& m, const PozycjaType* item, bool open, bool playing,
                            int32_t position, int32_t length, const EmisjaMix& e) {
  StanPanelu s;
  if (!open || !playing) {
    s.KolorCzasu = kTeal;
    s.DuzyCzas = "00:00";
    // An emptied player keeps its channel open: it is empty as soon as it
    // holds no recording.
    const bool empty = !open || m.Sygnal.Nazwa.empty() || m.Sygnal.Nazwa == kNieMa;
    s.Status = empty ? std::string(kNieMa) : MmSs(0);
    s.KolorStatusu = kTeal;
    return s;
  }
  const int32_t p = position;
  // When CzasStart and CzasKoniec are non-zero they trim the recording, and CzasZero shifts the
  // position. Example: position 5,000, CzasZero 0 and CzasStart 2,000 give 3,000 elapsed. With
  // both at zero, the remaining time is length − position.
  s.Uplyw = m.CzasStart != 0 ? p + m.CzasZero - m.CzasStart : p;
  s.Pozostalo = m.CzasKoniec != 0 ? m.CzasKoniec - m.CzasZero - p : length - p;
  s.Calosc = (m.CzasKoniec != 0 ? m.CzasKoniec : length) - m.CzasStart;
  // The intro length comes from the playlist item if there is one, otherwise from the player. Its
  // end is shifted like the elapsed time, and the big number counts down to it.
  const int32_t intro = item != nullptr ? item->Int : m.Intro;
  const int32_t introEnd = intro + m.CzasZero - m.CzasStart;
  const bool introRuns = s.Uplyw < introEnd;
  if (introRuns) {
    s.KolorCzasu = kLimonka;
    s.CzasPokazany = introEnd - s.Uplyw;
  } else {
    s.CzasPokazany = s.Pozostalo;
    // The red warning threshold is either the outro length or CzasZnacz seconds. Under 500 ms
    // remaining the number stays aqua.
    const int32_t marking = e.CzyZnaczOutro ? (item != nullptr ? item->Out : m.Outro) : e.CzasZnacz * 1000;
    s.KolorCzasu = s.Pozostalo < marking && s.Pozostalo > 500 ? kCzerwony : kAqua;
  }
  s.DuzyCzas = MmSs(s.CzasPokazany);
  if (introRuns) {
    s.Status = "     INTRO:";
    s.KolorStatusu = kBialy;
  } else {
    s.Status = MmSs(s.Uplyw);
    s.KolorStatusu = s.KolorCzasu;
  }
  return s;
}

// Returns the first item in list order due after now and at most 599,999 ms away, otherwise the
// last item. Example: now 1,000,000 with Emi values 900,000 and 1,400,000 gives item 2.
int PozycjaWKrotce(const Playlista& l, int32_t teraz) {
  if (l.Liczba <= 0) return 0;
  for (int i = 1; i <= l.Liczba; ++i) {
    const int32_t emi = l[i].Emi;
    if (emi > teraz && emi - teraz <= 599'999) return i;
  }
  return l.Liczba;
}

}  // namespace pelorix
