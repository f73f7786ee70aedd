#pragma once
// Side files (.DAT) beside MPEG recordings: key=value lines in the Mazovia
// code page, ended by CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "recordings/Description.h"

namespace pelorix {

class Program;

// The side file of a recording: its folder, its name and ".DAT".
std::string SideFilePath(std::string_view recording);

// Applies the lines of a side file to the texts: keys case-insensitive,
// values trimmed and cut to their field; an old-style Mix text with an
// ending letter gives Zak.
void ReadDatLines(std::string_view content, SygnalOpisType& opis);
// The whole side file for the texts, the times taken from the record.
std::string DatFileText(const SygnalType& s, const SygnalOpisType& opis);

// Into the shared record; a missing side file gives Tyt "Nie ma opisu".
// At the end the record's twelve markers are set from the texts.
void ReadDatFile(Program& p, SygnalType& s);
// Writes the side file anew (safely: a temporary file renamed over the old
// one). A failure is left in LastIoResult and shown in the error dialog.
void WriteDatFile(Program& p, const SygnalType& s);

}  // namespace pelorix
