#pragma once
// Where the program's windows and dialogs appear. Each window that opens
// belongs to the window the operator works in at that moment: the modal
// window open then, else the active window, else the main window. It is
// made transient for that owner (the window manager keeps it above its
// owner, and while the owner is modal it still takes input) and centred on
// it, kept on the screen.
// The main window stays at the top-left corner of the screen; a window
// marked for it is centred on the screen instead, and one that places
// itself (the tape window, at the pointer) keeps its place.
class QWidget;

namespace pelorix {

// The owner of a window about to open; nullptr when there is none.
QWidget* WlascicielOkna(const QWidget* okno);
// Makes a top-level window transient for owner and centres it on owner
// (on the screen when owner is nullptr), within the screen.
void UmiescNad(QWidget* okno, QWidget* owner);
void UmiescNaSrodkuEkranu(QWidget* okno);

// Marks the window: the main window (left where it is), a window centred
// on the screen, a window that places itself (only made transient).
void OknoGlowne(QWidget* okno);
void OknoNaSrodkuEkranu(QWidget* okno);
void OknoNaWlasnymMiejscu(QWidget* okno);

// Places every top-level window of the program as it is shown, by the
// rules above. Installed once for the application; calling it again does
// nothing.
void UstawUkladOkien();

}  // namespace pelorix
