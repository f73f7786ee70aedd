#pragma once
// The main window's "Zapis" and "Odcz.": the operator's profile written
// from and read into the playlist's AutoStop mode and the singles cart.
#include <string>

namespace pelorix {

class KartaSingli;
class Program;

// "Zapis": asks the name (proposed: the current one, or "BezNazwy"), cuts
// it to 10 characters, refuses "Nie_ma", asks before overwriting, then
// writes the profile to the program folder. The current name is returned
// through nazwa.
void ZapiszProfilUzytkownika(Program& p, const KartaSingli& karta, std::string& nazwa);
// "Odcz.": a profile chosen in the "Profile" list is read: the AutoStop
// mode, the cart's modes, set names, set modes and singles (durations from
// their recordings). Nothing changes without a choice.
void CzytajProfilUzytkownika(Program& p, KartaSingli& karta, std::string& nazwa);
// Reads the profile at the logical path into the program and the cart;
// 0, or the file-error number with nothing changed.
int WczytajProfil(Program& p, KartaSingli& karta, const std::string& plik);

}  // namespace pelorix
