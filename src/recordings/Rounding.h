#pragma once
// Rounding to the nearest whole number with halves to the even neighbour,
// the rounding the station's stored numbers were made with.
#include <cmath>
#include <cstdint>

namespace pelorix {

inline int64_t Zaokraglij(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int64_t>(std::nearbyint(x));
}

}  // namespace pelorix
