// pelorix loudness FILE... [--tsv] [--target LUFS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ostream>

#include "app/Commands.h"
#include "recordings/PamiecGlosnosci.h"

namespace pelorix {
namespace {

// One decimal place, with an explicit sign when znak is set. Infinities print as words, and a
// value such as -0.02 prints as "0.0".
std::string Wartosc(double v, bool znak = false) {
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (std::abs(v) < 0.05) v = 0.0;  // no "-0.0"
  char buf[32];
  std::snprintf(buf, sizeof buf, znak ? "%+.1f" : "%.1f", v);
  return buf;
}

}  // namespace

int LoudnessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  bool tsv = false;
  // The target is -23 LUFS unless --target gives another value.
  double cel = -23.0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tsv") {
      tsv = true;
    } else if (args[i] == "--target" && i + 1 < args.size()) {
      char* end = nullptr;
      const std::string& t = args[++i];
      cel = std::strtod(t.c_str(), &end);
      // end must reach the terminator, so "-16dB" is refused. Empty text is checked separately
      // because strtod would read it as 0, which is in range.
      if (t.empty() || *end != '\0' || !std::isfinite(cel) || cel < -70.0 || cel > 0.0) {
        err << "pelorix loudness: the target is a loudness in LUFS from -70 to 0, not \"" << t << "\"\n";
        return 2;
      }
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "pelorix loudness: unknown argument \"" << args[i] << "\"\n";
      return 2;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    err << "pelorix loudness: usage: pelorix loudness FILE... [--tsv] [--target LUFS]\n";
    return 2;
  }
  const PamiecGlosnosci pamiec;
  int status = 0;
  for (const std::string& f : files) {
    Glosnosc g;
    try {
      // A failed measurement is reported with its file name, sets status 1, and the loop moves on
      // to the next file.
      g = pamiec.Pobierz(f);
    } catch (const std::exception& e) {
      err << "pelorix loudness: cannot measure " << f << ": " << e.what() << '\n';
      status = 1;
      continue;
    }
    // The gain, in dB, that WzmocnienieDoCelu computes for the measured loudness and the target.
    // It is printed with an explicit sign.
    const double wzm = WzmocnienieDoCelu(g, cel);
    if (tsv) {
      // TSV columns are file, integrated loudness, range, true peak and gain. The target itself is
      // not repeated there.
      out << f << '\t' << Wartosc(g.Zintegrowana) << '\t' << Wartosc(g.Zakres) << '\t'
          << Wartosc(g.SzczytRzeczywisty) << '\t' << Wartosc(wzm, true) << '\n';
    } else {
      out << f << ": " << Wartosc(g.Zintegrowana) << " LUFS, range " << Wartosc(g.Zakres) << " LU, true peak "
          << Wartosc(g.SzczytRzeczywisty) << " dBTP, gain to " << Wartosc(cel) << " LUFS " << Wartosc(wzm, true)
          << " dB\n";
    }
  }
  return status;
}

}  // namespace pelorix
