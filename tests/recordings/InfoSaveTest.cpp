// Saving a description into a WAV file tagged by another program: the other
// program's tags and every text the save did not change keep their bytes
// and places; a save that cannot be completed leaves the old description.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/CodePages.h"
#include "recordings/Descriptions.h"
#include "recordings/RecordingFixture.h"
#include "recordings/SideFile.h"
#include "recordings/WavDescription.h"
#include "support/ShellQuote.h"

namespace pelorix {
namespace {

using namespace test;

std::string Sub(const std::string& id, const std::string& text) { return Chunk(id, text + '\0'); }

// "Don’t stop – „Łódź” § 1" in code page 1250: ’ – „ ” § are no Polish
// letters, and some of their bytes are Polish letters in Mazovia.
const std::string kComment = "Don\x92t stop \x96 \x84\xA3\xF3" "d\x9F\x94 \xA7 1";

std::string ForeignInfo(const std::string& own) {
  return "INFO" + Sub("INAM", "Title") + Sub("IART", "Artist") + Sub("ICMT", kComment) + own +
         Sub("IPRD", "Album") + Sub("IGNR", "Rock") + Sub("ISFT", "Lavf59.27.100") + Sub("ixyz", "other program");
}

class InfoSave : public RecordingTest {
 protected:
  void Save(const std::string& name, const std::string& field, const std::string& value) {
    SygnalType s;
    s.Adres = "D:\\" + name;
    ReadDescription(Prog, s, true);
    ASSERT_EQ(Prog.LastIoResult, 0);
    Prog.SygnalOpis.*(PoleONazwie(field)->Tekst) = value;
    WriteDescription(Prog, s);
    ASSERT_EQ(Prog.LastIoResult, 0);
  }
};

TEST_F(InfoSave, OtherTagsAndUnchangedTextsKeepTheirBytesAndPlaces) {
  const std::string audio = Audio(8820);
  const std::string fmtData = Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", audio);
  // The INFO list after the audio (the usual place), and before it.
  const std::string after = Riff(fmtData + Chunk("LIST", ForeignInfo(Sub("iwyk", "Old"))));
  const std::string before = Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) +
                                  Chunk("LIST", ForeignInfo(Sub("iwyk", "Old"))) + Chunk("data", audio));
  for (const auto& [name, bytes] : {std::pair{"A.WAV", after}, std::pair{"B.WAV", before}}) {
    SCOPED_TRACE(name);
    Put(name, bytes);
    Save(name, "Wyk", "X");
    const std::string saved = Get(name);
    // The INFO list now: every sub-chunk as it was, the performer replaced in its place.
    const std::string expected = Chunk("LIST", ForeignInfo(Sub("iwyk", "X")));
    EXPECT_NE(saved.find(expected), std::string::npos);
    // The audio is untouched, and the file's sizes agree with it.
    EXPECT_NE(saved.find(Chunk("data", audio)), std::string::npos);
    EXPECT_EQ(Le32At(saved, 4), saved.size() - 8);

    // Read back: the comment as it was read before.
    SygnalType s;
    s.Adres = std::string("D:\\") + name;
    ReadDescription(Prog, s, true);
    EXPECT_EQ(Prog.SygnalOpis.Tyt, Cp1250ToMazovia(kComment));
    EXPECT_EQ(Prog.SygnalOpis.Wyk, "X");
  }
  // A changed text is written anew, converted; an emptied one is dropped.
  Save("A.WAV", "Tyt", Utf8ToMazovia("Łódź"));
  EXPECT_NE(Get("A.WAV").find(Sub("ICMT", Utf8ToCp1250("Łódź"))), std::string::npos);
  Save("A.WAV", "Wyk", "");
  EXPECT_EQ(Get("A.WAV").find("iwyk"), std::string::npos);
  EXPECT_NE(Get("A.WAV").find(Sub("ixyz", "other program")), std::string::npos);
}

