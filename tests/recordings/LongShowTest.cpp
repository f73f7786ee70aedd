// A show of 75 minutes (an MP2 made by ffmpeg at a low bit rate): markers
// past the hour are stored with their minutes beyond 59, through
// `describe --set` and through the description dialog, and read back whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Commands.h"
#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/OpisNagr.h"
#include "recordings/RecordingFixture.h"
#include "recordings/TimeTexts.h"
#include "support/ShellQuote.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int32_t kKoniec = 74 * 60000 + 25080;  // 74:25.080

class LongShowTest : public RecordingTest {
 protected:
  static void SetUpTestSuite() {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return;
    source_ = new TempDir();
    const std::string command = "ffmpeg -v error -f lavfi -i anullsrc=r=16000:cl=mono -t 4500 -c:a mp2 -b:a 8k " +
                                Quoted((source_->Path() / "SHOW.MP2").string());
    made_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete source_;
    source_ = nullptr;
  }
  void SetUp() override {
    if (!source_) GTEST_SKIP() << "ffmpeg is missing (scripts/setup installs it)";
    ASSERT_TRUE(made_) << "ffmpeg could not make the show";
    fs::copy_file(source_->Path() / "SHOW.MP2", Dir / "SHOW.MP2");
  }
  std::string Describe(std::vector<std::string> args, int expected = 0) {
    std::ostringstream out, err;
    args.insert(args.begin(), (Dir / "SHOW.MP2").string());
    EXPECT_EQ(DescribeCommand(args, out, err), expected) << err.str();
    return out.str() + err.str();
  }
  SygnalType Read() {
    SygnalType s;
    SetPlaceholder(s, 1);
    s.Adres = "D:\\SHOW.MP2";
    ReadDescription(Prog, s, true);
    return s;
  }

  static inline TempDir* source_ = nullptr;
  static inline bool made_ = false;
};

TEST_F(LongShowTest, DescribeSetsAndReadsMarkersPastTheHour) {
  const std::string first = Describe({});
  ASSERT_NE(first.find("\nCzas=4500000\n"), std::string::npos) << first;

  const std::string set = Describe({"--set", "NwK=74:25.080", "--set", "FOu=70:00.5", "--set", "NwP=00:01.000"});
  EXPECT_NE(set.find("\nNwK=4465080\n"), std::string::npos) << set;
  EXPECT_NE(set.find("\nFOu=4200500\n"), std::string::npos);
  EXPECT_NE(set.find("\nNwK=74:25.080\n"), std::string::npos);
  EXPECT_NE(set.find("\nFOu=70:00.500\n"), std::string::npos);
  EXPECT_NE(set.find("\nNwP=00:01.000\n"), std::string::npos);  // a short time keeps its exact text
  EXPECT_NE(ReadBytes(Dir / "SHOW.DAT").find("NwK=74:25.080\r\n"), std::string::npos);

  const SygnalType s = Read();
  EXPECT_EQ(s.NwK, kKoniec);
  EXPECT_EQ(Prog.SygnalOpis.NwK, "74:25.080");

  // Not a time at all is still refused.
  EXPECT_NE(Describe({"--set", "NwK=74:61.000"}, 2).find("mm:ss.mmm"), std::string::npos);
}

TEST_F(LongShowTest, TheDialogOpensAndSavesMarkersPastTheHour) {
  Describe({"--set", "NwK=74:25.080", "--set", "FOu=73:59.999"});
  OpisNagr d(Prog, nullptr);
  SygnalType s;
  SetPlaceholder(s, 1);
  s.Adres = "D:\\SHOW.MP2";
  d.Otworz(s, true);
  ASSERT_TRUE(d.FileFound());
  EXPECT_EQ(d.Total(), 4500000);
  EXPECT_EQ(d.Czasy().NewEnd, kKoniec);
  EXPECT_EQ(d.Czasy().FadeOut, 73 * 60000 + 59999);
  EXPECT_EQ(d.Fakty().Czas, "75m00s000");

  // Another field edited, the markers saved as they stand.
  d.UstawTekst(kWykonawcaEdit, Utf8ToMazovia("Zespół"));
  ASSERT_TRUE(d.Akceptuj());
  const SygnalType back = Read();
  EXPECT_EQ(back.NwK, kKoniec);
  EXPECT_EQ(back.FOu, 73 * 60000 + 59999);
  EXPECT_EQ(Prog.SygnalOpis.NwK, "74:25.080");
  EXPECT_EQ(MazoviaToUtf8(Prog.SygnalOpis.Wyk), "Zespół");

  // Reopened, the show still ends at 74:25.080, not an hour early.
  d.Otworz(s, true);
  EXPECT_EQ(d.Czasy().NewEnd, kKoniec);
}

}  // namespace
}  // namespace pelorix
