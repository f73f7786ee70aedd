// The playout engine on the simulated clock and the virtual device: the
// on-air clock, automatic starts, fades, ducking, ends, AutoStop, the
// commercial rule, history and RDS, errors while starting, the desk.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/AudioErrors.h"
#include "desk/Desk.h"
#include "playlist/EngineFixture.h"

namespace pelorix::test {
namespace {

using R = ZdarzenieSilnika::Rodzaj;

const std::string kEmisja = "[Emisja MIX]\r\n";

TEST(Engine, NextItemStartsWithinOneTickAndTheClockFollowsPlayerOne) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 180'000, 500, "A");
  f.Add(kTypSND, Hms(10, 2, 55), 60'000, 1000, "B");
  f.S->PrzelaczAutomat();
  ASSERT_TRUE(f.S->TrybAutomat);
  f.S->Play();
  ASSERT_TRUE(f.S->NaAntenie(1));
  EXPECT_EQ(f.L().Nastepna, 2);

  // Until B starts the clock is player 1's position + 10:00:00.
  int32_t last = -1;
  while (!f.S->NaAntenie(2) && f.Clock.Elapsed() < 200'000) {
    f.Run(50);
    if (!f.S->NaAntenie(2)) {
      EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 0, 0) + f.S->Kanal(1).Position(), 10);
      if (last >= 0) {
        EXPECT_LE(std::abs(f.S->CzasEmisji - last - 50), 20);
      }
      last = f.S->CzasEmisji;
    }
  }
  const ZdarzenieSilnika* b = f.StartOf("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Odtwarzacz, 2);
  EXPECT_GE(b->CzasEmisji, Hms(10, 2, 55));
  EXPECT_LE(b->CzasEmisji, Hms(10, 2, 55) + 50);

  // Both play: the clock still follows player 1, until it stops at its end.
  f.Run(1000);
  EXPECT_TRUE(f.S->NaAntenie(1));
  EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 0, 0) + f.S->Kanal(1).Position(), 10);
  ASSERT_TRUE(f.RunUntil(6000, [&] { return !f.S->NaAntenie(1); }));
  EXPECT_GE(f.Of(R::Stop, 1).front().CzasEmisji, Hms(10, 3, 0));
  f.Run(500);
  EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 2, 55) + f.S->Kanal(2).Position(), 10);
  // The end of the list: the start of B ran past it and left automat.
  EXPECT_FALSE(f.S->TrybAutomat);
}

// The recording of the item due next is opened on a worker thread while
// the item before it plays, and its start takes that reader.
TEST(Engine, TheNextItemsRecordingIsOpenedAheadAndItsStartTakesIt) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 2), 2000, 1000, "B");
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.S->NaAntenie(1));
  Wyjscia& w = f.S->Wyjscia_();
  f.Run(50);
  for (int i = 0; i < 2500 && w.OtwarteZawczasu() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    f.Clock.RunPending();
  }
  ASSERT_EQ(w.OtwarteZawczasu(), 1u) << "B was not opened ahead";
  ASSERT_TRUE(f.RunUntil(3000, [&] { return f.StartOf("B") != nullptr; }));
  EXPECT_EQ(w.OtwarteZawczasu(), 0u) << "the start of B opened its file itself";
  EXPECT_EQ(f.S->Kanal(2).LengthMs, 2000);
}

// A recording a fraction of a millisecond shorter than its item: its
// position stays at its end until the channel stops itself, up to a refill
// period later. The clock runs on meanwhile, so the next item starts within
// a tick of its time and the clock keeps in step with the sound.
TEST(Engine, ClockRunsOnPastARecordingThatEndsBeforeItsItem) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 2036, 500, "A");
  f.Add(kTypJNG, Hms(10, 0, 2, 36), 3000, 1000, "B");
  f.Add(kTypSND, Hms(10, 0, 5, 36), 3000, 750, "C");
  WriteWav16(f.Dir / "A.WAV", kRate, 1, SineSamples(2036 * kRate / 1000 - 3, 1, kRate, 500, 0.5));
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(3000, [&] { return f.StartOf("B") != nullptr; }));
  EXPECT_EQ(f.StartOf("B")->CzasEmisji, Hms(10, 0, 2, 36));
  EXPECT_LE(f.Clock.Elapsed(), 2036 + 60);
  f.Run(100);
  EXPECT_FALSE(f.S->NaAntenie(1));
  // The clock and the sound agree: B's position plus its time.
  f.Run(1000);
  EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 0, 2, 36) + f.S->Kanal(2).Position(), 10);
  EXPECT_NEAR(f.S->CzasEmisji - Hms(10, 0, 0), f.Clock.Elapsed(), 60);
}

