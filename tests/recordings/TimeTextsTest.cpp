/*
 * Tests the conversions between times and their texts. TimeToText and TextToTime work by a format
 * code, and -1 stands for no time. TimesToTexts and TextsToTimes carry a record's markers to and
 * from description texts. RecordingDuration and the clock-based date texts are checked as well.
 */
#include <gtest/gtest.h>

#include "core/SimulatedClock.h"
#include "recordings/TimeTexts.h"

namespace pelorix {
namespace {

// Codes 1, 2, 3 and 5 take seconds: 3723 s is 1 h 2 min 3 s, shown as " 1:02:03", " 1:02", "02:03"
// or " 1:02.03". Codes 4 and 6 take milliseconds, and code 4 lets the minutes pass 59.
TEST(TimeTexts, FormatsByCode) {
  struct Case {
    int64_t value;
    int code;
    const char* text;
  } cases[] = {
      {3723, 1, " 1:02:03"},  {45296, 1, "12:34:56"},     {3723, 2, " 1:02"},          {3723, 3, "02:03"},
      {3723, 5, " 1:02.03"},  {0, 4, "00:00.000"},        {75250, 4, "01:15.250"},      {-1, 4, ""},
      {3723456, 4, "62:03.456"} /* minutes go on past the hour */, {4465080, 4, "74:25.080"},
      {3599999, 4, "59:59.999"},  {6000000, 4, "100:00.000"}, {3723456, 6, "01:02:03.456"},
      {-1, 6, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeToText(c.value, c.code), c.text) << c.value << " code " << c.code;
}

// A fraction is read as a decimal, so ".5" gives 500 ms and ".05" gives 50 ms. Four fraction
// digits, 60 seconds, 60 minutes under code 3 and hours past 24 all give -1. "1:2" reads as 1 min
// 2 s, so 62000. Code 5 parses into milliseconds.
TEST(TimeTexts, ParsesByCode) {
  struct Case {
    const char* text;
    int code;
    int32_t value;
  } cases[] = {
      {"", 4, -1},          {"01:15.250", 4, 75250}, {"1:15.250", 4, 75250},  {":15.250", 4, 15250},
      {"00:01.5", 4, 1500}, {"00:01.05", 4, 1050},   {"00:01", 4, 1000},      {"60:00.000", 4, 3600000},
      {"74:25.080", 4, 4465080}, {"100:00.000", 4, 6000000}, {"60:00", 3, -1}, {"99999:00.000", 4, -1},
      {"00:60.000", 4, -1}, {"00:01.1000", 4, -1},   {"ab:cd.efg", 4, -1},    {"12:34:56", 1, 45296},
      {" 1:02:03", 1, 3723}, {"25:00:00", 1, -1},    {"24:00:00", 1, 86400},  {"02:03", 3, 123},
      {"01:02:03", 5, 3723000}, {"01:02:03.250", 5, 3723250}, {"", 5, -1},  {"1:2", 4, 62000},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToTime(c.text, c.code), c.value) << c.text << " code " << c.code;
}

// An Int of -1 gives an empty text, and an empty text reads back as -1. Tot starts at 7 so the
// test shows it is overwritten.
TEST(TimeTexts, MarkersRoundTripAndOldMixTextsAreWidened) {
  SygnalType s;
  s.Tot = 215432;
  s.Int = 12000;
  s.Mix = 3500;
  s.FrK = 0;
  SygnalOpisType opis;
  TimesToTexts(s, opis);
  EXPECT_EQ(opis.Tot, "03:35.432");
  EXPECT_EQ(opis.Out, "");
  EXPECT_EQ(opis.FrK, "00:00.000");
  SygnalType back;
  back.Tot = 7;
  TextsToTimes(opis, back);
  EXPECT_EQ(back.Tot, s.Tot);
  EXPECT_EQ(back.Int, s.Int);
  EXPECT_EQ(back.Mix, s.Mix);
  EXPECT_EQ(back.Out, -1);
  EXPECT_EQ(back.FrK, 0);

  // An old Mix text of bare seconds is widened to milliseconds: "7" gives 7000.
  for (auto [old, ms] : {std::pair{"7", 7000}, std::pair{"12", 12000}}) {
    opis.Mix = old;
    TextsToTimes(opis, back);
    EXPECT_EQ(back.Mix, ms);
  }
}

// A zero bitrate or zero channels gives a duration of 0.
TEST(TimeTexts, RecordingDuration) {
  SygnalType mp2;
  mp2.Rodzaj = kRodzajMp2;
  mp2.DaneDlug = 2400000;
  mp2.Bitrate = 192;
  EXPECT_EQ(RecordingDuration(mp2), 200000);
  mp2.Bitrate = 0;
  EXPECT_EQ(RecordingDuration(mp2), 0);

  SygnalType wav;
  wav.Rodzaj = kRodzajWav;
  wav.Kanaly = 2;
  wav.CzestProbk = 44100;
  wav.DaneDlug = 441000;  // 5 s of 16-bit stereo
  EXPECT_EQ(RecordingDuration(wav), 5000);
  wav.Kanaly = 0;
  EXPECT_EQ(RecordingDuration(wav), 0);
}

// The stamps are laid out per code: 1 is month, day, hour and minute; 2 is year, month and day; 3
// is month, day and hour; 4 is "hour_minute".
TEST(TimeTexts, DateTexts) {
  SimulatedClock clock(DataCzas{2004, 3, 7, 9, 5, 0, 0, 1});
  EXPECT_EQ(TodayText(clock), "2004-03-07");
  EXPECT_EQ(DateStamp(clock, 1), "03070905");
  EXPECT_EQ(DateStamp(clock, 2), "040307");
  EXPECT_EQ(DateStamp(clock, 3), "030709");
  EXPECT_EQ(DateStamp(clock, 4), "09_05");
}

}  // namespace
}  // namespace pelorix
