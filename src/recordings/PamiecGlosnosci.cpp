/*
 * Caches loudness measurements as one-line text files, one per recording, named by a 64-bit hash
 * of the recording's normalized path. Odczytaj accepts an entry only when its version, path, size
 * and modification time all match the file as it is now, so a changed recording reads as a miss.
 * Zapisz writes the same fields through WriteFileSafely. Pobierz joins the two around
 * ZmierzGlosnosc. Two paths that hash alike share one file and overwrite each other, and the path
 * check then turns the other's entry into a miss.
 */
#include "recordings/PamiecGlosnosci.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/SafeFile.h"

namespace pelorix {
namespace {

// What identifies a recording's content: its full path, size and
// modification time (nanoseconds).
struct Klucz {
  std::string Sciezka;
  int64_t Rozmiar = 0;
  int64_t Czas = 0;
};

// Nothing for a missing or non-regular file. The path is made absolute and lexically normal, so
// "a/./b.wav" and "a/b.wav" share an entry; if absolute fails, the given path is normalized
// instead.
std::optional<Klucz> KluczPliku(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Klucz k;
  std::error_code ec;
  fs::path abs = fs::absolute(fs::path(path), ec);
  k.Sciezka = (ec ? fs::path(path) : abs).lexically_normal().string();
  k.Rozmiar = st.st_size;
  // Seconds and nanoseconds in one count, e.g. 10 s and 5 ns give 10000000005.
  k.Czas = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return k;
}

std::string Liczba(double v) {
  char buf[64];
  // Seventeen significant digits let strtod in Odczytaj read back the same double.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Mixes each byte into a 64-bit state by xor, then multiply, so equal texts always give equal file
// names.
uint64_t Skrot(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

fs::path KatalogPamieciGlosnosci() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base;
  // Only an absolute XDG value is used; an empty or relative one falls back to HOME, then to /tmp.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr && home[0] == '/' ? home : "/tmp") / ".cache";
  }
  return base / "pelorix" / "glosnosc";
}

fs::path PamiecGlosnosci::PlikWpisu(const std::string& path) const {
  const auto k = KluczPliku(path);
  char name[32];
  // Hashes the normalized path when the file exists, else the raw path; printed as 16 zero-padded
  // hex digits.
  std::snprintf(name, sizeof name, "%016" PRIx64, Skrot(k ? k->Sciezka : path));
  return katalog_ / name;
}

// A file of one line: version, size, time, integrated loudness, range, true
// peak, then the path (which may hold tabs of its own) to the end.
std::optional<Glosnosc> PamiecGlosnosci::Odczytaj(const std::string& path) const {
  const auto k = KluczPliku(path);
  if (!k) return std::nullopt;
  std::ifstream in(PlikWpisu(path), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  std::istringstream s(line);
  std::string wersja, rozmiar, czas, i, lra, tp, sciezka;
  if (!std::getline(s, wersja, '\t') || wersja != "1") return std::nullopt;
  // The path is read with a plain getline to the line's end, so tabs inside it stay in it.
  if (!std::getline(s, rozmiar, '\t') || !std::getline(s, czas, '\t') || !std::getline(s, i, '\t') ||
      !std::getline(s, lra, '\t') || !std::getline(s, tp, '\t') || !std::getline(s, sciezka))
    return std::nullopt;
  // Size and time are compared as the texts to_string makes, the same way Zapisz writes them.
  if (sciezka != k->Sciezka || rozmiar != std::to_string(k->Rozmiar) || czas != std::to_string(k->Czas))
    return std::nullopt;
  Glosnosc g;
  char* end = nullptr;
  g.Zintegrowana = std::strtod(i.c_str(), &end);
  // strtod leaving end at the start means no number was read, so the entry is rejected.
  if (end == i.c_str()) return std::nullopt;
  g.Zakres = std::strtod(lra.c_str(), &end);
  if (end == lra.c_str()) return std::nullopt;
  g.SzczytRzeczywisty = std::strtod(tp.c_str(), &end);
  if (end == tp.c_str()) return std::nullopt;
  return g;
}

void PamiecGlosnosci::Zapisz(const std::string& path, const Glosnosc& g) const {
  const auto k = KluczPliku(path);
  if (!k) return;
  std::error_code ec;
  fs::create_directories(katalog_, ec);
  // A folder that cannot be made means nothing is written, silently.
  if (ec) return;
  const std::string line = "1\t" + std::to_string(k->Rozmiar) + '\t' + std::to_string(k->Czas) + '\t' +
                           Liczba(g.Zintegrowana) + '\t' + Liczba(g.Zakres) + '\t' + Liczba(g.SzczytRzeczywisty) +
                           '\t' + k->Sciezka + '\n';
  (void)WriteFileSafely(PlikWpisu(path), line);
}

// If ZmierzGlosnosc throws, Zapisz is never reached, so nothing is kept; zPamieci may be null.
Glosnosc PamiecGlosnosci::Pobierz(const std::string& path, const std::atomic<bool>* przerwij, bool* zPamieci) const {
  if (auto g = Odczytaj(path)) {
    if (zPamieci) *zPamieci = true;
    return *g;
  }
  if (zPamieci) *zPamieci = false;
  const Glosnosc g = ZmierzGlosnosc(path, przerwij);
  Zapisz(path, g);
  return g;
}

}  // namespace pelorix