TEST(Engine, DjLinkOnPlayerThreeDucksBothMusicPlayersByItsDuckLevelOnce) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 5), 60'000, 750, "B");
  PozycjaType& dj = f.Add(kTypDJ, Hms(10, 0, 10), 10'000, 1000, "DJ");
  dj.Kac = -1000;
  dj.KFI = 2000;
  dj.KFO = 8000;
  f.Add(kTypSND, Hms(10, 30, 0), 6000, 250, "E");
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(11'000, [&] { return f.S->NaAntenie(3); }));
  ASSERT_TRUE(f.S->NaAntenie(1) && f.S->NaAntenie(2));

  // Ramp down: level = trunc((t - Z) * K / (KFI - Z)) on both players.
  f.Run(1000);
  const int64_t t = f.S->CzasEmisji - Hms(10, 0, 10);
  const int32_t ramp = static_cast<int32_t>(t * -1000 / 2000);
  EXPECT_NEAR(f.S->Poziom(1), ramp, 30);
  EXPECT_EQ(f.S->Poziom(1), f.S->Poziom(2));
  // Between KFI and KFO: P + Kac, not twice the duck.
  f.Run(3000);
  EXPECT_EQ(f.S->Poziom(1), -1000);
  EXPECT_EQ(f.S->Poziom(2), -1000);
  // Ramp up after KFO, back to P once the link has ended.
  ASSERT_TRUE(f.RunUntil(6000, [&] { return f.S->CzasEmisji >= Hms(10, 0, 19); }));
  f.Run(60);
  EXPECT_GT(f.S->Poziom(1), -1000);
  EXPECT_LT(f.S->Poziom(1), 0);
  ASSERT_TRUE(f.RunUntil(2000, [&] { return !f.S->NaAntenie(3); }));
  f.Run(100);
  EXPECT_EQ(f.S->Poziom(1), 0);
  EXPECT_EQ(f.S->Poziom(2), 0);
}

TEST(Engine, CommercialWaitsForSilenceThenStartsAtOnce) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 10'000, 500, "A");
  f.Add(kTypREK, Hms(10, 0, 5), 5'000, 1000, "R");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(7000);
  EXPECT_EQ(f.StartOf("R"), nullptr);
  ASSERT_TRUE(f.RunUntil(4000, [&] { return f.StartOf("R") != nullptr; }));
  // Within a tick of the music's end (its last sample heard).
  EXPECT_GE(f.StartOf("R")->CzasEmisji, Hms(10, 0, 10));
  EXPECT_LE(f.StartOf("R")->CzasEmisji, Hms(10, 0, 10) + 50);
  // The music's channel notices its end within a refill period and the
  // display tick stops the player.
  f.Run(700);
  ASSERT_EQ(f.Of(R::Stop, 1).size(), 1u);
}

TEST(Engine, FadeInRisesFromMinus5001AndTheCapturedSoundFollowsIt) {
  EngineFixture f;
  f.Begin("", true);
  PozycjaType& a = f.Add(kTypSND, Hms(10, 0, 0), 6000, 500, "A");
  a.FIn = 2000;
  f.Add(kTypSND, Hms(10, 10, 0), 6000, 1000, "B");
  f.S->PrzelaczAutomat();
  f.S->Play();
  EXPECT_EQ(f.Of(R::Start).front().Poziom, -5001);
  // Every level set in the fade follows the formula of its tick's clock.
  f.Run(3500);
  int fades = 0;
  for (const auto& z : f.Of(R::Poziom, 1)) {
    const int64_t t = z.CzasEmisji - Hms(10, 0, 0);
    if (t >= 2000) {
      EXPECT_EQ(z.Poziom, 0);
      continue;
    }
    ++fades;
    EXPECT_EQ(z.Poziom, static_cast<int32_t>(t * 5000.1 / 2000) - 5001) << t;
  }
  EXPECT_GE(fades, 35);
  // On the captured mix: at 1 s the tone sounds 25 dB below its level at 3 s.
  const auto& mix = f.Backend.Record(0).Captured;
  const double full = ToneAmplitude(mix, 3 * kRate, 160, 500);
  const int64_t at = kRate + 40;  // inside one tick's interval
  const double half = ToneAmplitude(mix, at, 160, 500);
  EXPECT_NEAR(Db(half, full), -25.0, 0.6);
}

TEST(Engine, MusicLevelCapsSteadyPlayAndTheFadeOutEndsFiftyDecibelsLower) {
  EngineFixture f;
  f.Begin(kEmisja + "Poziom0=-3\r\n");
  PozycjaType& a = f.Add(kTypSND, Hms(10, 0, 0), 10'000, 500, "A");
  a.FOu = 5000;
  f.Add(kTypSND, Hms(10, 20, 0), 6000, 1000, "B");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(3000);
  EXPECT_EQ(f.S->Poziom(1), -300);
  ASSERT_TRUE(f.RunUntil(8000, [&] { return !f.S->NaAntenie(1); }));
  int32_t lowest = 0;
  for (const auto& z : f.Of(R::Poziom, 1)) lowest = std::min(lowest, z.Poziom);
  EXPECT_LE(lowest, -5200);
  EXPECT_GE(lowest, -5300);
}

TEST(Engine, AutoStopFadesTheOtherPlayerAndStopsItAtTheFortyFirstTick) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 20), 20'000, 1000, "B");
  ASSERT_TRUE(f.S->TrybAutoStop());
  f.S->Play();
  f.Run(17'000);
  f.S->Play();  // the operator starts B on player 2
  ASSERT_TRUE(f.S->NaAntenie(2));
  const int64_t start = f.Clock.Elapsed();
  std::vector<int32_t> steps;
  int ticks = 0;
  while (f.S->NaAntenie(1) && ticks < 100) {
    f.Run(50);
    ++ticks;
    if (f.S->NaAntenie(1)) steps.push_back(f.S->Poziom(1));
  }
  EXPECT_EQ(ticks, 41);
  ASSERT_EQ(steps.size(), 40u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], -75 * static_cast<int32_t>(i + 1));
  EXPECT_LE(f.Clock.Elapsed() - start, 41 * 50);
  // 19 s of 20 played: a history line.
  EXPECT_NE(f.History().find("Utwor A"), std::string::npos);
  EXPECT_TRUE(f.S->NaAntenie(2));
}

