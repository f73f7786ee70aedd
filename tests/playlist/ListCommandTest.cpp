/*
 * End-to-end tests of the list and check commands. Each call runs the built binary through the
 * shell in a temporary folder, sends its output to out.txt and err.txt, and compares them and the
 * exit status with expected text. list reads a selector list or a MIX file and either prints it as
 * TSV or saves it as MIX, and the saved file is read back. check reports items whose recordings
 * are missing and exits with 1 while any are missing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "PlaylistFixture.h"
#include "support/ShellQuote.h"

namespace pelorix {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::TestWav;
using test::WriteBytes;

// The exit status, or -1 when the process did not exit normally, and both captured streams.
struct Result {
  int status;
  std::string out, err;
};

using test::Quoted;

// Every argument is quoted on its own; out.txt and err.txt are overwritten by each call and read
// back once it ends.
Result Pelorix(const TempDir& work, const std::string& command, const std::vector<std::string>& args) {
  std::string line = "cd " + Quoted(work.Path().string()) + " && " + Quoted(PELORIX_BINARY) + " " + command;
  for (const auto& a : args) line += " " + Quoted(a);
  line += " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(work / "out.txt"), ReadBytes(work / "err.txt")};
}

// Logical path of a native one under the default drive map (C: = /).
std::string Logical(const std::filesystem::path& p) {
  // Example: /tmp/w/A.WAV becomes C:\tmp\w\A.WAV.
  std::string s = "C:";
  for (char c : p.string()) s += c == '/' ? '\\' : c;
  return s;
}

TEST(ListCommand, PrintsTsvAndSavesMix) {
  TempDir work;
  // Selector lists turn every "-" of an address into "_": the recording
  // lies on a drive of its own.
  WriteBytes(work / "PELORIX.INI",
             "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nDyskC=/\r\nDyskD=" + work.Path().string() + "\r\n");
  // The recording lasts 4000 ms, and that replaces the list's RT of 03:00.
  WriteBytes(work / "A.WAV", TestWav(4000, {{"ICMT", "Tytul A"}}));
  WriteBytes(work / "LISTA.SEL",
             "ME=SND\r\nAH=10:00:00\r\nRT=03:00.000\r\nI3=5\r\nTI=Zaz\r\nAR=Wyk\r\nID=D:\\A.WAV"
             "\r\nME=INF\r\nAH=11:00:00\r\nRX=Info\ttab\r\n");
  // The description's times replace the list's (CzyOpisyZListy off), then
  // the older form is re-timed with the crossfade of music.
  const Result r = Pelorix(work, "list", {"LISTA.SEL", "--tsv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Item 1 takes Trw 4000 from the WAV and Mix 3000, and its TI text also fills Ide and Utwor.
  // Item 2 starts at 36,004,000, the end of item 1, and the tab in its RX text comes out as a
  // space.
  EXPECT_EQ(r.out,
            "Nr\tTyp\tEmi\tTrw\tNwP\tFIn\tNwK\tFOu\tMix\tInt\tOut\tWzm\tKac\tKFI\tKFO\tAut\tIde\tTyt\tUtwor\tWyk\tAdr\n"
            "1\tSND\t36000000\t4000\t0\t0\t0\t0\t3000\t0\t0\t0\t0\t0\t0\t0\tZaz\tZaz\tZaz\tWyk\tD:\\A.WAV\n"
                "2\tINF\t36004000\t0\t0\t0\t0\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t--------\tInfo tab\t\t\t\n");
  // Saved, the INF item carries its re-timed start as day-time text.
  const Result s = Pelorix(work, "list", {"LISTA.SEL", "--save", "OUT.MIX"});
  ASSERT_EQ(s.status, 0) << s.err;
  const std::string mix = ReadBytes(work / "OUT.MIX");
  EXPECT_NE(mix.find("POZYCJI=2\r\n"), std::string::npos);
  EXPECT_NE(mix.find("Emi=10:00:04.000\r\nTyp=INF\r\n"), std::string::npos);
  // Reading the saved file back gives the same times.
  const Result again = Pelorix(work, "list", {"OUT.MIX", "--tsv"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("\n1\tSND\t36000000\t4000\t"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("\n2\tINF\t36004000\t0\t"), std::string::npos);

  // A missing file gives status 1, and no file argument gives status 2.
  EXPECT_EQ(Pelorix(work, "list", {"NONE.MIX"}).status, 1);
  EXPECT_EQ(Pelorix(work, "list", {}).status, 2);
}

TEST(CheckCommand, ReportsMissingRecordings) {
  TempDir work;
  WriteBytes(work / "A.WAV", TestWav(2000));
  // Three items, but only A's recording exists on disk.
  WriteBytes(work / "L.MIX", "WERSJA=2\r\nPOZYCJI=3\r\n"
                             "Emi=10:00:00\r\nTyp=SND\r\nIde=A\r\nAdr=" + Logical(work / "A.WAV") + "\r\nKONIEC\r\n"
                             "Emi=10:01:00\r\nTyp=REK\r\nIde=R\r\nAdr=" + Logical(work / "R.WAV") + "\r\nKONIEC\r\n"
                             "Emi=10:02:00\r\nTyp=JNG\r\nIde=J\r\nAdr=" + Logical(work / "J.WAV") + "\r\nKONIEC\r\n");
  const Result r = Pelorix(work, "check", {"L.MIX"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "missing\t2\tR\t" + Logical(work / "R.WAV") + "\nmissing\t3\tJ\t" + Logical(work / "J.WAV") +
                       "\n3 items, 2 missing recordings\n");
  // Besides the TSV lines, stderr names each missing item by number and class.
  EXPECT_NE(r.err.find("Pozycja nr: 2 -> Reklama"), std::string::npos);
  // Once every recording exists, the status is 0 and only the summary line is printed.
  WriteBytes(work / "R.WAV", TestWav(1000));
  WriteBytes(work / "J.WAV", TestWav(1000));
  const Result ok = Pelorix(work, "check", {"L.MIX"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "3 items, 0 missing recordings\n");
}

}  // namespace
}  // namespace pelorix
