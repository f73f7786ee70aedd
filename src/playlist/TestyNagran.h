#pragma once
// The presence test of a list just read: missing recordings are marked and
// reported, a report file can be written, missing side files of MPEG
// recordings created, and the items' durations corrected from the files.
#include <vector>

namespace pelorix {

class Program;

// zReklamami: commercials are tested too (".PRG" and ".MIX" lists).
void TestNagranListy(Program& p, bool zReklamami);

// Numbers of the tested items whose recording is missing, in list order.
std::vector<int> BrakujaceNagrania(const Program& p, bool zReklamami);

}  // namespace pelorix