// FOut fades the player on air now, in every mode, as AutoStop fades it;
// on a player that is not on air it is refused and nothing waits to fire.
TEST(Engine, FOutFadesAtOnceInEveryModeOrIsRefused) {
  struct Case {
    bool autoStop, automat;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    EngineFixture f;
    f.Begin();
    f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
    f.Add(kTypSND, Hms(10, 5, 0), 60'000, 1000, "B");
    if (c.automat) f.S->PrzelaczAutomat();
    f.S->Play();
    if (f.S->TrybAutoStop() != c.autoStop) f.S->PrzelaczAutoStop();
    f.Run(1000);
    EXPECT_FALSE(f.S->FOut(2)) << c.autoStop << c.automat;
    EXPECT_EQ(f.S->Odtwarzacz(2).AutoStopZadanie, 0);
    ASSERT_TRUE(f.S->FOut(1));
    f.Run(1000);
    EXPECT_LT(f.S->Poziom(1), -1000) << c.autoStop << c.automat;
    ASSERT_TRUE(f.RunUntil(1200, [&] { return !f.S->NaAntenie(1); })) << c.autoStop << c.automat;
    EXPECT_LE(f.Of(R::Stop, 1).front().ZegarMs - f.Of(R::Start, 1).front().ZegarMs, 1000 + 2100);
  }
}

// While something still plays, automat waits for a missing file.
TEST(Engine, MissingFileHoldsAutomatOnTheSameItemUntilTheFileExists) {
  EngineFixture f;
  f.Begin(kEmisja + "NastPoPlay=0\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  PozycjaType& b = f.Add(kTypSND, Hms(10, 0, 3), 3000, 1000, "B");
  f.Add(kTypSND, Hms(10, 0, 6), 3000, 750, "C");
  std::filesystem::rename(f.Dir / "B.WAV", f.Dir / "B.KEEP");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.L().Nastepna = 2;
  f.Run(6000);
  EXPECT_EQ(f.StartOf("B"), nullptr);
  EXPECT_EQ(f.L().Nastepna, 2);
  EXPECT_TRUE(f.S->TrybAutomat);
  std::filesystem::rename(f.Dir / "B.KEEP", f.Dir / "B.WAV");
  f.Run(100);
  EXPECT_NE(f.StartOf("B"), nullptr);
  (void)b;
}

TEST(Engine, NormalStartNeverLeavesNextOnAMissingFile) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 3000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 3), 3000, 1000, "B");
  f.Add(kTypINF, Hms(10, 0, 6), 0, 0, "I");
  f.Add(kTypSND, Hms(10, 0, 6), 3000, 750, "C");
  std::filesystem::remove(f.Dir / "B.WAV");
  f.S->Play();
  EXPECT_EQ(f.L().Nastepna, 4);
  EXPECT_EQ(f.L().Biezaca, 4);
}

