/*
 * Lists the keys of the "System" section in writing order: a drive key for each letter C to Z,
 * then the desk port, autostart, loudness, silence and stream keys. The same call reads, writes or
 * prints them, depending on the visitor passed in.
 */
#include "core/SystemSettings.h"

#include "core/CodePages.h"

namespace pelorix {

void UstawieniaSystemu::Visit(KeyVisitor& v) {
  // kKeys and kComments are parallel arrays: entry i belongs to letter 'C' + i, so entry 0 is C
  // and entry 23 is Z.
  static const char* const kKeys[24] = {"DyskC", "DyskD", "DyskE", "DyskF", "DyskG", "DyskH", "DyskI", "DyskJ",
                                        "DyskK", "DyskL", "DyskM", "DyskN", "DyskO", "DyskP", "DyskQ", "DyskR",
                                        "DyskS", "DyskT", "DyskU", "DyskV", "DyskW", "DyskX", "DyskY", "DyskZ"};
  static const char* const kComments[24] = {
      "Katalog Linuksa, w którym leży dysk C:", "Katalog Linuksa, w którym leży dysk D:",
      "Katalog Linuksa, w którym leży dysk E:", "Katalog Linuksa, w którym leży dysk F:",
      "Katalog Linuksa, w którym leży dysk G:", "Katalog Linuksa, w którym leży dysk H:",
      "Katalog Linuksa, w którym leży dysk I:", "Katalog Linuksa, w którym leży dysk J:",
      "Katalog Linuksa, w którym leży dysk K:", "Katalog Linuksa, w którym leży dysk L:",
      "Katalog Linuksa, w którym leży dysk M:", "Katalog Linuksa, w którym leży dysk N:",
      "Katalog Linuksa, w którym leży dysk O:", "Katalog Linuksa, w którym leży dysk P:",
      "Katalog Linuksa, w którym leży dysk Q:", "Katalog Linuksa, w którym leży dysk R:",
      "Katalog Linuksa, w którym leży dysk S:", "Katalog Linuksa, w którym leży dysk T:",
      "Katalog Linuksa, w którym leży dysk U:", "Katalog Linuksa, w którym leży dysk V:",
      "Katalog Linuksa, w którym leży dysk W:", "Katalog Linuksa, w którym leży dysk X:",
      "Katalog Linuksa, w którym leży dysk Y:", "Katalog Linuksa, w którym leży dysk Z:"};
  for (int i = 0; i < 24; ++i) {
    const char letter = static_cast<char>('C' + i);
    // Only writing and printing skip a letter. A reader still offers every drive key, so any of
    // them found in the file sets its folder, while the drive mapped for this run only is never
    // written.
    if (v.Writes() && (!Dyski.IsMapped(letter) || letter == DyskTymczasowy)) continue;
    v.Custom(
        kKeys[i], kComments[i], [this, letter](const std::string& text) { Dyski.Set(letter, Cp1250ToUtf8(text)); },
        [this, letter] { return Utf8ToCp1250(Dyski.Folder(letter)); });
  }
  v.Text("PortStolu", "Urządzenie portu równoległego stołu (np. /dev/parport0)", PortStolu);
  v.YesNo("Autouruchomienie", "Odtwarzanie listy AWARIA.MIX po awarii (1 - tak, 0 - nie)", Autouruchomienie);
  v.YesNo("GlosnoscJest", "Wyrównanie głośności nagrań do poziomu docelowego EBU R128 (0 - nie, 1 - tak) ?",
          GlosnoscJest);
  // A value outside -70..-5, or one that is not an integer, gives -23, the same as the default.
  v.Int("GlosnoscCelLUFS", "Docelowa głośność nagrań w LUFS (-70 do -5)", GlosnoscCelLUFS, -70, -5, -23);
  v.Int("CiszaSekund", "Po ilu sekundach ciszy na antenie automat przechodzi do następnej pozycji (0 - nigdy)",
        CiszaSekund, 0, 3600, 0);
  v.Int("CiszaPoziomdB", "Poziom ciszy na antenie w dBFS (-90 do -10)", CiszaPoziomdB, -90, -10, -50);
  v.Text("StrumienSerwer", "Serwer Icecast, do którego nadawana jest antena (puste - bez strumienia)", StrumienSerwer);
  v.Int("StrumienPort", "Port serwera Icecast", StrumienPort, 1, 65535, 8000);
  v.Text("StrumienPunkt", "Punkt montowania strumienia na serwerze (np. /pelorix.mp3)", StrumienPunkt);
  v.Text("StrumienUzytkownik", "Użytkownik źródła na serwerze Icecast", StrumienUzytkownik);
  // Secret rather than Text keeps the password out of a printout while the file still receives it.
  v.Secret("StrumienHaslo", "Hasło źródła na serwerze Icecast", StrumienHaslo);
  v.Text("StrumienFormat", "Format strumienia (mp3)", StrumienFormat);
  v.Int("StrumienKbps", "Przepływność strumienia w kbit/s (32 do 320)", StrumienKbps, 32, 320, 128);
}

}  // namespace pelorix
