/*
 * Tests reading, writing and recognising INI-style configuration files, run against real files in
 * a temporary folder. CzytajKlucz looks up one section and key in a whole file, while
 * CzytajKluczDalej keeps scanning forward through a shared TextLineReader. The writer tests check
 * that each helper appends CRLF lines to the file, so its output can be read back with
 * CzytajKlucz.
 */
#include <gtest/gtest.h>

#include "core/ConfigStore.h"
#include "support/TempDir.h"

using namespace std::string_literals;

namespace pelorix {
namespace {

using test::TempDir;
using test::WriteBytes;

struct LookupCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

// Each case is written to the same file in turn and looked up again. Section and key names match
// regardless of ASCII case, but Polish letters are not folded, and values come back trimmed but
// with their case kept.
const LookupCase kLookups[] = {
    {"second of two wins", "[Emisja MIX]\r\nPoziom0=-1\r\nPoziom0=-2\r\n", "Emisja MIX", "Poziom0", "-2"},
    {"found in a later section", "[Emisja MIX]\r\n[Inna]\r\nPoziom0=-4\r\n", "Emisja MIX", "Poziom0", "-4"},
    {"before the header not found", "Poziom0=-4\r\n[Emisja MIX]\r\nX=1\r\n", "Emisja MIX", "Poziom0", ""},
    {"lower-case header matches", "[emisja mix]\r\nPoziom0=-5\r\n", "Emisja MIX", "Poziom0", "-5"},
    {"header with a trailing space does not", "[emisja mix] \r\nPoziom0=-5\r\n", "Emisja MIX", "Poziom0", ""},
    {"spaces around key and value", "[Emisja MIX]\r\n  Poziom0  =  -3  \r\n", "Emisja MIX", "POZIOM0", "-3"},
    {"value keeps its case", "[S]\r\nId=Ala Ma\r\n", "S", "id", "Ala Ma"},
    {"comment line ignored", "[S]\r\n;Id=x\r\n", "S", "Id", ""},
    {"line without = ignored", "[S]\r\nId\r\n", "S", "Id", ""},
    {"value after the first =", "[S]\r\nA=b=c\r\n", "S", "A", "b=c"},
    {"a single space is empty", "[S]\r\nA= \r\n", "S", "A", ""},
    {"LF line ends", "[S]\nA=1\n", "S", "A", "1"},
    {"no line end at all", "[S]\r\nA=7", "S", "A", "7"},
    {"first matching header counts", "[S]\r\nA=1\r\n[S]\r\nA=2\r\n", "S", "A", "2"},
    {"Polish letters not folded in keys", "[S]\r\n\xB3=1\r\n", "S", "\xA3", ""},
};

TEST(CzytajKlucz, LooksUpKeysAsTheFileSays) {
  TempDir dir;
  for (const auto& c : kLookups) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "a.ini", c.file);
    EXPECT_EQ(CzytajKlucz(dir / "a.ini", c.section, c.key), c.expected);
  }
}

TEST(CzytajKlucz, BadFilesReadAsEmpty) {
  TempDir dir;
  EXPECT_EQ(CzytajKlucz(dir / "missing.ini", "S", "A"), "");
  std::filesystem::create_directory(dir / "folder.ini");
  EXPECT_EQ(CzytajKlucz(dir / "folder.ini", "S", "A"), "");

  std::string garbage;
  // 7919 is odd, so every 256 consecutive values of i give all 256 bytes once, and the file holds
  // every byte value many times over.
  for (int i = 0; i < 100000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  WriteBytes(dir / "garbage.ini", garbage);
  EXPECT_EQ(CzytajKlucz(dir / "garbage.ini", "S", "A"), "");

  // A 10 MB line between the header and the key, and a NUL in a value.
  WriteBytes(dir / "long.ini", "[S]\r\n" + std::string(10 * 1024 * 1024, 'x') + "\r\nA=1\r\nB=x\0y\r\n"s);
  EXPECT_EQ(CzytajKlucz(dir / "long.ini", "S", "A"), "1");
  // The literal used when writing has the s suffix and this one has an explicit length, so the NUL
  // is kept in both and the value must come back as all three bytes.
  EXPECT_EQ(CzytajKlucz(dir / "long.ini", "S", "B"), std::string("x\0y", 3));
}

// The reader keeps its place between calls, so each lookup starts after the previous match. Once
// the second X has been read, a third search finds nothing.
TEST(CzytajKluczDalej, ScansForwardAcrossSections) {
  TempDir dir;
  WriteBytes(dir / "l.mix", "[A]\r\nX=1\r\nEmpty=\r\n[B]\r\nX=2\r\n");
  TextLineReader reader(dir / "l.mix");
  EXPECT_EQ(CzytajKluczDalej(reader, "x"), "1");
  // A key with an empty value comes back as a single space, which keeps it apart from the empty
  // string returned for a missing key.
  EXPECT_EQ(CzytajKluczDalej(reader, "EMPTY"), " ");
  EXPECT_EQ(CzytajKluczDalej(reader, "X"), "2");
  EXPECT_EQ(CzytajKluczDalej(reader, "X"), "");
}

TEST(ConfigWriters, HeaderBlockIsPaddedTo81Characters) {
  const std::string line = HeaderBlockLine("PODSTAWOWE NASTAWY PROGRAMU");
  // The prefix "; ###  " is 7 characters, the title 27 and the two spaces 2, so 45 hashes bring
  // the line to 81.
  EXPECT_EQ(line, "; ###  PODSTAWOWE NASTAWY PROGRAMU  " + std::string(45, '#'));
  EXPECT_EQ(line.size(), 81u);
  const std::string longTitle(80, 'T');
  // A title too long to pad gets no hashes, and the line is left longer than 81.
  EXPECT_EQ(HeaderBlockLine(longTitle), "; ###  " + longTitle + "  ");
}

TEST(ConfigWriters, AppendLinesWithCrLf) {
  TempDir dir;
  const auto file = dir / "w.ini";
  ASSERT_TRUE(PiszNaglowekSekcji(file, "Emisja MIX", "Emisja MIX"));
  ASSERT_TRUE(PiszKlucz(file, "Opis", "Poziom0", "-3"));
  // The section header appends a blank line, the padded block line and the bracketed name. The key
  // appends its description as a comment line before key=value.
  EXPECT_EQ(test::ReadBytes(file),
            "\r\n" + HeaderBlockLine("Emisja MIX") + "\r\n[Emisja MIX]\r\n; Opis\r\nPoziom0=-3\r\n");
  EXPECT_EQ(CzytajKlucz(file, "Emisja MIX", "Poziom0"), "-3");
  EXPECT_FALSE(PiszLinie(dir / "no" / "such" / "folder.ini", "x"));
}

TEST(ConfigIdentification, NameComparedInUpperCase) {
  TempDir dir;
  WriteBytes(dir / "a.ini", "[Nazwa programu]\r\nNazwa=pelorix\r\n");
  EXPECT_TRUE(IsOwnConfiguration(dir / "a.ini", "Pelorix"));
  WriteBytes(dir / "b.ini", "[Nazwa programu]\r\nInne=Pelorix\r\n");
  EXPECT_FALSE(IsOwnConfiguration(dir / "b.ini", "Pelorix"));
  WriteBytes(dir / "c.ini", "[Nazwa programu]\r\nNazwa=Selector\r\n");
  EXPECT_FALSE(IsOwnConfiguration(dir / "c.ini", "Pelorix"));
}

}  // namespace
}  // namespace pelorix
