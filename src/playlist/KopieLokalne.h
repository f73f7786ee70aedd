#pragma once
// Copies of a list's recordings (and of their side files) from the network
// disk to the local disk, each only when it is missing locally or differs
// from its network copy.
#include <string>
#include <vector>

namespace pelorix {

class DriveMap;
class Program;

// The same path with its drive letter L replaced by L - "C" + katSiecStart.
std::string SieciowyOdpowiednik(const std::string& sciezka, char katSiecStart);

// True when both files can be opened, have the same number of whole
// 128-byte blocks and the same time stamp at two-second resolution.
bool PorownajZbiory(const DriveMap& dyski, const std::string& a, const std::string& b);

// After a list was read, when CzyKopiowac is on.
void KopiujNagraniaNaDyskLokalny(Program& p);
// After a timelist was read: the addresses of its elements.
void KopiujTimelisteNaDyskLokalny(Program& p, const std::vector<std::string>& adresy);

}  // namespace pelorix
