// The singles cart on the engine: F keys through the console's dispatcher,
// the sequence ("Kolejno") on its timer, the modes, the set choice, reading
// a set with its presence test, and a single beside the playlist leaving
// the on-air clock to the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "mainwindow/Konsola.h"
#include "playlist/EngineFixture.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "singles/PanelSingli.h"

namespace pelorix::test {
namespace {

namespace fs = std::filesystem;

struct CartFixture : ::testing::Test, EngineFixture {
  std::unique_ptr<Konsola> K;
  std::unique_ptr<KartaSingli> Karta;
  std::unique_ptr<ListaSynchroniczna> Lista;

  void Open(const std::string& sections = "", bool capture = false) {
    Begin(sections, capture);
    K = std::make_unique<Konsola>(Prog);
    K->UstawTryb(kEkranSingle);
    Karta = std::make_unique<KartaSingli>(Prog);
    Lista = std::make_unique<ListaSynchroniczna>(Prog);
    K->Operacje[kPeloStopWszystko] = [this] { S->ZatrzymajWszystko(); };
    PodlaczSingleITListe(Prog, *K, *S, *Karta, *Lista);
  }
  void Key(uint16_t code) {
    Prog.Kit.MyszPrzycisk = 0;
    ZapiszKlawisz(Prog.Zdarz, code);
    K->Obsluz(Prog.Zdarz, Prog.Kit);
  }
  Singiel& Put(int c, const std::string& name, int ms, double hz, bool exists = true) {
    Singiel& s = Karta->Zestaw().Single[static_cast<size_t>(c - 1)];
    s.Tytul = name;
    s.Adres = exists ? Tone(name + ".WAV", ms, hz) : Logical(name + ".WAV");
    s.Trwanie = static_cast<uint32_t>(ms / 100);
    return s;
  }
  std::vector<std::string> Started() const {
    std::vector<std::string> r;
    for (const auto& z : Of(ZdarzenieSilnika::Rodzaj::Start)) r.push_back(z.Ide);
    return r;
  }
};

TEST_F(CartFixture, F1SoundsAtOnceAndBothPlayersOnAirLeaveTheKeysDead) {
  Open("", true);
  Put(1, "JINGIEL", 2000, 1000);
  Put(2, "DRUGI", 2000, 1500);
  EngineFixture::Run(1000);
  const int64_t pressed = static_cast<int64_t>(Backend.Record(0).Captured.size() / 2);
  Key(0x3B00);  // F1
  ASSERT_EQ(Started(), std::vector<std::string>{"JINGIEL"});
  EXPECT_TRUE(S->NaAntenie(1));
  EngineFixture::Run(500);
  const auto& mix = Backend.Record(0).Captured;
  // Sounding within one tick of the press.
  EXPECT_GT(ToneAmplitude(mix, pressed + kRate * 50 / 1000, kRate / 50, 1000), 0.2);
  Key(0x3C00);  // F2 on player 2
  ASSERT_EQ(Started().size(), 2u);
  Put(3, "TRZECI", 2000, 700);
  Key(0x3D00);  // both on air: nothing
  EXPECT_EQ(Started().size(), 2u);
}

TEST_F(CartFixture, ASingleBesideTheListLeavesTheOnAirClockToTheList) {
  Open();
  Add(kTypSND, Hms(10, 0, 0), 8000, 500, "A");
  Add(kTypSND, Hms(10, 0, 8), 4000, 700, "B");
  Clock.Advance(0);
  S->TrybAutomat = true;
  S->Play();
  EngineFixture::Run(2000);
  Put(1, "DLUGI", 60000, 1000);
  Key(0x3B00);
  ASSERT_TRUE(S->NaAntenie(2));
  EngineFixture::Run(1000);
  // The clock follows A, not the single on player 2.
  EXPECT_NEAR(S->CzasEmisji, Hms(10, 0, 3), 100);
  ASSERT_TRUE(RunUntil(9000, [&] { return StartOf("B") != nullptr; }));
  EXPECT_NEAR(StartOf("B")->ZegarMs - StartOf("A")->ZegarMs, 8000, 100);
  EXPECT_NEAR(StartOf("B")->CzasEmisji, Hms(10, 0, 8), 100);
}

TEST_F(CartFixture, KolejnoPlaysTheSetInOrderSkippingMissingFilesAndStopAllEndsIt) {
  Open();
  Put(1, "S1", 600, 500);
  Put(2, "S2", 600, 600, false);  // missing
  Put(3, "S3", 600, 700);
  Put(12, "S12", 600, 800);
  Key(0x6702);  // Ctrl+F12: "Kolejno" on, its timer runs
  ASSERT_TRUE(Karta->Zestaw().Kolejno);
  Key(0x3B00);
  EngineFixture::Run(4000);
  EXPECT_EQ(Started(), (std::vector<std::string>{"S1", "S3", "S12"}));
  EngineFixture::Run(2000);
  EXPECT_EQ(Started().size(), 3u);  // after single 12 the sequence ends

  Events.clear();
  Key(0x3B00);
  EngineFixture::Run(100);
  Key(0x3920);  // stop all (StopSpacja on by default?)
  if (!Prog.Konfiguracja.Emisja.StopSpacja) K->Wykonaj(kPeloStopWszystko);
  EngineFixture::Run(2000);
  EXPECT_EQ(Started(), std::vector<std::string>{"S1"});
}

TEST_F(CartFixture, TheModesActOnceUnlessRemembered) {
  for (const bool remember : {false, true}) {
    Open(remember ? "[Emisja MIX]\r\nSinglePamietajTrybJest=1\r\n" : "");
    Tone("NOWY.WAV", 1500, 400);
    Operator.Files.push_back(Logical("NOWY.WAV"));
    Karta->Wykonaj(kSingleWstawKom);
    Key(0x3D00);  // F3 inserts
    const Singiel& s = Karta->Zestaw().Single[2];
    EXPECT_EQ(s.Tytul, "NOWY");
    EXPECT_EQ(s.Trwanie, 15u);
    EXPECT_TRUE(Karta->Zmieniony);
    EXPECT_EQ(Karta->Tryb, remember ? kSingleWstaw : kSingleGraj) << remember;
    Karta->Tryb = kSingleUsun;
    Key(0x3D00);
    EXPECT_EQ(s.Tytul, kSingielUsuniety);
    EXPECT_TRUE(s.Adres.empty());
    EXPECT_TRUE(Started().empty());
  }
}

TEST_F(CartFixture, RightClickPreListensTheLastSevenSecondsAndSetsWrap) {
  Open();
  std::vector<int32_t> from;
  Karta->Polaczenia.Odsluch = [&](const std::string&, int32_t ms) { from.push_back(ms); };
  Put(1, "DLUGI", 20'500, 500);
  Put(2, "KROTKI", 5000, 500);
  for (const int c : {int{kSingleF1}, kSingleF1 + 1}) {
    Prog.Kit.MyszPrzycisk = 2;
    K->Wykonaj(static_cast<uint16_t>(c));
  }
  EXPECT_EQ(from, (std::vector<int32_t>{13000, 0}));
  EXPECT_TRUE(Started().empty());

  Key(0x4B00);  // Left from set 1
  EXPECT_EQ(Karta->Biezacy, 6);
  Key(0x4D00);  // Right from set 6
  EXPECT_EQ(Karta->Biezacy, 1);
  Key(0x6000);  // Ctrl+F3
  EXPECT_EQ(Karta->Biezacy, 3);
  // In another screen mode the cart does nothing.
  K->UstawTryb(kEkranDluga);
  Key(0x5E00);
  EXPECT_EQ(Karta->Biezacy, 3);
}

TEST_F(CartFixture, ReadingASetTestsPresenceAndNeverCopiesAFailedRead) {
  Open("[Emisja MIX]\r\nSingleZapisPoOdczycieJest=1\r\n");
  const std::string a = Tone("A.WAV", 1200, 500);
  WriteBytes(Dir / "SET.SIN", "A\r\n" + a + "\r\nBRAK\r\n" + Logical("BRAK.WAV") + "\r\nC\r\n" + a + "\r\n");
  Operator.Files.push_back(Logical("SET.SIN"));
  Operator.Say(kKodTak);
  Karta->Czytaj();
  const ZestawSingli& z = Karta->Zestaw();
  EXPECT_EQ(z.Nazwa, "SET");
  EXPECT_EQ(z.Single[0].Trwanie, 12u);
  EXPECT_EQ(z.Single[1].Tytul, kSingielPusty);  // missing: emptied
  EXPECT_EQ(z.Single[2].Tytul, "C");
  EXPECT_EQ(Karta->Napisy[0], "SET");

  // A set file that cannot be read leaves its name's copy in the program
  // folder alone.
  WriteBytes(Dir / "ZLY.SIN", "keep");
  Karta->Zestaw().Nazwa = "ZLY";
  Karta->CzytajZestaw(1, Logical("ZLYX.SIN"));
  EXPECT_EQ(ReadBytes(Dir / "ZLY.SIN"), "keep");

  Operator.Say(kKodAkceptuj, "Nie_ma");
  Karta->Nowy();
  EXPECT_EQ(Karta->Napisy[0], "ZLY");
  Operator.Say(kKodAkceptuj, "ranek");
  Karta->Nowy();
  EXPECT_EQ(Karta->Napisy[0], "RANEK");
  EXPECT_EQ(Karta->Zestaw().Nazwa, "ZLY");
  EXPECT_EQ(Karta->Zestaw().Single[0].Tytul, kSingielPusty);
}


// After reading a set, singles on a listed network drive are copied to the
// local disk (into the same folders on the drive that stands for it, the
// first network drive's being C:, or into one folder) and their
// addresses follow the copies; a missing target folder is reported and that
// single keeps its network address.
TEST_F(CartFixture, ReadingASetCopiesNetworkSinglesToTheLocalDisk) {
  Open();
  TempDir local, net;
  Prog.Konfiguracja.System.Dyski.Set('D', local.Path().string());
  Prog.Konfiguracja.System.Dyski.Set('I', net.Path().string());
  Prog.Konfiguracja.Katalogi.DyskOstatni = 'D';
  Prog.Konfiguracja.Katalogi.KatSiecStart = 'H';
  EmisjaMix& e = Prog.Konfiguracja.Emisja;
  e.SingleKopiowanieJest = true;
  e.SingleCzyKopiowanieZestawu[0] = true;
  e.SingleDyskiKopiowanie = "HI";
  e.SingleKopiowanieStrukturaJest = true;
  fs::create_directories(net / "MUZYKA");
  fs::create_directories(net / "INNE");
  fs::create_directories(local / "MUZYKA");
  fs::create_directories(local / "JEDEN");
  Tone("A.WAV", 500, 500);
  WriteBytes(net / "MUZYKA" / "A.WAV", ReadBytes(Dir / "A.WAV"));
  WriteBytes(net / "INNE" / "B.WAV", ReadBytes(Dir / "A.WAV"));
  const std::string set = "A\r\nI:\\MUZYKA\\A.WAV\r\nB\r\nI:\\INNE\\B.WAV\r\nC\r\n" + Logical("A.WAV") + "\r\n";
  WriteBytes(Dir / "SET.SIN", set);

  ASSERT_EQ(Karta->CzytajZestaw(1, Logical("SET.SIN")), 0);
  const ZestawSingli& z = Karta->Zestaw();
  EXPECT_EQ(z.Single[0].Adres, "D:\\MUZYKA\\A.WAV");
  EXPECT_EQ(ReadBytes(local / "MUZYKA" / "A.WAV"), ReadBytes(net / "MUZYKA" / "A.WAV"));
  EXPECT_EQ(z.Single[1].Adres, "I:\\INNE\\B.WAV");  // no D:\INNE: reported, left
  EXPECT_EQ(std::count(Operator.Shown.begin(), Operator.Shown.end(), "Informacja: Nie ma katalogu: | D:\\INNE"), 1);
  EXPECT_EQ(z.Single[2].Adres, Logical("A.WAV"));  // not a listed drive

  // Into one folder, asked first; "Nie" copies nothing.
  e.SingleKopiowanieStrukturaJest = false;
  e.SingleKatalogKopiowanie = "D:\\JEDEN";
  e.SingleCzyPytanieOKopiowanie = true;
  Operator.Say(kKodNie);
  Karta->CzytajZestaw(1, Logical("SET.SIN"));
  EXPECT_EQ(Karta->Zestaw().Single[1].Adres, "I:\\INNE\\B.WAV");
  Operator.Say(kKodTak);
  Karta->CzytajZestaw(1, Logical("SET.SIN"));
  EXPECT_EQ(Karta->Zestaw().Single[0].Adres, "D:\\JEDEN\\A.WAV");
  EXPECT_EQ(Karta->Zestaw().Single[1].Adres, "D:\\JEDEN\\B.WAV");
  EXPECT_EQ(ReadBytes(local / "JEDEN" / "B.WAV"), ReadBytes(net / "INNE" / "B.WAV"));
}

}  // namespace
}  // namespace pelorix::test
