#include <gtest/gtest.h>

#include <sstream>

#include "core/CodePages.h"
#include "core/SimulatedClock.h"
#include "playlist/DecyzjaCzas.h"
#include "playlist/EngineFixture.h"
#include "singles/GranieSingla.h"
#include "station/HeadlessOperator.h"

namespace pelorix {
namespace {

TEST(EmissionDecision, EndTimeTexts) {
  struct Case {
    int32_t now, duration;
    const char* text;
  } cases[] = {
      {test::Hms(10, 0, 0), 180000, "10:03:00"},
      {test::Hms(23, 59, 30), 60000, "24:00:30"},   // not wrapped at midnight
      {test::Hms(9, 5, 0, 999), 1999, " 9:05:01"},  // whole seconds of both
      {0, 0, " 0:00:00"},
      {test::Hms(1, 0, 0), -5, " 1:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TekstKoncaEmisji(c.now, c.duration), c.text) << c.now << " " << c.duration;
}

// Without windows the question goes to the decision box: headless, "Tak".
TEST(EmissionDecision, HeadlessAnswersYesAndSaysSo) {
  SimulatedClock clock(test::TestMorning());
  EventLog log(clock);
  std::ostringstream err;
  HeadlessOperator port(log, err);
  Program p(clock, port);
  EXPECT_EQ(ZapytajOEmisji(p, T("Czy wyemitować nagranie?"), "GONG", 5000, 2), kKodTak);
  EXPECT_EQ(err.str(), "Decyzja (Tak): Czy wyemitować nagranie? GONG\n");
}

struct DecisionFixture : ::testing::Test, test::EngineFixture {
  void SetUp() override { Begin(); }
};

TEST_F(DecisionFixture, EndTimeAdvancesWhileOpenAndDeskWaits) {
  std::vector<std::string> ends;
  int changes = 0;
  bool deskPolled = true;
  Operator.WhileAsking = [&](TimedDecision& d) {
    EXPECT_EQ(d.Duration, "03:00.000");
    d.Changed = [&] { ++changes; };
    deskPolled = S->BadanieStoluDozwolone;
    ends.push_back(d.End);
    Clock.Advance(950);
    ends.push_back(d.End);
    Clock.Advance(100);
    ends.push_back(d.End);
  };
  EXPECT_EQ(ZapytajOEmisji(Prog, T("Czy wyemitować nagranie?"), "JINGIEL", 180000, 2), kKodTak);
  EXPECT_EQ(ends, (std::vector<std::string>{"10:03:00", "10:03:00", "10:03:01"}));
  EXPECT_EQ(changes, 1);  // only when the text changed
  EXPECT_FALSE(deskPolled);
  EXPECT_TRUE(S->BadanieStoluDozwolone);
  EXPECT_TRUE(Prog.Zdarz.JestKomenda(kKodTak));
  ASSERT_FALSE(Operator.Shown.empty());
  EXPECT_EQ(Operator.Shown.back(), "DecyzjaCzas2: Czy wyemitować nagranie? | JINGIEL | 03:00.000");
  // After the question the timer is gone: nothing refreshes a closed question.
  Clock.Advance(5000);
  EXPECT_EQ(changes, 1);
}

TEST_F(DecisionFixture, AnswersByVariant) {
  struct Case {
    int variant, answer, expected;
  } cases[] = {
      {2, kKodNie, kKodNie},
      {2, kDecyzjaOpusc, kKodNie},  // no "Opuść" to press in variant 2
      {0, kDecyzjaOpusc, kKodNie},  // other variants count as 2
      {3, kDecyzjaOpusc, kDecyzjaOpusc},
      {4, kDecyzjaOpusc, kDecyzjaOpusc},
      {3, 99, kKodNie},
  };
  for (const Case& c : cases) {
    Operator.Say(c.answer);
    EXPECT_EQ(ZapytajOEmisji(Prog, "?", "A", 1000, c.variant), c.expected) << c.variant << " " << c.answer;
    EXPECT_TRUE(Prog.Zdarz.JestKomenda(static_cast<uint16_t>(c.expected)));
  }
}

struct SingleFixture : DecisionFixture {
  Singiel Single(const std::string& name, int ms, double hz) {
    Singiel s;
    s.Tytul = name;
    s.Adres = Tone(name + ".WAV", ms, hz);
    s.Trwanie = static_cast<uint16_t>(ms / 100);
    return s;
  }
};

TEST_F(SingleFixture, YesStartsOnAStoppedPlayerOtherAnswersStartNothing) {
  const Singiel s = Single("DZWONEK", 4000, 440);
  bool idleWhileAsked = true;
  Operator.WhileAsking = [&](TimedDecision&) { idleWhileAsked = S->Bezczynny; };
  Operator.Say(kKodNie);
  WynikSingla w = GrajSingiel(Prog, s, true);
  EXPECT_TRUE(w.Zapytano);
  EXPECT_EQ(w.Odpowiedz, kKodNie);
  EXPECT_EQ(w.Odtwarzacz, 0);
  EXPECT_TRUE(Of(ZdarzenieSilnika::Rodzaj::Start).empty());
  EXPECT_FALSE(idleWhileAsked);
  EXPECT_TRUE(S->Bezczynny);

  w = GrajSingiel(Prog, s, true);  // the script is empty: "Tak"
  EXPECT_EQ(w.Odpowiedz, kKodTak);
  EXPECT_EQ(w.Odtwarzacz, 1);
  ASSERT_NE(StartOf("DZWONEK"), nullptr);
  EXPECT_EQ(StartOf("DZWONEK")->Odtwarzacz, 1);
  EXPECT_EQ(StartOf("DZWONEK")->Pozycja, 0);
  EXPECT_EQ(L().Odtwarzacz[1].CzasKoniec - L().Odtwarzacz[1].CzasZero, 4000);

  // Player 1 plays: the next single goes to player 2, without a question.
  const size_t asked = Operator.Shown.size();
  w = GrajSingiel(Prog, Single("GONG", 3000, 880), false);
  EXPECT_FALSE(w.Zapytano);
  EXPECT_EQ(w.Odtwarzacz, 2);
  EXPECT_EQ(Operator.Shown.size(), asked);
  // Both on air: nothing, not even the question.
  w = GrajSingiel(Prog, Single("TRZECI", 3000, 660), true);
  EXPECT_FALSE(w.Zapytano);
  EXPECT_EQ(w.Odtwarzacz, 0);
  EXPECT_EQ(Operator.Shown.size(), asked);
}

TEST_F(SingleFixture, MissingRecordingIsNotAskedAndTheWorkingItemIsBuiltAfterTheAnswer) {
  Singiel missing;
  missing.Tytul = "BRAK";
  missing.Adres = Logical("BRAK.WAV");
  missing.Trwanie = 30;
  EXPECT_FALSE(GrajSingiel(Prog, missing, true).Zapytano);
  EXPECT_TRUE(Operator.Shown.empty());

  // The playlist's own starts use the working item while the question is
  // open; the single still starts with its own recording.
  const Singiel s = Single("DZWONEK_Z_DLUGA_NAZWA_X", 2500, 440);
  Operator.WhileAsking = [&](TimedDecision&) { L().Robocza = test::Item(kTypSND, 0, 1000, "INNY"); };
  const WynikSingla w = GrajSingiel(Prog, s, true);
  EXPECT_EQ(w.Odtwarzacz, 1);
  EXPECT_EQ(L().Odtwarzacz[1].Sygnal.Adres, s.Adres);
  EXPECT_EQ(L().Odtwarzacz[1].Sygnal.Nazwa, "DZWONEK_Z_DLUGA_NAZW");  // 20 characters
  EXPECT_EQ(L().Odtwarzacz[1].CzasKoniec - L().Odtwarzacz[1].CzasZero, 2000);  // whole seconds of the duration
}

}  // namespace
}  // namespace pelorix
