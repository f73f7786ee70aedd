#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "core/KodowanieOpisow.h"

namespace pelorix {
namespace {

struct Letter {
  const char* utf8;
  unsigned char cp1250, mazovia, cp852;
};

// The 18 Polish letters in each code page.
const Letter kLetters[] = {
    {"ą", 0xB9, 0x86, 0xA5}, {"ć", 0xE6, 0x8D, 0x86}, {"ę", 0xEA, 0x91, 0xA9}, {"ł", 0xB3, 0x92, 0x88},
    {"ń", 0xF1, 0xA4, 0xE4}, {"ó", 0xF3, 0xA2, 0xA2}, {"ś", 0x9C, 0x9E, 0x98}, {"ź", 0x9F, 0xA6, 0xAB},
    {"ż", 0xBF, 0xA7, 0xBE}, {"Ą", 0xA5, 0x8F, 0xA4}, {"Ć", 0xC6, 0x95, 0x8F}, {"Ę", 0xCA, 0x90, 0xA8},
    {"Ł", 0xA3, 0x9C, 0x9D}, {"Ń", 0xD1, 0xA5, 0xE3}, {"Ó", 0xD3, 0xA3, 0xE0}, {"Ś", 0x8C, 0x98, 0x97},
    {"Ź", 0x8F, 0xA0, 0x8D}, {"Ż", 0xAF, 0xA1, 0xBD},
};

std::string Byte(unsigned char b) { return std::string(1, static_cast<char>(b)); }

TEST(CodePages, PolishLettersInEveryCodePage) {
  for (const auto& l : kLetters) {
    SCOPED_TRACE(l.utf8);
    EXPECT_EQ(FromUtf8(l.utf8, CodePage::Cp1250), Byte(l.cp1250));
    EXPECT_EQ(FromUtf8(l.utf8, CodePage::Mazovia), Byte(l.mazovia));
    EXPECT_EQ(FromUtf8(l.utf8, CodePage::Cp852), Byte(l.cp852));
    EXPECT_EQ(ToUtf8(Byte(l.cp1250), CodePage::Cp1250), l.utf8);
    EXPECT_EQ(ToUtf8(Byte(l.mazovia), CodePage::Mazovia), l.utf8);
    EXPECT_EQ(ToUtf8(Byte(l.cp852), CodePage::Cp852), l.utf8);
    EXPECT_EQ(Cp1250ToMazovia(Byte(l.cp1250)), Byte(l.mazovia));
    EXPECT_EQ(MazoviaToCp1250(Byte(l.mazovia)), Byte(l.cp1250));
    EXPECT_EQ(Cp852ToMazovia(Byte(l.cp852)), Byte(l.mazovia));
  }
}

TEST(CodePages, LetterMappingsMapEachByteOnce) {
  // Mazovia Ł (0x9C) is code page 1250 ś: a single pass must not map twice.
  EXPECT_EQ(MazoviaToCp1250("\x9C\x9E"), "\xA3\x9C");
  EXPECT_EQ(Cp1250ToMazovia("\x9C\xA3"), "\x9E\x9C");
  // Code page 852 ą is 0xA5, which is Mazovia Ń; ć (0x86) is Mazovia ą.
  EXPECT_EQ(Cp852ToMazovia("\xA5\x86"), "\x86\x8D");
  // Everything else passes unchanged.
  EXPECT_EQ(Cp1250ToMazovia("Abc 123 \xE9"), "Abc 123 \xE9");
}

TEST(CodePages, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (CodePage page : {CodePage::Cp1250, CodePage::Mazovia, CodePage::Cp852})
    EXPECT_EQ(FromUtf8(ToUtf8(all, page), page), all);
}

TEST(CodePages, UnrepresentableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1250("a€b"), "a\x80" "b");
  EXPECT_EQ(Utf8ToCp1250("漢"), "?");
  EXPECT_EQ(Utf8ToCp1250("x\xC3"), "x?");
  EXPECT_EQ(Utf8ToCp1250("\xFF" "a"), "?a");
}

TEST(CodePages, UnrepresentableCharactersTakeTheirPlainNeighbours) {
  EXPECT_EQ(DescriptionFromUtf8("Don’t Stop • Live Mix – “Ø” … 漢", CodePage::Mazovia),
            "Don't Stop * Live Mix - \"O\" ... ?");
  EXPECT_EQ(DescriptionFromUtf8("Ørsted ß ‐ ř ő", CodePage::Cp1250), "Orsted \xDF - \xF8 \xF5");
}

// What typed text becomes in a description, shown again: the file's code
// page keeps what it holds; nothing turns into a Polish letter or "?". In a
// WAV file ’ and • would share their bytes with Mazovia letters, so they
// take their neighbours.
TEST(CodePages, TypedDescriptionTextsComeBackAsTyped) {
  struct Case {
    CodePage page;
    const char* typed;
    const char* shown;
  } cases[] = {
      {CodePage::Cp1250, "Don’t Stop • Live Mix", "Don't Stop * Live Mix"},
      {CodePage::Mazovia, "Don’t Stop • Live Mix", "Don't Stop * Live Mix"},
      {CodePage::Cp1250, "1 – smutny", "1 – smutny"},  // 1250 holds the dash, away from any letter
      {CodePage::Mazovia, "1 – smutny", "1 - smutny"},
      {CodePage::Cp1250, "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ", "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"},
      {CodePage::Mazovia, "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ", "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"},
      {CodePage::Cp1250, "Café Überß ©", "Café Überß ©"},
      {CodePage::Mazovia, "Café Überß ©", "Café Überß (c)"},
      {CodePage::Cp1250, "„Ťž” † ¤", "„Tz” + ?"},
      {CodePage::Mazovia, "a\tb ~", "a\tb ~"},
  };
  for (const auto& c : cases) {
    const std::string stored = DescriptionFromUtf8(c.typed, c.page);
    EXPECT_EQ(DescriptionToUtf8(stored, c.page), c.shown) << c.typed;
    // A WAV file keeps the texts in 1250 with the letters mapped: what is
    // stored survives being written and read again.
    if (c.page == CodePage::Cp1250) {
      EXPECT_EQ(Cp1250ToMazovia(MazoviaToCp1250(stored)), stored) << c.typed;
    }
  }
}

TEST(CodePages, UpperCaseOfPolishLetters) {
  EXPECT_EQ(Cp1250UpperText(T("łąka żółć źdźbło")), T("ŁĄKA ŻÓŁĆ ŹDŹBŁO"));
  EXPECT_TRUE(Cp1250EqualNoCase(T("Muzyka Ś"), T("MUZYKA ś")));
  EXPECT_FALSE(Cp1250EqualNoCase("abc", "abd"));
}

}  // namespace
}  // namespace pelorix
