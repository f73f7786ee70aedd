/*
 * Checks archive dating of recordings. ExpiryDate adds a period in days to an ISO creation date,
 * and IsPast compares a date with a simulated clock. ListText builds a recording's list title and
 * prefixes marks for expired recordings and for recordings waiting to be archived.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "recordings/Archive.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;

TEST(Archive, ExpiryDate) {
  struct Case {
    const char* creation;
    const char* period;
    const char* expiry;
  } cases[] = {
      {"2004-01-15", "30", "2004-02-14"}, {"2004-12-25", "7", "2005-01-01"}, {"2004-01-15", "0", "Bez ogr."},
      {"2004-03-31", "1", "2004-04-01"},  {"2003-01-31", "30", "2003-03-02"}, {"2004-01-31", "30", "2004-03-01"},
      {"2004-02-28", "1", "2004-02-29"},  {"", "7", ""},                     {"2004-01-15", "", ""},
      {"15.01.2004", "7", ""},            {"2004-01-15", "x", ""},
  };
  // A zero period gives "Bez ogr.", and any empty or malformed input gives an empty string. Month
  // and year carry over: 2003-01-31 + 30 is 2003-03-02 because that February has 28 days, while in
  // leap year 2004 it is 2004-03-01.
  for (const auto& c : cases) EXPECT_EQ(ExpiryDate(c.creation, c.period), c.expiry) << c.creation << " + " << c.period;
}

TEST(Archive, IsPast) {
  // Only dates strictly before the clock's day are past. "Bez ogr." is never past.
  SimulatedClock clock(DataCzas{2004, 3, 7, 12, 0, 0, 0, 1});
  EXPECT_TRUE(IsPast(clock, "2004-03-06"));
  EXPECT_TRUE(IsPast(clock, "2003-12-31"));
  EXPECT_FALSE(IsPast(clock, "2004-03-07"));
  EXPECT_FALSE(IsPast(clock, "2004-03-08"));
  EXPECT_FALSE(IsPast(clock, "Bez ogr."));
}

class ListTextTest : public RecordingTest {
 protected:
  // Builds a 16-bit stereo 44.1 kHz WAV whose LIST INFO chunk holds each tag as NUL-terminated
  // text.
  std::string Wav(const std::vector<std::pair<std::string, std::string>>& tags) {
    std::string info = "INFO";
    for (const auto& [id, text] : tags) info += Chunk(id, text + '\0');
    return Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", Audio(40)) + Chunk("LIST", info));
  }
};

// "|" marks an expired recording: 2004-03-01 + 1 day ends before 2004-03-07, while + 30 days does
// not. ")" marks idah 1 with iarh 0, and it comes before "|" when both apply.
TEST_F(ListTextTest, MarksBeforeTheTitle) {
  // Today is 2004-03-07.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> tags;
    std::string text;
  } cases[] = {
      {"valid", {{"ICMT", "Audycja"}, {"ICRD", "2004-03-01"}, {"iobw", "30"}}, "Audycja"},
      {"expired", {{"ICMT", "Audycja"}, {"ICRD", "2004-03-01"}, {"iobw", "1"}}, "|Audycja"},
      {"unlimited", {{"ICMT", "Audycja"}, {"ICRD", "1999-03-01"}, {"iobw", "0"}}, "Audycja"},
      {"to archive", {{"ICMT", "Audycja"}, {"ICRD", "2004-03-06"}, {"iobw", "7"}, {"idah", "1"}, {"iarh", "0"}},
       ")Audycja"},
      {"to archive and expired",
       {{"ICMT", "Audycja"}, {"ICRD", "2004-02-01"}, {"iobw", "7"}, {"idah", "1"}, {"iarh", "0"}}, ")|Audycja"},
      {"archived", {{"ICMT", "Audycja"}, {"iobw", "0"}, {"idah", "1"}, {"iarh", "1"}}, "Audycja"},
      {"no period", {{"ICMT", "Audycja"}}, Utf8ToMazovia("| >>> Brak DATY ważności <<<")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put writes the file and returns its D: address, which ListText reads back.
    EXPECT_EQ(ListText(Prog, Put("A.WAV", Wav(c.tags))), c.text);
  }
  Put("B.MP3", Repeat(Mp3Frame128(), 3));
  Put("B.DAT", "Tyt=Piosenka\r\n");
  // An MPEG file takes its title from the DAT side file. That file has no period, so it gets the
  // missing-date note.
  EXPECT_EQ(ListText(Prog, "D:\\B.MP3"), Utf8ToMazovia("| >>> Brak DATY ważności <<<"));
  // A truncated RIFF gives "Bez opisu", and a non-recording extension gives an empty string.
  EXPECT_EQ(ListText(Prog, Put("C.WAV", "RIFF")), "Bez opisu");
  EXPECT_EQ(ListText(Prog, Put("D.TXT", "x")), "");
}

}  // namespace
}  // namespace pelorix
