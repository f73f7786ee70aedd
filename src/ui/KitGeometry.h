#pragma once
// Geometry of the custom-drawn windows: rectangles, the design coordinates
// scaled to the window, the character grid, and the fitting of texts into
// sunken fields.
#include <cstdint>
#include <functional>
#include <string>

namespace pelorix {

// Left, Top, Right, Bottom. For the kit's fields the rectangle names the
// pixels it encloses inclusively.
struct Prostokat {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Prostokat&) const = default;
  // Edges included.
  bool Zawiera(int32_t x, int32_t y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
  Prostokat Wciety(int32_t d) const { return {Left + d, Top + d, Right - d, Bottom - d}; }
};

inline Prostokat ProstokatXY(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {x1, y1, x2, y2}; }
inline Prostokat ProstokatWH(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

// The two scale factors of the main window's 648 x 507 design surface,
// held as 32-bit floats; conversions truncate toward zero.
struct SkalaEkranu {
  float X = 1.0f;
  float Y = 1.0f;

  void Ustaw(int width, int height) {
    X = static_cast<float>(width) / 648.0f;
    Y = static_cast<float>(height) / 507.0f;
  }
  int32_t SkalaX(double v) const { return static_cast<int32_t>(v * static_cast<double>(X)); }
  int32_t SkalaY(double v) const { return static_cast<int32_t>(v * static_cast<double>(Y)); }
  Prostokat ProstokatSkala(double x1, double y1, double x2, double y2) const {
    return {SkalaX(x1), SkalaY(y1), SkalaX(x2), SkalaY(y2)};
  }
  Prostokat ProstokatSkalaWH(double x, double y, double w, double h) const {
    return {SkalaX(x), SkalaY(y), SkalaX(x + w), SkalaY(y + h)};
  }
};

// The character grid: columns 8 pixels wide, rows 19.2 pixels high with a
// 4-pixel offset, counted from 1.
int32_t SiatkaX(float x);
int32_t SiatkaY(float y);

// The ways a text is fitted into a sunken field (PiszPoleWklesle…E).
enum class Dopasowanie { Obciete, ObcieteCentr, TrzyKropki };

// The text that fits into a field from left to right, given the width in
// pixels the font gives a text.
std::string DopasujTekst(const std::string& text, int32_t left, int32_t right, Dopasowanie how,
                         const std::function<int(const std::string&)>& width);

// The seven segments lit for a digit (bit 1 top, 2 upper left, 4 upper
// right, 8 middle, 16 lower left, 32 lower right, 64 bottom).
uint8_t SegmentyCyfry(char digit);

// A line of a seven-segment digit, end point excluded.
struct Linia {
  int32_t X1, Y1, X2, Y2;
};
// The three lines of one segment (bit as above) in a box at (x, y).
void LinieSegmentu(uint8_t segment, int32_t x, int32_t y, int32_t width, int32_t height, Linia out[3]);

// The filled part of a progress bar: columns inner.Left + 1 .. Left + n - 1
// are done; n is returned.
int32_t PasekPodzial(const Prostokat& inner, int64_t total, int64_t part);

}  // namespace pelorix
