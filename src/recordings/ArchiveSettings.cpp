/*
 * Binds the archive settings fields to their keys through a KeyVisitor. ArchDni accepts only "0",
 * "1", "7" or "30" and falls back to "0". Three flags are read with ReadNumber, so unreadable text
 * becomes 0.
 */
#include "recordings/ArchiveSettings.h"


#include "core/Text.h"

namespace pelorix {
namespace {

// "A number": an unreadable text counts as 0.
std::function<void(const std::string&)> ReadNumber(int& value) {
  // The lambda holds a reference to value, so the settings object must outlive the visitor's use
  // of it.
  return [&value](const std::string& text) { value = ParseInt(text).value_or(0); };
}

}  // namespace

void UstawieniaArchiwum::Visit(KeyVisitor& v) {
  v.Custom(
      "ArchDni", nullptr,
      [this](const std::string& text) {
        ArchDni = text == "0" || text == "1" || text == "7" || text == "30" ? text : std::string("0");
      },
      [this] { return ArchDni; });
  v.Custom("CzyArchZmiany", nullptr, ReadNumber(CzyArchZmiany), [this] { return std::to_string(CzyArchZmiany); });
  v.Int("CzyArchBezOgr", nullptr, CzyArchBezOgr, 1, 1, 0);
  v.Custom("CzyBezOgrOpis", nullptr, ReadNumber(CzyBezOgrOpis), [this] { return std::to_string(CzyBezOgrOpis); });
  v.Int("CzyDoArch", nullptr, CzyDoArch, 1, 1, 0);
  v.Custom("CzyZarch", nullptr, ReadNumber(CzyZarch), [this] { return std::to_string(CzyZarch); });
}

}  // namespace pelorix
