/*
 * Tests for the dialog layer, driven by a scripted operator. Each test queues the operator's
 * answers with Say before calling Dialogi, then checks the texts recorded in Shown, the gauge
 * values and the event that Dialogi fills in.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "core/Paths.h"
#include "support/ScriptedOperator.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::ScriptedOperator;

struct DialogsFixture : ::testing::Test {
  ScriptedOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
};

TEST_F(DialogsFixture, ErrorTextsByCode) {
  dlg.PokazBladKod(2, "", "A.WAV");
  // An unknown code such as 999 falls back to a generic text. An empty extra text adds no " |
  // (…)" suffix.
  dlg.PokazBladKod(999, "", "");
  dlg.PokazBladProgramu(212, T("Nowa"));
  dlg.PokazBladProgramu(302, "");
  dlg.PokazBlad(T("Własny tekst"), "");
  EXPECT_EQ(op.Shown, (std::vector<std::string>{
                          "Błąd: Nie odnaleziono zbioru |  (A.WAV)",
                          "Błąd: Przepraszamy, nie ma komentarza",
                          "Błąd: Zbiór o tej nazwie już istnieje |  (Nowa)",
                          "Błąd: Należy podać nazwę zbioru",
                          "Błąd: Własny tekst",
                      }));
  // Error messages only show text: the event stays without a kind.
  EXPECT_EQ(event.Rodzaj, kZdarzenieBrak);
}

TEST_F(DialogsFixture, DecisionCodesLandInTheEvent) {
  op.Say(kKodNie);
  op.Say(kKodOpusc);  // variant 2 has no "Opuść": taken as "Nie"
  op.Say(kKodOpusc);
  op.Say(kKodTakWszystkie);
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 2), kKodNie);
  EXPECT_TRUE(event.JestKomenda(kKodNie));
  // The answers are used in the order they were queued. This call takes the first kKodOpusc, which
  // variant 0, shown as variant 2, turns into kKodNie. Variant 3 then returns the second kKodOpusc
  // unchanged.
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 0), kKodNie);
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 3), kKodOpusc);
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 4), kKodTakWszystkie);
  EXPECT_TRUE(event.JestKomenda(kKodTakWszystkie));
  EXPECT_EQ(op.Shown[1], "Decyzja2: a | b");  // variant 0 is shown as 2
  EXPECT_EQ(op.Shown[2], "Decyzja3: a | b");
}

TEST_F(DialogsFixture, InputBoxTakesTheWholeTextAndEmptyMeansCancel) {
  // Only typing is limited to ten characters (by the window); a longer
  // starting text is shown whole and what is accepted is taken whole.
  dlg.TekstPodaj = "starting text";
  op.Say(kKodAkceptuj, "abcdefghijk");
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodAkceptuj);
  EXPECT_EQ(dlg.TekstPodaj, "abcdefghijk");
  EXPECT_EQ(op.Shown[0], "Podaj: Nazwa | starting text");
  op.Say(kKodAkceptuj, "");
  // Accepting an empty text counts as cancelling: the result and the event both become kKodOpusc.
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodOpusc);
  EXPECT_EQ(dlg.TekstPodaj, "");
  EXPECT_TRUE(event.JestKomenda(kKodOpusc));
}

TEST_F(DialogsFixture, NewFileNameAsksBeforeOverwriting) {
  test::TempDir dir;
  test::WriteBytes(dir / "STARA.MIX", "x");
  DriveMap map;
  map.Set('C', dir.Path().string());
  std::string name = "lista";
  op.Say(kKodAkceptuj, "stara");
  op.Say(kKodNie);  // do not overwrite: asked again
  op.Say(kKodAkceptuj, "stara");
  op.Say(kKodTak);  // overwrite
  // STARA.MIX is found although "stara" was typed in lower case. After "Nie" the name prompt opens
  // again, starting from the original "lista".
  EXPECT_EQ(dlg.PodajNazweZbioru(map, T("Podaj nazwę"), "C:", name, ".MIX"), kKodAkceptuj);
  EXPECT_EQ(name, "stara");
  EXPECT_EQ(op.Shown[1], "Decyzja2: Zbiór o tej nazwie już istnieje ! | Czy go skasować ?");
  EXPECT_EQ(op.Shown[2], "Podaj: Podaj nazwę | lista");

  op.Say(kKodAkceptuj, "nowa");
  EXPECT_EQ(dlg.PodajNazweZbioru(map, "P", "C:", name, ".MIX"), kKodAkceptuj);
  EXPECT_EQ(name, "nowa");
  op.Say(kKodOpusc);
  // A cancelled prompt leaves the name from the previous call untouched.
  EXPECT_EQ(dlg.PodajNazweZbioru(map, "P", "C:", name, ".MIX"), kKodOpusc);
  EXPECT_EQ(name, "nowa");
}

TEST_F(DialogsFixture, ProgressGaugesNeverMoveBack) {
  dlg.StanRazem = 10;
  dlg.StanIlosc = 4;
  dlg.StanStart2("Kopiowanie", "Przerwij", true);
  dlg.StanPostep(3);
  dlg.StanPostep(2);     // smaller: no change
  dlg.StanPostep(3.05);  // same percentage: no repaint
  dlg.StanPostep(25);    // capped at 100
  // StanRazem 10 makes 3 → 30 %, and 3.05 still gives 30 %. 25 gives 250 %, cut to 100. The second
  // gauge is (3 − 1) · 100 / 4 = 50, and the later (2 − 1) · 100 / 4 = 25 is smaller, so it is
  // dropped.
  dlg.StanPostep2(3, 1); // item 3 of 4: (3 - 1) * 100 / 4
  dlg.StanPostep2(2, 1);
  EXPECT_EQ(op.Gauge1, (std::vector<int>{30, 100}));
  EXPECT_EQ(op.Gauge2, (std::vector<int>{50}));
  dlg.StanKoniec();
  EXPECT_FALSE(op.ProgressVisible);
  // A new window starts from zero again; no total means 0 %.
  dlg.StanRazem = 0;
  dlg.StanStart("x", "", true);
  dlg.StanPostep(5);
  // With no total the progress is 0 %, which matches a fresh window's start, so nothing new is
  // recorded.
  EXPECT_EQ(op.Gauge1.size(), 2u);
}

TEST_F(DialogsFixture, InterruptIsRememberedUntilTheNextWindow) {
  op.InterruptAfter = 1;
  dlg.StanStart("x", "Przerwij", true);
  EXPECT_FALSE(dlg.StanPrzerwij());
  // Once reported, the interrupt stays set for later checks until StanStart opens another window.
  EXPECT_TRUE(dlg.StanPrzerwij());
  EXPECT_TRUE(dlg.StanPrzerwij());
  op.InterruptAfter = -1;
  dlg.StanStart("y", "Przerwij", true);
  EXPECT_FALSE(dlg.StanPrzerwij());
}

TEST_F(DialogsFixture, FolderChooser) {
  std::string folder;
  op.Folders = {"", "C:\\MUZYKA"};
  // The first scripted choice is empty, which counts as no folder chosen.
  EXPECT_FALSE(dlg.WybierzFolder("Katalog", folder));
  EXPECT_TRUE(dlg.WybierzFolder("Katalog", folder));
  EXPECT_EQ(folder, "C:\\MUZYKA");
}

}  // namespace
}  // namespace pelorix
