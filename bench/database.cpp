// The recording database over 8,000 recordings in 40 folders (WAV files
// with INFO tags, MP3 files with side files): building by scanning against
// describing the same recordings alone; reading BAZA.BAZ against reading it
// and splitting its lines; writing against writing the same bytes safely;
// a search against a plain substring scan of the same keys; one page of the
// list against one pass over the counters.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "SilentProgram.h"
#include "core/CodePages.h"
#include "core/SafeFile.h"
#include "library/BazaOperacje.h"
#include "library/BazaSkan.h"
#include "library/ListaBazy.h"
#include "recordings/Descriptions.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"
#include "station/Program.h"

using namespace pelorix;

namespace {

constexpr int kFolders = 40;
constexpr int kFiles = 8000;

// Little-endian, low byte first: 44100 (0xAC44) gives the bytes 0x44, 0xAC, 0, 0.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A 16-bit stereo PCM WAV at 44,100 Hz with silent audio of 20,000 to 44,000 bytes by i % 7 (i = 3
// gives 32,000). The RIFF size counts everything after its own field, and the byte rate 176,400 is
// 44,100 frames of 4 bytes.
std::string Wav(int i) {
  std::string audio(20000 + (i % 7) * 4000, '\0');
  std::string fmt = std::string("\x01\x00\x02\x00", 4) + Le32(44100) + Le32(176400) + std::string("\x04\x00\x10\x00", 4);
  std::string body = "WAVEfmt " + Le32(16) + fmt + "data" + Le32(static_cast<uint32_t>(audio.size())) + audio;
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

// Between 60 and 64 copies (by i % 5) of one 417-byte frame, so MP3 sizes differ slightly from
// file to file.
std::string Mp3(int i) {
  std::string frame = std::string("\xFF\xFB\x90\x00", 4);
  frame.resize(417, '\x55');
  std::string out;
  for (int f = 0; f < 60 + i % 5; ++f) out += frame;
  return out;
}

// Thirteen performers, picked by i % 13. The non-ASCII letters are converted to Mazovia where they
// are used.
const char* const kWykonawcy[] = {"Abba", "Budka Suflera", "Czerwone Gitary", "Dżem", "Enya", "Ich Troje",
                                  "Kult", "Lady Pank", "Maanam", "Perfect", "Queen", "2 Plus 1", "Żuki"};

}  // namespace

int main() {
  bench::ScratchDir dir;
  bench::SilentProgram program(dir.Path());
  Program& prog = program.Prog;
  // Drive D is the drive SilentProgram maps to the scratch folder, so the scan covers exactly the
  // files written below.
  prog.Konfiguracja.Baza.BazaDyski = "D";
  prog.KatalogProgramu = "D:";

  std::vector<std::string> logical;
  // Even i gives a WAV and odd i an MP3, and folder i % 40 holds 200 files: i = 41 gives
  // F01\N00041.MP3.
  for (int i = 0; i < kFiles; ++i) {
    const bool wav = i % 2 == 0;
    char folder[16], name[32];
    std::snprintf(folder, sizeof folder, "F%02d", i % kFolders);
    std::snprintf(name, sizeof name, "N%05d.%s", i, wav ? "WAV" : "MP3");
    std::filesystem::create_directories(dir.Path() / folder);
    bench::WriteFile(dir.Path() / folder / name, wav ? Wav(i) : Mp3(i));
    SygnalType s;
    s.Adres = std::string("D:\\") + folder + "\\" + name;
    ReadDescription(prog, s, false);
    SygnalOpisType texts;
    NewDescription(texts, "2004-03-07", "Jan");
    // 7919 shares no factor with 8000, so each number 0..7999 occurs once, but out of file order:
    // i = 1 gives 7919.
    texts.Tyt = Utf8ToMazovia("Tytuł nagrania ") + std::to_string((i * 7919) % kFiles);
    texts.Wyk = Utf8ToMazovia(kWykonawcy[i % 13]);
    texts.Nas = "3";
    texts.Typ = "P";
    if (wav) {
      TimesToTexts(s, texts);
      // A WAV file carries its texts inside itself. For an MP3 they go to a side file named by the
      // first six characters plus .DAT, such as N00001.DAT.
      if (WriteWavDescriptionAt(dir.Path() / folder / name, s, texts) != 0) std::abort();
    } else {
      bench::WriteFile(dir.Path() / folder / (std::string(name, 6) + ".DAT"), DatFileText(s, texts));
    }
    logical.push_back(s.Adres);
  }

  long checksum = 0;
  PostepSkanu postep;
  postep.Folder = [](const std::string&) { return false; };
  postep.Przerwij = [] { return false; };
  BazaNagran built;
  const auto build = [&] {
    SkanBazy skan = SkanujDyski(prog, postep);
    // A scan that found any other count aborts the run, so a faster but incomplete build is never
    // reported.
    if (static_cast<int>(skan.Pozycje.size()) != kFiles) std::abort();
    // The base is emptied each run, so no entries from the previous run are carried into the sort
    // and rebuild.
    built = BazaNagran{};
    built.Pozycje = std::move(skan.Pozycje);
    built.SortujWszystko();
    built.OdbudujPozycje();
  };
  const auto describe = [&] {
    for (const auto& path : logical) {
      SygnalType s;
      SetPlaceholder(s, 1);
      s.Adres = path;
      ReadDescription(prog, s, true);
      checksum += RecordingDuration(s);
    }
  };
  // One untimed run of each fills the page cache, so both timed pieces read from memory.
  build();  // warm the page cache
  describe();
  // The pair comes back in argument order: describing (the baseline) first, building second.
  const auto [d, b] = bench::FastestInTurn(8, 1, describe, build);
  bench::Report("build 8000 recordings in 40 folders", b, d, kFiles, 2.0);

  // Reading and writing the file.
  const std::filesystem::path file = dir.Path() / "BAZA.BAZ";
  const std::string bytes = built.Zapisz();
  // A true result from WriteFileSafely aborts the run, as on every later write.
  if (WriteFileSafely(file, bytes)) std::abort();
  const auto read = [&] {
    std::string in;
    if (!CzytajBajtyBazy(file.string(), in)) std::abort();
    BazaNagran r;
    r.Czytaj(in);
    checksum += r.Liczba();
  };
  const auto split = [&] {
    std::string in;
    if (!CzytajBajtyBazy(file.string(), in)) std::abort();
    std::vector<std::string_view> lines;
    // pos = end + 1 steps over the newline. A last line without one is still kept, and a trailing
    // newline adds no empty line because the loop stops at the end.
    for (size_t pos = 0; pos < in.size();) {
      size_t end = in.find('\n', pos);
      if (end == std::string::npos) end = in.size();
      lines.emplace_back(in.data() + pos, end - pos);
      pos = end + 1;
    }
    checksum += static_cast<long>(lines.size());
  };
  const auto [tr, ts] = bench::FastestInTurn(10, 2, read, split);
  bench::Report("read BAZA.BAZ (8000 entries)", tr, ts, kFiles, 3.0);
  const auto write = [&] {
    if (built.ZapiszPlik(file)) std::abort();
  };
  const auto writeBytes = [&] {
    if (WriteFileSafely(file, bytes)) std::abort();
  };
  const auto [tw, tb] = bench::FastestInTurn(40, 1, write, writeBytes);
  bench::Report("write BAZA.BAZ (8000 entries)", tw, tb, kFiles, 2.0);

  // Search: a title text and any performer, against finding the same text
  // in the same keys.
  KryteriaSzukania k;
  k.Tytul = "NAGRANIA 12";
  k.Wykonawca = kDowolny;
  k.CzasOd = k.CzasDo = "00:00";
  const auto search = [&] { checksum += built.SzukajWBazie(k); };
  const auto scan = [&] {
    // Each match adds one to the checksum.
    for (const auto& p : built.Pozycje) checksum += p.Tytul.find("nagrania 12") != std::string::npos;
  };
  const auto [tq, tp] = bench::FastestInTurn(25, 2, search, scan);
  bench::Report("search 8000 entries", tq, tp, kFiles, 3.0);

  // One page of the list in time order (every entry passes).
  built.PasmoWolne = false;
  ListaBazy lista;
  // The current entry sits in the middle, at 4,000, for the page to be built around.
  lista.Biezacy = kFiles / 2;
  const auto page = [&] {
    lista.Zrob(built, kWgCzasu, 1);
    checksum += lista.BiezacaPozycja();
  };
  const auto counters = [&] {
    // One comparison per entry: the cheapest pass that still touches every entry.
    for (const auto& p : built.Pozycje) checksum += p.Emisji < kPoziomListy;
  };
  const auto [tl, tc] = bench::FastestInTurn(40, 5, page, counters);
  bench::Report("one page of the list (count, 14 rows)", tl, tc, kFiles, 3.0);
  // The results of all timed work are printed, so none of it counts as unused.
  std::printf("(checksum %ld)\n", checksum);
  return 0;
}
