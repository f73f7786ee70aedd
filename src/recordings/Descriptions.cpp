#include "recordings/Descriptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Program.h"
#include "core/Text.h"
#include "recordings/BinaryFile.h"
#include "recordings/MpegHeader.h"
#include "recordings/NativePath.h"
#include "recordings/Rounding.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"

namespace pelorix {
namespace {

std::string UpperExtension(std::string_view path) { return UpperAscii(ExtensionOf(path)); }

bool IsRecordingExtension(const std::string& ext) { return ext == ".WAV" || ext == ".MP2" || ext == ".MP3"; }

}  // namespace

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

void ReadMpegDescription(Program& p, int kind, SygnalType& s, bool withTexts) {
  MpegFormat f;
  uint16_t result;
  {
    BinaryFile file;
    result = OpenRecording(p, s.Adres, file, BinaryFile::ReadOnly);
    if (result == 0) {
      ReadMpegFormat(file, f);
      result = file.Close();
    }
  }
  if (result == 0 && !f.Found) result = kBladFormatu;
  if (result == 0) {
    s.Rodzaj = static_cast<uint8_t>(kind);
    s.Tytul = "Bez opisu";
    s.CzestOdtw = f.TableRate;
    s.CzestProbk = f.TableRate;
    s.Krotnosc = 1;
    s.Kanaly = f.Channels;
    s.Bitrate = f.Bitrate;
    s.DanePocz = 0;
    s.Pozycja = 0;
    int64_t words = Zaokraglij(f.DataBytes / 2.0);
    if (f.Vbr && f.DurationMs > 0) {
      // The average bit rate, and the length that plays for the true time at it.
      s.Bitrate = static_cast<uint16_t>(std::clamp<int64_t>(Zaokraglij(f.DataBytes * 8.0 / f.DurationMs), 1, 65535));
      words = Zaokraglij(f.DurationMs * double(s.Bitrate) / 16.0);
    }
    s.DaneDlug = static_cast<int32_t>(std::min<int64_t>(words, INT32_MAX));
    s.DaneKon = s.DaneDlug;
  }
  p.LastIoResult = result;
  if (withTexts) {
    ClearDescription(p.SygnalOpis);
    ReadDatFile(p, s);
    s.Tytul = p.SygnalOpis.Tyt.substr(0, kMaxTytul);
    // A side file read well does not hide that the recording itself could not be.
    if (result != 0) p.LastIoResult = result;
  }
}

bool CheckPlayable(Program& p, const std::string& path) {
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
  p.LastIoResult = 0;
  ReadDescription(p, s, true);
  if (p.LastIoResult != 0) {
    p.Dlg.PokazBladKod(p.LastIoResult, "", path);
    return false;
  }
  if (s.Kanaly == 8) {
    p.Dlg.PokazInfo(T("Zbiór 8-śladowy"), T("(odtwarzany tylko z katalogu)"));
    return false;
  }
  bool ok = true;
  if (UpperExtension(path) == ".WAV") {
    if (s.FormatWAV != 1) {
      p.Dlg.PokazBlad(T("Program obsługuje tylko zbiory w formacie PCM"), "");
      ok = false;
    }
    if (s.Bity != 16) {
      p.Dlg.PokazBlad(T("Program obsługuje tylko zbiory 16 bitowe"), "");
      ok = false;
    }
  }
  return ok;
}

int32_t DurationOfFile(Program& p, const std::string& path) {
  if (!FileExists(p.Dyski(), path)) return 0;
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = path;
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
  std::snprintf(line, sizeof line, "    %5u Hz    %s     %3dm%02ds", unsigned{s.CzestProbk}, channels, ms / 60000,
                ms / 1000 % 60);
  return line;
}

std::string ResolveAddress(Program& p, std::string_view address, int format) {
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
  if (format == 2) {
    std::string a(address);
    for (char& c : a)
      if (c == '-') c = '_';
    if (a.find('.') != std::string::npos) return a;
    for (const char* ext : {".MP2", ".01", ".WAV"})
      if (FileExists(p.Dyski(), a + ext)) return a + ext;
    return std::string();
  }
  return std::string(address);
}

}  // namespace pelorix
