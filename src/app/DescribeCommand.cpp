// pelorix describe [--config PATH] FILE... [--set FIELD=TEXT]...
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "app/HeadlessProgram.h"
#include "app/ListyPolecenia.h"
#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/ErrorTexts.h"
#include "core/KodowanieOpisow.h"
#include "core/Identity.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// One --set request. Every request is parsed before any file is opened, so a bad setting ends the
// command before anything is written.
struct Setting {
  const PoleOpisu* Pole;
  int32_t SygnalType::*Marker;  // nullptr for a plain text
  std::string Text;             // UTF-8 as given; a marker's text as stored
  // Used only when Marker is set: the parsed time, which is also written into the marker's own
  // field of SygnalType.
  int32_t Time = -1;
};

// Prints one recording as NAME=VALUE lines: the signal fields, each time marker, the duration and
// the last I/O result. Then come only the non-empty description fields, converted to UTF-8 from
// the code page StronaOpisu picks by whether the file is MPEG.
void Print(std::ostream& out, const Program& p, const SygnalType& s) {
  out << "Rodzaj=" << unsigned{s.Rodzaj} << '\n'
      << "FormatWAV=" << s.FormatWAV << '\n'
      << "RozmiarFmt=" << s.RozmiarFmt << '\n'
      << "CzestOdtw=" << s.CzestOdtw << '\n'
      << "Krotnosc=" << unsigned{s.Krotnosc} << '\n'
      << "CzestProbk=" << s.CzestProbk << '\n'
      << "Kanaly=" << s.Kanaly << '\n'
      << "Bity=" << s.Bity << '\n'
      << "DanePocz=" << s.DanePocz << '\n'
      << "DaneDlug=" << s.DaneDlug << '\n'
      << "DaneKon=" << s.DaneKon << '\n'
      << "Bitrate=" << s.Bitrate << '\n';
  for (const auto& z : ZnacznikiCzasu()) out << z.Nazwa << '=' << s.*(z.Czas) << '\n';
  out << "Czas=" << RecordingDuration(s) << '\n' << "LastIoResult=" << p.LastIoResult << '\n';
  const CodePage strona = StronaOpisu(JestMpeg(s.Rodzaj));
  for (const auto& pole : PolaOpisu()) {
    const std::string& text = p.SygnalOpis.*(pole.Tekst);
    if (!text.empty()) out << pole.Nazwa << '=' << DescriptionToUtf8(text, strona) << '\n';
  }
}

// Splits at the first '=', so the text may itself contain '='. A name that is also a time marker
// gets its value checked as a time.
bool ParseSetting(const std::string& arg, Setting& out, std::ostream& err) {
  const size_t eq = arg.find('=');
  const std::string name = arg.substr(0, eq);
  // Without '=' the argument is refused even if it is a field name, because substr would otherwise
  // take the whole argument as the name.
  out.Pole = eq == std::string::npos ? nullptr : PoleONazwie(name);
  if (!out.Pole) {
    err << "pelorix describe: --set needs FIELD=TEXT with a description field (Tyt, Pta, Wyk, ...), not \"" << arg
        << "\"\n";
    return false;
  }
  const std::string value = arg.substr(eq + 1);
  out.Marker = nullptr;
  // The name is compared with every marker name, and a match makes this a time setting rather than
  // plain text.
  for (const auto& z : ZnacznikiCzasu())
    if (name == z.Nazwa) out.Marker = z.Czas;
  if (out.Marker) {
    out.Time = TextToTime(value, 4);
    if (!value.empty() && out.Time < 0) {
      err << "pelorix describe: " << name << " needs a time as mm:ss.mmm (or nothing), not \"" << value << "\"\n";
      return false;
    }
    // The stored text is rebuilt from the parsed time, so the description text and the SygnalType
    // field hold the same time.
    out.Text = TimeToText(out.Time, 4);
    return true;
  }
  out.Text = value;
  return true;
}

}  // namespace

int DescribeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string config;
  std::vector<std::string> files;
  std::vector<Setting> settings;
  for (size_t i = 0; i < args.size(); ++i) {
    // --config or --set as the last argument has no value. It then starts with '-' and is reported
    // as unknown.
    if ((args[i] == "--config" || args[i] == "--set") && i + 1 < args.size()) {
      if (args[i] == "--config") {
        config = args[++i];
      } else {
        Setting s;
        if (!ParseSetting(args[++i], s, err)) return 2;
        settings.push_back(s);
      }
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "pelorix describe: unknown argument \"" << args[i] << "\"\n";
      return 2;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    err << "pelorix describe: name at least one recording (.WAV, .MP2, .MP3)\n";
    return 2;
  }

  HeadlessProgram headless(err);
  Program& p = headless.Prog;
  // The drive map read here is what turns each native path into a logical one below.
  CzytajKonfiguracjePolecenia(p, config);

  // A failing file sets status 1 and the loop goes on, so one bad recording does not stop the
  // rest.
  int status = 0;
  bool first = true;
  for (const auto& file : files) {
    // A relative name is resolved against the working directory, and ".." parts are removed before
    // the drive-map lookup.
    const fs::path native = fs::absolute(file).lexically_normal();
    const auto logical = p.Dyski().ToLogical(native);
    if (!logical) {
      err << "pelorix describe: " << file << " lies on no drive of the drive map\n";
      status = 1;
      continue;
    }
    const std::string ext = UpperAscii(ExtensionOf(*logical));
    if (ext != ".WAV" && ext != ".MP2" && ext != ".MP3") {
      err << "pelorix describe: " << file << " is not a recording (.WAV, .MP2, .MP3)\n";
      status = 1;
      continue;
    }
    SygnalType s;
    s.Adres = *logical;
    ReadDescription(p, s, true);
    if (p.LastIoResult != 0) {
      err << "pelorix describe: cannot read " << file << ": " << Cp1250ToUtf8(TekstBleduZbioru(p.LastIoResult))
          << " (" << p.LastIoResult << ")\n";
      status = 1;
      continue;  // nothing of a recording that cannot be read
    }
    if (!settings.empty()) {
      for (const auto& set : settings) {
        // A field counts as kept when its key name (MPEG) or tag name (other files) is non-empty.
        // A field that is not kept is still set, with only a warning.
        const bool stored = JestMpeg(s.Rodzaj) ? *set.Pole->Klucz != 0 : *set.Pole->Tag != 0;
        if (!stored)
          err << "pelorix describe: " << set.Pole->Nazwa << " is not kept in the description of " << file << '\n';
        // Typed text in the code page of the file that keeps it.
        const CodePage strona = StronaOpisu(JestMpeg(s.Rodzaj));
        // Marker texts are already in stored form. Plain texts are converted from UTF-8 and cut to
        // the field's Max, so with Max 30 only the first 30 converted bytes remain.
        p.SygnalOpis.*(set.Pole->Tekst) =
            set.Marker ? set.Text : DescriptionFromUtf8(set.Text, strona).substr(0, set.Pole->Max);
        if (set.Marker) s.*(set.Marker) = set.Time;
      }
      WriteDescription(p, s);
      if (p.LastIoResult != 0) {
        err << "pelorix describe: cannot write the description of " << file << ": "
            << Cp1250ToUtf8(TekstBleduZbioru(p.LastIoResult)) << " (" << p.LastIoResult << ")\n";
        status = 1;
      }
      // What the file holds now.
      const uint16_t written = p.LastIoResult;
      // Starting from an empty SygnalType means no value set in memory survives the re-read.
      s = SygnalType{};
      s.Adres = *logical;
      ReadDescription(p, s, true);
      if (written != 0) p.LastIoResult = written;
    }
    // A blank line separates the blocks of successive files.
    if (!first) out << '\n';
    first = false;
    Print(out, p, s);
  }
  return status;
}

}  // namespace pelorix
