/*
 * Maps numeric file and program error codes to interface texts, each converted to code page 1250
 * by T on every call, and turns a std::error_code into one of the file codes. OpisBleduZbioru
 * joins the two: the table text, then the system message in parentheses.
 */
#include "core/ErrorTexts.h"

#include <cerrno>

#include "core/CodePages.h"
#include "core/SafeFile.h"

namespace pelorix {

std::string TekstBleduZbioru(int code) {
  // Codes not listed below, such as 7, keep this default text.
  const char* text = "Przepraszamy, nie ma komentarza";
  switch (code) {
    case 2: text = "Nie odnaleziono zbioru"; break;
    case 3: text = "Nie odnaleziono scieżki"; break;
    case 4: text = "Zbyt wiele otwartych zbiorów"; break;
    case 5: text = "Dostęp do zbioru zabroniony"; break;
    case 6: text = "Błędna operacja na zbiorze"; break;
    case 12: text = "Błędny kod dostępu do zbioru"; break;
    case 15: text = "Błędne oznaczenie napędu"; break;
    case 16: text = "Nie można usunąć katalogu"; break;
    case 17: text = "Nie można zmienić nazwy zbioru"; break;
    case 100: text = "Błąd w odczycie dysku"; break;
    case 101: text = "Błąd w zapisie dysku"; break;
    case 102: text = "Zbiór nie skojarzony"; break;
    case 103: text = "Nie odnaleziono zbioru"; break;
    case 104: text = "Plik nie jest otwarty do zapisu"; break;
    case 105: text = "Plik nie jest otwarty do odczytu"; break;
    case 106: text = "Błędna postać numeryczna"; break;
    case 150: text = "Dysk zabezpieczony przed zapisem"; break;
    case 152: text = "Napęd nie jest gotowy"; break;
    case 156: text = "Błąd podczas przeszukiwania dysku"; break;
    case 158: text = "Nie odnaleziono sektora"; break;
    case 160: text = "Błąd podczas zapisu"; break;
    case 161: text = "Błąd podczas odczytu"; break;
    case 200: text = "PRZEPRASZAMY, OPCJA NIE ZAINSTALOWANA - obecnie testowana"; break;
    case 201: text = "Liczba mniejsza od dopuszczalnej"; break;
    case 202: text = "Liczba większa od dopuszczalnej"; break;
    case 210: text = "Nie można skasować - zbiór używany"; break;
    case 211: text = "Nie można zmienić nazwy - zbiór używany"; break;
    case 212: text = "Zbiór o tej nazwie już istnieje"; break;
    case 213: text = "Nie można skasować katalogu"; break;
    case 214: text = "Nie można zmienić nazwy katalogu"; break;
    case 215: text = "Nieprawidłowy format zbioru"; break;
    default: break;
  }
  return T(text);
}

std::string TekstBleduProgramu(int code) {
  // Codes outside 301..305 give an empty text, which PokazBladKod replaces with the file table's
  // text for the same code.
  const char* text = "";
  switch (code) {
    case 301: text = "Niejednakowe nastawy sygnałów"; break;
    case 302: text = "Należy podać nazwę zbioru"; break;
    case 303: text = "Zbiór obecnie edytowany - nie można go skasować"; break;
    case 304: text = "Należy podać inną nazwę"; break;
    case 305: text = "Operacja niemożliwa do wykonania - źle ustawione kanały"; break;
    default: break;
  }
  return T(text);
}

int KodBleduZbioru(const std::error_code& ec, bool writing) {
  // No error gives 0, and OpisBleduZbioru returns an empty text for it.
  if (!ec) return 0;
  // errno values are matched for both the generic and the system category: ENOENT gives 2, EROFS
  // gives 150, and ELOOP gives 3, like a missing path.
  if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
    switch (ec.value()) {
      case ENOENT: return 2;
      case ENOTDIR: return 3;
      case EMFILE:
      case ENFILE: return 4;
      case EACCES:
      case EPERM:
      case EISDIR: return 5;
      case EROFS: return 150;
      case ELOOP:
      case ENAMETOOLONG: return 3;
      default: break;
    }
  }
  // SafeFile's own errors come next; only NotRegularFile and TooManyLinks have codes of their own.
  if (ec.category() == SafeFileCategory()) {
    // A device, folder or pipe named as the file to write is refused as
    // the system refuses a write to a protected file.
    if (ec == SafeFileError::NotRegularFile) return 5;
    if (ec == SafeFileError::TooManyLinks) return 3;
  }
  // Anything else falls back by direction: ENOSPC while writing gives 101, and any unmatched error
  // while reading gives 100.
  return writing ? 101 : 100;
}

std::string OpisBleduZbioru(const std::error_code& ec, bool writing) {
  if (!ec) return {};
  // For example, ENOENT on a read gives the code-2 text followed by " (" + ec.message() + ")".
  return TekstBleduZbioru(KodBleduZbioru(ec, writing)) + " (" + ec.message() + ")";
}

}  // namespace pelorix
