/*
 * Translates the window layer's key and modifier state into 16-bit key codes, with the scan code
 * in the high byte and the character in the low byte. Plain, WithCtrl and WithAlt each handle one
 * modifier case. Each uses range rules for letters, digits, keypad digits and F1–F10, and a switch
 * for single keys. KodKlawisza picks among the three, and any key not listed gives kBrakKlawisza.
 * KodSkanuLitery exposes the same letter table, so button hot keys build the same value as Ctrl
 * plus that letter.
 */
#include "ui/KodKlawisza.h"

namespace pelorix {
namespace {

// Indexed by the letter's offset from A, in the enum's A..Z order.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint16_t kKeypad[10] = {0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34, 0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};

uint16_t Plain(Klawisz k) {
  const int key = static_cast<int>(k);
  // The range tests rely on the enum listing each group without gaps and in order.
  if (k >= Klawisz::A && k <= Klawisz::Z) {
    const int i = key - static_cast<int>(Klawisz::A);
    return static_cast<uint16_t>(kLetterScan[i] << 8 | ('a' + i));
  }
  if (k >= Klawisz::Cyfra0 && k <= Klawisz::Cyfra9) {
    const int d = key - static_cast<int>(Klawisz::Cyfra0);
    // Digits 1..9 take d + 1 as scan code and 0 takes 0x0B. Cyfra5 gives 6 << 8 | '5', that is
    // 0x0635.
    const int scan = d == 0 ? 0x0B : d + 1;
    return static_cast<uint16_t>(scan << 8 | ('0' + d));
  }
  if (k >= Klawisz::Num0 && k <= Klawisz::Num9) return kKeypad[key - static_cast<int>(Klawisz::Num0)];
  // F1..F10 take consecutive scan codes from 0x3B with no character, so F4 gives 0x3E00. F11 and
  // F12 come from the switch.
  if (k >= Klawisz::F1 && k <= Klawisz::F10) return static_cast<uint16_t>((0x3B + key - static_cast<int>(Klawisz::F1)) << 8);
  switch (k) {
    case Klawisz::Enter: return 0x1C0D;
    case Klawisz::Esc: return 0x011B;
    case Klawisz::Spacja: return 0x3920;
    case Klawisz::PageUp: return 0x4900;
    case Klawisz::PageDown: return 0x5100;
    case Klawisz::End: return 0x4F00;
    case Klawisz::Home: return 0x4700;
    case Klawisz::Lewo: return 0x4B00;
    case Klawisz::Gora: return 0x4800;
    case Klawisz::Prawo: return 0x4D00;
    case Klawisz::Dol: return 0x5000;
    case Klawisz::Insert: return 0x5200;
    case Klawisz::Delete: return 0x5300;
    case Klawisz::NumPlus: return 0x4E2B;
    case Klawisz::NumMinus: return 0x4A2D;
    case Klawisz::NumKropka: return 0x532E;
    case Klawisz::F11: return 0x4500;
    case Klawisz::F12: return 0x8600;
    default: return kBrakKlawisza;
  }
}

uint16_t WithCtrl(Klawisz k) {
  const int key = static_cast<int>(k);
  if (k >= Klawisz::A && k <= Klawisz::Z) {
    const int i = key - static_cast<int>(Klawisz::A);
    // With Ctrl a letter's character byte is its place in the alphabet (A 1, C 3), under the same
    // scan byte as the plain letter.
    return static_cast<uint16_t>(kLetterScan[i] << 8 | (i + 1));
  }
  // Ctrl F1..F10 run on from 0x5E, so Ctrl+F3 gives 0x6000.
  if (k >= Klawisz::F1 && k <= Klawisz::F10) return static_cast<uint16_t>((0x5E + key - static_cast<int>(Klawisz::F1)) << 8);
  switch (k) {
    case Klawisz::Enter: return 0x1C0A;
    case Klawisz::PageUp: return 0x8400;
    case Klawisz::End: return 0x7500;
    case Klawisz::Home: return 0x7700;
    case Klawisz::Lewo: return 0x7300;
    case Klawisz::Prawo: return 0x7400;
    case Klawisz::Insert: return 0x0400;
    case Klawisz::Delete: return 0x0600;
    case Klawisz::F11: return 0x6701;
    case Klawisz::F12: return 0x6702;
    default: return kBrakKlawisza;
  }
}

uint16_t WithAlt(Klawisz k) {
  // With Alt only these six keys have codes.
  switch (k) {
    case Klawisz::C: return 0x2E00;
    case Klawisz::W: return 0x1100;
    case Klawisz::X: return 0x2D00;
    case Klawisz::F1: return 0x6800;
    case Klawisz::F2: return 0x6900;
    case Klawisz::F3: return 0x6A00;
    default: return kBrakKlawisza;
  }
}

}  // namespace

uint16_t KodKlawisza(Klawisz key, Modyfikatory mods) {
  // Shift alone, or any two or three modifiers together, give kBrakKlawisza.
  const int held = int{mods.Shift} + int{mods.Alt} + int{mods.Ctrl};
  if (held == 0) return Plain(key);
  if (held > 1 || mods.Shift) return kBrakKlawisza;
  return mods.Ctrl ? WithCtrl(key) : WithAlt(key);
}

uint8_t KodSkanuLitery(char letter) {
  // Lower case is folded so either case of a letter gives the same scan code.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter >= 'A' && letter <= 'Z' ? kLetterScan[letter - 'A'] : 0;
}

}  // namespace pelorix
