#pragma once
// The commercial lists (.LST): two-line entries merged into the ad-block
// markers ("Reklama o hh:mm") of the playlist just read.
#include <string>

namespace pelorix {

class Program;

// Merges KatLista1\NAME.LST (and, with CzyLista2LST, KatLista2\NAME.LST)
// for the playlist file at the logical path; then removes the markers no
// commercial filled and assigns descriptions.
void WczytajListyReklam(Program& p, const std::string& plikListy);

}  // namespace pelorix
