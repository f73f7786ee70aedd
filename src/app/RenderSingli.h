#pragma once
// The render's singles, timelist and keys: "--singles SET.SIN" loads set 1,
// "--timelist T.LST" loads the timelist with synchronous mode on, and
// "--press hh:mm:ss=KEY" presses a console key through the console's own
// dispatcher when the on-air clock reaches that time; KEY may also be
// STOP1, STOP2, FOUT1 or FOUT2, a click on that button of player 1's or
// player 2's panel.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pelorix {

class Program;
class Silnik;

struct OpcjeSingliRenderu {
  std::string Single, TLista;
  struct Klawisz {
    int32_t Czas = 0;  // on-air time, ms since midnight
    uint16_t Kod = 0;
    uint16_t Komenda = 0;  // a player panel's button (STOP, FOut) instead of a key
    std::string Nazwa;
  };
  std::vector<Klawisz> Klawisze;

  // Takes the option at args[i] with its value: 1 when taken (i moved to the
  // value), 0 when the option is not one of these, -1 when its value is
  // wrong (the message written to err).
  int Opcja(const std::vector<std::string>& args, size_t& i, std::ostream& err);
  bool Puste() const { return Single.empty() && TLista.empty() && Klawisze.empty(); }
};

class RenderSingli {
 public:
  RenderSingli(Program& p, Silnik& s, OpcjeSingliRenderu opcje);
  ~RenderSingli();
  RenderSingli(const RenderSingli&) = delete;
  RenderSingli& operator=(const RenderSingli&) = delete;

  // Reads the set and the timelist; false (with the message on err) when a
  // file cannot be read.
  bool Przygotuj(std::ostream& err);
  // Something is still to come: a key not yet pressed, a timed timelist
  // element waiting, a group or a sequence running.
  bool CosCzeka() const;

 private:
  struct Stan;
  std::unique_ptr<Stan> stan_;
};

}  // namespace pelorix
