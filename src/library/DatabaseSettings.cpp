/*
 * Binds the database section's keys to UstawieniaBazy through a KeyVisitor and normalises the
 * texts as they are read. The file name becomes an existing path or "NIE_MA", the type and drive
 * lists are upper-cased, and the starting letter is kept as a number. SetDefaults resets every
 * field and then resolves the default file name against the program folder, so a station without
 * that file starts with "NIE_MA".
 */
#include "library/DatabaseSettings.h"

#include "core/Text.h"

namespace pelorix {

std::string PlikBazy(const std::string& value, const FolderContext& folders) {
  std::string path = UpperAscii(value);
  // A value without ':' as its second character is taken relative to the program folder. Example:
  // "baza.baz" becomes the program folder + "\BAZA.BAZ", while "D:\X.BAZ" is kept as it is.
  if (path.size() < 2 || path[1] != ':') path = folders.KatalogProgramu + "\\" + path;
  // Without a drive map nothing can be checked, so the result is "NIE_MA", just as for a missing
  // file.
  if (folders.Drives != nullptr && FileExists(*folders.Drives, path)) return path;
  return kBrakBazy;
}

void UstawieniaBazy::SetDefaults(const FolderContext& folders) {
  *this = UstawieniaBazy{};
  BazaZbior = PlikBazy(BazaZbior, folders);
}

void UstawieniaBazy::Visit(KeyVisitor& v, const FolderContext& folders) {
  v.Custom(
      "BazaZbior", "Zbiór bazy nagrań - pełna ściżka dostępu",
      [this, &folders](const std::string& text) { BazaZbior = PlikBazy(text, folders); },
      [this] { return BazaZbior; });
  v.Custom(
      "BazaTypy", "Typy szukanych nagrań (format: .***:.***:.***)",
      [this](const std::string& text) {
        const std::string upper = UpperAscii(text);
        // Only the leading dot and the length are checked, so ".MP3:WAV" is kept whole, and
        // TypyBazy later splits it at ':'. A value shorter than two characters or without a
        // leading '.' falls back to ".WAV" alone.
        BazaTypy = upper.size() >= 2 && upper[0] == '.' ? upper : std::string(".WAV");
      },
      [this] { return BazaTypy; });
  v.Custom(
      "BazaDyski", "Przeszukiwane dyski (wymienione np. C,D,I,M)",
      [this](const std::string& text) { BazaDyski = UpperAscii(text); }, [this] { return BazaDyski; });
  v.YesNo("BazaEdycjaJest", "Czy możliwa edycja bazy (0 - nie, 1 - tak)", BazaEdycjaJest);
  v.YesNo("BazaOdczytJest", "Czy odczyt bazy za każdym wywolaniem funkcji Baza (0 - nie, 1 - tak)", BazaOdczytJest);
  v.Int("BazaSort", "Początkowy tryb sortowania (1 - wykonawca, 2 - tytuł, 3 - czas)", BazaSort, 1, 3, 1);
  v.Custom(
      "BazaLitera", "Początkowa litera sortowania (pojedyncza litera z zakresu: A - Z)",
      [this](const std::string& text) {
        const std::string upper = UpperAscii(text);
        // Upper-casing comes first, so "b" is stored as 2. Any value that is not exactly one
        // letter is stored as 1.
        BazaLitera = upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z' ? upper[0] - 'A' + 1 : 1;
      },
      // The letter 27 ("any other") is written as the character after "Z",
      // and reads back as 1.
      [this] { return std::string(1, static_cast<char>('A' + BazaLitera - 1)); });
  v.Int("BazaPasmo1Poczatek", "Godzina początku 1. pasma bez ograniczeń (0 - 24)", BazaPasmo1Poczatek, 0, 24, 0);
  // The end hour's lower bound is the start hour's value at this point, so the start key has to be
  // visited first. With a start of 8, an end of 6 lies outside the range the visitor is given.
  v.Int("BazaPasmo1Koniec", "Godzina końca 1. pasma bez ograniczeń (0 - 24)", BazaPasmo1Koniec, BazaPasmo1Poczatek,
        24, 0);
  v.Int("BazaPasmo2Poczatek", "Godzina początku 2. pasma bez ograniczeń (0 - 24)", BazaPasmo2Poczatek, 0, 24, 0);
  v.Int("BazaPasmo2Koniec", "Godzina końca 2. pasma bez ograniczeń (0 - 24)", BazaPasmo2Koniec, BazaPasmo2Poczatek,
        24, 0);
  v.Int("BazaPasmoDzien1", "Numer pierwszego dnia specjalnego (0 - nie ma, 1 - niedziela ... 7 - sobota)",
        BazaPasmoDzien1, 0, 7, 0);
  v.Int("BazaPasmoDzien1Poczatek", "Godzina początku pasma bez ograniczeń 1. dnia specjalnego (0 - 24)",
        BazaPasmoDzien1Poczatek, 0, 24, 0);
  v.Int("BazaPasmoDzien1Koniec", "Godzina końca pasma bez ograniczeń 1. dnia specjalnego (0 - 24)",
        BazaPasmoDzien1Koniec, BazaPasmoDzien1Poczatek, 24, 0);
  v.Int("BazaPasmoDzien2", "Numer drugiego dnia specjalnego (0 - nie ma, 1 - niedziela ... 7 - sobota)",
        BazaPasmoDzien2, 0, 7, 0);
  v.Int("BazaPasmoDzien2Poczatek", "Godzina początku pasma bez ograniczeń 2. dnia specjalnego (0 - 24)",
        BazaPasmoDzien2Poczatek, 0, 24, 0);
  v.Int("BazaPasmoDzien2Koniec", "Godzina końca pasma bez ograniczeń 2. dnia specjalnego (0 - 24)",
        BazaPasmoDzien2Koniec, BazaPasmoDzien2Poczatek, 24, 0);
}

}  // namespace pelorix