TEST_F(InfoSave, RepeatedSavesDoNotGrowTheFile) {
  Put("C.WAV", Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 16)) + Chunk("data", Audio(4000)) +
                    Chunk("LIST", "INFO" + Sub("ICMT", "Tytul"))));
  Save("C.WAV", "Wyk", "Wykonawca pierwszy");
  const size_t size = Get("C.WAV").size();
  // A longer description may need room of its own for one save; the room
  // the older ones took is taken back.
  for (const char* w : {"Wykonawca drugi...", "Wyk", "Wykonawca trzeci..", "Wykonawca czwarty."}) {
    Save("C.WAV", "Wyk", w);
    EXPECT_LE(Get("C.WAV").size(), size + 64) << w;
  }
  EXPECT_LE(Get("C.WAV").size(), size);
  SygnalType s;
  s.Adres = "D:\\C.WAV";
  ReadDescription(Prog, s, true);
  EXPECT_EQ(Prog.SygnalOpis.Wyk, "Wykonawca czwarty.");
  EXPECT_EQ(Prog.SygnalOpis.Tyt, "Tytul");
}

using test::Quoted;

// describe --set on a disk that takes no more bytes. The stand-in for a
// full disk is a file-size limit at the file's present size (writes that
// would make it longer fail, as on a full disk), which needs no privilege.
int DescribeOnDisk(const std::filesystem::path& file, const std::string& set, bool full) {
  const size_t kib = (std::filesystem::file_size(file) + 1023) / 1024;
  const std::string limit = full ? "trap '' XFSZ && ulimit -f " + std::to_string(kib) + " && " : "";
  const std::string line = "cd " + Quoted(file.parent_path().string()) + " && " + limit + Quoted(PELORIX_BINARY) + " describe " +
                           Quoted(file.string()) + " --set " + Quoted(set) + " >/dev/null 2>err.txt";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST_F(InfoSave, AFailedSaveOnAFullDiskKeepsTheOldDescription) {
  // Sizes in whole KiB, so the limit leaves no slack.
  const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 44100, 16));
  const std::string list = Chunk("LIST", "INFO" + Sub("ICMT", "Stary tytul") + Sub("iwyk", "Stary wykonawca"));
  const size_t audio = 8192 - 12 - fmt.size() - 8 - list.size();
  const std::string last = Riff(fmt + Chunk("data", Audio(audio)) + list);
  const std::string first = Riff(fmt + list + Chunk("data", Audio(audio)));
  ASSERT_EQ(last.size(), 8192u);
  for (const auto& [name, bytes] : {std::pair{"LAST.WAV", last}, std::pair{"FIRST.WAV", first}}) {
    SCOPED_TRACE(name);
    Put(name, bytes);
    EXPECT_NE(DescribeOnDisk(Dir / name, "Kom=" + std::string(40, 'k'), true), 0) << Get("err.txt");
    EXPECT_EQ(Get(name), bytes);
    // With room again, the same save succeeds.
    EXPECT_EQ(DescribeOnDisk(Dir / name, "Kom=k", false), 0) << Get("err.txt");
    SygnalType s;
    s.Adres = "D:\\" + std::string(name);
    ReadDescription(Prog, s, true);
    EXPECT_EQ(Prog.SygnalOpis.Kom, "k");
    EXPECT_EQ(Prog.SygnalOpis.Wyk, "Stary wykonawca");
  }
}

TEST_F(InfoSave, ALineBreakInASideFileTextIsASpace) {
  Put("S.MP2", Repeat(Mp2Frame(), 10));
  SygnalType s;
  s.Adres = "D:\\S.MP2";
  ReadDescription(Prog, s, true);
  Prog.SygnalOpis.Tyt = "x\nKom=INJ";
  Prog.SygnalOpis.Wyk = "a\r\nb";
  WriteDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  ReadDescription(Prog, s, true);
  EXPECT_EQ(Prog.SygnalOpis.Tyt, "x Kom=INJ");
  EXPECT_EQ(Prog.SygnalOpis.Wyk, "a  b");
  EXPECT_EQ(Prog.SygnalOpis.Kom, "");
}

}  // namespace
}  // namespace pelorix
