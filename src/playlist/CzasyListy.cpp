#include "playlist/CzasyListy.h"

#include <cstdio>

namespace pelorix {
namespace {

bool Cyfra(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most nine digits, leading spaces allowed; -1 when
// the text is empty or not a number.
int64_t Liczba(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty() || s.size() > 9) return -1;
  int64_t v = 0;
  for (char c : s) {
    if (!Cyfra(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Milliseconds: one or two digits are completed with zeros on the right.
int64_t Milisekundy(std::string_view s) {
  if (s.empty()) return 0;
  const int64_t v = Liczba(s);
  if (v < 0) return -1;
  if (s.size() == 1) return v * 100;
  if (s.size() == 2) return v * 10;
  return v;
}

std::string_view Kawalek(std::string_view s, size_t from, size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string_view();
}

int32_t Zloz(int64_t h, int64_t m, int64_t s, int64_t ms, int64_t maxMinut) {
  if (h < 0 || h > 24 || m < 0 || m > maxMinut || s < 0 || s > 59 || ms < 0 || ms > 999) return -1;
  const int64_t v = ((h * 3600 + m * 60 + s) * 1000) + ms;
  return v > INT32_MAX ? -1 : static_cast<int32_t>(v);
}

}  // namespace

std::string TekstCzasuDnia(int32_t ms) {
  if (ms < 0) return std::string();
  char b[40];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d.%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return b;
}

std::string TekstCzasuTrwania(int32_t ms) {
  if (ms < 0) return std::string();
  char b[40];
  std::snprintf(b, sizeof b, "%02d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
  return b;
}

int32_t CzytajCzasDnia(std::string_view t) {
  if (t.size() < 8) return -1;
  const int64_t h = Liczba(t.substr(0, 2));
  const int64_t m = Liczba(t.substr(3, 2));
  const int64_t s = Liczba(t.substr(6, 2));
  const int64_t ms = t.size() < 10 ? 0 : Milisekundy(t.substr(9));
  return Zloz(h, m, s, ms, 59);
}

int32_t CzytajCzasTrwania(std::string_view t) {
  if (t.empty()) return -1;
  int64_t m = 0;
  size_t sekundy;  // where the seconds start
  if (t[0] == ':') {
    sekundy = 1;
  } else if (t.size() > 1 && t[1] == ':') {
    m = Liczba(t.substr(0, 1));
    sekundy = 2;
  } else {
    // Minutes are two characters; three or more digits are the total
    // minutes of a long duration.
    size_t cyfry = 0;
    while (cyfry < t.size() && Cyfra(t[cyfry])) ++cyfry;
    const size_t dl = cyfry > 2 ? cyfry : 2;
    m = Liczba(t.substr(0, dl));
    sekundy = dl + 1;
  }
  const int64_t s = Liczba(Kawalek(t, sekundy, 2));
  const int64_t ms = Milisekundy(Kawalek(t, sekundy + 3, std::string_view::npos));
  return Zloz(0, m, s, ms, INT32_MAX / 60000);
}

}  // namespace pelorix