TEST(Engine, StopAllWritesUpToThreeHistoryLinesAndLeavesAutomat) {
  EngineFixture f;
  f.Begin(kEmisja + "ProcHST=1\r\nTHST=1\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 1), 60'000, 750, "B");
  f.Add(kTypDJ, Hms(10, 0, 2), 60'000, 1000, "D");
  f.Add(kTypSND, Hms(10, 5, 0), 60'000, 250, "E");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(6000);
  ASSERT_TRUE(f.S->NaAntenie(1) && f.S->NaAntenie(2) && f.S->NaAntenie(3));
  f.S->ZatrzymajWszystko();
  EXPECT_FALSE(f.S->TrybAutomat);
  EXPECT_FALSE(f.S->ZegarBiegnie);
  const std::string h = f.History();
  int lines = 0;
  for (char c : h) lines += c == '\n';
  EXPECT_EQ(lines, 3);
  for (const char* u : {"Utwor A", "Utwor B", "Utwor D"}) EXPECT_NE(h.find(u), std::string::npos) << u;
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(f.L()[n].Wyemitowana());
  // The clock no longer runs.
  const int32_t c = f.S->CzasEmisji;
  f.Run(1000);
  EXPECT_EQ(f.S->CzasEmisji, c);
}

TEST(Engine, APlayerWhoseChannelEndedUnseenGetsItsStopBeforeItIsLoadedAgain) {
  EngineFixture f;
  f.Begin(kEmisja + "ProcHST=1\r\nTHST=1\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 5'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 5), 5'000, 750, "B");
  f.S->Play();
  f.Run(4000);
  ASSERT_TRUE(f.S->NaAntenie(1));
  // The channel ends on its own and the next item starts before the display
  // tick has seen the end: player 1 is free and takes it.
  f.S->Kanal(1).Stop();
  f.S->StartPozycji(0, kStartNastepnej);
  EXPECT_EQ(f.S->Odtwarzacz(1).PozycjaListy, 2);
  // The item it played still gets its stop: event, history line, mark.
  const auto stops = f.Of(ZdarzenieSilnika::Rodzaj::Stop, 1);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].Ide, "A");
  EXPECT_NE(f.History().find("Utwor A"), std::string::npos);
  EXPECT_TRUE(f.L()[1].Wyemitowana());
  EXPECT_TRUE(f.S->NaAntenie(1));
}

TEST(Engine, HistoryLineOnlyWhenPlayedAndLongEnoughWithTenFieldsOrTwo) {
  struct Case {
    int playMs;
    bool line;
  };
  // 20 s items, ProcHST 90, THST 5: 50 % is not played; 19 s is; the first
  // 1 % counts as played but is not long enough.
  for (const Case c : {Case{10'000, false}, Case{19'000, true}, Case{150, false}}) {
    EngineFixture f;
    f.Begin();
    f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
    f.S->Play();
    f.Run(c.playMs);
    f.S->Stop(1);
    EXPECT_EQ(f.History().find("Utwor A") != std::string::npos, c.line) << c.playMs;
    if (c.line) {
      // Ten fields: time, address, percent, then the item's seven.
      const std::string h = f.History();
      size_t fields = 1;
      for (size_t k = h.find("; "); k != std::string::npos; k = h.find("; ", k + 2)) ++fields;
      EXPECT_EQ(fields, 10u) << h;
      EXPECT_EQ(h.rfind("10:00:00; " + f.Logical("A.WAV") + "; 9", 0), 0u) << h;
    }
    EXPECT_EQ(f.L()[1].Wyemitowana(), c.playMs != 10'000) << c.playMs;
  }
  // A recording not from the playlist: time and address only.
  EngineFixture f;
  f.Begin();
  f.L().Robocza = Item(kTypSND, -1, 11'000, "S");
  f.L().Robocza.Adr = f.Tone("S.WAV", 11'000, 500);
  f.L().Robocza.NwK = 11'000;
  f.S->StartPozycji(4, kStartRoboczej);
  f.Run(10'500);
  f.S->Stop(4);
  EXPECT_EQ(f.History(), "10:00:00; " + f.Logical("S.WAV") + "; \r\n");
}

TEST(Engine, RdsFileIsReplacedAtEveryStart) {
  EngineFixture f;
  f.Begin(kEmisja + "CzyRDSZbior=1\r\nRDSPS=PS1\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 5000, 500, "A");
  f.Add(kTypJNG, Hms(10, 0, 5), 3000, 1000, "J");
  f.S->Play();
  EXPECT_EQ(ReadBytes(f.Dir / "PS1"), "TA\r\n");
  f.Run(100);  // a second press in the same tick would start nothing
  f.S->Play();
  EXPECT_EQ(ReadBytes(f.Dir / "PS1"), "TJ\r\n");
}

TEST(Engine, HistoryFollowsTheDateAtMidnight) {
  EngineFixture f;
  f.Clock.Advance(Hms(13, 59, 40));  // 23:59:40
  f.Begin();
  f.Add(kTypSND, Hms(23, 59, 40), 30'000, 500, "A");
  f.S->Play();
  f.Run(29'000);
  f.S->Stop(1);
  EXPECT_NE(ReadBytes(f.Dir / "26_12_14.HST").find("23:59:40; "), std::string::npos);
  EXPECT_EQ(ReadBytes(f.Dir / "26_12_13.HST"), "");
}

TEST(Engine, UnplayableRecordingsAreReportedAndPlayoutGoesOnWithTheNextItem) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
  PozycjaType& bad = f.Add(kTypSND, Hms(10, 0, 2), 3000, 0, "BAD");
  WriteBytes(f.Dir / "BAD.WAV", std::string(5000, 'x'));  // not a WAV file
  PozycjaType& empty = f.Add(kTypSND, Hms(10, 0, 2), 3000, 0, "EMPTY");
  WriteWav16(f.Dir / "EMPTY.WAV", kRate, 1, {});
  f.Add(kTypSND, Hms(10, 0, 2), 3000, 1000, "C");
  (void)bad;
  (void)empty;
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(4000);
  ASSERT_NE(f.StartOf("C"), nullptr);
  EXPECT_EQ(f.StartOf("BAD"), nullptr);
  int told = 0;
  for (const auto& s : f.Operator.Shown) told += s.find("Komunikat: Nie można odtworzyć nagrania") == 0;
  EXPECT_EQ(told, 2);
  const std::string log = ReadBytes(f.Prog.Log.File());
  EXPECT_NE(log.find("BAD.WAV"), std::string::npos);
  EXPECT_NE(log.find("EMPTY.WAV"), std::string::npos);
  // The ticks go on: C plays to its end and is stopped there.
  ASSERT_TRUE(f.RunUntil(5000, [&] { return !f.S->NaAntenie(1) && !f.S->NaAntenie(2); }));
}

TEST(Engine, RecordingDeletedWhilePlayingAndAVanishingDevice) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 6000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 6), 6000, 1000, "B");
  f.Add(kTypSND, Hms(10, 0, 12), 6000, 750, "C");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(1000);
  std::filesystem::remove(f.Dir / "A.WAV");
  ASSERT_TRUE(f.RunUntil(8000, [&] { return f.StartOf("B") != nullptr; }));
  f.Run(1000);
  f.Backend.LoseDevice(0);
  // Player 2 stops when its device goes; the operator is told; the next
  // item plays on the device opened anew.
  ASSERT_TRUE(f.RunUntil(2000, [&] { return !f.S->NaAntenie(2); }));
  bool told = false;
  for (const auto& s : f.Operator.Shown) told |= s.find("Komunikat: Urządzenie dźwiękowe odtwarzacza 2") == 0;
  EXPECT_TRUE(told);
  ASSERT_TRUE(f.RunUntil(1000, [&] { return f.StartOf("C") != nullptr; }));
  f.Run(1000);
  EXPECT_TRUE(f.S->Gra(1) || f.S->Gra(2));
}

TEST(Engine, ErrorWhileTheTickStartsAnItemLeavesTheTickRunning) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 2), 2000, 0, "BAD");
  WriteBytes(f.Dir / "BAD.WAV", "RIFF");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(3000);
  // The last item could not play: automat ended rather than retrying it.
  EXPECT_FALSE(f.S->TrybAutomat);
  // The tick still runs: the clock moves on by itself.
  const int32_t c = f.S->CzasEmisji;
  f.Run(500);
  EXPECT_EQ(f.S->CzasEmisji, c + 500);
}

TEST(Engine, CommercialBlockPlaysThroughOutsideAutomat) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypREK, Hms(10, 0, 0), 2000, 500, "R1");
  f.Add(kTypREK, Hms(10, 0, 2), 2000, 750, "R2");
  f.Add(kTypREK, Hms(10, 0, 4), 2000, 1000, "R3");
  f.Add(kTypSND, Hms(10, 0, 6), 2000, 250, "S");
  f.S->Play();
  f.Run(8000);
  ASSERT_NE(f.StartOf("R3"), nullptr);
  EXPECT_EQ(f.StartOf("R2")->Odtwarzacz, 1);
  EXPECT_EQ(f.StartOf("R3")->Odtwarzacz, 1);
  EXPECT_EQ(f.StartOf("S"), nullptr);
  EXPECT_FALSE(f.S->BlokReklam);
}

