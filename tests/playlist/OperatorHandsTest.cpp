// What the operator's hands do to the air: a start by hand sounds at once
// and the on-air clock follows it, one press starts one item, FOut fades at
// once, a muted item is not recorded as aired, pre-listening stays off the
// air, and an hour of random keys never leaves the air muted or silent.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <random>

#include "library/TKatalog.h"
#include "mainwindow/TPelo.h"
#include "playlist/Edycja.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "playlist/Wczytywanie.h"
#include "singles/GranieSingla.h"
#include "singles/Magnetofon.h"
#include "support/QtApp.h"

namespace pelorix::test {
namespace {

using R = ZdarzenieSilnika::Rodzaj;

const std::string kEmisja = "[Emisja MIX]\r\n";

// Peak amplitude of hz in the 20 ms of the captured mix from ms on.
double At(EngineFixture& f, int64_t ms, double hz) {
  return ToneAmplitude(f.Backend.Record(0).Captured, ms * kRate / 1000, kRate / 50, hz);
}

// With automat on and A on player 1, Play starts B on player 2 50 s before
// its time: B is heard at once at its level, the clock jumps to B's plan,
// A fades away under AutoStop or plays on to its own end without it, and
// the item after B starts at B's planned mix point.
TEST(OperatorHands, APlayByHandSoundsAtOnceAndTheClockFollowsIt) {
  for (const bool autoStop : {true, false}) {
    EngineFixture f;
    f.Begin(kEmisja + "AutoStop=" + (autoStop ? "1" : "0") + "\r\nProcHST=90\r\nTHST=5\r\n", true);
    f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
    f.Add(kTypSND, Hms(10, 1, 0), 30'000, 1000, "B");
    f.Add(kTypSND, Hms(10, 1, 30), 10'000, 750, "C");
    f.S->PrzelaczAutomat();
    f.S->Play();
    f.Run(10'000);
    ASSERT_EQ(f.L().Biezaca, 2);
    f.S->Play();
    const int64_t t = f.Clock.Elapsed();
    ASSERT_TRUE(f.S->NaAntenie(2)) << autoStop;
    EXPECT_EQ(f.StartOf("B")->Poziom, 0);
    EXPECT_NEAR(f.StartOf("B")->CzasEmisji, Hms(10, 1, 0), 60);
    f.Run(100);
    EXPECT_EQ(f.S->Poziom(2), 0) << autoStop;
    EXPECT_NEAR(f.S->CzasEmisji, Hms(10, 1, 0) + 100, 60);
    EXPECT_GT(At(f, t + 60, 1000), 0.3) << autoStop;
    f.Run(20'000);
    EXPECT_GT(At(f, t + 15'000, 1000), 0.3) << autoStop;
    if (autoStop) {
      EXPECT_FALSE(f.S->NaAntenie(1));
      EXPECT_LT(At(f, t + 2'600, 500), 0.01);
    } else {
      EXPECT_TRUE(f.S->NaAntenie(1));
      EXPECT_GT(At(f, t + 15'000, 500), 0.3);
    }
    ASSERT_TRUE(f.RunUntil(12'000, [&] { return f.StartOf("C") != nullptr; }));
    EXPECT_NEAR(f.StartOf("C")->ZegarMs - f.StartOf("B")->ZegarMs, 30'000, 60);
    EXPECT_GT(At(f, t + 29'000, 1000), 0.3) << autoStop;
    // A plays to the end of its recording, 60 s after its start.
    if (!autoStop) {
      ASSERT_TRUE(f.RunUntil(25'000, [&] { return !f.S->NaAntenie(1); }));
      EXPECT_NEAR(f.Of(R::Stop, 1).front().ZegarMs - f.StartOf("A")->ZegarMs, 60'000, 120);
    }
    f.Run(12'000);
    EXPECT_NE(f.History().find("Utwor B"), std::string::npos) << f.History();
    EXPECT_EQ(f.History().find("Utwor A") != std::string::npos, !autoStop) << f.History();
  }
}

// Two presses of Play within one tick start one item; a press a tick later
// starts the next. A DJ link at the cursor goes to player 3.
TEST(OperatorHands, TwoPressesInOneTickStartOneItemAndALinkGoesToPlayerThree) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 30'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 28), 30'000, 1000, "B");
  f.Add(kTypDJ, Hms(10, 0, 50), 5'000, 750, "D");
  f.S->Play();
  f.Run(20);
  f.S->Play();
  EXPECT_EQ(f.Of(R::Start).size(), 1u);
  EXPECT_FALSE(f.S->NaAntenie(2));
  f.Run(60);
  f.S->Play();
  ASSERT_NE(f.StartOf("B"), nullptr);
  EXPECT_EQ(f.StartOf("B")->Odtwarzacz, 2);
  f.Run(1000);
  ASSERT_EQ(f.L().Biezaca, 3);
  f.S->Play();
  ASSERT_NE(f.StartOf("D"), nullptr);
  EXPECT_EQ(f.StartOf("D")->Odtwarzacz, 3);
  EXPECT_TRUE(f.S->NaAntenie(1));
  EXPECT_TRUE(f.S->NaAntenie(2));
}

// A recording that played muted is not heard: no history line, no mark.
TEST(OperatorHands, AMutedItemIsNotRecordedAsAired) {
  EngineFixture f;
  f.Begin(kEmisja + "ProcHST=90\r\nTHST=5\r\n");
  f.Add(kTypSND, Hms(10, 0, 0), 20'000, 500, "A");
  f.Add(kTypSND, Hms(10, 0, 20), 20'000, 1000, "B");
  f.S->Play();
  f.S->Kanal(1).SetVolume(-10000);
  f.Run(19'500);
  f.S->Stop(1);
  EXPECT_EQ(f.History().find("Utwor A"), std::string::npos) << f.History();
  EXPECT_FALSE(f.L()[1].Wyemitowana());
  // Heard to its end, the next one is.
  f.S->Play();
  f.Run(19'500);
  f.S->Stop(1);
  EXPECT_NE(f.History().find("Utwor B"), std::string::npos);
}

// Reading again the list that was saved (which keeps only its file name)
// keeps the cursor where it was.
TEST(OperatorHands, ReadingTheSavedListAgainKeepsTheCursor) {
  EngineFixture f;
  f.Begin();
  for (int i = 0; i < 5; ++i) f.Add(kTypSND, Hms(10, 0, 0) + i * 60'000, 60'000, 500 + 50 * i, "I" + std::to_string(i));
  WriteBytes(f.Dir / "LISTA.MIX", TekstListyMix(f.Prog));
  f.L().Plik = "LISTA.MIX";
  f.L().Biezaca = 4;
  WczytajListe(f.Prog, f.Logical("LISTA.MIX"), ZrodloListy::Katalog, "");
  EXPECT_EQ(f.L().Liczba, 5);
  EXPECT_EQ(f.L().Biezaca, 4);
  WczytajListe(f.Prog, f.Logical("LISTA.MIX"), ZrodloListy::Katalog, "");
  EXPECT_EQ(f.L().Biezaca, 4);
}

// The catalog opened by "~Wstaw", "~Kod" and "Zmi~eń" offers no
// pre-listening while player 1 or 2 is on air; the tape window never plays
// on the device of a main player on air.
TEST(OperatorHands, PreListeningIsRefusedWhileOnAir) {
  EngineFixture f;
  f.Begin();
  f.Add(kTypSND, Hms(10, 0, 0), 60'000, 500, "A");
  f.Add(kTypSND, Hms(10, 1, 0), 60'000, 1000, "B");
  for (const bool onAir : {false, true}) {
    if (onAir) {
      f.L().Biezaca = 1;
      f.S->Play();
    }
    f.L().Biezaca = 2;
    WstawNagranie(f.Prog, false);
    EXPECT_EQ(f.Operator.LastRequest.BezOdsluchu, onAir);
    f.Operator.ItemCodes.push_back(kTypSND);
    WstawWgKodu(f.Prog);
    EXPECT_EQ(f.Operator.LastRequest.BezOdsluchu, onAir);
    ZmienPozycje(f.Prog);
    EXPECT_EQ(f.Operator.LastRequest.BezOdsluchu, onAir);
  }
  // KanalPFL on player 1's device (the demo's): refused while 1 is on air.
  ASSERT_TRUE(f.S->Wyjscia_().PflNaUrzadzeniu(1));
  PolaczeniaMagnetofonu links;
  links.Wyjscie = &f.S->Wyjscia_();
  links.PflNaAntenie = [&] { return f.S->NaAntenie(1) && f.S->Wyjscia_().PflNaUrzadzeniu(1); };
  Magnetofon tape(f.Prog, links);
  EXPECT_FALSE(tape.Start(f.L()[2].Adr, 0, nullptr));
  EXPECT_FALSE(tape.Pokazany());
  f.S->Stop(1);
  EXPECT_TRUE(tape.Start(f.L()[2].Adr, 0, nullptr));
  tape.Zakoncz();
}

// A key the main window did not see pressed (the repeat of the Enter that
// accepted the catalog or a dialog) does nothing there; a held Enter plays
// once, a held cursor key moves on.
TEST(OperatorHands, ARepeatOfAKeyAnotherWindowTookDoesNotReachTheMainWindow) {
  QtApp();
  ProgramFixture f;
  f.Start();
  for (int i = 1; i <= 5; ++i) {
    PozycjaType p;
    p.Typ = kTypSND;
    p.Ide = "U" + std::to_string(i);
    p.Trw = 60'000;
    f.Prog.Lista.WstawPozycje(i, p);
  }
  f.Prog.Lista.Biezaca = 1;
  TPelo w(f.Prog, f.Clock);
  int plays = 0;
  w.Konsole().Operacje[kPeloPlay] = [&] { ++plays; };
  const auto key = [&](QEvent::Type type, int k, bool repeat) {
    QKeyEvent e(type, k, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(&w, &e);
  };
  key(QEvent::KeyPress, Qt::Key_Return, true);
  key(QEvent::KeyPress, Qt::Key_Return, true);
  key(QEvent::KeyRelease, Qt::Key_Return, false);
  EXPECT_EQ(plays, 0);
  key(QEvent::KeyPress, Qt::Key_Return, false);
  key(QEvent::KeyPress, Qt::Key_Return, true);
  key(QEvent::KeyRelease, Qt::Key_Return, false);
  EXPECT_EQ(plays, 1);
  key(QEvent::KeyPress, Qt::Key_Down, false);
  key(QEvent::KeyPress, Qt::Key_Down, true);
  key(QEvent::KeyRelease, Qt::Key_Down, false);
  EXPECT_EQ(f.Prog.Lista.Biezaca, 3);
}

// DeltaTLabel keeps the colour of the deviation through the window's
// layout after a key: lime more than a minute ahead, red more than a minute
// behind, maroon more than ten seconds behind.
TEST(OperatorHands, DeltaTKeepsItsColourThroughKeysAndTicks) {
  QtApp();
  ProgramFixture f;
  f.Start();
  PozycjaType p;
  p.Typ = kTypSND;
  p.Trw = 60'000;
  f.Prog.Lista.WstawPozycje(1, p);
  f.Prog.Lista.Biezaca = 1;
  f.Prog.Lista.NaAntenie[1] = true;
  TPelo w(f.Prog, f.Clock);
  w.resize(1030, 746);
  int32_t deviation = 0;
  w.CzasEmisji = [&] { return static_cast<int32_t>(f.Clock.CzasDnia()) + deviation; };
  const struct {
    int32_t ahead;
    const char* text;
    Kolor colour;
  } cases[] = {{171'000, "+02:51", kLimonka}, {-94'000, "-01:34", kCzerwony}, {-50'000, "-00:50", 0x800000}};
  for (const auto& c : cases) {
    deviation = c.ahead;
    w.TikWyswietlacza();
    w.Konsole().OdswiezListe = true;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&w, &up);
    QLabel* l = w.EtykietaDeltaT();
    EXPECT_EQ(l->text().toStdString(), c.text);
    char css[16];
    std::snprintf(css, sizeof css, "#%06X", c.colour);
    EXPECT_TRUE(l->styleSheet().contains(QString::fromLatin1(css))) << c.text << " " << l->styleSheet().toStdString();
  }
}

// The engine's starts and stops within a minute before t (ms of the run), for
// a failure's message.
std::string Around(const EngineFixture& f, int64_t t) {
  std::string r;
  const int64_t begin = f.Events.empty() ? 0 : f.Events.front().ZegarMs;
  for (const auto& z : f.Events) {
    const int64_t at = z.ZegarMs - begin;
    if (z.Co == R::Poziom || at < t - 60'000 || at > t + 5'000) continue;
    r += std::to_string(at) + " " + (z.Co == R::Start ? "start " : z.Co == R::Stop ? "stop " : "error ") +
         std::to_string(z.Odtwarzacz) + " #" + std::to_string(z.Pozycja) + " " + z.Ide + " " + z.Tekst + "\n";
  }
  return r;
}

// Two hours of a list of 80 items with the operator's keys at random moments
// (a fixed seed): Play, STOP, FOut, inserting and deleting later items,
// automat off and on, a single. Never two main players start in one tick, never is a
// player on air held below -60 dB for more than a tick without a fade, and
// while automat has a next item to play the air is never silent for longer
// than a few ticks.
TEST(OperatorHands, TwoHoursOfRandomKeysKeepTheAirSound) {
  EngineFixture f;
  f.Begin(kEmisja + "AutoStop=1\r\n");
  constexpr int kItems = 80, kTones = 8;
  constexpr int32_t kTrw = 90'000, kOverlap = 2'000;
  std::vector<std::string> tones;
  for (int i = 0; i < kTones; ++i)
    tones.push_back(f.Tone("T" + std::to_string(i) + ".WAV", kTrw, 300 + 100 * i));
  Singiel jingle;
  jingle.Tytul = "JINGIEL";
  jingle.Adres = f.Tone("JINGIEL.WAV", 5'000, 1500);
  jingle.Trwanie = 50;
  for (int i = 0; i < kItems; ++i) {
    PozycjaType p = Item(kTypSND, Hms(10, 0, 0) + i * (kTrw - kOverlap), kTrw, "P" + std::to_string(i));
    p.Adr = tones[static_cast<size_t>(i % kTones)];
    f.L()[++f.L().Liczba] = p;
  }
  f.L().Biezaca = f.L().Nastepna = 1;
  // Silent 50 ms blocks of the mix, in order.
  std::vector<bool> silentBlocks;
  int64_t blockFrames = 0;
  bool blockSilent = true;
  f.Backend.Record(0).Sink = [&](const int16_t* pcm, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
      blockSilent = blockSilent && std::abs(pcm[2 * i]) < 33;
      if (++blockFrames == kRate / 20) {
        silentBlocks.push_back(blockSilent);
        blockFrames = 0;
        blockSilent = true;
      }
    }
  };
  std::mt19937 rng(20261213);
  std::vector<bool> automatBlocks;
  f.S->PrzelaczAutomat();
  f.S->Play();
  int64_t nextKey = 5'000;
  std::array<int, 3> mutedTicks{};
  int worstMuted = 0;
  const int64_t total = 2LL * 3600 * 1000;
  for (int64_t t = 0; t < total; t += 50) {
    f.Run(50);
    // Something is due: automat on with a next item in the list.
    automatBlocks.push_back(f.S->TrybAutomat && f.L().Nastepna >= 1 && f.L().Nastepna <= f.L().Liczba);
    for (int n = 1; n <= 2; ++n) {
      const bool muted = f.S->NaAntenie(n) && f.S->Gra(n) && f.S->Pozostalo(n) > 100 && f.S->Poziom(n) <= -6000 &&
                         !f.S->Odtwarzacz(n).AutoStopWygaszanie && !f.S->Kanal(n).Waiting();
      mutedTicks[static_cast<size_t>(n)] = muted ? mutedTicks[static_cast<size_t>(n)] + 1 : 0;
      worstMuted = std::max(worstMuted, mutedTicks[static_cast<size_t>(n)]);
    }
    if (t < nextKey) continue;
    nextKey = t + std::uniform_int_distribution<int>(3'000, 60'000)(rng);
    Playlista& l = f.L();
    const int action = std::uniform_int_distribution<int>(0, 10)(rng);
    ZdarzenieSilnika key;
    key.Co = R::Blad;
    key.ZegarMs = f.Clock.CzasDnia();
    key.Tekst = "key " + std::to_string(action) + ", automat " + std::to_string(f.S->TrybAutomat) + ", next " +
                std::to_string(l.Nastepna) + " of " + std::to_string(l.Liczba);
    f.Events.push_back(key);
    // An item after the next one (the last when there is none).
    const int later = std::min(l.Liczba, std::max(l.Nastepna, 1) + std::uniform_int_distribution<int>(1, 5)(rng));
    const bool laterIsAfterNext = later > l.Nastepna;
    switch (action) {
      case 0:
      case 1: f.S->Play(); break;
      case 2: f.S->Stop(std::uniform_int_distribution<int>(1, 2)(rng)); break;
      case 3: f.S->FOut(std::uniform_int_distribution<int>(1, 2)(rng)); break;
      case 4:
      case 5:
        l.Biezaca = later;
        f.Operator.Files.push_back(tones[static_cast<size_t>(later % kTones)]);
        WstawNagranie(f.Prog, false);
        break;
      case 6:
        if (!laterIsAfterNext) break;
        l.Biezaca = later;
        UsunPozycje(f.Prog);
        break;
      case 7:
        // Automat off for a while: the next key turns it on again.
        f.S->PrzelaczAutomat();
        break;
      case 10: GrajSingiel(f.Prog, jingle, false); break;
      default:
        if (!f.S->TrybAutomat) f.S->PrzelaczAutomat();
        break;
    }
  }
  EXPECT_LE(worstMuted, 1);
  // No two list items start on the main players within one tick.
  int64_t last = -1'000'000;
  for (const auto& z : f.Events) {
    if (z.Co != R::Start || z.Pozycja == 0 || z.Odtwarzacz > 2) continue;
    EXPECT_GE(z.ZegarMs - last, 50) << z.Ide;
    last = z.ZegarMs;
  }
  // Silence while automat is on and was on for the whole stretch.
  int run = 0, worstRun = 0;
  int64_t worstAt = 0;
  for (size_t i = 0; i < silentBlocks.size() && i < automatBlocks.size(); ++i) {
    run = silentBlocks[i] && automatBlocks[i] && (i == 0 || automatBlocks[i - 1]) ? run + 1 : 0;
    if (run > worstRun) worstAt = static_cast<int64_t>(i) * 50;
    worstRun = std::max(worstRun, run);
  }
  EXPECT_LE(worstRun, 4) << "silence ending at " << worstAt << " ms:\n" << Around(f, worstAt - worstRun * 50);
  EXPECT_GT(f.Of(R::Start).size(), 60u);
}

// The first Enter after a letter moved the catalog's cursor accepts that file.
TEST(OperatorHands, EnterAfterALetterJumpAcceptsInTheCatalog) {
  QtApp();
  ProgramFixture f;
  f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
  StanZdarzen events;
  TKatalog win(f.Prog, events);
  win.WypelnijZadania(OperacjeKatalogu{});
  std::filesystem::create_directories(f.Dir / "m");
  for (const char* n : {"alfa.mp2", "beta.mp2", "kappa.mp2", "omega.mp2"}) WriteBytes(f.Dir / "m" / n, "1");
  KatStan r = win.Zadania().Nagrania;
  r.Folder = "C:\\M";
  std::optional<KatStan> out;
  QTimer::singleShot(0, [&] {
    QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(&win, &k);
    QKeyEvent kr(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(&win, &kr);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&win, &e);
    if (win.isVisible()) win.close();
  });
  EXPECT_TRUE(win.PokazKatalog(r));
  EXPECT_EQ(r.WybranyZbior, "kappa.mp2");
}

}  // namespace
}  // namespace pelorix::test
