/*
 * Resets the "Wgrywanie" section to its defaults and binds each field to a settings key for a
 * KeyVisitor, with the key's comment text and, for numbers, the bounds and default passed in.
 * SetDefaults must run before the folders are used, because the three recording folders default to
 * the program's folder and not to an empty string.
 */
#include "mixeditor/RecordingSettings.h"

#include "core/Text.h"

namespace pelorix {

// Assigning a value-initialised object first brings every field back to its member initialiser.
// Only the three folders then get the given folder.
void UstawieniaWgrywania::SetDefaults(const std::string& katalogProgramu) {
  *this = UstawieniaWgrywania{};
  WgrajKatalogLok = katalogProgramu;
  WgrajKatalogSiec = katalogProgramu;
  WgrajKatalogSiec2 = katalogProgramu;
}

void UstawieniaWgrywania::Visit(KeyVisitor& v) {
  // In each Int call the last three numbers bound the value and give its default: this one allows
  // 0 to 3 and defaults to 1, the same 1 as WgrajWejcieNr's initialiser.
  v.Int("WgrajWejcieNr", " Początkowy numer wejścia", WgrajWejcieNr, 0, 3, 1);
  v.Int("WgrajProbkowanieHz", "Domyślna częstotliwość próbkowania w Hz (np. 16000, 32000, 44100)",
        WgrajProbkowanieHz, 8000, 48000, 44100);
  v.Int("WgrajKanalyNr", "Domyślna liczba kanałów (1 - mono, 2 - stereo)", WgrajKanalyNr, 1, 2, 2);
  v.YesNo("WgrajAutomatJest", "Czy automatyczne nagrywanie (0 - nie, 1 - tak) ?", WgrajAutomatJest);
  v.Int("WgrajPoziomAutomatdB", "Początkowy poziom automatycznego nagrywania (dB)", WgrajPoziomAutomatdB, -90, 0, 0);
  v.Int("WgrajPoziomWeKanal1dB", "Początkowy poziom wejściowy - kanał 1 (dB) (i mono)", WgrajPoziomWeKanal1dB, -90,
        0, 0);
  v.Int("WgrajPoziomWeKanal2dB", "Początkowy poziom wejściowy - kanał 2 (dB)", WgrajPoziomWeKanal2dB, -90, 0, 0);
  v.YesNo("WgrajPodsluchJest", "Czy podsłuch wejścia na wyjściu (0 - nie, 1 - tak) ?", WgrajPodsluchJest);
  v.Int("WgrajNazwaTyp", "Domyślna nazwa nagrania (0 - DJ_ + kolejny numer)", WgrajNazwaTyp, 0, 2, 0);
  // The bounds 0 to 0 admit only the value 0.
  v.Int("WgrajEkstenderTyp", "Domyślne rozszerzenie nazwy nagrania (0 - DJ_ + kolejny numer)", WgrajEkstenderTyp, 0,
        0, 0);
  v.Folder("WgrajKatalogLok", "Katalog lokalny wgrywania DJa", WgrajKatalogLok);
  v.Folder("WgrajKatalogSiec", "Katalog sieciowy wgrywania DJa", WgrajKatalogSiec);
  v.Folder("WgrajKatalogSiec2", "Katalog sieciowy wgrywania DJa (po kompresji)", WgrajKatalogSiec2);
  v.YesNo("WgrajZastapPytaj", "Czy pytać o zastąpienie BREAK wgranym DJem (0 - nie, 1 - tak) ?", WgrajZastapPytaj);
  v.YesNo("WgrajMaksimumJest", "Czy maksymalizować wgranego DJa (0 - nie, 1 - tak) ?", WgrajMaksimumJest);
  v.YesNo("WgrajMaksimumPytaj", "Czy pytać o maksymalizację wgranego DJa (0 - nie, 1 - tak) ?", WgrajMaksimumPytaj);
  v.YesNo("WgrajKompresujJest", "Czy kompresować wgranego DJa (0 - nie, 1 - tak) ?", WgrajKompresujJest);
  v.YesNo("WgrajKompresujPytaj", "Czy pytać o kompresję wgranego DJa (0 - nie, 1 - tak) ?", WgrajKompresujPytaj);
  // Parsed by hand because only three stream values are allowed, not a range. When the field is
  // written back, it appears as its plain decimal number.
  v.Custom(
      "WgrajKompresujStrumien", "Strumień kompresji wgranego DJa",
      [this](const std::string& text) {
        const auto n = ParseInt(text);
        // Any text that is not 64, 128 or 256 becomes 256: "128" gives 128, while "192", "abc" or
        // an empty text give 256.
        WgrajKompresujStrumien = n && (*n == 64 || *n == 128 || *n == 256) ? *n : 256;
      },
      [this] { return std::to_string(WgrajKompresujStrumien); });
  v.YesNo("WgrajKopiujJest", "Czy kopiowanie wgranego DJa (0 - nie, 1 - tak) ?", WgrajKopiujJest);
  v.YesNo("WgrajKopiujPytaj", "Czy pytać o kopiowanie wgranego DJa (0 - nie, 1 - tak) ?", WgrajKopiujPytaj);
  v.YesNo("WgrajKopiujZmienAdres", "Czy zmienić adres wgranego DJa (0 - nie, 1 - tak) ?", WgrajKopiujZmienAdres);
  v.Int("WgrajDJPoziomdB", "Poziom wgranego DJa (w dB od 0 do 90)", WgrajDJPoziomdB, 0, 90, 0);
  // The duck is 0 to 30 dB, as the settings dialog and the mix editor's bar
  // offer it; the comment keeps the file's own text.
  v.Int("KaczkaPoziomdB", "Poziom kaczki (w dB od 0 do 90)", KaczkaPoziomdB, 0, 30, 0);
  // As with the duck level, the bounds here (0 to 2000 ms) are not the ones the key's text names.
  // The same holds for the key below.
  v.Int("KaczkaWejscieMS", "Czas wejscia kaczki (w ms od 0 do 1000)", KaczkaWejscieMS, 0, 2000, 0);
  v.Int("KaczkaWyjscieMS", "Czas wyjscia kaczki (w ms od 0 do 1000)", KaczkaWyjscieMS, 0, 2000, 0);
}

}  // namespace pelorix