TEST(Engine, AutomatToggles) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
  f.S->PrzelaczAutomat();
  EXPECT_FALSE(f.S->TrybAutomat);  // one item only
  f.Add(kTypSND, Hms(10, 0, 2), 2000, 500, "B");
  f.S->PrzelaczAutomat();
  EXPECT_TRUE(f.S->TrybAutomat);
  f.S->CzasEmisji = 12345;
  f.S->PrzelaczAutomat();
  EXPECT_FALSE(f.S->TrybAutomat);
  EXPECT_EQ(f.S->CzasEmisji, 0);
  const bool autostop = f.S->TrybAutoStop();
  f.S->PrzelaczAutoStop();
  EXPECT_NE(f.S->TrybAutoStop(), autostop);
}

TEST(Engine, DeskStartEdgesStartTheNextItemAndStopEdgesStop) {
  SimulatedPort port;
  EngineFixture f;
  f.StartWith(kEmisja + "StartStol=1\r\nStopStol=1\r\nNastPoPlay=1\r\n");
  Stol stol(&port);
  stol.SterowanieZeStolu = true;
  ASSERT_TRUE(stol.BadajStol());
  f.S = std::make_unique<Silnik>(f.Prog, f.Backend, &stol);
  f.S->UtworzWyjscia();
  f.S->WlaczTimery(true);
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 20), 20'000, 750, "B");
  port.Status = 0x78 & ~kLiniaStart1;  // player 1's start line goes active
  f.Run(100);
  EXPECT_TRUE(f.S->NaAntenie(1));
  EXPECT_EQ(f.S->Odtwarzacz(1).PozycjaListy, 1);
  // Both PFL lines idle: the marker is clear and the next item moved on.
  EXPECT_FALSE(f.S->ZnacznikStartuStolu);
  EXPECT_EQ(f.L().Nastepna, 2);
  f.S->Bezczynny = false;  // a modal operation: edges are ignored
  port.Status = 0x78;
  f.Run(100);
  EXPECT_TRUE(f.S->NaAntenie(1));
  f.S->Bezczynny = true;
  port.Status = 0x78 & ~kLiniaStart1;
  f.Run(100);
  port.Status = 0x78;
  f.Run(100);
  EXPECT_FALSE(f.S->NaAntenie(1));
}

