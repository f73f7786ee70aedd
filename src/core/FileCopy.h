#pragma once
// Copying a file in blocks of 8192 bytes behind the progress window, with
// "Przerwij". The copy is made into a temporary file beside the target and
// renamed over it at the end, so an interrupted or failed copy leaves no
// partial file and never destroys an older target.
#include <string>

namespace pelorix {

class Dialogi;
class DriveMap;

struct WynikKopiowania {
  int Kod = 0;              // file-error number of the first failure, 0 = success
  bool Przerwane = false;   // "Przerwij" was pressed
};

// source and target are logical paths. item > 0 shows the item number on
// the second gauge (against Dialogi::StanIlosc), 0 opens one gauge only.
WynikKopiowania KopiujZbior(Dialogi& dlg, const DriveMap& drives, const std::string& source,
                            const std::string& target, int item);

}  // namespace pelorix
