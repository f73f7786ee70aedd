#include "audio/OtwieraczNagran.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/AudioFileReader.h"
#include "audio/AudioFixtures.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

void Czekaj(OtwieraczNagran& o, SimulatedClock& clock) {
  for (int i = 0; i < 2000 && o.Oczekuje(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.RunPending();
  }
}

// Readers come back on the clock's thread in the order asked, nothing for a
// file that cannot be opened; what was cancelled or asked of an opener
// that is gone never answers.
TEST(OtwieraczNagran, AnswersInOrderOnTheClockAndNotAfterCancelling) {
  test::TempDir dir;
  SimulatedClock clock;
  ASSERT_TRUE(test::WriteWav16(dir / "A.WAV", 44100, 2, test::SineSamples(44100, 2, 44100, 440, 0.3)));
  test::WriteBytes(dir / "BAD.WAV", "not a sound file");
  std::vector<std::string> answers;
  auto record = [&](const std::string& name) {
    return [&answers, name](std::unique_ptr<TAudioFileReader> r) {
      answers.push_back(name + (r ? ":" + std::to_string(r->Format().Channels) : ":none"));
    };
  };
  {
    OtwieraczNagran o(clock);
    o.Zadaj((dir / "A.WAV").string(), record("A"));
    o.Zadaj((dir / "BAD.WAV").string(), record("BAD"));
    o.Zadaj((dir / "MISSING.WAV").string(), record("MISSING"));
    EXPECT_TRUE(o.Oczekuje());
    EXPECT_TRUE(answers.empty());  // only on the clock's thread
    Czekaj(o, clock);
    EXPECT_FALSE(o.Oczekuje());
    EXPECT_EQ(answers, (std::vector<std::string>{"A:2", "BAD:none", "MISSING:none"}));

    answers.clear();
    o.Zadaj((dir / "A.WAV").string(), record("cancelled"));
    o.Anuluj();
    Czekaj(o, clock);
    EXPECT_FALSE(o.Oczekuje());
    EXPECT_TRUE(answers.empty());

    o.Zadaj((dir / "A.WAV").string(), record("gone"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  clock.RunPending();
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace pelorix