// In silence an item that cannot start is passed over at once: the next
// playable one sounds within a tick, the log and the operator are told of
// a missing recording (an item without sound is passed silently).
TEST(Engine, InSilenceAnItemThatCannotStartIsPassedAndTheNextSoundsWithinATick) {
  struct Case {
    const char* name;
    uint8_t first;
    bool missing;
  };
  for (const Case c : {Case{"missing file", kTypSND, true}, Case{"INF at the cursor", kTypINF, false},
                       Case{"BRK at the cursor", kTypBRK, false}}) {
    SCOPED_TRACE(c.name);
    EngineFixture f;
    f.Begin("", true);
    PozycjaType& x = f.Add(c.first, Hms(10, 0, 0), 3000, 500, "X");
    if (c.missing) std::filesystem::remove(f.Dir / "X.WAV");
    if (!c.missing) x.Adr.clear();
    f.Add(kTypSND, Hms(10, 0, 3), 3000, 1000, "B");
    f.Add(kTypSND, Hms(10, 0, 6), 3000, 750, "C");
    f.S->PrzelaczAutomat();
    f.S->Play();
    f.Run(60);
    ASSERT_NE(f.StartOf("B"), nullptr);
    EXPECT_LE(f.StartOf("B")->ZegarMs - Hms(10, 0, 0), 50);
    const std::string log = Cp1250ToUtf8(ReadBytes(f.Prog.Log.File()));
    EXPECT_EQ(log.find("Pominięto pozycję 1") != std::string::npos, c.missing) << log;
    bool told = false;
    for (const auto& m : f.Operator.Shown) told |= m.find("Pominięto pozycję 1") != std::string::npos;
    EXPECT_EQ(told, c.missing);
    // The sound: no gap from the first tick to the end of C.
    ASSERT_TRUE(f.RunUntil(8000, [&] { return f.StartOf("C") != nullptr; }));
    f.Run(3000);
    const int64_t cEnd = f.StartOf("C")->ZegarMs - Hms(10, 0, 0) + 2900;
    EXPECT_LE(LongestSilenceMs(f.Backend.Record(0).Captured, 60, cEnd), 5);
  }
}

