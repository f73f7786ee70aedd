// The timelist on the engine: elements started at their times on the
// on-air clock while the list plays (AutoStop fading the list's player,
// automat suspended and restored), groups back to back on one player,
// missing files skipped with a log line, and the editing operations.
#include <gtest/gtest.h>

#include "playlist/EngineFixture.h"
#include "singles/ListaSynchroniczna.h"

namespace pelorix::test {
namespace {

struct TimelistFixture : ::testing::Test, EngineFixture {
  std::unique_ptr<ListaSynchroniczna> T;

  void Open(bool capture = false) {
    Begin("", capture);
    T = std::make_unique<ListaSynchroniczna>(Prog);
  }
  TElemTListy El(const std::string& name, int32_t at, int ms, double hz, bool exists = true) {
    TElemTListy e;
    e.Tytul = name;
    e.Adres = exists ? Tone(name + ".WAV", ms, hz) : Logical(name + ".WAV");
    e.Czas = at < 0 ? -1 : at / 1000;
    e.Trwanie = static_cast<uint32_t>(ms / 100);
    return e;
  }
  void PlayList() {
    S->TrybAutomat = true;
    S->Play();
  }
};

TEST_F(TimelistFixture, AnElementSoundsAtItsTimeWhileTheListPlaysAndAutomatComesBack) {
  Open(true);
  Add(kTypSND, Hms(10, 0, 0), 30000, 500, "A");
  Add(kTypSND, Hms(10, 0, 30), 5000, 700, "B");
  T->Ustaw({El("SYGNAL", Hms(10, 0, 10), 3000, 1000)});
  T->Wykonaj(kTListaSynchro);
  ASSERT_TRUE(T->Synchro);
  PlayList();
  ASSERT_TRUE(RunUntil(12000, [&] { return StartOf("SYGNAL") != nullptr; }));
  // A copy: the event list grows (and moves) while the engine runs on.
  const ZdarzenieSilnika x = *StartOf("SYGNAL");
  EXPECT_GE(x.CzasEmisji, Hms(10, 0, 10));
  EXPECT_LE(x.CzasEmisji, Hms(10, 0, 10) + 250);
  EXPECT_EQ(x.Odtwarzacz, 2);
  EXPECT_FALSE(S->TrybAutomat);
  EXPECT_TRUE(T->AutomatWstrzymany);
  // AutoStop fades A and stops it.
  EngineFixture::Run(2500);
  EXPECT_FALSE(S->NaAntenie(1));
  const int64_t xFrame = (x.ZegarMs - StartOf("A")->ZegarMs) * kRate / 1000;
  const auto& mix = Backend.Record(0).Captured;
  EXPECT_GT(ToneAmplitude(mix, xFrame + kRate / 10, kRate / 50, 1000), 0.2);
  EXPECT_LT(ToneAmplitude(mix, xFrame + kRate * 2, kRate / 50, 500),
            ToneAmplitude(mix, xFrame - kRate / 10, kRate / 50, 500) / 10);
  // After the group automat resumes and the list goes on (B starts only
  // in automat).
  ASSERT_TRUE(RunUntil(3000, [&] { return StartOf("B") != nullptr; }));
  EXPECT_NEAR(StartOf("B")->ZegarMs - x.ZegarMs, 3000, 300);
  EXPECT_FALSE(T->GrupaGra);
  EXPECT_EQ(T->El(1).Stan, kElementWyemitowany);
}

TEST_F(TimelistFixture, AGroupPlaysBackToBackOnOnePlayerAskingOnlyForTheFirst) {
  Open();
  T->Pytaj = true;
  T->Ustaw({El("G1", Hms(10, 0, 1), 700, 500), El("G2", Hms(10, 0, 1), 700, 600), El("G3", Hms(10, 0, 1), 700, 700),
            El("INNY", Hms(10, 0, 30), 700, 800)});
  T->Synchro = true;
  S->ZegarBiegnie = true;
  S->CzasEmisji = Hms(10, 0, 0);
  ASSERT_TRUE(RunUntil(5000, [&] { return StartOf("G3") != nullptr; }));
  EngineFixture::Run(1000);
  std::vector<std::string> ides;
  for (const auto& z : Of(ZdarzenieSilnika::Rodzaj::Start)) {
    ides.push_back(z.Ide);
    EXPECT_EQ(z.Odtwarzacz, 1) << z.Ide;
  }
  EXPECT_EQ(ides, (std::vector<std::string>{"G1", "G2", "G3"}));
  // Each next one on the sample where the previous one ends.
  EXPECT_NEAR(StartOf("G2")->ZegarMs - StartOf("G1")->ZegarMs, 700, 1);
  EXPECT_NEAR(StartOf("G3")->ZegarMs - StartOf("G2")->ZegarMs, 700, 1);
  int asked = 0;
  for (const auto& s : Operator.Shown) asked += s.find("listy synchronicznej") != std::string::npos;
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(T->GrupaGra);
  EXPECT_EQ(T->Kursor, 4);
}

TEST_F(TimelistFixture, MissingFilesAreSkippedWithALogLineAndTheGroupAndAutomatGoOn) {
  Open();
  Add(kTypSND, Hms(10, 0, 0), 4000, 500, "A");
  Add(kTypSND, Hms(10, 0, 4), 4000, 700, "B");
  T->Ustaw({El("BRAK", Hms(10, 0, 1), 500, 500, false), El("JEST", Hms(10, 0, 2), 500, 600),
            El("BRAK2", Hms(10, 0, 2), 500, 600, false), El("TEZ", Hms(10, 0, 2), 500, 650)});
  T->Synchro = true;
  PlayList();
  EngineFixture::Run(6000);
  EXPECT_EQ(T->El(1).Stan, kElementPominiety);
  EXPECT_EQ(T->El(2).Stan, kElementWyemitowany);
  EXPECT_EQ(T->El(3).Stan, kElementPominiety);
  EXPECT_EQ(T->El(4).Stan, kElementWyemitowany);
  ASSERT_NE(StartOf("TEZ"), nullptr);
  // B starts only in automat: the skipped elements did not leave it off.
  ASSERT_NE(StartOf("B"), nullptr);
  EXPECT_FALSE(T->AutomatWstrzymany);
  const std::string log = ReadBytes(Prog.Log.File());
  EXPECT_NE(log.find("BRAK "), std::string::npos);
  EXPECT_NE(log.find("BRAK2"), std::string::npos);
}

// An element due while both players are on air waits for the first one to
// be free and starts there, with a log line saying how late; automat comes
// back after it and the list goes on.
TEST_F(TimelistFixture, AnElementDueOnBusyPlayersStartsWhenTheFirstIsFree) {
  Open(true);
  Add(kTypSND, Hms(10, 0, 0), 20000, 500, "A");
  Add(kTypSND, Hms(10, 0, 5), 10000, 700, "B");
  Add(kTypSND, Hms(10, 0, 20), 3000, 900, "C");
  Add(kTypSND, Hms(10, 0, 23), 3000, 800, "D");
  T->Ustaw({El("SYGNAL", Hms(10, 0, 8), 1000, 1000)});
  T->Synchro = true;
  PlayList();
  EngineFixture::Run(9000);
  ASSERT_TRUE(S->NaAntenie(1) && S->NaAntenie(2));
  EXPECT_EQ(StartOf("SYGNAL"), nullptr);
  EXPECT_EQ(T->El(1).Stan, kElementCzeka);
  EXPECT_EQ(T->Oczekujacy(), 1);
  // Automat keeps the list's plan meanwhile: B ends at its time and frees
  // player 2.
  EXPECT_TRUE(S->TrybAutomat);
  ASSERT_TRUE(RunUntil(7000, [&] { return StartOf("SYGNAL") != nullptr; }));
  const ZdarzenieSilnika x = *StartOf("SYGNAL");
  EXPECT_EQ(x.Odtwarzacz, 2);
  EXPECT_GE(x.CzasEmisji, Hms(10, 0, 15));
  EXPECT_LE(x.CzasEmisji, Hms(10, 0, 15) + 50);
  const auto stops = Of(ZdarzenieSilnika::Rodzaj::Stop, 2);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back().Ide, "B");
  EXPECT_EQ(stops.back().ZegarMs, x.ZegarMs);
  EXPECT_EQ(T->El(1).Stan, kElementWyemitowany);
  EXPECT_NE(ReadBytes(Prog.Log.File()).find(Utf8ToCp1250("start spóźniony o 70")), std::string::npos);
  // AutoStop fades A; after the element automat is back, A goes on at its
  // level to its end and the list goes on with C at its time.
  ASSERT_TRUE(RunUntil(6000, [&] { return StartOf("C") != nullptr; }));
  EXPECT_TRUE(S->TrybAutomat);
  EXPECT_FALSE(T->AutomatWstrzymany);
  EXPECT_NEAR(StartOf("C")->CzasEmisji, Hms(10, 0, 20), 50);
}

// Automat suspended for the timelist comes back whenever the timelist can
// no longer start its group, and the list goes on with its next item.
enum class Puszcza { Oprozniona, SynchroWylaczone, Minus, OdpowiedzNie };

struct AutomatWraca : TimelistFixture, ::testing::WithParamInterface<Puszcza> {};

TEST_P(AutomatWraca, AndTheListGoesOn) {
  const Puszcza c = GetParam();
  Open();
  Add(kTypSND, Hms(10, 0, 0), 10000, 500, "A");
  Add(kTypSND, Hms(10, 0, 10), 3000, 700, "B");
  Add(kTypSND, Hms(10, 0, 13), 3000, 800, "C");
  T->Ustaw({El("SYGNAL", Hms(10, 0, 3), 3000, 1000)});
  T->Synchro = true;
  // Without AutoStop the element waits for silence with automat suspended;
  // with it (the list emptied, the question) it plays at once.
  Prog.TrybAutoStop = c == Puszcza::Oprozniona || c == Puszcza::OdpowiedzNie;
  if (c == Puszcza::OdpowiedzNie) {
    T->Pytaj = true;
    Operator.Say(kKodNie);
    // Automat stays on while the question is open.
    Operator.WhileDeciding = [this] { EXPECT_TRUE(S->TrybAutomat); };
  }
  PlayList();
  EngineFixture::Run(3500);
  Operator.WhileDeciding = nullptr;
  if (c == Puszcza::OdpowiedzNie) {
    EXPECT_EQ(T->El(1).Stan, kElementPominiety);
    EXPECT_NE(Operator.Shown.size(), 0u);
  } else {
    EXPECT_FALSE(S->TrybAutomat);
    EXPECT_TRUE(T->AutomatWstrzymany);
  }
  if (c == Puszcza::Oprozniona) {
    ASSERT_NE(StartOf("SYGNAL"), nullptr);
    // Deleting the playing element empties the list; it plays on.
    Operator.Say(kKodTak);
    T->Wykonaj(kTListaUsun);
    EXPECT_EQ(T->Liczba, 0);
  } else if (c == Puszcza::SynchroWylaczone) {
    T->Wykonaj(kTListaSynchro);
    EXPECT_TRUE(S->TrybAutomat);
  } else if (c == Puszcza::Minus) {
    Operator.Say(kKodTak);
    T->Wykonaj(kTListaMinus);
    EXPECT_EQ(T->El(1).Stan, kElementPominiety);
  }
  ASSERT_TRUE(RunUntil(9000, [&] { return StartOf("B") != nullptr; }));
  EXPECT_TRUE(S->TrybAutomat);
  EXPECT_FALSE(T->AutomatWstrzymany);
  EXPECT_FALSE(T->GrupaGra);
  if (c == Puszcza::Oprozniona) {
    // The group over (its element 3 s long), B follows in the silence.
    EXPECT_NEAR(StartOf("B")->ZegarMs - StartOf("SYGNAL")->ZegarMs, 3000, 120);
  } else {
    // A plays to its end; B at its time.
    EXPECT_EQ(StartOf("SYGNAL"), nullptr);
    EXPECT_NEAR(StartOf("B")->CzasEmisji, Hms(10, 0, 10), 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Timelist, AutomatWraca,
                         ::testing::Values(Puszcza::Oprozniona, Puszcza::SynchroWylaczone, Puszcza::Minus,
                                           Puszcza::OdpowiedzNie));

// The operator switching automat while the timelist holds it decides: the
// end of the group does not switch it on again.
TEST_F(TimelistFixture, TheOperatorsAutomatSwitchDuringTheGroupStands) {
  Open();
  Add(kTypSND, Hms(10, 0, 0), 20000, 500, "A");
  Add(kTypSND, Hms(10, 0, 20), 3000, 700, "B");
  T->Ustaw({El("SYGNAL", Hms(10, 0, 3), 2000, 1000)});
  T->Synchro = true;
  PlayList();
  EngineFixture::Run(3500);
  ASSERT_TRUE(T->AutomatWstrzymany);
  S->PrzelaczAutomat();
  EngineFixture::Run(100);
  S->PrzelaczAutomat();
  EngineFixture::Run(5000);
  EXPECT_FALSE(T->GrupaGra);
  EXPECT_FALSE(S->TrybAutomat);
  EXPECT_EQ(StartOf("B"), nullptr);
}

TEST_F(TimelistFixture, OnlyTimedWaitingElementsAreTargetsAndPastOnesStartAtTheNextTick) {
  Open();
  T->Ustaw({El("MINUS", Hms(9, 0, 0), 500, 500), El("BEZ", -1, 500, 600), El("SPOZNIONY", Hms(9, 30, 0), 500, 700)});
  T->El(1).Stan = kElementPominiety;
  S->ZegarBiegnie = true;
  S->CzasEmisji = Hms(10, 0, 0);
  T->Wykonaj(kTListaSynchro);
  EngineFixture::Run(250);
  ASSERT_NE(StartOf("SPOZNIONY"), nullptr);
  EngineFixture::Run(3000);
  EXPECT_EQ(StartOf("MINUS"), nullptr);
  EXPECT_EQ(StartOf("BEZ"), nullptr);
}

TEST_F(TimelistFixture, EditingKeepsTheCountAndTheTimesSound) {
  Open();
  // "Usuń" on an empty list, and switching on without elements.
  T->Wykonaj(kTListaUsun);
  EXPECT_EQ(T->Liczba, 0);
  T->Wykonaj(kTListaSynchro);
  EXPECT_FALSE(T->Synchro);
  ASSERT_FALSE(Operator.Shown.empty());

  // Inserting into an empty list with the untouched prompt stays untimed.
  Tone("N1.WAV", 1000, 500);
  Operator.Files.push_back(Logical("N1.WAV"));
  Operator.Say(kKodAkceptuj, "00:00:00");
  T->Wykonaj(kTListaWstaw);
  ASSERT_EQ(T->Liczba, 1);
  EXPECT_EQ(T->El(1).Czas, -1);
  EXPECT_EQ(T->El(1).Trwanie, 10u);
  // A changed time sorts in; an untouched preset goes right after the cursor.
  for (const char* t : {"12:00:00", "08:00:00"}) {
    Operator.Files.push_back(Logical("N1.WAV"));
    Operator.Say(kKodAkceptuj, t);
    T->Wykonaj(kTListaWstaw);
  }
  ASSERT_EQ(T->Liczba, 3);
  EXPECT_EQ(T->El(2).Czas, 8 * 3600);
  EXPECT_EQ(T->El(3).Czas, 12 * 3600);
  EXPECT_EQ(T->Kursor, 2);
  T->Kursor = 3;
  Operator.Files.push_back(Logical("N1.WAV"));
  Operator.Say(kKodAkceptuj, "12:00:00");
  T->Wykonaj(kTListaWstaw);
  EXPECT_EQ(T->Kursor, 4);
  EXPECT_EQ(WierszElementu(*T, 4).Tekst, std::string(" ") + std::string(13, ' ') + " N1");
  EXPECT_EQ(WierszElementu(*T, 4).Suma, "    0m02s");
  EXPECT_EQ(WierszElementu(*T, 2).Tekst, " 08:00:00 N1");

  Operator.Say(kKodTak);
  T->Wykonaj(kTListaUsun);
  EXPECT_EQ(T->Liczba, 3);
  EXPECT_EQ(T->Kursor, 3);
  EXPECT_EQ(T->El(4).Tytul, kElementPusty);
}

TEST(TimelistLabel, CountdownColours) {
  struct Case {
    bool on;
    int32_t ms;
    std::string text;
    bool red, grey, visible;
  } cases[] = {
      {false, 5000, "--:--:--", false, true, true},
      {true, 3'600'000, "01:00:00", false, false, true},
      {true, 60'000, "00:01:00", false, false, true},
      {true, 59'999, "00:00:59", true, false, true},
      {true, 0, "00:00:00", false, false, false},
  };
  for (const Case& c : cases) {
    const EtykietaDoEmisji e = DoEmisjiTekst(c.on, c.ms);
    EXPECT_EQ(e.Tekst, c.text) << c.ms;
    EXPECT_EQ(e.Czerwona, c.red) << c.ms;
    EXPECT_EQ(e.Szara, c.grey) << c.ms;
    EXPECT_EQ(e.Widoczna, c.visible) << c.ms;
  }
}

}  // namespace
}  // namespace pelorix::test
