#pragma once
// Editing the playlist: inserting a recording or an item by its code,
// deleting, moving, re-inserting after the cursor, changing an item,
// marking the next item and clearing the list. Questions, choices and
// messages go through the operator port.
#include "playlist/Pozycja.h"

namespace pelorix {

class Program;

// "~Wstaw" (the catalog) and "~Baza" (the database).
void WstawNagranie(Program& p, bool zBazy);
// "~Kod": the item code dialog decides what is inserted.
void WstawWgKodu(Program& p);
// "~Usuń".
void UsunPozycje(Program& p);
// "Przesuń": enters move mode when the item may move.
void ZacznijPrzesuwanie(Program& p);
// The start command in move mode: asks and moves the item to the cursor.
void PotwierdzPrzesuniecie(Program& p);
// Esc in move mode, and the end of every move.
void ZakonczPrzesuwanie(Program& p);
// Inserts a given item after the cursor and re-times the items after it.
void WstawPoKursorze(Program& p, const PozycjaType& nowa);
// "Zmi~eń".
void ZmienPozycje(Program& p);
// Marks the cursor's item as the next one to play (sound classes only).
void OznaczNastepna(Program& p);
// "~x".
void WyczyscListe(Program& p);

}  // namespace pelorix
