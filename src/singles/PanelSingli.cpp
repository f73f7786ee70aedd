/*
 * Lays out the buttons of the singles cart and of the timelist on the scaled screen and lights
 * them from the state of KartaSingli and ListaSynchroniczna. It turns clicks on the timelist into
 * cursor moves or a play command, and binds the console's command numbers to the cart and the
 * list. The layout functions set rectangles, captions, commands and colours, while the state
 * functions set only Stan, so either can be rerun after any change. KodKlawiszaZNazwy turns key
 * names written as text into console key codes.
 */
#include "singles/PanelSingli.h"

#include <algorithm>
#include <cstdlib>

#include "core/CodePages.h"
#include "core/Text.h"
#include "mainwindow/Konsola.h"
#include "playlist/Silnik.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/ProfilUzytkownika.h"
#include "station/Program.h"
#include "ui/KodKlawisza.h"

namespace pelorix {
namespace {

constexpr Kolor kNavy = 0x000080;
constexpr Kolor kOlive = 0x808000;
constexpr Kolor kGreen = 0x008000;

// BUTTON_Init is wrapped so that laying the buttons out again keeps whether each one is lit.
void Init(BUTTONType& b, const SkalaEkranu& s, double x, double y, double w, double h, const std::string& t,
          uint16_t k) {
  const bool was = b.Stan;
  BUTTON_Init(b, s.ProstokatSkalaWH(x, y, w, h), t, k);
  b.Stan = was;
}

void Swiec(BUTTONType& b, bool on) { b.Stan = on; }

}  // namespace

// Order: the F buttons, the set buttons, then the eleven command buttons.
std::vector<BUTTONType*> PrzyciskiSingli::Wszystkie() {
  std::vector<BUTTONType*> v;
  for (auto& b : F) v.push_back(&b);
  for (auto& b : Zestawy) v.push_back(&b);
  for (BUTTONType* b : {&X, &Nowy, &Czytaj, &Zapisz, &Wstaw, &Usun, &Info, &Kaczka, &Autostop, &Zapytaj, &Kolejno})
    v.push_back(b);
  return v;
}

std::vector<BUTTONType*> PrzyciskiTListy::Wszystkie() {
  return {&Synchro, &Czytaj, &Zapisz, &X, &Pytaj, &Minus, &Wstaw, &Usun, &Info};
}

void UlozPrzyciskiSingli(PrzyciskiSingli& b, const SkalaEkranu& s, const KartaSingli& karta, bool dodatkowa) {
  // The twelve F keys form 3 rows of 4, 82 units apart across and 46 down; F6 (i = 5) is row 1,
  // column 1, at x 88, y 384.
  for (int i = 0; i < 12; ++i) {
    const int row = i / 4, col = i % 4;
    Init(b.F[static_cast<size_t>(i)], s, 6 + col * 82, 338 + row * 46, 78, 42, "F" + std::to_string(i + 1),
         static_cast<uint16_t>(kSingleF1 + i));
  }
  // Set buttons take their captions from the cart, cut to 11 characters, in one row 54 units
  // apart.
  for (int n = 0; n < kZestawowSingli; ++n)
    Init(b.Zestawy[static_cast<size_t>(n)], s, 6 + n * 54, 319, 52, 16,
         CutTo(karta.Napisy[static_cast<size_t>(n)], 11), static_cast<uint16_t>(kSingleZestaw1 + n));
  Init(b.Czytaj, s, 336, 338, 54, 18, "Czytaj", kSingleCzytaj);
  Init(b.Zapisz, s, 394, 338, 54, 18, "Zapisz", kSingleZapisz);
  Init(b.Nowy, s, 336, 358, 54, 18, "Nowy", kSingleNowy);
  Init(b.X, s, 394, 358, 54, 18, "x", kSingleX);
  Init(b.Wstaw, s, 336, 378, 54, 18, "Wstaw", kSingleWstawKom);
  Init(b.Usun, s, 394, 378, 54, 18, T("Usuń"), kSingleUsunKom);
  Init(b.Info, s, 336, 398, 54, 18, "Info", kSingleInfoKom);
  Init(b.Zapytaj, s, 394, 398, 54, 18, "Zapytaj", kSingleZapytaj);
  Init(b.Kolejno, s, 336, 418, 54, 18, "Kolejno", kSingleKolejno);
  Init(b.Autostop, s, 394, 418, 54, 18, "Autostop", kSingleAutostop);
  Init(b.Kaczka, s, 336, 438, 112, 18, "K A C Z K A", kSingleKaczka);
  if (dodatkowa) {
    for (auto& z : b.Zestawy) z.KolorTla = kNavy;
    for (BUTTONType* m : {&b.Wstaw, &b.Usun, &b.Info, &b.Zapytaj}) m->KolorTla = kNavy;
    // Assigned after the navy loop, so Wstaw ends up olive.
    b.Czytaj.KolorTla = b.Wstaw.KolorTla = kOlive;
    for (auto& f : b.F) f.KolorTla = kGreen;
  }
  StanyPrzyciskowSingli(b, karta);
}

void StanyPrzyciskowSingli(PrzyciskiSingli& b, const KartaSingli& karta) {
  for (int n = 0; n < kZestawowSingli; ++n) Swiec(b.Zestawy[static_cast<size_t>(n)], karta.Biezacy == n + 1);
  Swiec(b.Wstaw, karta.Tryb == kSingleWstaw);
  Swiec(b.Usun, karta.Tryb == kSingleUsun);
  Swiec(b.Info, karta.Tryb == kSingleInfo);
  Swiec(b.Zapytaj, karta.Zestaw().Zapytaj);
  Swiec(b.Kolejno, karta.Zestaw().Kolejno);
  Swiec(b.Kaczka, karta.Dane.Kaczka);
  Swiec(b.Autostop, karta.Dane.Autostop);
}

// In emission mode the Wstaw, Usun and Info buttons carry PlayL, TerazL and RekL instead, Zapisz
// and x are hidden, and the other widths and positions shift to fit.
void UlozPrzyciskiTListy(PrzyciskiTListy& b, const SkalaEkranu& s, bool emisja, bool dodatkowa) {
  if (emisja) {
    Init(b.Synchro, s, 456, 270, 85, 18, "Sync~h.", kTListaSynchro);
    Init(b.Czytaj, s, 551, 270, 54, 18, "Czytaj", kTListaCzytaj);
    Init(b.Pytaj, s, 612, 270, 24, 18, "?", kTListaPytaj);
    Init(b.Wstaw, s, 456, 291, 44, 18, "PlayL", kTListaPlayL);
    Init(b.Usun, s, 504, 291, 44, 18, "TerazL", kTListaTerazL);
    Init(b.Info, s, 552, 291, 40, 18, "RekL", kTListaRekL);
  } else {
    Init(b.Synchro, s, 456, 270, 54, 18, "Sync~h.", kTListaSynchro);
    Init(b.Czytaj, s, 514, 270, 40, 18, "Czytaj", kTListaCzytaj);
    Init(b.Pytaj, s, 620, 270, 16, 18, "?", kTListaPytaj);
    Init(b.Wstaw, s, 456, 291, 44, 18, "Wstaw", kTListaWstaw);
    Init(b.Usun, s, 504, 291, 44, 18, T("Usuń"), kTListaUsun);
    Init(b.Info, s, 552, 291, 40, 18, "Info", kTListaInfo);
  }
  Init(b.Zapisz, s, 558, 270, 40, 18, "Zapisz", kTListaZapisz);
  Init(b.X, s, 602, 270, 16, 18, "x", kTListaX);
  Init(b.Minus, s, 596, 291, 40, 18, "-", kTListaMinus);
  b.Zapisz.Widoczny = b.X.Widoczny = !emisja;
  if (dodatkowa) b.Synchro.KolorTla = b.Wstaw.KolorTla = kNavy;
}

void StanyPrzyciskowTListy(PrzyciskiTListy& b, const ListaSynchroniczna& l) {
  Swiec(b.Synchro, l.Synchro);
  Swiec(b.Pytaj, l.Pytaj);
}

UkladTListy UlozTListe(const SkalaEkranu& s) {
  UkladTListy u;
  u.Panel = s.ProstokatSkala(454, 315, 640, 438);
  u.Lista = s.ProstokatSkala(458, 331, 626, 435);
  u.Pasek = s.ProstokatSkala(628, 331, 636, 435);
  // Eleven rows share the list's height; at least 1 so the division in WierszPod never divides by
  // zero.
  u.WysokoscWiersza = std::max(1, (u.Lista.Bottom - u.Lista.Top) / kWierszyTListy);
  return u;
}

std::optional<int> UkladTListy::WierszPod(int32_t x, int32_t y) const {
  if (!Lista.Zawiera(x, y)) return std::nullopt;
  const int k = (y - Lista.Top) / WysokoscWiersza;
  if (k < 0 || k >= kWierszyTListy) return std::nullopt;
  return k;
}

uint16_t MyszTListy(const UkladTListy& u, ListaSynchroniczna& l, int32_t x, int32_t y, int przycisk) {
  if (przycisk != 1 || l.Liczba == 0) return 0;
  // A click on the scroll bar moves the cursor in proportion to the height. With a 104-unit bar,
  // 50 elements and a click 52 below its top, the cursor goes to 1 + 52·50/104 = 26. The first row
  // is capped at Liczba − 10 so the last page stays full; here it is 26, since 40 is larger.
  if (u.Pasek.Zawiera(x, y)) {
    const int h = std::max(1, u.Pasek.Bottom - u.Pasek.Top);
    l.Kursor = std::clamp(1 + static_cast<int>(int64_t{y - u.Pasek.Top} * l.Liczba / h), 1, l.Liczba);
    l.PierwszyWiersz = std::max(1, std::min(l.Kursor, l.Liczba - kWierszyTListy + 1));
    l.Przerysuj = true;
    return 0;
  }
  const auto k = u.WierszPod(x, y);
  if (!k) return 0;
  // Rows count from the first row shown, and a click below the last element does nothing; clicking
  // the element already under the cursor returns kTListaGraj, so a second click plays it.
  const int n = std::max(l.PierwszyWiersz, 1) + *k;
  if (n > l.Liczba) return 0;
  const bool juz = l.Kursor == n;
  l.Kursor = n;
  l.Przerysuj = true;
  return juz ? kTListaGraj : 0;
}

void PodlaczSingleITListe(Program& p, Konsola& k, Silnik& s, KartaSingli& karta, ListaSynchroniczna& lista) {
  // Each cart command gets a closure that ignores it outside the singles screen mode and sends a
  // right click on an F key to PrawyKlik instead.
  const auto cart = [&p, &k, &karta](uint16_t c) {
    k.Operacje[c] = [&p, &k, &karta, c] {
      // The cart acts only in its own screen mode.
      if (k.Tryb() != kEkranSingle) return;
      if (c >= kSingleF1 && c < kSingleF1 + kSingliWZestawie && p.Kit.MyszPrzycisk == 2) {
        karta.PrawyKlik(c - kSingleF1 + 1);
        return;
      }
      karta.Wykonaj(c);
    };
  };
  for (uint16_t c = kSingleZestaw1; c < kSingleZestaw1 + kZestawowSingli; ++c) cart(c);
  for (uint16_t c = kSingleX; c <= kSingleKolejno; ++c) cart(c);
  cart(kSinglePoprzedni);
  cart(kSingleNastepny);
  for (uint16_t c = kSingleF1; c < kSingleF1 + kSingliWZestawie; ++c) cart(c);

  // The three ranges together cover every value of KomendaTListy, each sent to the list's Wykonaj.
  const auto time = [&k, &lista](uint16_t c) { k.Operacje[c] = [&lista, c] { lista.Wykonaj(c); }; };
  for (uint16_t c = kTListaSynchro; c <= kTListaMinus; ++c) time(c);
  for (uint16_t c = kTListaWGore; c <= kTListaOstatni; ++c) time(c);
  for (uint16_t c = kTListaPlayL; c <= kTListaRekL; ++c) time(c);

  // The profiles, only when idle (the console's rule for 3122 and 3123).
  k.Operacje[kPeloOdczytProfilu] = [&p, &karta] { CzytajProfilUzytkownika(p, karta, karta.NazwaProfilu); };
  k.Operacje[kPeloZapisProfilu] = [&p, &karta] { ZapiszProfilUzytkownika(p, karta, karta.NazwaProfilu); };

  // Stopping everything in the engine ends the cart's sequence and makes the timelist forget its
  // group and waiting element.
  s.PoZatrzymaniuWszystkiego = [&karta, &lista] {
    karta.KoniecSekwencji();
    lista.ZatrzymajGrupe();
  };
}

// Accepts either "0x" with hex digits, taken as the code itself when it fits 16 bits, or CTRL+,
// ALT+ and SHIFT+ prefixes in any order before a key name; case and surrounding spaces do not
// matter, so " ctrl+f5 " becomes CTRL+F5, Ctrl with F5.
std::optional<uint16_t> KodKlawiszaZNazwy(std::string_view nazwa) {
  std::string n = UpperAscii(TrimSpaces(nazwa));
  if (n.size() > 2 && n[0] == '0' && n[1] == 'X') {
    char* end = nullptr;
    const std::string hex = n.substr(2);
    const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // Trailing characters that are not hex, or a value above 0xFFFF, reject the name.
    if (*end != '\0' || hex.empty() || v > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(v);
  }
  Modyfikatory m;
  for (;;) {
    if (n.rfind("CTRL+", 0) == 0) {
      m.Ctrl = true;
      n = n.substr(5);
    } else if (n.rfind("ALT+", 0) == 0) {
      m.Alt = true;
      n = n.substr(4);
    } else if (n.rfind("SHIFT+", 0) == 0) {
      m.Shift = true;
      n = n.substr(6);
    } else {
      break;
    }
  }
  static const std::pair<const char*, Klawisz> kNazwy[] = {
      {"ENTER", Klawisz::Enter},    {"ESC", Klawisz::Esc},          {"SPACE", Klawisz::Spacja},
      {"PGUP", Klawisz::PageUp},    {"PGDN", Klawisz::PageDown},    {"END", Klawisz::End},
      {"HOME", Klawisz::Home},      {"LEFT", Klawisz::Lewo},        {"UP", Klawisz::Gora},
      {"RIGHT", Klawisz::Prawo},    {"DOWN", Klawisz::Dol},         {"INSERT", Klawisz::Insert},
      {"DELETE", Klawisz::Delete},  {"KP+", Klawisz::NumPlus},      {"KP-", Klawisz::NumMinus},
      {"KP.", Klawisz::NumKropka},
  };
  std::optional<Klawisz> k;
  for (const auto& [name, key] : kNazwy)
    if (n == name) k = key;
  // F1 to F12 are offsets from Klawisz::F1; a lone "F" falls through to the letters below, and F13
  // matches nothing.
  if (!k && n.size() >= 2 && n[0] == 'F') {
    const auto v = ParseInt(n.substr(1));
    if (v && *v >= 1 && *v <= 12) k = static_cast<Klawisz>(static_cast<int>(Klawisz::F1) + *v - 1);
  }
  if (!k && n.size() == 3 && n.rfind("KP", 0) == 0 && n[2] >= '0' && n[2] <= '9')
    k = static_cast<Klawisz>(static_cast<int>(Klawisz::Num0) + (n[2] - '0'));
  if (!k && n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
    k = static_cast<Klawisz>(static_cast<int>(Klawisz::A) + (n[0] - 'A'));
  if (!k && n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    k = static_cast<Klawisz>(static_cast<int>(Klawisz::Cyfra0) + (n[0] - '0'));
  if (!k) return std::nullopt;
  const uint16_t code = KodKlawisza(*k, m);
  // A combination that KodKlawisza cannot encode is rejected.
  if (code == kBrakKlawisza) return std::nullopt;
  return code;
}

}  // namespace pelorix
