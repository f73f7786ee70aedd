#pragma once
// Which item's title the stream carries: the one started last among the
// players still on air. A single or a timelist element takes the title
// while it plays; when it stops, the title goes back to the item still on
// air beneath it.
#include <array>
#include <cstdint>
#include <string>

namespace pelorix {

// "Performer - Title" from an item's texts (UTF-8); either alone when the
// other is empty, and the identifier when both are.
std::string TekstTytulu(const std::string& wykonawca, const std::string& tytul, const std::string& identyfikator);

class TytulAnteny {
 public:
  // Player n (1..4) starts an item with that title. True: the stream's
  // title changes.
  bool Start(int n, const std::string& tytul);
  // Player n stops. True: the title changes to Obecny().
  bool Stop(int n);
  // The title on air now (empty before the first start).
  const std::string& Obecny() const { return obecny_; }

 private:
  struct Gracz {
    std::string Tytul;
    uint64_t Kolejnosc = 0;  // 0: not on air
  };
  bool Wybierz();
  std::array<Gracz, 5> gracze_{};
  uint64_t licznik_ = 0;
  std::string obecny_;
};

}  // namespace pelorix
