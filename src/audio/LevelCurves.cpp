/*
 * Keeps levels within [-10000, 0], turns the Poziom0 setting into a music level, and gives the
 * linear fade curve, clamped the same way.
 */
#include "audio/LevelCurves.h"

#include <algorithm>

namespace pelorix {

int32_t OgraniczPoziom(int64_t level) {
  return static_cast<int32_t>(std::clamp<int64_t>(level, kPoziomCisza, kPoziomPelny));
}

int32_t PoziomMuzyki(int poziom0Db) {
  if (poziom0Db < -10 || poziom0Db > 0) return 0;
  return poziom0Db * 100;
}

int32_t PoziomZaniku(Zanik kind, int64_t t, int64_t from, int64_t to, int32_t M) {
  if (t < from || t >= to) return OgraniczPoziom(M);
  const double span = static_cast<double>(to - from);
  // trunc toward zero, as the conversion to an integer does
  const double slope = kind == Zanik::Narastanie ? 5000.1 : -5000.1;
  const auto part = span == 0 ? 0 : static_cast<int64_t>(static_cast<double>(t - from) * slope / span);
  // With M = -300, a fade-in gives -5301 at t = from and, halfway, part 2500, so -2801.
  const int64_t level = kind == Zanik::Narastanie ? part + M - 5001 : part + M;
  return OgraniczPoziom(level);
}

}  // namespace pelorix
