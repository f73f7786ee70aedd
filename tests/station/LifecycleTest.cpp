// The program's life without windows: creation, the crash-recovery start at
// the first tick, the close refused while on air, the stops at the end.
#include <gtest/gtest.h>

#include "desk/Desk.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "station/CyklProgramu.h"

namespace pelorix::test {
namespace {

// Builds on EngineFixture with an engine Silnik over the fixture's program and backend, and
// records every engine event in Events.
struct Lifecycle : EngineFixture {
  void Create(const std::string& sections = "") {
    StartWith(sections);
    // Silnik has to exist before PrzygotujProgram, which takes it by reference. The observer is
    // set first, so events raised while the program is prepared are also recorded.
    S = std::make_unique<Silnik>(Prog, Backend);
    S->Obserwator = [this](const ZdarzenieSilnika& z) { Events.push_back(z); };
    PrzygotujProgram(Prog, *S);
  }
  // AWARIA.MIX with two tone items at 10:00:00 and 10:00:05.
  void WriteRecoveryList() {
    Add(kTypSND, Hms(10, 0, 0), 5000, 500, "A");
    Add(kTypSND, Hms(10, 0, 5), 5000, 1000, "B");
    WriteBytes(Dir / "AWARIA.MIX", TekstListyMix(Prog));
    // The items are only there to be written into AWARIA.MIX. The live list is then emptied, so
    // recovery has to load them from the file.
    L().WyczyscWszystko();
  }
};

TEST(Lifecycle, CreationEmptiesThePlaylistAndOpensTodaysHistoryFile) {
  Lifecycle f;
  f.Create();
  EXPECT_EQ(f.L().Nazwa, "Nie_ma");
  EXPECT_EQ(f.L().Liczba, 0);
  EXPECT_EQ(f.S->Odtwarzacz(1).Tytul, "--------");
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "26_12_13.HST"));
  EXPECT_FALSE(f.S->TrybAutomat);
}

TEST(Lifecycle, CrashRecoveryStartsTheFirstItemAtTheFirstTickWithBothFiles) {
  // Each flag value is run on a fresh fixture. Recovery starts only when PelorixAwaria.FLG sits
  // next to AWARIA.MIX, and it also switches on TrybAutomat.
  for (const bool flag : {true, false}) {
    Lifecycle f;
    f.Create();
    f.WriteRecoveryList();
    if (flag) WriteBytes(f.Dir / "PelorixAwaria.FLG", "");
    f.S->Autouruchomienie = true;
    ASSERT_TRUE(PokazProgram(f.Prog, *f.S, nullptr));
    // 50 ms takes the loop through the first tick, where the recovery check acts.
    f.Run(50);
    EXPECT_EQ(f.S->NaAntenie(1), flag);
    EXPECT_EQ(f.S->TrybAutomat, flag);
    if (!flag) continue;
    EXPECT_EQ(f.S->Odtwarzacz(1).PozycjaListy, 1);
    EXPECT_EQ(f.L().Nazwa, "AWARIA");
    // Automat carries on with the second item at its time.
    f.Run(5100);
    ASSERT_NE(f.StartOf("B"), nullptr);
  }
}

TEST(Lifecycle, CrashRecoveryNeedsTheAutostartSetting) {
  Lifecycle f;
  f.Create();
  f.WriteRecoveryList();
  WriteBytes(f.Dir / "PelorixAwaria.FLG", "");
  ASSERT_TRUE(PokazProgram(f.Prog, *f.S, nullptr));
  // With Autouruchomienie off, 500 ms of ticks with the flag file present starts nothing.
  f.Run(500);
  EXPECT_FALSE(f.S->NaAntenie(1));
  // Switched on later, the check still acts once, at the next tick.
  f.S->Autouruchomienie = true;
  f.Run(50);
  EXPECT_TRUE(f.S->NaAntenie(1));
  f.S->ZatrzymajWszystko();
  f.Run(500);
  EXPECT_FALSE(f.S->NaAntenie(1));
}