// The silence rule, the fades and the stop at the end compare times on the
// day circle: an item that crosses midnight plays as any other.
TEST(Engine, AnItemCrossingMidnightPlaysFadesAndStopsAsAnyOther) {
  EngineFixture f;
  f.Clock.Advance(Hms(13, 59, 0));  // 23:59:00
  f.Begin("", true);
  PozycjaType& a = f.Add(kTypSND, Hms(23, 59, 0), 420'000, 500, "A");
  a.NwK = 390'000;  // ends 00:05:30
  a.FOu = 360'000;  // fades from 00:05:00
  f.Add(kTypSND, Hms(0, 5, 30), 5000, 1000, "B");
  f.Add(kTypSND, Hms(0, 5, 35), 5000, 750, "C");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(370'000);  // 00:05:10
  // A third of the way into the fade-out: about -16.7 dB, not silence.
  const auto& mix = f.Backend.Record(0).Captured;
  const double full = ToneAmplitude(mix, 200 * kRate, 160, 500);
  EXPECT_NEAR(Db(ToneAmplitude(mix, 370 * kRate - 200, 160, 500), full), -16.7, 1.0);
  ASSERT_TRUE(f.RunUntil(21'000, [&] { return !f.S->NaAntenie(1); }));
  const auto stops = f.Of(R::Stop, 1);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front().Ide, "A");
  EXPECT_GE(stops.front().CzasEmisji, Hms(0, 5, 30));
  EXPECT_LE(stops.front().CzasEmisji, Hms(0, 5, 30) + 50);
  ASSERT_NE(f.StartOf("B"), nullptr);
  EXPECT_LE(LongestSilenceMs(mix, 0, 389'000), 5);
}

// An item planned after the end of the one before starts when that one
// ends (a start into silence) and is heard, not muted as early.
TEST(Engine, AnItemStartedIntoSilenceBeforeItsTimeIsHeard) {
  EngineFixture f;
  f.Begin("", true);
  f.Add(kTypSND, Hms(10, 0, 0), 7000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 30), 4000, 1000, "B");
  f.Add(kTypSND, Hms(10, 0, 34), 4000, 750, "C");
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(8000, [&] { return f.StartOf("B") != nullptr; }));
  f.Run(4500);
  const auto& mix = f.Backend.Record(0).Captured;
  const int64_t b = f.StartOf("B")->ZegarMs - Hms(10, 0, 0);
  EXPECT_LE(b, 7050);
  for (int64_t at : {b + 60, b + 1000, b + 3800}) EXPECT_NEAR(ToneAmplitude(mix, at * kRate / 1000, 160, 1000), 0.5, 0.02) << at;
  EXPECT_LE(LongestSilenceMs(mix, 0, b + 3900), 50);
}

// A link following another on player 3 stops it first: stop event, history
// line and emission mark for the one replaced.
TEST(Engine, ALinkReplacingAnotherOnPlayerThreeStopsItFirst) {
  EngineFixture f;
  f.Begin(kEmisja + "ProcHST=1\r\nTHST=1\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  f.Add(kTypDJ, Hms(10, 0, 3), 5000, 1000, "D");
  f.Add(kTypWHI, Hms(10, 0, 6), 2000, 750, "W");
  f.Add(kTypSND, Hms(10, 0, 20), 5000, 250, "E");
  f.S->PrzelaczAutomat();
  f.S->Play();
  ASSERT_TRUE(f.RunUntil(7000, [&] { return f.StartOf("W") != nullptr; }));
  const auto stops = f.Of(R::Stop, 3);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].Ide, "D");
  EXPECT_NE(f.History().find("Utwor D"), std::string::npos);
  EXPECT_TRUE(f.L()[2].Wyemitowana());
  EXPECT_EQ(f.S->Odtwarzacz(3).PozycjaListy, 3);
}

// The last item leaves automat, but the items on air keep their duck, fade
// and end: a link over music, then the music's fade and stop at its end.
TEST(Engine, AfterTheLastItemStartsTheItemsOnAirRunToTheirEnds) {
  struct Case {
    uint8_t typ;
    int32_t kac;
  };
  for (const Case c : {Case{kTypDJ, -1000}, Case{kTypWHI, -600}}) {
    SCOPED_TRACE(c.typ);
    EngineFixture f;
    f.Begin("", true);
    PozycjaType& a = f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
    a.NwK = 12'000;
    a.FOu = 10'000;
    PozycjaType& d = f.Add(c.typ, Hms(10, 0, 3), 5000, 1000, "L");
    d.Kac = c.kac;
    d.KFI = 500;
    d.KFO = 4500;
    f.S->PrzelaczAutomat();
    f.S->Play();
    ASSERT_TRUE(f.RunUntil(4000, [&] { return f.S->NaAntenie(3); }));
    EXPECT_FALSE(f.S->TrybAutomat);
    f.Run(2000);  // 10:00:05
    EXPECT_EQ(f.S->Poziom(1), c.kac);
    f.Run(4000);  // 10:00:09: the link is over
    EXPECT_EQ(f.S->Poziom(1), 0);
    ASSERT_TRUE(f.RunUntil(4000, [&] { return !f.S->NaAntenie(1); }));
    const auto stops = f.Of(R::Stop, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_LE(stops[0].CzasEmisji - Hms(10, 0, 12), 50);
    // Heard: half way through the fade, -25 dB; nothing of A after its end.
    const auto& mix = f.Backend.Record(0).Captured;
    const double full = ToneAmplitude(mix, 9 * kRate, 160, 500);
    EXPECT_NEAR(Db(ToneAmplitude(mix, 11 * kRate + 40, 160, 500), full), -25.0, 1.0);
    f.Run(1000);
    EXPECT_LT(ToneAmplitude(mix, 12'100 * kRate / 1000, 160, 500), 0.001);
  }
}

// Spots of a block started by hand follow each other without a gap.
TEST(Engine, ManualCommercialBlockHasNoGaps) {
  EngineFixture f;
  f.Begin("", true);
  f.Add(kTypREK, Hms(10, 0, 0), 2000, 500, "R1");
  f.Add(kTypREK, Hms(10, 0, 2), 2000, 750, "R2");
  f.Add(kTypREK, Hms(10, 0, 4), 2000, 1000, "R3");
  f.S->Play();
  f.Run(9000);
  ASSERT_NE(f.StartOf("R3"), nullptr);
  // The block ends with the list: the last spot is not played again.
  EXPECT_EQ(f.Of(R::Start).size(), 3u);
  EXPECT_EQ(f.Of(R::Stop).size(), 3u);
  EXPECT_FALSE(f.S->BlokReklam);
  // Each spot follows the one before on its sample: no silence at all.
  EXPECT_LE(LongestSilenceMs(f.Backend.Record(0).Captured, 0, 5990), 1);
}

// A start due between two ticks sounds on the sample of its planned time,
// and the clock, the events and the timeline report that time.
TEST(Engine, TimedStartSoundsOnTheSampleOfItsPlannedTime) {
  EngineFixture f;
  f.Begin("", true);
  f.Add(kTypSND, Hms(10, 0, 0), 3017, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 3, 17), 2000, 1000, "B");
  f.Add(kTypSND, Hms(10, 0, 5, 17), 2000, 750, "C");
  f.S->PrzelaczAutomat();
  f.S->Play();
  f.Run(4000);
  const ZdarzenieSilnika* b = f.StartOf("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->CzasEmisji, Hms(10, 0, 3, 17));
  EXPECT_EQ(b->ZegarMs, Hms(10, 0, 3, 17));
  // A's last sample, then B's first ones: B's tone from frame 3017 ms x 8.
  const auto& mix = f.Backend.Record(0).Captured;
  const int64_t at = 3017 * kRate / 1000;
  const auto sample = [&](int64_t frame) { return static_cast<int>(mix[static_cast<size_t>(frame * 2)]); };
  const auto tone = [](double hz, int64_t k) {
    return static_cast<int>(std::lrint(0.5 * 32767 * std::sin(2 * M_PI * hz * static_cast<double>(k) / kRate)));
  };
  EXPECT_NEAR(sample(at - 1), tone(500, at - 1), 3);
  for (int64_t k = 0; k < 6; ++k) EXPECT_NEAR(sample(at + k), tone(1000, k), 3) << k;
  // The clock runs on smoothly from A to B.
  EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 0, 4), 1);
}

// Every output is open from the start; "KartaZerujJest" opens the player's
// device anew at each start, even while the other outputs hold it.
TEST(Engine, OutputsOpenAtStartAndKartaZerujJestReopensThePlayersDevice) {
  for (const bool zeruj : {false, true}) {
    SCOPED_TRACE(zeruj);
    EngineFixture f;
    f.Begin(kEmisja + (zeruj ? "KartaZerujJest=1\r\n" : ""));
    EXPECT_EQ(f.Backend.Record(0).OpenCount, 1);
    f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
    f.Add(kTypSND, Hms(10, 0, 2), 2000, 1000, "B");
    f.S->Play();
    f.Run(500);
    f.S->Play();
    f.Run(500);
    EXPECT_EQ(f.Backend.Record(0).OpenCount, zeruj ? 3 : 1);
    EXPECT_TRUE(f.S->Gra(1) && f.S->Gra(2));
  }
}

// Devices that cannot be opened at the start are told, in one box naming
// every output and a log line each, and tried again at the next start.
TEST(Engine, AnOutputThatCannotOpenAtTheStartIsToldAndTriedAgain) {
  struct Zawodny : VirtualBackend {
    using VirtualBackend::VirtualBackend;
    bool Awaria = true;
    std::shared_ptr<OutputDevice> OpenOutput(int index, int rate) override {
      if (Awaria) throw EDirectXError(kodywyjscia::NoDriver);
      return VirtualBackend::OpenOutput(index, rate);
    }
  };
  EngineFixture f;
  f.StartWith("");
  Zawodny backend(f.Clock, 1, kRate, 10);
  Silnik s(f.Prog, backend);
  s.UtworzWyjscia();
  s.WlaczTimery(true);
  ASSERT_EQ(f.Operator.Shown.size(), 1u);
  EXPECT_NE(f.Operator.Shown[0].find("Nie można otworzyć urządzeń dźwiękowych: odtwarzacz 1, odtwarzacz 2, "
                                      "odtwarzacz 3, odtwarzacz 4, wyjście PFL"),
            std::string::npos)
      << f.Operator.Shown[0];
  const std::string log = Cp1250ToUtf8(ReadBytes(f.Prog.Log.File()));
  for (int n = 1; n <= 4; ++n)
    EXPECT_NE(log.find("Nie można otworzyć urządzenia dźwiękowego odtwarzacza " + std::to_string(n)), std::string::npos)
        << n;
  EXPECT_NE(log.find("Nie można otworzyć wyjścia PFL"), std::string::npos);
  backend.Awaria = false;
  f.Add(kTypSND, Hms(10, 0, 0), 2000, 500, "A");
  s.Play();
  EXPECT_TRUE(s.Gra(1));
}

}  // namespace
}  // namespace pelorix::test
