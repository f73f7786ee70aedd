/*
 * Exercises the WAV description code: ReadWavDescription fills a SygnalType and Prog.SygnalOpis
 * from a RIFF file, and WriteWavDescription stores the record as a LIST/INFO chunk, with each
 * call's outcome left in Prog.LastIoResult. Files are made with the fixture's Put, read back with
 * Get, and built from RIFF pieces, so each test states the exact bytes expected on disk. Positions
 * and lengths in the record are counted in two-byte words, so a 44-byte header gives DanePocz 22.
 * Texts are held in memory in the Mazovia code page and stored on disk in code page 1250.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CodePages.h"
#include "recordings/RiffInfo.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"
#include "recordings/RecordingFixture.h"

namespace pelorix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Every field with a tag filled to its capacity, Polish letters included.
SygnalOpisType FullDescription() {
  SygnalOpisType o;
  // Mazovia is the in-memory code page, so a writer that failed to convert to 1250 would leave
  // these bytes in the file.
  const std::string polish = Utf8ToMazovia("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  for (const auto& p : PolaOpisu()) {
    // Entries without an on-disk tag are left at their defaults, so only fields the file can hold
    // are filled.
    if (std::string_view(p.Tag).empty()) continue;
    // The field name makes each text different, and the tail is longer than any capacity, so the
    // cut below always fills the field.
    std::string text = polish + p.Nazwa + "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
    // Tekst is a pointer to a member and Max that field's capacity, so each text is cut to exactly
    // what the field can hold.
    o.*(p.Tekst) = text.substr(0, p.Max);
  }
  // The one-character standard fields are written but never read back.
  for (auto f : {&SygnalOpisType::IARL, &SygnalOpisType::IART, &SygnalOpisType::ICMS, &SygnalOpisType::ICOP,
                 &SygnalOpisType::ICRP, &SygnalOpisType::IDIM, &SygnalOpisType::IDPI, &SygnalOpisType::IGNR,
                 &SygnalOpisType::ILGT, &SygnalOpisType::IMED, &SygnalOpisType::INAM, &SygnalOpisType::IPLT,
                 &SygnalOpisType::IPRD, &SygnalOpisType::ISBJ, &SygnalOpisType::ISHP, &SygnalOpisType::ISRC,
                 &SygnalOpisType::ISRF, &SygnalOpisType::ITCH})
    o.*f = "";
  return o;
}

class WavDescriptionTest : public RecordingTest {};

TEST_F(WavDescriptionTest, EveryTextRoundTripsByteForByteWith1250OnDisk) {
  // 4000 bytes of audio are 2000 words, which is the DaneDlug expected after reading back.
  const std::string audio = Audio(4000);
  SygnalType s;
  s.Adres = Put("A.WAV", CanonicalWav(audio));
  // A canonical file without an INFO chunk reads back with an empty title.
  ReadWavDescription(Prog, s, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(s.Tytul, "");

  Prog.SygnalOpis = FullDescription();
  // Tot, Mix and Int are stored as numbers, and -1 must survive the round trip unchanged.
  s.Tot = 215432;
  s.Mix = 4500;
  s.Int = -1;
  const SygnalOpisType before = Prog.SygnalOpis;
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  // The shared record keeps its own time texts.
  EXPECT_EQ(Prog.SygnalOpis, before);

  const std::string file = Get("A.WAV");
  // The header is 44 bytes, so the audio must still start at byte 44.
  EXPECT_EQ(file.substr(44, audio.size()), audio);
  // The RIFF size at byte 4 counts everything after the first 8 bytes.
  EXPECT_EQ(Le32At(file, 4), file.size() - 8);
  // On disk the title holds the code page 1250 letters.
  EXPECT_NE(file.find("ICMT"), std::string::npos);
  // The title must be found in its 1250 form and, on the next line, not in its Mazovia form.
  EXPECT_NE(file.find(Utf8ToCp1250("ąćęłńóśźż")), std::string::npos);
  EXPECT_EQ(file.find(Utf8ToMazovia("ąćęłńóśźż")), std::string::npos);

  SygnalType back;
  back.Adres = s.Adres;
  ReadWavDescription(Prog, back, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  SygnalOpisType expected = before;
  // Reading replaces the time texts with ones made from the stored numbers, so the expected record
  // takes them from s.
  TimesToTexts(s, expected);
  EXPECT_EQ(Prog.SygnalOpis, expected);
  EXPECT_EQ(back.Tytul, expected.Tyt);
  EXPECT_EQ(back.Tot, 215432);
  EXPECT_EQ(back.Mix, 4500);
  EXPECT_EQ(back.Int, -1);
  // 22 words is the 44-byte header, and 2000 words is the 4000 bytes of audio.
  EXPECT_EQ(back.DanePocz, 22);
  EXPECT_EQ(back.DaneDlug, 2000);

  // Saving again gives the same file.
  WriteWavDescription(Prog, back);
  // The second save finds its own INFO chunk at the end of the file and replaces it, so the bytes
  // are identical.
  EXPECT_EQ(Get("A.WAV"), file);
}

// Rates of 32000, 44100 and 48000 play as they are. Half and quarter rates play at double or
// quadruple speed: 22050 gives CzestOdtw 44100 and Krotnosc 2. Other rates such as 96000 and 44000
// fall back to 44100.
TEST_F(WavDescriptionTest, HeaderFieldsAndThePlaybackRateRule) {
  struct Case {
    uint32_t rate;
    uint16_t czestProbk, czestOdtw;
    uint8_t krotnosc;
  } cases[] = {{44100, 44100, 44100, 1}, {48000, 48000, 48000, 1}, {32000, 32000, 32000, 1},
               {22050, 22050, 44100, 2}, {16000, 16000, 32000, 2}, {24000, 24000, 48000, 2},
               {11025, 11025, 44100, 4}, {8000, 8000, 32000, 4},   {12000, 12000, 48000, 4},
               {96000, 44100, 44100, 1}, {44000, 44100, 44100, 1}};
  for (const auto& c : cases) {
    SygnalType s;
    // 2002 bytes of mono 16-bit audio are 1001 words.
    s.Adres = Put("R.WAV", CanonicalWav(Audio(1001 * 2), 1, c.rate));
    ReadWavDescription(Prog, s, false);
    ASSERT_EQ(Prog.LastIoResult, 0);
    EXPECT_EQ(s.CzestProbk, c.czestProbk) << c.rate;
    EXPECT_EQ(s.CzestOdtw, c.czestOdtw) << c.rate;
    EXPECT_EQ(s.Krotnosc, c.krotnosc) << c.rate;
    EXPECT_EQ(s.Rodzaj, kRodzajWav);
    EXPECT_EQ(s.FormatWAV, 1);
    EXPECT_EQ(s.RozmiarFmt, 16u);
    EXPECT_EQ(s.Kanaly, 1);
    EXPECT_EQ(s.Bity, 16);
    EXPECT_EQ(s.DaneDlug, 1001);
    // DaneKon is DanePocz plus DaneDlug: 22 + 1001 = 1023.
    EXPECT_EQ(s.DaneKon, 22 + 1001);
    // Pozycja starts at the first audio word.
    EXPECT_EQ(s.Pozycja, 22);
    EXPECT_EQ(s.Bitrate, 1);
  }
}

TEST_F(WavDescriptionTest, OldInfoChunkIsCutOffWhenLastAndOtherwiseBecomesJunk) {
  const std::string audio = Audio(100);
  // "Stary" with its NUL is 6 bytes, an even body.
  const std::string infoBody = "INFO" + Chunk("ICMT", std::string("Stary\0", 6));
  const std::string fmt = Chunk("fmt ", FmtBody(1, 2, 44100, 16));
  SygnalType s;
  // Last in the file: cut off, and an empty description leaves no INFO chunk.
  s.Adres = Put("E.WAV", Riff(fmt + Chunk("data", audio) + Chunk("LIST", infoBody)));
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(s.Tytul, "Stary");
  ClearDescription(Prog.SygnalOpis);
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(Get("E.WAV"), CanonicalWav(audio));
  // Chunks after it (tags, or even the format) stay where they are.
  for (const std::string& after : {Chunk("id3 ", "tail"), fmt}) {
    const bool fmtAfter = after == fmt;
    // In the second case the format chunk comes after the audio, so nothing precedes the data
    // chunk.
    const std::string before = fmtAfter ? "" : fmt;
    s = SygnalType{};
    s.Adres = Put("F.WAV", Riff(before + Chunk("data", audio) + Chunk("LIST", infoBody) + after));
    ReadWavDescription(Prog, s, true);
    ASSERT_EQ(Prog.LastIoResult, 0);
    const SygnalType read = s;
    Prog.SygnalOpis.Tyt = "Nowy";
    WriteWavDescription(Prog, s);
    ASSERT_EQ(Prog.LastIoResult, 0) << fmtAfter;
    EXPECT_EQ(Get("F.WAV"), Riff(before + Chunk("data", audio) + Chunk("JUNK", infoBody) + after +
                                 Chunk("LIST", "INFO" + Chunk("ICMT", std::string("Nowy\0", 5)))));
    SygnalType again;
    again.Adres = s.Adres;
    ReadWavDescription(Prog, again, true);
    EXPECT_EQ(again.Tytul, "Nowy");
    // Renaming the old list must not move the data or lose a format chunk that lies past it.
    EXPECT_EQ(again.FormatWAV, read.FormatWAV);
    EXPECT_EQ(again.DanePocz, read.DanePocz);
    EXPECT_EQ(again.DaneDlug, read.DaneDlug);
  }
}

TEST_F(WavDescriptionTest, OddDataChunkGainsItsPadByteBeforeTheInfoChunk) {
  std::string bytes = Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 16)) + Chunk("data", Audio(1001), false));
  SygnalType s;
  s.Adres = Put("O.WAV", bytes);
  ReadWavDescription(Prog, s, true);
  // 1001 bytes halve to 500.5 words.
  EXPECT_EQ(s.DaneDlug, 500);  // 500.5 rounds to the even neighbour
  Prog.SygnalOpis.Tyt = "Tytul";
  // Non-canonical (odd data): written only when the record describes the file.
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  const std::string file = Get("O.WAV");
  // Only the RIFF size in the first 8 bytes may change, and every original byte after it stays in
  // place.
  EXPECT_EQ(file.substr(0, bytes.size()).substr(8), bytes.substr(8));
  // A zero pad byte follows the odd data so that the LIST chunk starts on an even offset.
  EXPECT_EQ(file[bytes.size()], '\0');
  EXPECT_EQ(file.substr(bytes.size() + 1, 4), "LIST");
  // The RIFF size must also count the pad byte.
  EXPECT_EQ(Le32At(file, 4), file.size() - 8);
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(Prog.SygnalOpis.Tyt, "Tytul");
}

TEST_F(WavDescriptionTest, TagRules) {
  // Tags are written as NUL-terminated text, the form the writer produces.
  auto tag = [](const std::string& id, const std::string& text) { return Chunk(id, text + '\0'); };
  // One file covers several cases: an oversized ICMT, a 1250-coded tag, a time in seconds, a
  // repeated tag, standard tags, a tag without a NUL and a text longer than its field.
  const std::string info = "INFO" + tag("ICMT", std::string(100, 'x')) /* body 101: skipped */ +
                           tag("ipta", Utf8ToCp1250("Płyta")) + tag("intr", "7") + tag("imix", "75") +
                           tag("iwyk", "Pierwszy") + tag("iwyk", "Drugi") + tag("IARL", "a") +
                           tag("ICOP", "c") + tag("irok", "199") /* odd size 4 */ + tag("iktg", "Muzyka") +
                           Chunk("ikom", "BezNul") + tag("iaut", std::string(70, 'a'));
  SygnalType s;
  s.Adres = Put("T.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", Audio(8)) +
                                  Chunk("LIST", info)));
  ReadWavDescription(Prog, s, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  const SygnalOpisType& o = Prog.SygnalOpis;
  // The 101-byte ICMT body is skipped, so the title stays empty.
  EXPECT_EQ(o.Tyt, "");
  EXPECT_EQ(s.Tytul, "");
  EXPECT_EQ(o.Pta, Utf8ToMazovia("Płyta"));
  // "7" is read as seconds: 7000 ms, shown as 00:07.000.
  EXPECT_EQ(o.Int, "00:07.000");
  EXPECT_EQ(s.Int, 7000);
  // "75" is read back as one minute.
  EXPECT_EQ(o.Mix, "01:00.000");
  // Of the two iwyk tags, the later one wins.
  EXPECT_EQ(o.Wyk, "Drugi");
  EXPECT_EQ(o.IARL, "");
  EXPECT_EQ(o.ICOP, "");
  EXPECT_EQ(o.Rok, "199");
  EXPECT_EQ(o.Ktg, "Muzyka");
  // A tag without a terminating NUL is still read whole.
  EXPECT_EQ(o.Kom, "BezNul");
  // The 70-character text is cut to the field's 60.
  EXPECT_EQ(o.Aut, std::string(60, 'a'));

  // A value that is not a number leaves the text empty, while 0 gives 00:00.000.
  for (auto [value, text] : {std::pair{"12", "00:12.000"}, std::pair{"x", ""}, std::pair{"0", "00:00.000"}}) {
    Put("M.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", "") +
                      Chunk("LIST", "INFO" + tag("imix", value))));
    // ReadInfoTags reads only the tags, here into a record just cleared by the assignment in the
    // argument.
    ReadInfoTags(Dir / "M.WAV", Prog.SygnalOpis = SygnalOpisType{});
    EXPECT_EQ(Prog.SygnalOpis.Mix, text) << value;
  }
}