TEST(Lifecycle, CloseIsRefusedWhileOnAirAndAskedOtherwise) {
  Lifecycle f;
  f.Create();
  ASSERT_TRUE(PokazProgram(f.Prog, *f.S, nullptr));
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 20), 20'000, 500, "B");
  f.S->Play();
  f.Run(100);   // a second press within the same tick would start nothing
  f.S->Play();  // player 2
  // Player 1 is stopped so only player 2 stays on air, which is enough for ZamknijProgram to
  // refuse without asking.
  f.S->Stop(1);
  ASSERT_TRUE(f.S->NaAntenie(2));
  EXPECT_FALSE(ZamknijProgram(f.Prog, *f.S));
  EXPECT_TRUE(f.Operator.Shown.empty());
  f.S->Stop(2);
  // Queues kKodNie as the answer to the next question, so this close is asked once and declined.
  f.Operator.Say(kKodNie);
  EXPECT_FALSE(ZamknijProgram(f.Prog, *f.S));
  ASSERT_EQ(f.Operator.Shown.size(), 1u);
  EXPECT_EQ(f.Operator.Shown[0], "Decyzja2: Czy zakończyć pracę z programem ?");
  EXPECT_TRUE(ZamknijProgram(f.Prog, *f.S));
  // The ticks are off: a started item is no longer stopped at its end.
  const int32_t c = f.S->CzasEmisji;
  f.Run(1000);
  EXPECT_EQ(f.S->CzasEmisji, c);
}

TEST(Lifecycle, TheEndStopsPlayersOneToThreeWithTheirHistoryLines) {
  Lifecycle f;
  // Both history keys are set to 1 in [Emisja MIX]. The checks below expect history lines for A
  // and B after only about four seconds of play.
  f.Create("[Emisja MIX]\r\nProcHST=1\r\nTHST=1\r\n");
  ASSERT_TRUE(PokazProgram(f.Prog, *f.S, nullptr));
  f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 1), 60'000, 750, "B");
  f.Add(kTypSND, Hms(10, 1, 0), 60'000, 750, "C");
  // Automat is on before Play, so B follows A one second later, and players 1 and 2 are both on
  // air when ZakonczProgram runs.
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(4000);
  ASSERT_TRUE(f.S->NaAntenie(1) && f.S->NaAntenie(2));
  // ZakonczProgram changes the working folder to the program folder. The old folder is saved here
  // and restored after the check so later tests are unaffected.
  const auto cwd = std::filesystem::current_path();
  ZakonczProgram(f.Prog, *f.S);
  EXPECT_EQ(std::filesystem::current_path(), f.Dir.Path());
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(f.S->NaAntenie(1) || f.S->NaAntenie(2));
  EXPECT_FALSE(f.S->TrybAutomat);
  const std::string h = ReadBytes(f.Dir / "26_12_13.HST");
  EXPECT_NE(h.find("Utwor A"), std::string::npos);
  EXPECT_NE(h.find("Utwor B"), std::string::npos);
}

TEST(Lifecycle, DeskCheckEndsTheProgramWithoutAStableDeskReading) {
  // With port access the desk check passes and PokazProgram returns true. Without it, PokazProgram
  // returns false after exactly one information message.
  for (const bool access : {true, false}) {
    Lifecycle f;
    f.Create("[Emisja MIX]\r\nStartStol=1\r\n");
    SimulatedPort port;
    port.Access = access;
    Stol stol(&port);
    EXPECT_EQ(PokazProgram(f.Prog, *f.S, &stol), access);
    if (!access) {
      ASSERT_EQ(f.Operator.Shown.size(), 1u);
      EXPECT_EQ(f.Operator.Shown[0], "Informacja: Należy uruchomić program raz jeszcze | Brak sterowania ze stołu");
    }
  }
}

}  // namespace
}  // namespace pelorix::test
