// Texts an inserted item takes from a description reach it in the item's
// code page (1250), through the one conversion from the description's
// Mazovia: Wstaw, Kod and Zmień alike, and the prompt of "Reklama o".
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "playlist/Edycja.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;

struct InsertTexts : ::testing::Test, test::PlaylistFixture {
  // On disk (INFO tags) the texts are 1250, as items are.
  const std::string title = Utf8ToCp1250("Trio Syntezatorów");
  const std::string performer = Utf8ToCp1250("sygnał stacji");
  std::string Recording(const std::string& name) {
    test::WriteBytes(Dir / name, test::TestWav(5000, {{"ICMT", title}, {"iwyk", performer}}));
    return Logical(name);
  }
};

TEST_F(InsertTexts, EveryInsertPathConvertsTheDescriptionTexts) {
  Operator.Files.push_back(Cp1250ToUtf8(Recording("W.WAV")));
  WstawNagranie(Prog, false);
  ASSERT_EQ(L().Liczba, 1);
  EXPECT_EQ(L()[1].Tyt, title);
  EXPECT_EQ(L()[1].Utwor, title);
  EXPECT_EQ(L()[1].Wyk, performer);

  Operator.ItemCodes = {6};  // a DJ link by its code
  Operator.Files.push_back(Cp1250ToUtf8(Recording("K.WAV")));
  WstawWgKodu(Prog);
  ASSERT_EQ(L().Liczba, 2);
  EXPECT_EQ(L()[2].Tyt, title);
  EXPECT_EQ(L()[2].Wyk, performer);

  Set({Item(kTypSND, Hms(10, 0, 0), 60'000, "STARY")});
  Operator.Files.push_back(Cp1250ToUtf8(Recording("Z.WAV")));
  Operator.Say(kKodTak);
  ZmienPozycje(Prog);
  EXPECT_EQ(L()[1].Ide, "Z");
  EXPECT_EQ(L()[1].Utwor, title);
  EXPECT_EQ(L()[1].Wyk, performer);
}

TEST_F(InsertTexts, TheAdBlockPromptReadsRight) {
  Operator.ItemCodes = {7};
  Operator.Say(kKodAkceptuj, "0");  // its duration
  Operator.Say(kKodAkceptuj, "12:15");
  WstawWgKodu(Prog);
  bool shown = false;
  for (const auto& s : Operator.Shown) shown |= s.find("Godzinę emisji bloku reklamowego hh:mm") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(L()[1].Tyt, "Reklama o 12:15");
}

}  // namespace
}  // namespace pelorix
