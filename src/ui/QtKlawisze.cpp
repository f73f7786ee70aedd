/*
 * Turns Qt key numbers and modifier flags into the kit's Klawisz and Modyfikatory, then into a key
 * code through KodKlawisza. Letters, digits and F1-F12 map by their offset from the first key of
 * their run. Other keys go through a switch, and any key it does not list becomes Klawisz::Inny.
 */
#include "ui/QtKlawisze.h"

#include <QKeyEvent>

namespace pelorix {

Klawisz KlawiszZQt(int key, bool keypad) {
  // Key_C lies 2 past Key_A, so it becomes the Klawisz two past Klawisz::A.
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<Klawisz>(static_cast<int>(Klawisz::A) + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int d = key - Qt::Key_0;
    // Digit 7 becomes Num0 + 7 with the keypad flag, otherwise Cyfra0 + 7.
    return static_cast<Klawisz>(static_cast<int>(keypad ? Klawisz::Num0 : Klawisz::Cyfra0) + d);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    return static_cast<Klawisz>(static_cast<int>(Klawisz::F1) + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Klawisz::Enter;
    case Qt::Key_Escape: return Klawisz::Esc;
    case Qt::Key_Space: return Klawisz::Spacja;
    case Qt::Key_PageUp: return Klawisz::PageUp;
    case Qt::Key_PageDown: return Klawisz::PageDown;
    case Qt::Key_End: return Klawisz::End;
    case Qt::Key_Home: return Klawisz::Home;
    case Qt::Key_Left: return Klawisz::Lewo;
    case Qt::Key_Up: return Klawisz::Gora;
    case Qt::Key_Right: return Klawisz::Prawo;
    case Qt::Key_Down: return Klawisz::Dol;
    case Qt::Key_Insert: return Klawisz::Insert;
    case Qt::Key_Delete: return Klawisz::Delete;
    // Keypad 5 without Num Lock.
    case Qt::Key_Clear: return keypad ? Klawisz::Num5 : Klawisz::Inny;
    // Plus, minus, period and comma count only from the keypad; the main keyboard's give Inny.
    case Qt::Key_Plus: return keypad ? Klawisz::NumPlus : Klawisz::Inny;
    case Qt::Key_Minus: return keypad ? Klawisz::NumMinus : Klawisz::Inny;
    case Qt::Key_Period:
    case Qt::Key_Comma: return keypad ? Klawisz::NumKropka : Klawisz::Inny;
    default: return Klawisz::Inny;
  }
}

Modyfikatory ModyfikatoryZQt(Qt::KeyboardModifiers mods) {
  Modyfikatory m;
  m.Shift = mods.testFlag(Qt::ShiftModifier);
  m.Alt = mods.testFlag(Qt::AltModifier);
  m.Ctrl = mods.testFlag(Qt::ControlModifier);
  return m;
}

uint16_t KodKlawiszaQt(int qtKey, Qt::KeyboardModifiers mods) {
  // The keypad flag is read from the same modifiers, and only Shift, Alt and Ctrl reach
  // Modyfikatory.
  return KodKlawisza(KlawiszZQt(qtKey, mods.testFlag(Qt::KeypadModifier)), ModyfikatoryZQt(mods));
}

uint16_t KodKlawiszaQt(const QKeyEvent& event) { return KodKlawiszaQt(event.key(), event.modifiers()); }

}  // namespace pelorix
