#pragma once
// Qt's keys in the kit's terms: one mapping shared by every drawn window,
// so a key press becomes the same BIOS-form code everywhere.
#include <Qt>
#include <cstdint>

#include "ui/KodKlawisza.h"

class QKeyEvent;

namespace pelorix {

// The kit's key for a Qt key; keypad digits, "+", "-" and "." count as the
// keypad's only when keypad is true (Qt's KeypadModifier).
Klawisz KlawiszZQt(int qtKey, bool keypad);
Modyfikatory ModyfikatoryZQt(Qt::KeyboardModifiers mods);
// The key code of a key press: KodKlawisza of the mapped key and modifiers.
uint16_t KodKlawiszaQt(int qtKey, Qt::KeyboardModifiers mods);
uint16_t KodKlawiszaQt(const QKeyEvent& event);

}  // namespace pelorix
