// pelorix singles, timelist and profile: the files read as the program
// reads them, printed, and written back byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/CodePages.h"
#include "singles/ElementyTListy.h"
#include "singles/ZestawSingli.h"
#include "station/Profil.h"
#include "support/TempDir.h"

namespace pelorix::test {
namespace {

// Runs the built binary inside dir through the shell, with stdout to out.txt and stderr to
// err.txt, and returns its exit status, or -1 when it did not exit normally (for example, killed
// by a signal).
int Pelorix(const TempDir& dir, const std::string& args) {
  const std::string line = "cd '" + dir.Path().string() + "' && '" + PELORIX_BINARY + "' " + args + " >out.txt 2>err.txt";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(SinglesCommands, PrintAndWriteBackTheThreeFiles) {
  TempDir dir;
  ZestawSingli z;
  z.Single[0].Tytul = T("ŁĄKA");
  z.Single[0].Adres = "C:\\NIE\\MA.WAV";
  ASSERT_EQ(ZapiszPlikSingli(dir / "A.SIN", z), 0);
  // The --save copy must match, byte for byte, the file written by ZapiszPlikSingli.
  ASSERT_EQ(Pelorix(dir, "singles A.SIN --save B.SIN"), 0) << ReadBytes(dir / "err.txt");
  EXPECT_EQ(ReadBytes(dir / "B.SIN"), ReadBytes(dir / "A.SIN"));
  ASSERT_EQ(Pelorix(dir, "singles A.SIN --tsv"), 0);
  const std::string tsv = ReadBytes(dir / "out.txt");
  // The cut ends at the second newline, so only the header and the first row are compared, without
  // the trailing newline.
  EXPECT_EQ(tsv.substr(0, tsv.find('\n', tsv.find('\n') + 1)), "Nr\tTytul\tAdres\tTrwanie\n1\tŁĄKA\tC:\\NIE\\MA.WAV\t0");

  // There are 1001 elements: the command keeps the first 1000, says so on stderr and still exits
  // 0.
  std::vector<TElemTListy> el(1001);
  for (int i = 0; i < 1001; ++i) {
    el[static_cast<size_t>(i)].Czas = i;
    el[static_cast<size_t>(i)].Tytul = "E" + std::to_string(i);
    el[static_cast<size_t>(i)].Adres = "C:\\E.WAV";
  }
  WriteBytes(dir / "L.LST", TekstPlikuTListy(el));
  ASSERT_EQ(Pelorix(dir, "timelist L.LST --save M.LST"), 0);
  el.resize(1000);
  EXPECT_EQ(ReadBytes(dir / "M.LST"), TekstPlikuTListy(el));
  EXPECT_NE(ReadBytes(dir / "err.txt").find("Maksymalnie 1000"), std::string::npos);
  ASSERT_EQ(Pelorix(dir, "timelist M.LST"), 0);
  // 29 characters are exactly the first printed row with its newline; Czas 0 shows as 00:00:00.
  EXPECT_EQ(ReadBytes(dir / "out.txt").substr(0, 29), "1\t00:00:00\t 0:00\tE0\tC:\\E.WAV\n");

  Profil p;
  // Zestawy is indexed from 0, but the printout numbers sets from 1, so index 3 appears as "Zestaw
  // 4".
  p.Single.Zestawy[3].Nazwa = "NOC";
  ASSERT_EQ(ZapiszProfil(dir / "P.PRO", p), 0);
  ASSERT_EQ(Pelorix(dir, "profile P.PRO --save Q.PRO"), 0);
  EXPECT_EQ(ReadBytes(dir / "Q.PRO"), ReadBytes(dir / "P.PRO"));
  ASSERT_EQ(Pelorix(dir, "profile P.PRO"), 0);
  EXPECT_NE(ReadBytes(dir / "out.txt").find("Zestaw 4\tNOC"), std::string::npos);

  // Exit 1 means the file could not be read; 2 means bad arguments, such as no file name or --tsv
  // on profile.
  EXPECT_EQ(Pelorix(dir, "singles NIE.SIN"), 1);
  EXPECT_EQ(Pelorix(dir, "timelist"), 2);
  EXPECT_EQ(Pelorix(dir, "profile P.PRO --tsv"), 2);
}

// A file that fails to read, an unrelated file given as a profile: an
// error with its cause, exit 1, and nothing written by --save.
TEST(SinglesCommands, FailedReadsWriteNothing) {
  TempDir dir;
  // OUT.SIN is filled beforehand so that any write by --save would show.
  WriteBytes(dir / "OUT.SIN", "keep");
  for (const char* command : {"singles", "timelist", "profile"}) {
    SCOPED_TRACE(command);
    // /proc/self/mem opens but fails when read from its start, which exercises the read error
    // path.
    EXPECT_EQ(Pelorix(dir, std::string(command) + " /proc/self/mem --save OUT.SIN"), 1);
    EXPECT_NE(ReadBytes(dir / "err.txt").find(Cp1250ToUtf8(T("Błąd w odczycie dysku"))), std::string::npos)
        << ReadBytes(dir / "err.txt");
    EXPECT_EQ(ReadBytes(dir / "OUT.SIN"), "keep");
  }
  WriteBytes(dir / "EMPTY.PRO", "");
  WriteBytes(dir / "NOTES.PRO", "Dear operator,\r\nplease = thanks\r\n");
  // Both an empty file and an unrelated text file are rejected as profiles, and OUT.PRO is never
  // created.
  for (const char* file : {"EMPTY.PRO", "NOTES.PRO"}) {
    EXPECT_EQ(Pelorix(dir, std::string("profile ") + file + " --save OUT.PRO"), 1);
    EXPECT_NE(ReadBytes(dir / "err.txt").find(Cp1250ToUtf8(T("Nieprawidłowy format zbioru"))), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.PRO"));
  }
  // A directory given in place of a file gives the access-denied message.
  std::filesystem::create_directory(dir / "FOLDER.SIN");
  EXPECT_EQ(Pelorix(dir, "singles FOLDER.SIN"), 1);
  EXPECT_NE(ReadBytes(dir / "err.txt").find(Cp1250ToUtf8(T("Dostęp do zbioru zabroniony"))), std::string::npos);
}

// What a file holds never reaches the terminal raw: control characters
// (an escape sequence, a bell, NUL) are shown escaped.
TEST(SinglesCommands, ControlCharactersAreShownEscaped) {
  TempDir dir;
  // The length is explicit because the text holds a NUL, which would otherwise end the string
  // early.
  WriteBytes(dir / "A.SIN", std::string("\x1B]0;pwned\x07TYTUL\0X\r\nC:\\A.WAV\r\n", 29));
  ASSERT_EQ(Pelorix(dir, "singles A.SIN"), 0);
  const std::string out = ReadBytes(dir / "out.txt");
  // Control bytes are printed as \x and two uppercase hex digits; printable text around them is
  // left as it is.
  EXPECT_NE(out.find("\\x1B]0;pwned\\x07TYTUL\\x00X"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1B'), std::string::npos);
  EXPECT_EQ(out.find('\0'), std::string::npos);
  WriteBytes(dir / "L.LST", "12:00:00 \x1B[2J\r\nC:\\A.WAV\r\n");
  ASSERT_EQ(Pelorix(dir, "timelist L.LST --tsv"), 0);
  EXPECT_NE(ReadBytes(dir / "out.txt").find("\\x1B[2J"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "out.txt").find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace pelorix::test
