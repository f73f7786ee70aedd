// The singles set (.SIN), timelist (.LST) and profile (.PRO) readers: the
// input read as each of the three, saved, read back and saved again gives
// the same bytes; what is read stays within the files' limits.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFile.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
#include "station/Profil.h"

namespace {

using namespace pelorix;

// Reads the input as a singles set, skipping it if the read fails. The saved text must read back
// as a full set of kSingliWZestawie entries, even when the first read found fewer, and must save
// again to the same bytes.
void Singles(fuzz::FuzzFile& file, const std::filesystem::path& input) {
  ZestawSingli first;
  int read = 0;
  if (CzytajPlikSingli(input, first, &read) != 0) return;
  if (read < 0 || read > kSingliWZestawie) std::abort();
  const std::string saved = TekstPlikuSingli(first);
  const auto& back = file.Put(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  ZestawSingli second;
  if (CzytajPlikSingli(back, second, &read) != 0 || read != kSingliWZestawie) std::abort();
  if (TekstPlikuSingli(second) != saved) std::abort();
}

// Skips the input when the read sets Blad. The saved list must read back with the same number of
// elements, without setting Obcieta, and must save again to the same text.
void Timelist(fuzz::FuzzFile& file, const std::filesystem::path& input) {
  const OdczytTListy first = CzytajPlikTListy(input);
  if (first.Blad != 0) return;
  if (first.Elementy.size() > static_cast<size_t>(kMaxElementowTListy)) std::abort();
  const std::string saved = TekstPlikuTListy(first.Elementy);
  const auto& back = file.Put(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  const OdczytTListy second = CzytajPlikTListy(back);
  if (second.Blad != 0 || second.Obcieta || second.Elementy.size() != first.Elementy.size()) std::abort();
  if (TekstPlikuTListy(second.Elementy) != saved) std::abort();
}

// Only a profile that reads without error is saved. Reading the saved text must succeed and give
// the same text when saved again.
void Profile(fuzz::FuzzFile& file, const std::filesystem::path& input) {
  Profil first;
  if (CzytajProfil(input, first) != 0) return;
  const std::string saved = TekstProfilu(first);
  const auto& back = file.Put(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  Profil second;
  if (CzytajProfil(back, second) != 0) std::abort();
  if (TekstProfilu(second) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzFile input, saved;
  // The saved text goes into a second in-memory file, so the input stays unchanged for all three
  // readers.
  const std::filesystem::path& file = input.Put(data, size);
  Singles(saved, file);
  Timelist(saved, file);
  Profile(saved, file);
  return 0;
}
