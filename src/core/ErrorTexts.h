#pragma once
// The Polish texts of error codes: file errors (the classic DOS-era numbers
// the file layer maps its failures onto, and the program's own 200-215) and
// program errors 301-305. Texts are code page 1250.
#include <string>
#include <system_error>

namespace pelorix {

// The file-error table; "Przepraszamy, nie ma komentarza" for other codes.
std::string TekstBleduZbioru(int code);
// The program-error table for 301-305, else empty.
std::string TekstBleduProgramu(int code);

// A failure of the native file layer as one of the file-error numbers:
// 2 not found, 3 path not found, 4 too many open files, 5 access denied,
// 150 read-only file system, 100 read and 101 write errors.
int KodBleduZbioru(const std::error_code& ec, bool writing);

// The Polish text of that number followed by the real cause in brackets
// ("Błąd w zapisie dysku (No space left on device)"), code page 1250; for
// messages that may say more than the number does.
std::string OpisBleduZbioru(const std::error_code& ec, bool writing);

}  // namespace pelorix
