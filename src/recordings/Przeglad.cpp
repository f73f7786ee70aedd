/*
 * Supplies waveform overviews for recordings. An .OBW beside the recording is found by its exact
 * name, or case-insensitively through cached folder listings, and read past its header. Otherwise
 * the overview is computed from the audio as one peak byte per 10 ms. PamiecPrzegladow keeps
 * recent overviews in a least-recently-used list under a byte cap. PrzegladyNagran runs two
 * threads: Szukaj tries the .OBW and the memory cache and hands misses to Licz, which computes.
 * Answers are posted to the clock's thread and dropped there if the object died or the request's
 * generation is stale.
 */
#include "recordings/Przeglad.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "audio/AudioFileReader.h"
#include "core/ClockPort.h"
#include "core/Text.h"

namespace pelorix {

namespace fs = std::filesystem;

// A listing error stops the walk; whatever was gathered so far is returned, possibly nothing.
std::vector<fs::path> ObwyFolderow::ListaFolderu(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  return entries;
}

std::optional<fs::path> ObwyFolderow::Znajdz(const fs::path& folder, const std::string& upperName) {
  // The time is taken before the listing: a change made while listing moves
  // it past the one kept, and the next lookup lists again.
  std::error_code ec;
  const fs::file_time_type zmiana = fs::last_write_time(folder, ec);
  if (ec) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto it = foldery_.find(folder.string());
  // Listed again when the folder is new here or its modification time differs from the one kept.
  if (it == foldery_.end() || it->second.Zmiana != zmiana) {
    // At 256 folders the whole map is cleared rather than one entry evicted.
    if (foldery_.size() >= 256) foldery_.clear();
    Folder lista{zmiana, {}};
    for (const fs::path& e : lister_(folder)) {
      std::string name = UpperAscii(e.filename().string());
      // Only names longer than ".OBW" are keyed, upper-cased ("a.obw" becomes "A.OBW"); of two
      // names differing only in case, the first listed wins.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".OBW") == 0) lista.Pliki.emplace(std::move(name), e);
    }
    it = foldery_.insert_or_assign(folder.string(), std::move(lista)).first;
  }
  const auto found = it->second.Pliki.find(upperName);
  if (found == it->second.Pliki.end()) return std::nullopt;
  return found->second;
}

// Clears under the lock so no listing from the old lister survives; the swap hands the old one
// back.
ObwyFolderow::Lister ObwyFolderow::UstawLister(Lister lister) {
  std::lock_guard lock(mutex_);
  foldery_.clear();
  std::swap(lister_, lister);
  return lister;
}

ObwyFolderow& ObwyFolderow::Wspolne() {
  static ObwyFolderow foldery;
  return foldery;
}

std::optional<fs::path> PlikObw(const fs::path& recording, ObwyFolderow& foldery) {
  fs::path exact = recording;
  exact.replace_extension(".OBW");
  std::error_code ec;
  // The exact name needs no listing; an error reads as not a file.
  if (fs::is_regular_file(exact, ec)) return exact;
  // Station folders copied from Windows hold names in any letter case.
  const auto found = foldery.Znajdz(recording.parent_path(), UpperAscii(recording.stem().string()) + ".OBW");
  // Checked again because a cached listing may name a file since removed.
  if (found && fs::is_regular_file(*found, ec)) return found;
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> CzytajObw(const fs::path& obw) {
  std::ifstream f(obw, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<char> all(kMaksBajtowObw);
  f.read(all.data(), static_cast<std::streamsize>(all.size()));
  if (f.bad()) return std::nullopt;
  const auto got = static_cast<size_t>(f.gcount());
  std::vector<uint8_t> bytes;
  // A file of 128 bytes or fewer gives an empty vector, not nothing; a 1128-byte file gives 1000
  // bytes.
  if (got > kNaglowekObw) bytes.assign(all.begin() + kNaglowekObw, all.begin() + static_cast<std::ptrdiff_t>(got));
  return bytes;
}

std::vector<uint8_t> ObliczPrzeglad(const std::string& path, const std::atomic<bool>* stop) {
  TAudioFileReader reader(path);
  const WaveFormat fmt = reader.Format();
  // At least one channel, so the buffer and the span loop never work with zero.
  const int ch = std::max<int>(1, fmt.Channels);
  const int64_t rate = fmt.SamplesPerSec;
  const bool eightBit = fmt.BitsPerSample == 8;
  constexpr uint32_t kRamek = 32768;
  std::vector<int16_t> buffer(static_cast<size_t>(kRamek) * ch);
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(reader.Duration() / (kJednostekNaMs * kMsNaBajtPrzegladu) + 2));

  int64_t frame = 0;  // the next frame's number
  // Span 0 ends before frame rate/100, e.g. 441 at 44100 Hz.
  int64_t spanEnd = rate / 100;
  int32_t peak = 0;
  for (;;) {
    if (stop && stop->load(std::memory_order_relaxed)) return {};
    // 8-bit samples are asked for only as many as the buffer holds widened.
    const size_t room = eightBit ? buffer.size() : buffer.size() * sizeof(int16_t);
    const uint32_t bytes = reader.Read(buffer.data(), static_cast<uint32_t>(room));
    if (bytes == 0) break;
    // Whole frames only; BlockAlign is the bytes of one frame.
    const int64_t frames = bytes / fmt.BlockAlign;
    if (eightBit) {
      // Unsigned 8-bit samples, widened in place from the end.
      const auto* u = reinterpret_cast<const uint8_t*>(buffer.data());
      // Going from the end, each int16 written at bytes 2i and 2i+1 never covers a source byte
      // still unread. 0 becomes -32768, 255 becomes 32512.
      for (int64_t i = frames * ch - 1; i >= 0; --i) buffer[i] = static_cast<int16_t>((u[i] - 128) * 256);
    }
    int64_t i = 0;
    while (i < frames) {
      // A span can cross Read calls, so its running peak carries over in peak.
      const int64_t n = std::min(frames - i, spanEnd - frame);
      const int16_t* s = buffer.data() + i * ch;
      int32_t m = peak;
      for (int64_t k = 0; k < n * ch; ++k) {
        // Taken in int32, so -32768 becomes 32768, the top of WartoscPrzegladu's range.
        const int32_t v = s[k] < 0 ? -int32_t{s[k]} : int32_t{s[k]};
        m = v > m ? v : m;
      }
      peak = m;
      i += n;
      frame += n;
      if (frame == spanEnd) {
        out.push_back(WartoscPrzegladu(peak));
        peak = 0;
        // Recomputed from the count so spans do not drift: at 22050 Hz span 0 ends at 220, span 1
        // at 441.
        spanEnd = (static_cast<int64_t>(out.size()) + 1) * rate / 100;
      }
    }
  }
  // The last span, shorter than 10 ms.
  if (frame > static_cast<int64_t>(out.size()) * rate / 100) out.push_back(WartoscPrzegladu(peak));
  return out;
}

std::string TrescObw(const std::vector<uint8_t>& bajty) {
  std::string s(kNaglowekObw, '\0');
  s.replace(0, 3, "OBW");
  s.append(bajty.begin(), bajty.end());
  return s;
}

// Path, size and modification time joined by newlines; a file that cannot be stat-ed has no key,
// so lookups miss and Dodaj skips it.
std::optional<std::string> PamiecPrzegladow::Klucz(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return path.string() + '\n' + std::to_string(st.st_size) + '\n' + std::to_string(st.st_mtim.tv_sec) + '.' +
         std::to_string(st.st_mtim.tv_nsec);
}

std::shared_ptr<const std::vector<uint8_t>> PamiecPrzegladow::Znajdz(const fs::path& path) {
  const auto key = Klucz(path);
  if (!key) return nullptr;
  std::lock_guard lock(mutex_);
  for (auto it = wpisy_.begin(); it != wpisy_.end(); ++it) {
    if (it->Klucz == *key) {
      // A hit is moved to the front by splice, keeping the list in order of last use.
      wpisy_.splice(wpisy_.begin(), wpisy_, it);
      return wpisy_.front().Bajty;
    }
  }
  return nullptr;
}

void PamiecPrzegladow::Dodaj(const fs::path& path, std::shared_ptr<const std::vector<uint8_t>> bajty) {
  const auto key = Klucz(path);
  // An overview larger than the whole cap is never kept.
  if (!key || !bajty || bajty->size() > maks_) return;
  std::lock_guard lock(mutex_);
  for (auto it = wpisy_.begin(); it != wpisy_.end(); ++it) {
    if (it->Klucz == *key) {
      // Replacing the same key first takes its old bytes out of the count.
      bajtow_ -= it->Bajty->size();
      wpisy_.erase(it);
      break;
    }
  }
  bajtow_ += bajty->size();
  wpisy_.push_front({*key, std::move(bajty)});
  // Drops from the back, the least recently used, until the total fits the cap.
  while (bajtow_ > maks_ && !wpisy_.empty()) {
    bajtow_ -= wpisy_.back().Bajty->size();
    wpisy_.pop_back();
  }
}

size_t PamiecPrzegladow::Bajtow() const {
  std::lock_guard lock(mutex_);
  return bajtow_;
}

size_t PamiecPrzegladow::Liczba() const {
  std::lock_guard lock(mutex_);
  return wpisy_.size();
}

PamiecPrzegladow& PamiecPrzegladow::Wspolna() {
  static PamiecPrzegladow pamiec;
  return pamiec;
}

PrzegladyNagran::PrzegladyNagran(ClockPort& clock, PamiecPrzegladow& pamiec)
    : clock_(clock), pamiec_(pamiec), zywy_(std::make_shared<std::atomic<bool>>(true)) {}

// zywy_ goes false first, so answers already posted skip their receivers; przerwij_ stops a
// running computation before the joins.
PrzegladyNagran::~PrzegladyNagran() {
  *zywy_ = false;
  {
    std::lock_guard lock(mutex_);
    koniec_ = true;
    doSzukania_.clear();
    doLiczenia_.clear();
  }
  przerwij_ = true;
  cvSzukania_.notify_all();
  cvLiczenia_.notify_all();
  if (szukajacy_.joinable()) szukajacy_.join();
  if (liczacy_.joinable()) liczacy_.join();
}

void PrzegladyNagran::Zadaj(const fs::path& recording, Odbiorca odbiorca) {
  {
    std::lock_guard lock(mutex_);
    // Each request carries the current generation, which Oddaj checks before answering.
    doSzukania_.push_back({recording, std::move(odbiorca), pokolenie_});
    ++wToku_;
  }
  // Both workers start together on the first request.
  if (!szukajacy_.joinable()) {
    szukajacy_ = std::thread([this] { Szukaj(); });
    liczacy_ = std::thread([this] { Licz(); });
  }
  cvSzukania_.notify_one();
}

void PrzegladyNagran::Anuluj() {
  std::lock_guard lock(mutex_);
  ++pokolenie_;
  // Only queued requests are subtracted; the ones a worker holds are counted down by that worker.
  wToku_ -= static_cast<int>(doSzukania_.size() + doLiczenia_.size());
  doSzukania_.clear();
  doLiczenia_.clear();
  przerwij_ = true;
}

bool PrzegladyNagran::Oczekuje() const { return wToku_.load() > 0; }

void PrzegladyNagran::Oddaj(Zadanie z, std::shared_ptr<const std::vector<uint8_t>> bajty) {
  auto alive = zywy_;
  clock_.Post([this, alive, z = std::move(z), bajty = std::move(bajty)] {
    // Checked on the clock's thread: a dropped object or a newer generation from Anuluj discards
    // the answer.
    if (!*alive || z.Pokolenie != pokolenie_) return;
    z.Komu(bajty);
  });
}

void PrzegladyNagran::Szukaj() {
  for (;;) {
    Zadanie z;
    {
      std::unique_lock lock(mutex_);
      cvSzukania_.wait(lock, [this] { return koniec_ || !doSzukania_.empty(); });
      if (koniec_) return;
      z = std::move(doSzukania_.front());
      doSzukania_.pop_front();
    }
    std::shared_ptr<const std::vector<uint8_t>> found;
    try {
      // The .OBW wins over a remembered overview; an .OBW read fresh is not added to memory.
      if (const auto obw = PlikObw(z.Sciezka))
        if (auto bytes = CzytajObw(*obw)) found = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
      if (!found) found = pamiec_.Znajdz(z.Sciezka);
    } catch (const std::exception&) {
      // A folder that cannot be read has no .OBW: the audio decides.
    }
    if (found) {
      Oddaj(std::move(z), std::move(found));
      // Counted down after the answer is posted, so a caller that waits for
      // Oczekuje to turn false finds the answer there.
      --wToku_;
      continue;
    }
    std::lock_guard lock(mutex_);
    if (koniec_) return;
    // A request cancelled during the lookup is counted down here instead of being computed.
    if (z.Pokolenie != pokolenie_) {
      --wToku_;  // cancelled while being looked for
      continue;
    }
    doLiczenia_.push_back(std::move(z));
    cvLiczenia_.notify_one();
  }
}

void PrzegladyNagran::Licz() {
  for (;;) {
    Zadanie z;
    {
      std::unique_lock lock(mutex_);
      cvLiczenia_.wait(lock, [this] { return koniec_ || !doLiczenia_.empty(); });
      if (koniec_) return;
      z = std::move(doLiczenia_.front());
      doLiczenia_.pop_front();
      // Reset under the lock, so an earlier Anuluj does not stop this computation, while one after
      // the pop does.
      przerwij_ = false;
    }
    std::shared_ptr<const std::vector<uint8_t>> result;
    try {
      auto bytes = ObliczPrzeglad(z.Sciezka.string(), &przerwij_);
      // A stopped computation is neither remembered nor delivered.
      if (!przerwij_) {
        result = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        pamiec_.Dodaj(z.Sciezka, result);
      }
    } catch (const std::exception&) {
      // A recording that cannot be decoded has no overview: the views keep
      // their envelope fill.
    }
    // After an exception result stays null and the receiver is still answered with nothing, unless
    // the computation was stopped.
    if (!przerwij_.load()) Oddaj(std::move(z), std::move(result));
    --wToku_;
  }
}

}  // namespace pelorix
