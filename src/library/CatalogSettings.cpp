/*
 * Reads and writes the catalog section's keys through a KeyVisitor, giving each key a name, a
 * prompt and either a bound field or a pair of read and write callbacks. SetDefaults resets every
 * field and points all 14 button folders at the program folder, and Visit then lets the visitor
 * fill or emit the fields. A folder button whose folder does not read back unchanged, or that
 * names the program itself, becomes the caption and token "PROGRAM". DyskLokalny compares a drive
 * letter with the last local letter.
 */
#include "library/CatalogSettings.h"

#include "core/Text.h"

namespace pelorix {
namespace {

// One letter, upper-cased; anything else gives the fallback.
std::function<void(const std::string&)> ReadLetter(char& value, char fallback) {
  // The callback holds value by reference, so the field must outlive it; in Visit it is a member
  // of this settings object. Example: "e" gives 'E', while "E1" or "5" gives the fallback.
  return [&value, fallback](const std::string& text) {
    const std::string upper = UpperAscii(text);
    value = upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z' ? upper[0] : fallback;
  };
}

}  // namespace

void UstawieniaKatalogu::SetDefaults(const std::string& katalogProgramu) {
  *this = UstawieniaKatalogu{};
  for (auto& p : Przyciski) p.Adres = katalogProgramu;
}

bool UstawieniaKatalogu::DyskLokalny(char letter) const {
  // Only ASCII lower case is folded, since subtracting 32 maps 'a'..'z' onto 'A'..'Z'. Example:
  // with DyskOstatni 'C', 'c' becomes 'C' and counts as local, but 'd' does not.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  // Any character ordered below DyskOstatni also counts as local, a zero letter included.
  return letter <= DyskOstatni;
}

void UstawieniaKatalogu::Visit(KeyVisitor& v, const FolderContext& folders) {
  v.YesNo("Czy14Katalogow", "Czy widoczne 7 czy 14 przycisków katalogów (0 - 7, 1 - 14) ?", Czy14Katalogow);
  v.YesNo("CzyDyski", "Czy widoczne dyski w okienku katalogu (0 - nie, 1 - tak) ?", CzyDyski);
  v.YesNo("CzyNadkatalog", "Czy widoczny nadkatalog w okienku katalogu (0 - nie, 1 - tak) ?", CzyNadkatalog);
  v.YesNo("CzyPodkatalogi", "Czy widoczne podkatalogi w okienku katalogu (0 - nie, 1 - tak) ?", CzyPodkatalogi);
  // Tryb and Sortowanie are only the starting values; Katalog::Zamknij writes the window's last
  // mode and sort back into them.
  v.Int("Tryb", "Początkowy tryb wyświetlania (1 - 3 kol., 2 - 1 kol., 3 - 2+opis., 4 - 2+inf.)", Tryb, 1, 4, 1);
  v.Int("Sortowanie", "Początkowy sposób sortowania (wg: 1 - nazwy, 2 - typu, 3 - daty, 4 - rozm.)", Sortowanie, 1,
        4, 1);
  v.YesNo("CzyKasZmien", "Czy dostępne opcje Kasuj, Zmień w okienku katalogu (0 - nie, 1 - tak) ?", CzyKasZmien);
  v.YesNo("CzyKasZmienSiec",
          "Czy dostępne opcje Kasuj, Zmień w okienku katalogu dla d.sieciowego (0 - nie, 1 - tak) ?",
          CzyKasZmienSiec);
  v.YesNo("CzyGranieSiec", "Czy możliwe granie w okienku katalogu z dysku sieciowego (0 - nie, 1 - tak) ?",
          CzyGranieSiec);
  v.Int("MinRozm", "Minimalny wolny rozmiar dysku lokalnego (MB) (0 - nie sprawdzane)", MinRozm, 0, 65535, 0);
  v.Int("MaxNum", "Maksymalna liczba zbiorów w katalogu dysku lokalnego (0 - nie sprawdzane)", MaxNum, 0, 1024, 0);
  v.Int("MaxDni", "Najstarsze zbiory w katalogu dysku lokalnego (dni) (0 - nie sprawdzane)", MaxDni, 0, 1024, 0);
  // These fallbacks ('C', 'H') apply when a read value is not a single letter, and they differ
  // from the member initializer 'Z' that SetDefaults restores.
  v.Custom("DyskOstatni", "Litera ostatniego dysku lokalnego (duza)", ReadLetter(DyskOstatni, 'C'),
           [this] { return std::string(1, DyskOstatni); });
  // Katalog::Aktualizuj offsets drive letters from 'C' by this letter, so with 'H' the folder C:\X
  // has H:\X as its network counterpart.
  v.Custom("KatSiecStart", "Litera pierwszego dysku sieciowego (duza)", ReadLetter(KatSiecStart, 'H'),
           [this] { return std::string(1, KatSiecStart); });
  v.Comment("Katalogi przyciskowe (14 par: nazwa (do 8 liter), pełny adres)");
  static const char* const kOpis[14] = {"KatOpis1", "KatOpis2", "KatOpis3", "KatOpis4", "KatOpis5",
                                        "KatOpis6", "KatOpis7", "KatOpis8", "KatOpis9", "KatOpis10",
                                        "KatOpis11", "KatOpis12", "KatOpis13", "KatOpis14"};
  static const char* const kAdres[14] = {"KatAdres1", "KatAdres2", "KatAdres3", "KatAdres4", "KatAdres5",
                                         "KatAdres6", "KatAdres7", "KatAdres8", "KatAdres9", "KatAdres10",
                                         "KatAdres11", "KatAdres12", "KatAdres13", "KatAdres14"};
  for (int i = 0; i < 14; ++i) {
    // p refers into Przyciski and is captured by reference, so both callbacks stay valid only
    // while this settings object lives.
    KatalogPrzycisk& p = Przyciski[i];
    v.Custom(
        kOpis[i], nullptr, [&p](const std::string& text) { p.Opis = text; }, [&p] { return p.Opis; });
    v.Custom(
        kAdres[i], nullptr,
        [&p, &folders](const std::string& text) {
          const std::string upper = UpperAscii(text);
          const std::string folder = folders.ReadFolder(upper);
          // An address is kept only when it is not the word PROGRAM and ReadFolder returns the
          // upper-cased text unchanged. Any other result sets both caption and address to the
          // program.
          if (upper != "PROGRAM" && folder == upper) {
            p.Adres = upper;
          } else {
            p.Opis = "PROGRAM";
            p.Adres = folders.KatalogProgramu;
          }
        },
        [&p, &folders] {
          // Writing reverses this: a button captioned "PROGRAM", or whose folder IsProgramFolder
          // accepts, is written as the token instead of its path.
          return p.Opis == "PROGRAM" || folders.IsProgramFolder(p.Adres) ? std::string("PROGRAM") : p.Adres;
        });
  }
}

}  // namespace pelorix
