#include "mixeditor/PodgladMiksow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "mixeditor/EdycjaMiksow.h"
#include "playlist/PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;

double RmsDb(const std::vector<int16_t>& stereo, int64_t fromMs, int64_t toMs) {
  const size_t a = static_cast<size_t>(fromMs * 44100 / 1000) * 2;
  const size_t b = std::min(static_cast<size_t>(toMs * 44100 / 1000) * 2, stereo.size());
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(stereo[i]) * stereo[i];
  return 10 * std::log10(sum / double(std::max<size_t>(b - a, 1)) + 1e-9);
}

// A DJ link with a duck of -20 dB and a 1 s ramp over music: 10 dB down
// half-way up the ramp, 20 dB at its end, measured on the mixed sound.
TEST(PodgladMiksow, TheDuckOfAnOverlayLowersTheMusicOnThePreListenOutput) {
  test::PlaylistFixture f;
  ASSERT_TRUE(test::WriteWav16(f.Dir / "A.WAV", 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.35)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "B.WAV", 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.35)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "D.WAV", 44100, 1, std::vector<int16_t>(44100 * 6, 0)));
  auto item = [&](uint8_t typ, const char* name, int32_t emi, int32_t trw) {
    PozycjaType p = test::Item(typ, emi, trw, name, 0);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  PozycjaType dj = item(kTypDJ, "D", Hms(10, 0, 11), 6000);
  dj.Kac = -2000;
  dj.KFI = 1000;
  dj.KFO = 5000;
  f.Set({item(kTypSND, "A", Hms(10, 0, 0), 20000), dj, item(kTypSND, "B", Hms(10, 0, 18), 20000)});
  f.L().Biezaca = 1;

  VirtualBackend backend(f.Clock, 2);
  backend.Record(0).Capture = true;
  backend.Record(1).Capture = true;
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  EdycjaMiksow e(f.Prog);
  ASSERT_EQ(e.Otworz(), "");
  ASSERT_EQ(e.S[3].Indeks, 2);
  PodgladMiksow podglad(f.Prog, e, wyjscia);
  e.Pozycja = Hms(10, 0, 9);
  podglad.Start();
  // The files open on a worker thread; the preview waits for none of them.
  EXPECT_FALSE(podglad.Kanal(1)->Reader() && podglad.Kanal(2)->Reader() && podglad.Kanal(3)->Reader());
  for (int i = 0; i < 2000 && podglad.Otwiera(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    f.Clock.RunPending();
  }
  ASSERT_FALSE(podglad.Otwiera());
  f.Clock.Advance(5000);
  ASSERT_TRUE(podglad.Gra());
  podglad.Stop();

  const int pfl = f.Prog.Konfiguracja.Emisja.KanalPFL;
  const std::vector<int16_t>& c = backend.Record(pfl).Captured;
  ASSERT_GT(c.size(), 44100u * 2 * 3);
  // The music starts at 10:00:09; the link at +2 s, its ramp ends at +3 s.
  const double full = RmsDb(c, 300, 1800);
  EXPECT_NEAR(RmsDb(c, 2490, 2510) - full, -10, 1.0);
  EXPECT_NEAR(RmsDb(c, 3100, 3600) - full, -20, 1.0);
  EXPECT_NEAR(e.Pozycja, Hms(10, 0, 14), 60);
}

}  // namespace
}  // namespace pelorix
