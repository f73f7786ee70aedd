// A FIFO named as a recording (or as its side file) is no recording: nothing
// opens it for reading, so nothing waits for a writer that never comes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "audio/AudioFileReader.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "playlist/TestyNagran.h"
#include "recordings/Descriptions.h"
#include "support/ShellQuote.h"

namespace pelorix::test {
namespace {

using test::Quoted;

// The command under a time limit: 124 when it had to be stopped.
int Pelorix(const std::filesystem::path& dir, const std::string& args) {
  const std::string line = "cd " + Quoted(dir.string()) + " && timeout -s KILL 60 " + Quoted(PELORIX_BINARY) + " " +
                           args + " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  if (WIFSIGNALED(raw)) return 124;
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return status == 137 ? 124 : status;
}

struct FifoList : EngineFixture {
  // A list of the tone "A", the FIFOs "F" (named as a WAV recording) and
  // "G" (an MP3 recording with a FIFO as its side file too), and the tone
  // "B" after them.
  void Make() {
    ASSERT_EQ(::mkfifo((Dir / "F.WAV").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((Dir / "G.MP3").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((Dir / "G.DAT").c_str(), 0644), 0);
    Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
    PozycjaType f = Item(kTypSND, Hms(10, 0, 2), 2000, "F");
    f.Adr = Logical("F.WAV");
    L()[++L().Liczba] = f;
    PozycjaType g = Item(kTypSND, Hms(10, 0, 4), 2000, "G");
    g.Adr = Logical("G.MP3");
    L()[++L().Liczba] = g;
    Add(kTypSND, Hms(10, 0, 6), 2000, 1000, "B");
    L().Biezaca = L().Nastepna = 1;
  }
};

TEST(FifoRecording, CommandsEndAndCountItMissing) {
  FifoList f;
  f.StartWith("");
  f.Make();
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));

  ASSERT_EQ(Pelorix(f.Dir.Path(), "list LISTA.MIX --tsv"), 0) << ReadBytes(f.Dir / "err.txt");
  EXPECT_NE(ReadBytes(f.Dir / "out.txt").find("\tB\t"), std::string::npos);
  ASSERT_EQ(Pelorix(f.Dir.Path(), "render LISTA.MIX -o OUT.WAV --timeline TL.TXT --seconds 12"), 0) << ReadBytes(f.Dir / "err.txt");
  // The tone after the FIFOs still goes on air.
  EXPECT_NE(ReadBytes(f.Dir / "TL.TXT").find("\tstart\t"), std::string::npos);
  EXPECT_NE(ReadBytes(f.Dir / "TL.TXT").find("\tB\t"), std::string::npos);
  EXPECT_EQ(Pelorix(f.Dir.Path(), "describe F.WAV"), 1);
  EXPECT_EQ(Pelorix(f.Dir.Path(), "describe G.MP3"), 1);
  EXPECT_NE(Pelorix(f.Dir.Path(), "describe G.MP3 --set Tyt=x"), 124);

  // In the program: the presence test, the playability rule, the reader.
  EXPECT_FALSE(JestNagraniem(f.Prog, f.Logical("F.WAV")));
  EXPECT_FALSE(JestNagraniem(f.Prog, f.Logical("G.MP3")));
  EXPECT_EQ(BrakujaceNagrania(f.Prog, true), (std::vector<int>{2, 3}));
  EXPECT_THROW(TAudioFileReader((f.Dir / "F.WAV").string()), EAudioReadError);
  EXPECT_EQ(DurationOfFile(f.Prog, f.Logical("G.MP3")), 0);
}

TEST(FifoRecording, TheEnginePassesOverIt) {
  FifoList f;
  f.Begin();
  f.Make();
  f.S->PrzelaczAutomat();
  ASSERT_TRUE(f.S->TrybAutomat);
  f.S->Play();
  EXPECT_TRUE(f.RunUntil(20'000, [&] { return f.StartOf("B") != nullptr; }));
}

}  // namespace
}  // namespace pelorix::test
