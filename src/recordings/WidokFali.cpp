/*
 * Computes, without painting, the pixel columns of a waveform view: the fade envelope's gain at
 * each pixel from its four points, and for every pixel from time 0 to the end, clipped to the
 * view, a height taken from the overview bytes or, past them, from the envelope alone.
 */
#include "recordings/WidokFali.h"

#include <algorithm>
#include <cmath>

namespace pelorix {

double WartoscObwiedni(const WidokFali& v, const Obwiednia& o, int x) {
  const int ns = v.X(o.NewStart), fi = v.X(o.FadeIn), fo = v.X(o.FadeOut), ne = v.X(o.NewEnd);
  if (x < ns || x > ne) return 0.0;
  // Linear ramps in pixels: ns 10 and fi 20 give 0.5 at x 15; a ramp of zero width counts as full
  // gain.
  if (x < fi) return fi == ns ? 1.0 : static_cast<double>(x - ns) / (fi - ns);
  if (x > fo) return ne == fo ? 1.0 : static_cast<double>(ne - x) / (ne - fo);
  return 1.0;
}

std::vector<KolumnaFali> KolumnyFali(const WidokFali& v, const Obwiednia& o, int64_t total,
                                     const std::vector<uint8_t>* przeglad) {
  std::vector<KolumnaFali> out;
  const int left = v.X(0), right = v.X(total);
  const int from = std::max(left, 0), to = std::min(right, v.Width - 1);
  if (to < from) return out;
  out.reserve(static_cast<size_t>(to - from + 1));
  const int ns = v.X(o.NewStart), ne = v.X(o.NewEnd);
  for (int x = from; x <= to; ++x) {
    KolumnaFali k;
    k.X = x;
    k.Srebrna = x < ns || x > ne;
    const double e = WartoscObwiedni(v, o, x);
    const int64_t c = x - left + 1;  // the paint box's column, from 1
    // Column c reads overview byte c x Step, counted from 1; with Step 4 the first column reads
    // index 3.
    const int64_t byte = c * v.Step;
    if (przeglad && byte >= 1 && byte <= static_cast<int64_t>(przeglad->size())) {
      // A byte of 255 gives 255/262 of the height times the gain.
      k.Wysokosc = static_cast<int>(std::lround(v.Height / 262.0 * e * (*przeglad)[static_cast<size_t>(byte - 1)]));
    } else {
      k.Obwiednia = true;
      k.Wysokosc = static_cast<int>(std::lround(v.Height * e));
    }
    out.push_back(k);
  }
  return out;
}

}  // namespace pelorix
