// Reading a 6000-item playlist file whose items name existing recordings,
// the way the list loader reads it (descriptions assigned), and writing it
// back, against the baseline of describing the same 6000 recordings alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SilentProgram.h"
#include "core/CodePages.h"
#include "playlist/PlikMix.h"
#include "playlist/StareListy.h"
#include "recordings/Description.h"
#include "recordings/Descriptions.h"
#include "recordings/TimeTexts.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"
#include "station/Program.h"

using namespace pelorix;

namespace {

constexpr int kItems = 6000;
// 0.1 s of 16-bit stereo sound at 44,100 Hz.
constexpr size_t kAudioBytes = 17'640;

}  // namespace

int main() {
  bench::ScratchDir dir;
  bench::SilentProgram program(dir.Path());
  Program& prog = program.Prog;

  // The recordings, made as the program makes a new one: header room, the
  // sound after it, then the description with its header and texts.
  std::string audio(kAudioBytes, '\0');
  // The sound is a repeating byte pattern, not zeros.
  for (size_t k = 0; k < audio.size(); ++k) audio[k] = static_cast<char>(k * 13);
  std::vector<std::string> adresy;
  Playlista& l = prog.Lista;
  l.WyczyscWszystko();
  int32_t emi = 6 * 3'600'000;
  for (int i = 0; i < kItems; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "N%05d.WAV", i);
    SygnalType s;
    SetPlaceholder(s, 2);
    s.Adres = std::string("D:\\") + name;
    CreateEmptyWav(prog, s);
    // Any I/O failure aborts the run, so no timing is taken on a partly made set of recordings.
    if (prog.LastIoResult != 0) std::abort();
    {
      // The sound is appended after the header room that CreateEmptyWav wrote.
      std::FILE* f = std::fopen((dir.Path() / name).c_str(), "ab");
      if (f == nullptr || std::fwrite(audio.data(), 1, audio.size(), f) != audio.size()) std::abort();
      std::fclose(f);
    }
    // With 17,640 bytes this is 8,820.
    s.DaneDlug = static_cast<int32_t>(kAudioBytes / 2);
    s.Int = 12'000;
    s.Out = 3000;
    s.Mix = 3500;
    NewDescription(prog);
    prog.SygnalOpis.Tyt = Utf8ToMazovia("Tytuł nagrania ") + std::to_string(i);
    prog.SygnalOpis.Wyk = Utf8ToMazovia("Wykonawca żółty");
    prog.SygnalOpis.Pta = "Album";
    prog.SygnalOpis.Kom = "Kompozytor";
    prog.SygnalOpis.Rok = "2004";
    prog.SygnalOpis.BPM = "120";
    WriteDescription(prog, s);
    if (prog.LastIoResult != 0) std::abort();
    adresy.push_back(s.Adres);

    // Liczba is incremented before indexing, so the items fill 1 to 6000.
    PozycjaType& it = l[++l.Liczba];
    it.Typ = i % 10 == 9 ? kTypJNG : kTypSND;
    it.Emi = emi;
    it.Trw = 100;
    it.Mix = 0;
    // Ide is the first six characters of the name, so N00042.WAV gives N00042.
    it.Ide = std::string(name, 6);
    it.Tyt = T("Tytuł ") + std::to_string(i);
    it.Wyk = "Wykonawca";
    it.Adr = s.Adres;
    // The air times start at 21,600,000 ms and step 100 ms, wrapping at kDoba.
    emi = (emi + 100) % kDoba;
  }
  const std::string lista = "D:\\LISTA.MIX";
  if (ZapiszListe(prog, lista) != 0) std::abort();

  // The checksum adds up the results of every timed call and is printed at the end.
  long checksum = 0;
  auto describe = [&] {
    for (const auto& a : adresy) {
      SygnalType s;
      s.Adres = a;
      ReadDescription(prog, s, true);
      // Checking Int (12,000 as written) confirms that each description was read back, not just
      // that the open succeeded.
      if (prog.LastIoResult != 0 || s.Int != 12'000) std::abort();
      checksum += RecordingDuration(s);
    }
  };
  auto read = [&] {
    l.WyczyscWszystko();
    if (CzytajDowolnaListe(prog, lista, 0) != 0 || l.Liczba != kItems) std::abort();
    // The items were saved without an album, so Album on the last item shows that reading the list
    // assigned the descriptions from the recordings.
    if (l[kItems].Plyta != "Album" || l[kItems].Trw != 100) std::abort();
    checksum += l[kItems / 2].Trw;
  };
  auto write = [&] {
    if (ZapiszListe(prog, "D:\\ZAPIS.MIX") != 0) std::abort();
  };
  // One untimed pass of each read puts the recordings and the list file in the page cache.
  describe();  // warm the page cache
  read();
  double base = 1e99, czytanie = 1e99, zapis = 1e99;
  // Each of the three measurements keeps its lowest time over five rounds, interleaved so they run
  // under similar conditions.
  for (int round = 0; round < 5; ++round) {
    base = std::min(base, bench::Fastest(1, describe));
    czytanie = std::min(czytanie, bench::Fastest(1, read));
    zapis = std::min(zapis, bench::Fastest(1, write));
  }
  std::printf("read %d items: %.1f ms, write: %.1f ms, describing the recordings alone: %.1f ms\n", kItems,
              czytanie * 1e3, zapis * 1e3, base * 1e3);
  bench::Report("read a 6000-item list (descriptions)", czytanie, base, kItems, 1.2);
  // The write time is shown per item: zapis in seconds times 1e6 divided by 6000.
  std::printf("%-40s %7.2f us/item  (%.2f x describing)\n", "write it back", zapis * 1e6 / kItems, zapis / base);
  std::printf("(checksum %ld)\n", checksum);
  return 0;
}
