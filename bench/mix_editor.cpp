// The mix editor: setting it up on a 6000-item playlist against one copy of
// the list, and the DJ input path (one returned block appended to the file
// on disk, sizes rewritten) against the block's own duration.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "SilentProgram.h"
#include "mixeditor/EdycjaMiksow.h"
#include "mixeditor/PlikNagraniaDJ.h"

using namespace pelorix;

int main() {
  bench::ScratchDir dir;
  bench::SilentProgram program(dir.Path());
  Program& prog = program.Prog;
  Playlista& l = prog.Lista;
  l.WyczyscWszystko();
  int32_t emi = 6 * 3'600'000;
  for (int i = 1; i <= kMaxPozycji; ++i) {
    PozycjaType& p = l[i];
    p.Typ = i % 7 == 0 ? kTypDJ : kTypSND;
    p.Emi = emi % kDoba;
    p.Trw = i % 7 == 0 ? 8000 : 200'000;
    p.Mix = 3000;
    p.Adr = "D:\\MUZYKA\\N" + std::to_string(i) + ".WAV";
    p.Tyt = "Tytul " + std::to_string(i);
    emi += p.Trw - 3000;
  }
  l.Liczba = kMaxPozycji;
  l.Biezaca = kMaxPozycji / 2;

  long checksum = 0;
  double kopia = 1e99, ustawienie = 1e99;
  for (int round = 0; round < 5; ++round) {
    kopia = std::min(kopia, bench::Fastest(1, [&] {
      std::vector<PozycjaType> c(static_cast<size_t>(kMaxPozycji) + 1);
      for (int i = 0; i <= kMaxPozycji; ++i) c[static_cast<size_t>(i)] = l[i];
      checksum += static_cast<long>(c[3000].Tyt.size());
    }));
    ustawienie = std::min(ustawienie, bench::Fastest(1, [&] {
      EdycjaMiksow e(prog);
      checksum += static_cast<long>(e.Otworz().size()) + e.S[1].Indeks;
    }));
  }
  std::printf("copy of a %d-item list: %.2f ms\n", kMaxPozycji, kopia * 1e3);
  std::printf("%-40s %7.2f ms  (%.2f x one copy; goal <= 3)\n", "setting up the mix editor", ustawienie * 1e3,
              ustawienie / kopia);

  // The input path: 600 blocks (about 112 s of speech) appended one by one.
  const std::filesystem::path file = dir.Path() / "DJ.WAV";
  bench::WriteFile(file, std::string(44, '\0'));
  std::vector<uint8_t> block(16384);
  for (size_t k = 0; k < block.size(); ++k) block[k] = static_cast<uint8_t>(k * 7);
  std::vector<double> times;
  for (int i = 0; i < 600; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (DopiszBlokDJ(file, block) != 0) return 1;
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  const double p99 = times[times.size() * 99 / 100];
  const double blockSeconds = 8192.0 / 44100.0;
  std::printf("%-40s %7.3f ms  (%.4f x the block's 185.8 ms; goal < 0.1)\n", "DJ block to disk, p99", p99 * 1e3,
              p99 / blockSeconds);
  std::printf("(checksum %ld)\n", checksum);
  return 0;
}
