// Describing 8,000 recordings (WAV files with INFO tags, MP3 files with ID3
// tags and side files) with their texts, against the baseline of reading
// the first 4 KiB of each of the same files: the WAV files, and the MP3
// files with their side files, which a description must read as well.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SilentProgram.h"
#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/SideFile.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"
#include "station/Program.h"

using namespace pelorix;

namespace {

constexpr int kFiles = 8000;

std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string Wav(int i) {
  std::string audio(40000 + (i % 7) * 4000, '\0');
  for (size_t k = 0; k < audio.size(); ++k) audio[k] = static_cast<char>(k * 7 + i);
  std::string fmt = std::string("\x01\x00\x02\x00", 4) + Le32(44100) + Le32(176400) + std::string("\x04\x00\x10\x00", 4);
  std::string body = "WAVEfmt " + Le32(16) + fmt + "data" + Le32(static_cast<uint32_t>(audio.size())) + audio;
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Mp3(int i) {
  std::string frame = std::string("\xFF\xFB\x90\x00", 4);
  frame.resize(417, '\x55');
  std::string tag = "ID3\x03";
  tag += std::string(2, '\0');
  const uint32_t art = 8000;
  tag += {char((art >> 21) & 0x7F), char((art >> 14) & 0x7F), char((art >> 7) & 0x7F), char(art & 0x7F)};
  tag += std::string(art, '\x11');
  std::string out = tag;
  for (int f = 0; f < 100 + i % 5; ++f) out += frame;
  return out + "TAG" + std::string(125, 'x');
}

}  // namespace

int main() {
  bench::ScratchDir dir;
  bench::SilentProgram program(dir.Path());
  Program& prog = program.Prog;

  // The files, written through the program's own writers.
  std::vector<std::string> logical;
  std::vector<std::filesystem::path> native;
  std::vector<std::filesystem::path> side;  // the side file of an MP3 recording, else empty
  for (int i = 0; i < kFiles; ++i) {
    const bool wav = i % 2 == 0;
    char name[32];
    std::snprintf(name, sizeof name, "N%05d.%s", i, wav ? "WAV" : "MP3");
    bench::WriteFile(dir.Path() / name, wav ? Wav(i) : Mp3(i));
    SygnalType s;
    s.Adres = std::string("D:\\") + name;
    ReadDescription(prog, s, false);
    SygnalOpisType texts;
    NewDescription(texts, "2004-03-07", "Jan");
    texts.Tyt = Utf8ToMazovia("Tytuł nagrania ") + std::to_string(i);
    texts.Wyk = Utf8ToMazovia("Wykonawca żółty");
    texts.Pta = "Album";
    texts.Ktg = "Muzyka";
    texts.iobw = "30";
    s.Int = 12000;
    s.Mix = 3500;
    // Written by the program's writers, without waiting for the disk.
    if (wav) {
      TimesToTexts(s, texts);
      if (WriteWavDescriptionAt(dir.Path() / name, s, texts) != 0) std::abort();
    } else {
      bench::WriteFile(dir.Path() / (std::string(name, 6) + ".DAT"), DatFileText(s, texts));
    }
    logical.push_back(s.Adres);
    native.push_back(dir.Path() / name);
    side.push_back(wav ? std::filesystem::path() : dir.Path() / (std::string(name, 6) + ".DAT"));
  }

  std::vector<char> buffer(4096);
  long checksum = 0;
  // Every file of one kind (0 WAV, 1 MP3) or of both (2).
  auto baseline = [&](int kind) {
    for (size_t i = 0; i < native.size(); ++i) {
      if (kind != 2 && static_cast<int>(i % 2) != kind) continue;
      for (const auto* file : {&native[i], &side[i]}) {
        if (file->empty()) continue;
        const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        checksum += ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
      }
    }
  };
  auto describe = [&](int kind) {
    for (size_t i = 0; i < logical.size(); ++i) {
      if (kind != 2 && static_cast<int>(i % 2) != kind) continue;
      SygnalType s;
      s.Adres = logical[i];
      ReadDescription(prog, s, true);
      if (prog.LastIoResult != 0 || s.Int != 12000) std::abort();
      checksum += RecordingDuration(s);
    }
  };
  describe(2);  // warm the page cache
  baseline(2);
  const char* names[] = {"describe 4000 WAV files with INFO tags", "describe 4000 MP3 files with side files",
                         "describe all 8000 recordings with texts"};
  bool ok = true;
  for (int kind : {0, 1, 2}) {
    const auto [base, desc] = bench::FastestInTurn(15, 1, [&] { baseline(kind); }, [&] { describe(kind); });
    const int items = kind == 2 ? kFiles : kFiles / 2;
    const bool met = bench::Report(names[kind], desc, base, items, 2.0);
    if (kind == 2) ok = met;
  }

  // MP3 recordings without side files in one large folder: each side file is
  // looked for in any letter case, and the folder's listing is read once for
  // all of them, so the cost of a file must not grow with the folder.
  const auto folder = [&](int files) {
    const std::string name = "BEZ" + std::to_string(files);
    std::filesystem::create_directory(dir.Path() / name);
    std::string mp3 = std::string("\xFF\xFB\x90\x00", 4);
    mp3.resize(417, '\x55');
    mp3 = mp3 + mp3 + mp3 + mp3 + mp3 + mp3 + mp3 + mp3;
    std::vector<std::string> out;
    for (int i = 0; i < files; ++i) {
      char file[32];
      std::snprintf(file, sizeof file, "B%05d.MP3", i);
      bench::WriteFile(dir.Path() / name / file, mp3);
      out.push_back("D:\\" + name + "\\" + file);
    }
    return out;
  };
  const std::vector<std::string> few = folder(500), many = folder(4000);
  // A folder changed in the last two seconds is listed anew at every look-up.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  const auto describeAll = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      SygnalType s;
      s.Adres = name;
      ReadDescription(prog, s, true);
      if (prog.LastIoResult != 0 || s.DaneDlug <= 0) std::abort();
      checksum += s.Bitrate;
    }
  };
  const auto [tFew, tMany] = bench::FastestInTurn(5, 1, [&] { describeAll(few); }, [&] { describeAll(many); });
  const double perFew = tFew * 1e6 / static_cast<double>(few.size());
  const double perMany = tMany * 1e6 / static_cast<double>(many.size());
  std::printf("%-40s %7.2f us/item  500 files %6.2f us/item  ratio %5.2f  (goal <= 1.5) %s\n",
              "MP3s without side files, 4000 in a folder", perMany, perFew, perMany / perFew,
              perMany / perFew <= 1.5 ? "ok" : "MISSED");
  std::printf("(checksum %ld)\n", checksum);
  (void)ok;
  return 0;
}
