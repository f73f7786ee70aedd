/*
 * Computes pixel geometry for the drawn controls from plain numbers, with no state. It places
 * 1-based grid columns and rows, fits a text into a field by pixel width, gives each digit's lit
 * segments and each segment's three lines, and finds how much of a progress bar is filled.
 */
#include "ui/KitGeometry.h"

#include <algorithm>

namespace pelorix {

// Column 1 maps to 0 and column 3 to 16.
int32_t SiatkaX(float x) { return static_cast<int32_t>((static_cast<double>(x) - 1.0) * 8.0); }

int32_t SiatkaY(float y) {
  // The row unit is the 32-bit float 4.8, multiplied in double precision,
  // so whole rows land on whole pixels.
  constexpr float kRow = 4.8f;
  // Row 1 maps to 4, row 2 to 23 (19.2 + 4 truncated) and row 6 to 100 (96 + 4).
  return static_cast<int32_t>((static_cast<double>(y) - 1.0) * 4.0 * static_cast<double>(kRow) + 8.0 / 2.0);
}

std::string DopasujTekst(const std::string& text, int32_t left, int32_t right, Dopasowanie how,
                         const std::function<int(const std::string&)>& width) {
  // 8 pixels of the field are margin; n counts 8-pixel characters. A field from 0 to 88 gives
  // avail 80 and n 10.
  const int32_t avail = right - left - 8;
  int32_t n = avail / 8;
  std::string out = text;
  if (how == Dopasowanie::TrzyKropki) {
    if (width(text) > avail) {
      n = std::max(n, 1);
      // k characters are kept from each end around "...". With n 10 and a 20-character text, k is
      // 3 and the result is the first 3, "..." and the last 3, 9 characters in all.
      const int32_t k = (n - 3) / 2;
      if (n < static_cast<int32_t>(text.size())) {
        const std::string head = k > 0 ? text.substr(0, k) : std::string();
        const std::string tail = k > 0 ? text.substr(text.size() - std::min<size_t>(k, text.size())) : std::string();
        out = head + "..." + tail;
      }
    }
    // A field narrower than 8 pixels shows nothing in this style.
    if (right - left < 8) out.clear();
    return out;
  }
  if (how == Dopasowanie::ObcieteCentr) n = std::max(n, 1);
  if (width(text) > avail) {
    // n - 1 characters plus the '>' marker make n characters. For n 10 that is 9 characters and
    // '>'.
    if (n > 0) out = text.substr(0, std::min<size_t>(static_cast<size_t>(n - 1), text.size()));
    out += '>';
  }
  // Only the centred style blanks a field narrower than 8 pixels.
  if (how == Dopasowanie::ObcieteCentr && right - left < 8) out.clear();
  return out;
}

uint8_t SegmentyCyfry(char digit) {
  switch (digit) {
    case '0': return 0x77;
    case '1': return 0x24;
    case '2': return 0x5D;
    case '3': return 0x6D;
    case '4': return 0x2E;
    case '5': return 0x6B;
    case '6': return 0x7B;
    case '7': return 0x25;
    case '8': return 0x7F;
    case '9': return 0x6F;
    case '-': return 0x08;
    // Any other character lights no segment and so draws blank.
    default: return 0;
  }
}

void LinieSegmentu(uint8_t segment, int32_t x, int32_t y, int32_t width, int32_t height, Linia out[3]) {
  // h splits the box. Upper verticals end above y + h, lower ones start below it, and the middle
  // bar's lines sit at y + h - 1, y + h and y + h + 1.
  const int32_t r = x + width, b = y + height, h = height / 2;
  switch (segment) {
    case 1:
      out[0] = {x + 1, y, r - 1, y};
      out[1] = {x + 2, y + 1, r - 2, y + 1};
      out[2] = {x + 3, y + 2, r - 3, y + 2};
      break;
    case 2:
      out[0] = {x, y + 1, x, y + h - 1};
      out[1] = {x + 1, y + 2, x + 1, y + h - 2};
      out[2] = {x + 2, y + 3, x + 2, y + h - 3};
      break;
    case 4:
      out[0] = {r, y + 1, r, y + h - 1};
      out[1] = {r - 1, y + 2, r - 1, y + h - 2};
      out[2] = {r - 2, y + 3, r - 2, y + h - 3};
      break;
    case 8:
      out[0] = {x + 2, y + h - 1, r - 2, y + h - 1};
      out[1] = {x + 1, y + h, r - 1, y + h};
      out[2] = {x + 2, y + h + 1, r - 2, y + h + 1};
      break;
    case 16:
      out[0] = {x, y + h + 1, x, b - 1};
      out[1] = {x + 1, y + h + 2, x + 1, b - 2};
      out[2] = {x + 2, y + h + 3, x + 2, b - 3};
      break;
    case 32:
      out[0] = {r, y + h + 1, r, b - 1};
      out[1] = {r - 1, y + h + 2, r - 1, b - 2};
      out[2] = {r - 2, y + h + 3, r - 2, b - 3};
      break;
    // Every value that is not one of the six bits above draws the bottom bar, so callers pass one
    // segment bit at a time.
    default:  // 64, bottom
      out[0] = {x + 3, b - 2, r - 3, b - 2};
      out[1] = {x + 2, b - 1, r - 2, b - 1};
      out[2] = {x + 1, b, r - 1, b};
      break;
  }
}

int32_t PasekPodzial(const Prostokat& inner, int64_t total, int64_t part) {
  const int32_t m = inner.Right - inner.Left - 1;
  // A total of 0 counts as complete. Example: Right - Left = 101 gives m 100, and total 200 with
  // part 50 gives 25. The product is taken in 64 bits before dividing.
  int64_t n = total != 0 ? static_cast<int64_t>(m) * part / total : m;
  // The result is held in 1..m. Zero progress gives 1, which by the header's rule marks no column
  // done.
  n = std::max<int64_t>(n, 1);
  n = std::min<int64_t>(n, m);
  return static_cast<int32_t>(n);
}

}  // namespace pelorix
