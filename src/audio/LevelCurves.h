#pragma once
// Levels in hundredths of a decibel (0 full, -10000 silence), the music
// level that caps the main players, and the fade curves shared by the
// playout engine, the mix editor and the description dialog.
#include <cstdint>

namespace pelorix {

constexpr int32_t kPoziomPelny = 0;
constexpr int32_t kPoziomCisza = -10000;

// Any level brought into [-10000, 0].
int32_t OgraniczPoziom(int64_t level);
// The music level M from "Poziom0" (dB, -10..0; anything else counts as 0).
int32_t PoziomMuzyki(int poziom0Db);

enum class Zanik { Narastanie, Wygaszanie };

// The level at time t (ms) of a fade between from and to with the music
// level M. Narastanie (fade-in, from u to a) rises linearly in decibels
// from about M - 50 dB to M; Wygaszanie (fade-out, from v to c) falls from
// M to about M - 50 dB. Outside [from, to) the level is M. Always within
// [-10000, 0].
int32_t PoziomZaniku(Zanik kind, int64_t t, int64_t from, int64_t to, int32_t M);

}  // namespace pelorix
