/*
 * Runs the built program's describe subcommand through the shell and checks what it prints. It
 * covers the records and texts listed for WAV and MPEG files, and the --set edits written back
 * into the WAV LIST chunk or the MPEG side file. It also checks the exit statuses for bad files
 * and bad arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "core/CodePages.h"
#include "recordings/RecordingFixture.h"
#include "support/ShellQuote.h"

namespace pelorix {
namespace {

using namespace test;

// status is the exit code, or -1 when the process did not exit normally. out and err are its
// captured standard output and standard error.
struct Result {
  int status;
  std::string out, err;
};

using test::Quoted;

// Runs the program's describe command in a folder of its own.
Result Describe(const std::vector<std::string>& args) {
  TempDir work;
  // Every argument is shell-quoted. The fresh working folder keeps out.txt and err.txt apart from
  // the files under test.
  std::string command = "cd " + Quoted(work.Path().string()) + " && " + Quoted(PELORIX_BINARY) + " describe";
  for (const auto& a : args) command += " " + Quoted(a);
  command += " >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(work / "out.txt"), ReadBytes(work / "err.txt")};
}

TEST(DescribeCommand, PrintsRecordsAndTextsAndSetsThem) {
  TempDir dir;
  // The ten-character constructor keeps the terminating NUL after the nine characters of
  // "00:02.500".
  const std::string info = "INFO" + Chunk("ICMT", Utf8ToCp1250("Tytuł") + '\0') + Chunk("itin", std::string("00:02.500\0", 10));
  WriteBytes(dir / "a.wav", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", Audio(17640)) +
                                 Chunk("LIST", info)));
  WriteBytes(dir / "b.mp2", Repeat(Mp2Frame(), 100));
  const std::string a = (dir / "a.wav").string(), b = (dir / "b.mp2").string();

  Result r = Describe({a, b});
  ASSERT_EQ(r.status, 0) << r.err;
  // Numeric records come first and the stored texts follow. Times are printed as milliseconds
  // among the records and as their original text among the texts.
  const std::string expectA =
      "Rodzaj=12\nFormatWAV=1\nRozmiarFmt=16\nCzestOdtw=44100\nKrotnosc=1\nCzestProbk=44100\nKanaly=2\nBity=16\n"
      "DanePocz=22\nDaneDlug=8820\nDaneKon=8842\nBitrate=1\nTot=-1\nInt=2500\nOut=-1\nMix=-1\nNwP=-1\nNwK=-1\n"
      "FIn=-1\nFOu=-1\nLpP=-1\nLpK=-1\nFrP=-1\nFrK=-1\nCzas=100\nLastIoResult=0\nTyt=Tytuł\nInt=00:02.500\n";
  // The extra character checks that the first file's block ends with an empty line before the next
  // file's block.
  ASSERT_EQ(r.out.substr(0, expectA.size() + 1), expectA + "\n");
  EXPECT_NE(r.out.find("\nRodzaj=21\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nBitrate=192\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nCzas=2400\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nTyt=Nie ma opisu\n"), std::string::npos);

  // An empty value such as "Tyt=" removes that text. A time text such as Mix also updates the
  // numeric Mix record, to 4250 ms.
  r = Describe({a, "--set", "Wyk=Zespół Żółw", "--set", "Mix=00:04.250", "--set", "Tyt="});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Describe({a});
  EXPECT_NE(r.out.find("\nMix=4250\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nWyk=Zespół Żółw\nInt=00:02.500\nMix=00:04.250\n"), std::string::npos);
  EXPECT_EQ(r.out.find("Tyt="), std::string::npos);
  // Texts are printed in UTF-8 but stored in the WAV in CP1250.
  EXPECT_NE(ReadBytes(dir / "a.wav").find(Utf8ToCp1250("Zespół Żółw")), std::string::npos);

  r = Describe({b, "--set", "Pta=Płyta"});
  ASSERT_EQ(r.status, 0) << r.err;
  // For MPEG files, texts go to the side file in the Mazovia code page with CRLF lines.
  EXPECT_NE(ReadBytes(dir / "b.DAT").find("\r\nPta=" + Utf8ToMazovia("Płyta") + "\r\n"), std::string::npos);
}

TEST(DescribeCommand, ErrorsGiveNonZeroStatus) {
  TempDir dir;
  WriteBytes(dir / "bad.wav", "RIFF");
  WriteBytes(dir / "x.txt", "text");
  // Status 1 means the file could not be read, is missing or has an unsupported type.
  EXPECT_EQ(Describe({(dir / "bad.wav").string()}).status, 1);
  EXPECT_EQ(Describe({(dir / "none.mp3").string()}).status, 1);
  EXPECT_EQ(Describe({(dir / "x.txt").string()}).status, 1);
  // Status 2 means bad usage: no file, an unknown key or an unreadable time. The file stays
  // untouched.
  EXPECT_EQ(Describe({}).status, 2);
  EXPECT_EQ(Describe({(dir / "bad.wav").string(), "--set", "Nic=1"}).status, 2);
  EXPECT_EQ(Describe({(dir / "bad.wav").string(), "--set", "Mix=7 sekund"}).status, 2);
  EXPECT_EQ(ReadBytes(dir / "bad.wav"), "RIFF");

  WriteBytes(dir / "ro.wav", CanonicalWav(Audio(40)));
  // A read-only file makes the write fail with status 1 and a "cannot write" message, and its
  // content must not change.
  std::filesystem::permissions(dir / "ro.wav", std::filesystem::perms::owner_read);
  const Result r = Describe({(dir / "ro.wav").string(), "--set", "Tyt=x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "ro.wav"), CanonicalWav(Audio(40)));
}

}  // namespace
}  // namespace pelorix
