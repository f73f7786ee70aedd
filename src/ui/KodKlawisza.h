#pragma once
// Key presses as 16-bit codes in the PC BIOS form: scan code in the high
// byte, character in the low byte. The window layer turns its toolkit's key
// into a Klawisz; the rest of the program sees only the codes.
#include <cstdint>

namespace pelorix {

inline constexpr uint16_t kBrakKlawisza = 0xFFFF;

enum class Klawisz {
  Inny,
  Enter, Esc, Spacja, PageUp, PageDown, End, Home, Lewo, Gora, Prawo, Dol, Insert, Delete,
  Cyfra0, Cyfra1, Cyfra2, Cyfra3, Cyfra4, Cyfra5, Cyfra6, Cyfra7, Cyfra8, Cyfra9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, NumPlus, NumMinus, NumKropka,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

struct Modyfikatory {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};

// The key code of a key with the modifiers held; 0xFFFF for a key or a
// combination the table does not know (Shift, or two or more modifiers).
uint16_t KodKlawisza(Klawisz key, Modyfikatory mods);

// Scan code of a letter A..Z (upper case); 0 for anything else.
uint8_t KodSkanuLitery(char letter);

}  // namespace pelorix
