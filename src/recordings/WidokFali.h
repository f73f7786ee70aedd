#pragma once
// A waveform view: a strip of pixels showing a stretch of a recording, one
// pixel being 10 x Step ms, and what is drawn in it: the overview's bars
// scaled by the fade envelope, or the envelope's quadrilateral alone while
// there is no overview. Shared by the description dialog and the mix
// editor; the windows only paint what this computes.
#include <cstdint>
#include <vector>

namespace pelorix {

struct WidokFali {
  int64_t Offset = 0;  // ms at the left edge
  int Step = 1;        // 1..128; a pixel is 10 x Step ms
  int Width = 0;       // pixels
  int Height = 0;      // pixels

  static constexpr int kMinStep = 1;
  static constexpr int kMaxStep = 128;

  int64_t Span() const { return int64_t{Step} * Width * 10 + 1; }
  // x = (t - Offset) / (10 x Step), divided toward zero.
  int X(int64_t t) const { return static_cast<int>((t - Offset) / (int64_t{10} * Step)); }
  int64_t T(int x) const { return int64_t{x} * 10 * Step + Offset; }
  void ZoomPlus() { Step = Step / 2 < kMinStep ? kMinStep : Step / 2; }
  void ZoomMinus() { Step = Step * 2 > kMaxStep ? kMaxStep : Step * 2; }
};

// The four corners of the fade envelope (ms).
struct Obwiednia {
  int64_t NewStart = 0, FadeIn = 0, FadeOut = 0, NewEnd = 0;
};

// One column of a drawn view.
struct KolumnaFali {
  int X = 0;         // the panel's pixel
  // A bar: its half-height, mirrored around the middle. The envelope fill:
  // its height from the bottom edge.
  int Wysokosc = 0;
  bool Srebrna = false;    // before the new beginning or after the new end
  bool Obwiednia = false;  // no overview byte here: the envelope fill
};

// The envelope at column x of the view: 0 to 1 between the new-beginning and
// fade-in columns, 1 to 0 between the fade-out and new-end columns, 1
// elsewhere (0 outside the played part).
double WartoscObwiedni(const WidokFali& v, const Obwiednia& o, int x);

// The columns of the paint box (from the pixel of time 0 to that of total,
// clipped by the view) as bars: column c counted from 1 at the paint box's
// left edge shows overview byte c x Step (counted from 1), at half-height
// round(height / 262 x e x value). Where no byte exists (no overview, or a
// column past its end) the column is the envelope quadrilateral's fill:
// round(height x e) high from the bottom edge.
std::vector<KolumnaFali> KolumnyFali(const WidokFali& v, const Obwiednia& o, int64_t total,
                                     const std::vector<uint8_t>* przeglad);

}  // namespace pelorix