TEST_F(WavDescriptionTest, TheFirstInfoListIsReadPastOtherLists) {
  auto info = [](const std::string& title) {
    return Chunk("LIST", "INFO" + Chunk("ICMT", title + '\0'));
  };
  SygnalType s;
  // A LIST chunk of another type ahead of the data is passed over. Of the two INFO lists, only the
  // first is read.
  s.Adres = Put("L.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("LIST", "adtl") +
                                  Chunk("data", Audio(4)) + info("Pierwszy") + info("Drugi")));
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(Prog.SygnalOpis.Tyt, "Pierwszy");

  // A description saved in a file whose cue labels follow the audio is read back.
  const std::string adtl = Chunk("LIST", "adtl" + Chunk("labl", Le32s(1) + "cue" + '\0'));
  s.Adres = Put("C.WAV", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + info("Stary") + Chunk("data", Audio(40)) + adtl));
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(s.Tytul, "Stary");
  Prog.SygnalOpis.Tyt = "Nowy";
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_NE(Get("C.WAV").find(adtl), std::string::npos);
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(s.Tytul, "Nowy");
}

// Layouts of other programs: writing a description leaves the header and
// every audio byte as they were and the file stays a valid RIFF file.
TEST_F(WavDescriptionTest, OtherLayoutsKeepHeaderAndAudio) {
  const std::string audio = Audio(6000);
  struct Layout {
    const char* name;
    std::string before;  // chunks before the data chunk
    std::string after;   // chunks after it
    uint16_t format, bits;
  } layouts[] = {
      {"fmt 18", Chunk("fmt ", FmtBody(1, 2, 44100, 16, "")) .replace(4, 4, Le32s(18)) + std::string(2, '\0'), "", 1, 16},
      {"extensible", Chunk("fmt ", FmtBody(0xFFFE, 2, 48000, 24, std::string(22, '\x01'))), "", 0xFFFE, 24},
      {"bext", Chunk("fmt ", FmtBody(1, 2, 48000, 16)) + Chunk("bext", std::string(602, 'b')), "", 1, 16},
      {"fact", Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("fact", Le32s(1500)), "", 1, 16},
      {"cue", Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("cue ", Le32s(0)), Chunk("cue ", Le32s(0)), 1, 16},
      {"junk first", Chunk("JUNK", std::string(28, '\0')) + Chunk("fmt ", FmtBody(1, 2, 44100, 16)), "", 1, 16},
      {"8-bit", Chunk("fmt ", FmtBody(1, 1, 22050, 8)), "", 1, 8},
      {"24-bit", Chunk("fmt ", FmtBody(1, 2, 44100, 24)), "", 1, 24},
      {"32-bit float", Chunk("fmt ", FmtBody(3, 2, 44100, 32)), "", 3, 32},
      {"info before data", Chunk("fmt ", FmtBody(1, 2, 44100, 16)) +
                               Chunk("LIST", "INFO" + Chunk("ICMT", std::string("Stary\0", 6))), "", 1, 16},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::string original = Riff(l.before + Chunk("data", audio) + l.after);
    SygnalType s;
    s.Adres = Put("X.WAV", original);
    ReadWavDescription(Prog, s, true);
    ASSERT_EQ(Prog.LastIoResult, 0);
    EXPECT_EQ(s.FormatWAV, l.format);
    EXPECT_EQ(s.Bity, l.bits);
    EXPECT_EQ(s.DaneDlug, 3000);
    // The byte offset of the audio. Halved, it gives the expected DanePocz.
    const size_t dataAt = original.find(audio);
    EXPECT_EQ(s.DanePocz, static_cast<int32_t>(dataAt / 2));

    Prog.SygnalOpis.Tyt = Utf8ToMazovia("Nowy tytuł");
    // NwP is stored and must read back as 1234.
    s.NwP = 1234;
    WriteWavDescription(Prog, s);
    ASSERT_EQ(Prog.LastIoResult, 0);
    const std::string file = Get("X.WAV");
    EXPECT_EQ(Le32At(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, dataAt + audio.size() - 8).substr(0, 4), "WAVE");
    // Everything up to the end of the audio is unchanged, but for an old INFO
    // chunk in front of the data turned into JUNK.
    std::string expect = original.substr(0, dataAt + audio.size());
    // Only the "info before data" layout has a LIST chunk ahead of the audio, and that one is
    // expected as JUNK.
    if (const size_t list = expect.find("LIST"); list != std::string::npos) expect.replace(list, 4, "JUNK");
    // The first 8 bytes are left out because the RIFF size grows with the new INFO chunk.
    EXPECT_EQ(file.substr(8, expect.size() - 8), expect.substr(8));

    SygnalType back;
    back.Adres = s.Adres;
    ReadWavDescription(Prog, back, true);
    EXPECT_EQ(back.Tytul, Utf8ToMazovia("Nowy tytuł"));
    EXPECT_EQ(back.NwP, 1234);
    EXPECT_EQ(back.DanePocz, s.DanePocz);
    EXPECT_EQ(back.DaneDlug, s.DaneDlug);
    // A second save finds its own INFO chunk at the end and replaces it.
    WriteWavDescription(Prog, back);
    EXPECT_EQ(Get("X.WAV"), file);
  }
}

