/*
 * Routes the reading and writing of a recording's description to the WAV reader and writer or to
 * the side-file routines, using the extension when reading and Rodzaj when writing, and builds the
 * playability check, playing time and catalog line on top of ReadDescription. ReadDescription and
 * ReadMpegDescription both empty and refill the shared p.SygnalOpis and report through
 * p.LastIoResult, so a caller reads LastIoResult after the call. OcenNagranie is the single rule
 * for what plays. JestNagraniem applies it after reading only a header, and CheckPlayable applies
 * it after a full read, showing its messages. ResolveAddress turns addresses taken from list files
 * into paths.
 */
#include "recordings/Descriptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/BinaryFile.h"
#include "recordings/MpegFormatAhead.h"
#include "recordings/MpegHeader.h"
#include "recordings/NativePath.h"
#include "recordings/Rounding.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"
#include "station/Program.h"

namespace pelorix {
namespace {

std::string UpperExtension(std::string_view path) { return UpperAscii(ExtensionOf(path)); }

bool IsRecordingExtension(const std::string& ext) { return ext == ".WAV" || ext == ".MP2" || ext == ".MP3"; }

}  // namespace

// The shared record is emptied first, so an unknown extension leaves it empty, leaves s as it was
// and does not touch LastIoResult.
void ReadDescription(Program& p, SygnalType& s, bool withTexts) {
  ClearDescription(p.SygnalOpis);
  const std::string ext = UpperExtension(s.Adres);
  if (ext == ".WAV")
    ReadWavDescription(p, s, withTexts);
  else if (ext == ".MP2")
    ReadMpegDescription(p, kRodzajMp2, s, withTexts);
  else if (ext == ".MP3")
    ReadMpegDescription(p, kRodzajMp3, s, withTexts);
}

void WriteDescription(Program& p, const SygnalType& s) {
  if (s.Rodzaj == kRodzajWav)
    WriteWavDescription(p, s);
  else if (s.Rodzaj == kRodzajMp2 || s.Rodzaj == kRodzajMp3)
    WriteDatFile(p, s);
}

// The file is closed inside the block before the side file is read, and a failing close counts as
// the result.
void ReadMpegDescription(Program& p, int kind, SygnalType& s, bool withTexts) {
  MpegFormat f;
  uint16_t result;
  {
    BinaryFile file;
    fs::path native;
    result = OpenRecording(p, s.Adres, file, BinaryFile::ReadOnly, &native);
    if (result == 0) {
      // Measured ahead of a start on a worker thread, or now.
      if (!MpegFormatMeasuredAhead(native.string(), f)) ReadMpegFormat(file, f);
      result = file.Close();
    }
  }
  // No valid frame header: s keeps its earlier format fields and the result becomes 215.
  if (result == 0 && !f.Found) result = kBladFormatu;
  if (result == 0) {
    s.Rodzaj = static_cast<uint8_t>(kind);
    s.Tytul = "Bez opisu";
    s.CzestOdtw = f.TableRate;
    s.CzestProbk = f.TableRate;
    s.Krotnosc = 1;
    s.Kanaly = f.Channels;
    s.Bitrate = f.Bitrate;
    s.CzestPliku = f.Rate;
    s.DanePocz = 0;
    s.Pozycja = 0;
    int64_t words = Zaokraglij(f.DataBytes / 2.0);
    // The length from the file's size stands while it plays within a frame
    // of the decoded sound; otherwise (a varying bit rate, frames without
    // padding, a header frame, junk) the length is the one that plays for
    // the true time at the bit rate, or at the average one when there is none.
    if (f.Samples >= 0 && f.Rate > 0) {
      // Samples per frame are 384 for layer I, 576 for layer III outside version 1, and 1152
      // otherwise, divided as integers. At layer III version 1 and 44100 Hz: 1152*1000/44100 = 26
      // ms, so the tolerance is 13 ms.
      const int64_t frameMs = (f.Layer == 1 ? 384 : f.Layer == 3 && f.Version != 1 ? 576 : 1152) * 1000 / f.Rate;
      // Words times 16 bits divided by kbit/s gives ms. 1,000,000 words at 128 gives 125,000 ms.
      const int64_t formulaMs = s.Bitrate ? Zaokraglij(words * 16.0 / s.Bitrate) : -1;
      if (formulaMs < 0 || std::llabs(formulaMs - f.DurationMs) > frameMs / 2 || f.Vbr) {
        // The average is bits per ms, which equals kbit/s, clamped to 1..65535. A zero DurationMs
        // gives 1.
        if (f.Vbr || s.Bitrate == 0)
          s.Bitrate = static_cast<uint16_t>(
              std::clamp<int64_t>(f.DurationMs > 0 ? Zaokraglij(f.DataBytes * 8.0 / f.DurationMs) : 1, 1, 65535));
        // This is the inverse of formulaMs: 125,000 ms at 128 kbit/s gives 1,000,000 words.
        words = Zaokraglij(f.DurationMs * double(s.Bitrate) / 16.0);
      }
    }
    s.DaneDlug = static_cast<int32_t>(std::min<int64_t>(words, INT32_MAX));
    // DanePocz is 0, so the end equals the length.
    s.DaneKon = s.DaneDlug;
  }
  p.LastIoResult = result;
  if (withTexts) {
    // Cleared again so that a direct call, not through ReadDescription, also starts from empty
    // texts. The side file is read even when the recording could not be.
    ClearDescription(p.SygnalOpis);
    ReadDatFile(p, s);
    s.Tytul = p.SygnalOpis.Tyt.substr(0, kMaxTytul);
    // A side file read well does not hide that the recording itself could not be.
    if (result != 0) p.LastIoResult = result;
  }
}

// Eight channels are checked first and returned alone with no other flag set. The sample-size and
// format rules apply only to WAV, so an MPEG file is judged by its channel count only.
WadyNagrania OcenNagranie(const SygnalType& s) {
  WadyNagrania w;
  if (s.Kanaly == 8) {
    w.Osmiosladowe = true;
    return w;
  }
  if (s.Rodzaj == kRodzajWav) {
    // What the WAV decoder plays: integer PCM of 8 to 32 bits, floats, and
    // the extensible header that carries either.
    const bool pcm = s.FormatWAV == kWavPcm || s.FormatWAV == kWavFloat || s.FormatWAV == kWavExtensible;
    w.NiePcm = !pcm;
    if (s.FormatWAV == kWavFloat)
      w.ZleBity = s.Bity != 32 && s.Bity != 64;
    else
      w.ZleBity = s.Bity != 8 && s.Bity != 16 && s.Bity != 24 && s.Bity != 32;
  }
  w.ZleKanaly = s.Kanaly != 1 && s.Kanaly != 2;
  return w;
}

bool JestNagraniem(const Program& p, const std::string& path) {
  const std::string ext = UpperExtension(path);
  // Files of other kinds are not described: a regular file is enough.
  if (!IsRecordingExtension(ext)) return FileExists(p.Dyski(), path);
  BinaryFile file;
  if (OpenRecording(p, path, file, BinaryFile::ReadOnly) != 0) return false;
  SygnalType s;
  if (ext == ".WAV") {
    // The overload taking the open file and nullptr reads the header into the local s.
    if (ReadWavDescription(file, s, nullptr) != 0) return false;
  } else {
    MpegFormat f;
    ReadMpegFormat(file, f, false);
    if (!f.Found) return false;
    // Rodzaj is set so that OcenNagranie skips the WAV checks.
    s.Rodzaj = ext == ".MP2" ? kRodzajMp2 : kRodzajMp3;
    s.Kanaly = f.Channels;
  }
  return !OcenNagranie(s).Odmowa();
}

bool CheckPlayable(Program& p, const std::string& path) {
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  // Zeroed here because ReadDescription sets no result for other extensions.
  p.LastIoResult = 0;
  ReadDescription(p, s, true);
  if (p.LastIoResult != 0) {
    p.Dlg.PokazBladKod(p.LastIoResult, "", path);
    return false;
  }
  // Only the extensions that ReadDescription reads describe the file.
  if (!IsRecordingExtension(UpperExtension(path))) s.Rodzaj = kRodzajSig;
  const WadyNagrania w = OcenNagranie(s);
  if (w.Osmiosladowe) {
    p.Dlg.PokazInfo(T("Zbiór 8-śladowy"), T("(odtwarzany tylko z katalogu)"));
    return false;
  }
  if (w.NiePcm) p.Dlg.PokazBlad(T("Program obsługuje tylko zbiory w formacie PCM"), "");
  if (w.ZleBity) p.Dlg.PokazBlad(T("Program obsługuje tylko zbiory 16 bitowe"), "");
  // A wrong channel count is shown as the format error only when no other message has been shown.
  if (w.ZleKanaly && !w.NiePcm && !w.ZleBity) p.Dlg.PokazBladKod(kBladFormatu, "", path);
  return !w.Odmowa();
}

int32_t DurationOfFile(Program& p, const std::string& path) {
  if (!FileExists(p.Dyski(), path)) return 0;
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  // Errors left in LastIoResult are ignored; the duration comes from whatever s holds.
  ReadDescription(p, s, true);
  return RecordingDuration(s);
}

std::string FileInfoLine(Program& p, const std::string& path) {
  if (!IsRecordingExtension(UpperExtension(path))) return std::string();
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  ReadDescription(p, s, true);
  const int32_t ms = RecordingDuration(s);
  const char* channels = s.Kanaly == 1 ? "  mono" : s.Kanaly == 2 ? "stereo" : "?";
  char line[96];
  // For 44100 Hz, stereo and 125,000 ms this gives "44100 Hz    stereo       2m05s".
  std::snprintf(line, sizeof line, "    %5u Hz    %s     %3dm%02ds", unsigned{s.CzestProbk}, channels, ms / 60000,
                ms / 1000 % 60);
  return line;
}

std::string ResolveAddress(Program& p, std::string_view address, int format) {
  // Splits at the last backslash or colon, upper-cases the extension and trims trailing spaces
  // from the name: "C:\MUZ\UTWOR  .wav" becomes "C:\MUZ\UTWOR.WAV".
  if (format == 1) {
    const size_t slash = address.find_last_of("\\:");
    std::string folder, name(address);
    if (slash != std::string_view::npos) {
      folder = std::string(address.substr(0, slash + 1));
      name = std::string(address.substr(slash + 1));
    }
    std::string ext;
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) {
      ext = UpperAscii(name.substr(dot));
      name.resize(dot);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return folder + name + ext;
  }
  // Dashes become underscores. An address with a dot is returned as it is; otherwise .MP2, .01 and
  // .WAV are tried in that order and the first one that exists wins.
  if (format == 2) {
    std::string a(address);
    for (char& c : a)
      if (c == '-') c = '_';
    if (a.find('.') != std::string::npos) return a;
    for (const char* ext : {".MP2", ".01", ".WAV"})
      if (FileExists(p.Dyski(), a + ext)) return a + ext;
    return std::string();
  }
  // Any other format returns the address unchanged.
  return std::string(address);
}

}  // namespace pelorix
