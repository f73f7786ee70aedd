// A transition moved in the mix editor, applied and saved, is heard moved:
// the next item's onset in the rendered sound comes exactly that much
// earlier.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cstdlib>

#include "mixeditor/EdycjaMiksow.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "support/ShellQuote.h"

namespace pelorix::test {
namespace {

using test::Quoted;

// Frame of the first sound above a tenth of full scale in a rendered file.
int64_t Onset(const std::filesystem::path& wav) {
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  if (!f) return -1;
  std::vector<int16_t> data(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, data.data(), info.frames);
  sf_close(f);
  for (size_t i = 0; i < data.size(); ++i)
    if (std::abs(int{data[i]}) > 3276) return static_cast<int64_t>(i) / info.channels;
  return -1;
}

TEST(EdycjaMiksow, MovingATransitionBy4SecondsMovesTheNextOnsetBy4SecondsOnAir) {
  EngineFixture f;
  f.StartWith("");
  f.Add(kTypSND, Hms(10, 0, 0), 20000, 0, "A").Mix = 2000;  // silence
  f.Add(kTypSND, Hms(10, 0, 18), 8000, 1000, "B").Mix = 1000;
  f.Add(kTypSND, Hms(10, 0, 25), 5000, 0, "C");
  WriteBytes(f.Dir / "OLD.MIX", TekstListyMix(f.Prog));
  f.L().Biezaca = 1;
  EdycjaMiksow e(f.Prog);
  ASSERT_EQ(e.Otworz(), "");
  ASSERT_TRUE(e.PrzesunNagranie2(-4000));
  ASSERT_TRUE(e.Zastosuj());
  e.DoPlaylisty();
  EXPECT_EQ(f.L()[1].Mix, 6000);
  EXPECT_EQ(f.L()[2].Emi, Hms(10, 0, 14));
  EXPECT_EQ(f.L()[3].Emi, Hms(10, 0, 21));
  ASSERT_EQ(ZapiszListe(f.Prog, f.Logical("NEW.MIX")), 0);

  for (const char* list : {"OLD", "NEW"}) {
    const std::string line = "cd " + Quoted(f.Dir.Path().string()) + " && " + Quoted(PELORIX_BINARY) + " render " +
                             list + ".MIX -o " + list + ".WAV --from 10:00:00 --seconds 30 >out.txt 2>err.txt";
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(f.Dir / "err.txt");
  }
  const int64_t before = Onset(f.Dir / "OLD.WAV"), after = Onset(f.Dir / "NEW.WAV");
  ASSERT_GT(before, 0);
  ASSERT_GT(after, 0);
  EXPECT_NEAR(static_cast<double>(before - after) / 44.1, 4000.0, 1.0);
}

}  // namespace
}  // namespace pelorix::test