// This file has a fact chunk, so it is not canonical. A record whose bits, channels, length or
// rate differ from the file must be refused with kBladFormatu, and the bytes must stay untouched.
TEST_F(WavDescriptionTest, RecordThatDoesNotDescribeAnOtherLayoutIsRefused) {
  const std::string original =
      Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 24)) + Chunk("fact", Le32s(1)) + Chunk("data", Audio(600)));
  SygnalType s;
  s.Adres = Put("R.WAV", original);
  ReadWavDescription(Prog, s, false);
  // The unary plus turns each captureless lambda into a function pointer, so the list has one
  // element type.
  for (auto change : {+[](SygnalType& x) { x.Bity = 16; }, +[](SygnalType& x) { x.Kanaly = 1; },
                      +[](SygnalType& x) { x.DaneDlug += 10; }, +[](SygnalType& x) { x.CzestProbk = 48000; }}) {
    SygnalType w = s;
    change(w);
    Prog.SygnalOpis.Tyt = "x";
    WriteWavDescription(Prog, w);
    EXPECT_EQ(Prog.LastIoResult, kBladFormatu);
    EXPECT_EQ(Get("R.WAV"), original);
  }
}

TEST_F(WavDescriptionTest, CanonicalFileKeepsItsDataLengthUnlessTheDataRunsToTheEnd) {
  const std::string original =
      Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", Audio(800)) +
           Chunk("LIST", "INFO" + Chunk("ICMT", std::string("T\0", 2))));
  SygnalType s;
  s.Adres = Put("K.WAV", original);
  ReadWavDescription(Prog, s, true);
  // The true length is 400 words (800 bytes). Because the INFO chunk follows the data, every other
  // length is refused and the file kept.
  for (int32_t words : {0, 100, 399, 401, 10000}) {
    SygnalType w = s;
    w.DaneDlug = words;
    WriteWavDescription(Prog, w);
    EXPECT_EQ(Prog.LastIoResult, kBladFormatu) << words;
    EXPECT_EQ(Get("K.WAV"), original) << words;
  }
}

