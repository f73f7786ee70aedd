#pragma once
// Loudness measurements kept in the user's cache folder
// ($XDG_CACHE_HOME/pelorix/glosnosc, else ~/.cache/pelorix/glosnosc), never
// in the station's folders: one small file per recording, keyed by the
// recording's full path, size and modification time, so each file is
// measured once and again only after it changes.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "recordings/Glosnosc.h"

namespace pelorix {

namespace fs = std::filesystem;

// The cache folder of loudness measurements (not created here).
fs::path KatalogPamieciGlosnosci();

class PamiecGlosnosci {
 public:
  explicit PamiecGlosnosci(fs::path katalog = KatalogPamieciGlosnosci()) : katalog_(std::move(katalog)) {}

  // The measurement kept for the recording as it is now on disk; nothing
  // when there is none, or when the file changed since.
  std::optional<Glosnosc> Odczytaj(const std::string& path) const;
  // Keeps a measurement of the recording as it is now on disk. A cache that
  // cannot be written is passed over (the next run measures again).
  void Zapisz(const std::string& path, const Glosnosc& g) const;
  // The kept measurement, or one made now and kept. Raises what measuring
  // raises. zPamieci tells which it was.
  Glosnosc Pobierz(const std::string& path, const std::atomic<bool>* przerwij = nullptr,
                   bool* zPamieci = nullptr) const;

  const fs::path& Katalog() const { return katalog_; }
  // The cache file of a recording.
  fs::path PlikWpisu(const std::string& path) const;

 private:
  fs::path katalog_;
};

}  // namespace pelorix
