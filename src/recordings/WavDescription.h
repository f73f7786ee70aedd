#pragma once
// A WAV file's description: the format and data fields from its header, the
// texts from its LIST/INFO chunk, and writing both back without touching a
// byte of the audio data.
#include <cstdint>
#include <filesystem>

#include "recordings/Description.h"

namespace pelorix {

namespace fs = std::filesystem;
class Program;

// Fills the format and data fields; with texts also clears texts, reads the
// INFO tags into it, sets Tytul and the twelve markers. Returns the
// LastIoResult: the file error of opening, 215 when there is no 44-byte
// header; the record is then unchanged.
uint16_t ReadWavDescriptionAt(const fs::path& path, SygnalType& s, SygnalOpisType* texts);
class BinaryFile;
// The same on a file opened for reading, which is left open.
uint16_t ReadWavDescription(BinaryFile& f, SygnalType& s, SygnalOpisType* texts);

// Writes the header fields and the INFO chunk (texts as given). A file in
// the program's own layout (a 16-byte PCM fmt chunk at byte 12 followed by
// the data chunk, 16 bits) or the 44 zero bytes CreateEmptyWav left gets the
// canonical header. In any other layout the header stays as it stands and
// only the INFO chunk is written, provided the record's format and data
// length agree with the file; otherwise nothing is written and the result
// is 215.
uint16_t WriteWavDescriptionAt(const fs::path& path, const SygnalType& s, const SygnalOpisType& texts);

// Creates or empties the file and writes the 44 zero bytes of header room.
uint16_t CreateEmptyWavAt(const fs::path& path);

// The playback rate rule: CzestProbk, Krotnosc and CzestOdtw from a file rate.
void SetPlaybackRate(SygnalType& s, uint32_t fileRate);

// The same on the program: Adres resolved through the drive map, the shared
// description record, the result left in LastIoResult.
void ReadWavDescription(Program& p, SygnalType& s, bool withTexts);
// The record's markers are written as texts into a copy of the shared
// record, so its own texts stay as they were.
void WriteWavDescription(Program& p, const SygnalType& s);
void CreateEmptyWav(Program& p, const SygnalType& s);

}  // namespace pelorix