TEST_F(WavDescriptionTest, ReadOnlyFileIsNotChanged) {
  const std::string original = CanonicalWav(Audio(64));
  SygnalType s;
  s.Adres = Put("RO.WAV", original);
  // The file is made read-only before the save.
  fs::permissions(Dir / "RO.WAV", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ReadWavDescription(Prog, s, true);
  ASSERT_EQ(Prog.LastIoResult, 0);
  Prog.SygnalOpis.Tyt = "Nowy";
  WriteWavDescription(Prog, s);
  // The save reports 5 and leaves the bytes as they were.
  EXPECT_EQ(Prog.LastIoResult, 5);
  EXPECT_EQ(Get("RO.WAV"), original);
}

TEST_F(WavDescriptionTest, NewRecordingFillsItsHeaderRoomAndThenItsLength) {
  SygnalType s;
  // The record's address uses drive D:, which the fixture maps to Dir, as the Get calls show.
  SetPlaceholder(s, 2);
  s.Kanaly = 1;
  s.Adres = "D:\\DJ_1_0001.WAV";
  ClearDescription(Prog.SygnalOpis);
  CreateEmptyWav(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  // CreateEmptyWav reserves a 44-byte header of zeros.
  EXPECT_EQ(Get("DJ_1_0001.WAV"), std::string(44, '\0'));
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  // The first save fills the header with a canonical header for empty mono audio.
  EXPECT_EQ(Get("DJ_1_0001.WAV"), CanonicalWav("", 1));

  const std::string audio = Audio(2000);
  WriteBytes(Dir / "DJ_1_0001.WAV", Get("DJ_1_0001.WAV") + audio);
  // 2000 appended bytes are 1000 words. After this second save, the header's lengths cover them.
  s.DaneDlug = 1000;
  WriteWavDescription(Prog, s);
  ASSERT_EQ(Prog.LastIoResult, 0);
  EXPECT_EQ(Get("DJ_1_0001.WAV"), CanonicalWav(audio, 1));
}

TEST_F(WavDescriptionTest, ForeignFileIsNotOverwrittenByAHeader) {
  const std::string original = "ID3" + std::string(100, 'x');
  SygnalType s;
  s.Adres = Put("F.WAV", original);
  // A file that is not RIFF can be read without an error, but writing a header into it is refused.
  ReadWavDescription(Prog, s, false);
  EXPECT_EQ(Prog.LastIoResult, 0);
  WriteWavDescription(Prog, s);
  EXPECT_EQ(Prog.LastIoResult, kBladFormatu);
  EXPECT_EQ(Get("F.WAV"), original);
}

TEST_F(WavDescriptionTest, FindChunkAndFilesThatAreNotRiff) {
  const std::string wav = Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("JUNK", "abc") + Chunk("data", Audio(10)));
  Put("F.WAV", wav);
  uint32_t size = 77;
  int64_t pos = 0;
  // size receives the body length in bytes and pos the body's byte offset in the file.
  EXPECT_EQ(FindChunk(Dir / "F.WAV", "data", size, pos), 0);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(pos, static_cast<int64_t>(wav.find(Audio(10))));
  // The id is matched case-sensitively. An id that is not found resets size and pos to 0.
  EXPECT_EQ(FindChunk(Dir / "F.WAV", "DATA", size, pos), 0);  // letter case counts
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(pos, 0);

  Put("N.WAV", std::string(100, 'n'));
  size = 77;
  EXPECT_EQ(FindChunk(Dir / "N.WAV", "data", size, pos), 0);
  // In a file that is not RIFF, FindChunk returns 0 and leaves size untouched.
  EXPECT_EQ(size, 77u);
  SygnalOpisType o;
  o.Tyt = "x";
  // WriteInfoTags returns 0 for a file that is not RIFF and leaves it unchanged.
  EXPECT_EQ(WriteInfoTags(Dir / "N.WAV", o), 0);
  EXPECT_EQ(Get("N.WAV"), std::string(100, 'n'));
  // A missing file gives 2.
  EXPECT_EQ(FindChunk(Dir / "BRAK.WAV", "data", size, pos), 2);
}

TEST_F(WavDescriptionTest, BadFilesGiveResultsNotCrashes) {
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t result;
  } cases[] = {
      {"empty", "", kBladFormatu},
      {"short", "RIFF\x10\0\0\0WAVEfmt ", kBladFormatu},
      {"huge chunk", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + "data" + Le32s(0xFFFFFFFF) + Audio(40)), 0},
      {"fmt past end", Riff("fmt " + Le32s(0xFFFFFFF0) + FmtBody(1, 2, 44100, 16) + Audio(30)), 0},
      {"odd sub-chunks",
       Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", "ab") +
            Chunk("LIST", "INFO" + std::string("ICMT") + Le32s(3) + "ab" + "ipta" + Le32s(0xFFFFFFFF))),
       0},
      {"not riff", std::string(60, 'z'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SygnalType s;
    s.Adres = Put("B.WAV", c.bytes);
    ReadWavDescription(Prog, s, true);
    EXPECT_EQ(Prog.LastIoResult, c.result);
    // Whatever the damage, the data length is never negative, and start plus length, in bytes,
    // stays within the file plus one byte.
    EXPECT_GE(s.DaneDlug, 0);
    EXPECT_LE(int64_t{s.DanePocz} * 2 + int64_t{s.DaneDlug} * 2, static_cast<int64_t>(c.bytes.size()) + 1);
  }
  SygnalType s;
  // An address that names a folder gives 5.
  s.Adres = "D:\\";
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(Prog.LastIoResult, 5);
  s.Adres = "D:\\BRAK.WAV";
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(Prog.LastIoResult, 2);
  // Drive Q: gives 15.
  s.Adres = "Q:\\X.WAV";
  ReadWavDescription(Prog, s, true);
  EXPECT_EQ(Prog.LastIoResult, 15);
}

}  // namespace
}  // namespace pelorix
