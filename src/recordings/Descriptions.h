#pragma once
// The entry points every other part uses to read and write a recording's
// description, chosen by the file's extension (.WAV: the file itself; .MP2,
// .MP3: the side file), and what is built on them: the playability check,
// playing time, the catalog's summary line and addresses from list files.
#include <cstdint>
#include <string>
#include <string_view>

#include "recordings/Description.h"

namespace pelorix {

class Program;

// Clears the shared record, then reads by extension; other extensions read
// nothing. With texts, Tytul takes Tyt.
void ReadDescription(Program& p, SygnalType& s, bool withTexts);
// By Rodzaj: 12 the WAV file, 21 and 31 the side file; others write nothing.
void WriteDescription(Program& p, const SygnalType& s);

// kind 21 (.MP2) or 31 (.MP3). The format comes from the first valid frame
// header after any ID3v2 tag; the data length leaves out the tags at both
// ends; a file with a varying bit rate gets its true playing time (its
// Bitrate is then the average and DaneDlug the matching length). A file
// without a valid frame header leaves the format fields as they were and
// gives 215.
void ReadMpegDescription(Program& p, int kind, SygnalType& s, bool withTexts);

// Why a described recording cannot be played; none set when it can. The one
// rule of the list loader's presence test, the catalog and the engine's
// decoder: MPEG layers I to III and PCM WAV files (8, 16, 24 or 32 bits,
// floats, the extensible header), mono or stereo.
struct WadyNagrania {
  bool Osmiosladowe = false;  // eight channels: an eight-track recording
  bool NiePcm = false;        // a WAV format tag that is not PCM
  bool ZleBity = false;       // a sample size the decoder does not play
  bool ZleKanaly = false;     // neither mono nor stereo
  bool Odmowa() const { return Osmiosladowe || NiePcm || ZleBity || ZleKanaly; }
};
WadyNagrania OcenNagranie(const SygnalType& s);
// A regular .WAV, .MP2 or .MP3 file whose format the rule above accepts
// (a file of another extension: any regular file).
// Reads only the file's header (no description texts, nothing shown, the
// shared record untouched); anything that is not a regular file (a FIFO, a
// device, a folder) is not a recording.
bool JestNagraniem(const Program& p, const std::string& path);
// True when the file can be used as a recording; the reason is shown when not.
bool CheckPlayable(Program& p, const std::string& path);
// Playing time in ms; 0 when the file does not exist.
int32_t DurationOfFile(Program& p, const std::string& path);
// The catalog's one-line summary of a .WAV, .MP2 or .MP3 file; empty for others.
std::string FileInfoLine(Program& p, const std::string& path);
// The address to use for one taken from a list of format 1 (the program's
// own) or 2 (Selector); empty when none can be found.
std::string ResolveAddress(Program& p, std::string_view address, int format);

}  // namespace pelorix
