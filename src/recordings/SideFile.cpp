/*
 * Reads and writes the .DAT side file that keeps a recording's description texts. ReadDatFile
 * opens the file named by SideFilePath and applies each line to the shared description through
 * ReadDatLines and ReadLine. It then sets the record's markers from those texts. WriteDatFile goes
 * the other way: it turns the markers into texts on a copy, writes every key of kWrittenKeys, and
 * leaves any failure in LastIoResult.
 */
#include "recordings/SideFile.h"

#include "station/Program.h"
#include "core/SafeFile.h"
#include "core/Text.h"
#include "core/ErrorTexts.h"
#include "recordings/BinaryFile.h"
#include "recordings/NativePath.h"
#include "recordings/TimeTexts.h"

namespace pelorix {
namespace {

// Side files hold a few hundred bytes; a larger file is read only this far.
constexpr size_t kMaxSideFile = 1 << 20;

constexpr const char* kWrittenKeys[] = {"Tyt", "Pta", "Wyk", "Kom", "Aut", "Pro", "Wyd", "Rok", "Kod", "Ktg",
                                        "BPM", "Zak", "Tmc", "Tmi", "Tmo", "Gen", "Era", "Typ", "Nas", "Ope",
                                        "Nar", "Jak", "Tot", "Int", "Out", "Mix", "NwP", "NwK", "FIn", "FOu",
                                        "LpP", "LpK", "FrP", "FrK"};

// Lines starting with ';' and lines without '=' are skipped. The key is upper-cased letter by
// letter, so "tyt = Abc " fills Tyt with "Abc", cut to that field's Max.
void ReadLine(std::string_view line, SygnalOpisType& opis) {
  if (line.empty() || line.front() == ';') return;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  // Keys are at most three letters; longer ones are known to no field.
  const std::string_view name = TrimSpaces(line.substr(0, eq));
  if (name.empty() || name.size() > 3) return;
  char key[3];
  for (size_t i = 0; i < name.size(); ++i) key[i] = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 32) : name[i];
  if (const PoleOpisu* pole = PoleKlucza(std::string_view(key, name.size())))
    opis.*(pole->Tekst) = std::string(TrimSpaces(line.substr(eq + 1)).substr(0, pole->Max));
}

}  // namespace

// Only a backslash or a colon counts as a folder break. So "D:\MUZ.X\A" has no extension and gives
// "D:\MUZ.X\A.DAT", while "D:\MUZ\A.MP2" gives "D:\MUZ\A.DAT".
std::string SideFilePath(std::string_view recording) {
  const size_t slash = recording.find_last_of("\\:");
  const size_t dot = recording.rfind('.');
  const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(recording.substr(0, hasExt ? dot : recording.size())) + ".DAT";
}

// Lines may end in LF or CR LF, and a last line without a break is still read.
void ReadDatLines(std::string_view content, SygnalOpisType& opis) {
  while (!content.empty()) {
    const size_t nl = content.find('\n');
    std::string_view line = content.substr(0, nl);
    content = nl == std::string_view::npos ? std::string_view() : content.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ReadLine(line, opis);
    // Older side files wrote the ending letter after the mix time.
    if (opis.Mix.find_first_of("CFcf") != std::string::npos) {
      // Example: Mix "12 C" gives Zak "C" and Mix "12"; the last letter and the character before
      // it are dropped.
      opis.Zak = opis.Mix.substr(opis.Mix.size() - 1);
      opis.Mix = opis.Mix.size() >= 2 ? opis.Mix.substr(0, opis.Mix.size() - 2) : std::string();
    }
  }
}

std::string DatFileText(const SygnalType& s, const SygnalOpisType& opis) {
  // Works on a copy, so turning the times into texts leaves the caller's description unchanged.
  SygnalOpisType copy = opis;
  TimesToTexts(s, copy);
  std::string out = "Lit=\r\n";
  for (const char* key : kWrittenKeys) {
    out += key;
    out += '=';
    // A line break inside a text would end its line early: it becomes a space.
    for (char c : copy.*(PoleONazwie(key)->Tekst)) out += c == '\r' || c == '\n' ? ' ' : c;
    out += "\r\n";
  }
  return out;
}

void ReadDatFile(Program& p, SygnalType& s) {
  const std::string logical = SideFilePath(s.Adres);
  BinaryFile f;
  uint16_t result = OpenToReadAll(p, logical, f);
  // A missing side file is no error: the recording has no description.
  if (result == 2 || result == 3 || result == 15) {
    p.SygnalOpis.Tyt = "Nie ma opisu";
    return;
  }
  if (result == 0) {
    std::string content;
    result = f.ReadAll(kMaxSideFile, content);
    if (result == 0) ReadDatLines(content, p.SygnalOpis);
    // The file is closed even after a failed read, but its close result is reported only when the
    // read worked.
    const uint16_t closed = f.Close();
    if (result == 0) result = closed;
  }
  p.LastIoResult = result;
  if (result != 0) p.Dlg.PokazBladKod(result, "", logical);
  TextsToTimes(p.SygnalOpis, s);
}

void WriteDatFile(Program& p, const SygnalType& s) {
  fs::path native;
  const std::string logical = SideFilePath(s.Adres);
  uint16_t result = NativeRecordingPath(p, logical, native);
  if (result == 0) {
    const std::error_code ec = WriteFileSafely(native, DatFileText(s, p.SygnalOpis));
    result = static_cast<uint16_t>(KodBleduZbioru(ec, true));
  }
  p.LastIoResult = result;
  if (result != 0) p.Dlg.PokazBladKod(result, "", logical);
}

}  // namespace pelorix
