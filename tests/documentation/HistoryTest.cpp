#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "station/Program.h"
#include "documentation/Historia.h"
#include "core/CodePages.h"
#include "support/FullDisk.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

struct History : ::testing::Test, test::ProgramFixture {
  std::ostringstream Errors;
  History() {
    Prog.Log.SetErrorStream(Errors);
    Start();
    Prog.Konfiguracja.Emisja.KatHST = Logical("HST");
    fs::create_directories(Dir / "HST");
  }
  MIXMagnetType Player(int item) {
    MIXMagnetType m;
    ZerujOdtwarzacz(m);
    m.CzasStartuTekst = "10:00:05";
    m.Sygnal.Adres = "D:\\M\\A.MP2";
    m.PozycjaListy = item;
    return m;
  }
};

TEST_F(History, FileNameAndLines) {
  DataCzas d;
  d.Rok = 2002;
  d.Miesiac = 8;
  d.Dzien = 19;
  EXPECT_EQ(NazwaPlikuHistorii(d), "02_08_19.HST");

  OtworzHistorie(Prog);
  EXPECT_TRUE(fs::exists(Dir / "HST" / "26_12_13.HST"));
  PozycjaType& it = Prog.Lista[1];
  it.Utwor = "Utwor";
  it.Plyta = "Ply\r\nta";  // a line break from a tag stays inside the line
  it.Wyk = "Wyk";
  it.Kompozytor = "Kom";
  it.Autor = "Aut";
  it.Producent = "Pro";
  it.Rok = "1999";
  MIXMagnetType m = Player(1);
  m.Postep = 957;
  DopiszHistorie(Prog, TekstHistorii(m, Prog.Lista));
  DopiszHistorie(Prog, TekstHistorii(Player(0), Prog.Lista));  // a single: time and address only
  EXPECT_EQ(ReadBytes(Dir / "HST" / "26_12_13.HST"),
            "10:00:05; D:\\M\\A.MP2; 95%; Utwor; Ply  ta; Wyk; Kom; Aut; Pro; 1999\r\n"
            "10:00:05; D:\\M\\A.MP2; \r\n");

  // After midnight the line goes to the new day's file.
  Clock.Advance(15 * 3600 * 1000);
  DopiszHistorie(Prog, "x");
  EXPECT_EQ(ReadBytes(Dir / "HST" / "26_12_14.HST"), "x\r\n");
  EXPECT_EQ(Prog.Hist.Dzien, 14);

  // A missing folder: nothing written, nothing shown to the operator.
  Prog.Konfiguracja.Emisja.KatHST = Logical("NONE");
  DopiszHistorie(Prog, "y");
  EXPECT_TRUE(Operator.Shown.empty());
}

// Count the occurrences of a text.
size_t Count(const std::string& in, const std::string& what) {
  size_t n = 0;
  for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
  return n;
}

TEST_F(History, LinesLostToAFullDiskAreReportedOnceAndCountedAtTheReturn) {
  test::FullDisk disk;
  Prog.Konfiguracja.System.Dyski.Set('H', disk.Path().string());
  Prog.Konfiguracja.Emisja.KatHST = "H:";
  // Nothing written before: a file's last block would still take a short
  // line on a full disk.
  disk.Fill();
  for (int i = 0; i < 3; ++i) DopiszHistorie(Prog, "utracony");
  const std::string during = Errors.str();
  disk.Empty();
  DopiszHistorie(Prog, "po");

  EXPECT_EQ(ReadBytes(disk / "26_12_13.HST"), "po\r\n");
  // The first failure, with its cause, and nothing more while it lasts.
  EXPECT_EQ(Count(during, "Nie można zapisać historii H:\\26_12_13.HST"), 1u) << during;
  EXPECT_NE(during.find(std::error_code(disk.WriteError(), std::generic_category()).message()), std::string::npos)
      << during;
  // The return to normal, with the number of lines lost, on standard error
  // and in the event log.
  const std::string back = "Zapis historii H:\\26_12_13.HST przywrócony; utracono wierszy: 3";
  EXPECT_EQ(Count(Errors.str(), back), 1u) << Errors.str();
  const std::string log = Cp1250ToUtf8(ReadBytes(Prog.Log.File()));
  EXPECT_EQ(Count(log, back), 1u) << log;
  // On a real full disk the log lies elsewhere and takes the failure too.
  if (disk.Real()) {
    EXPECT_EQ(Count(log, "Nie można zapisać historii"), 1u) << log;
  }
}

TEST_F(History, EventLogLinesLostAreCountedWhenTheLogIsWrittenAgain) {
  const fs::path file = Prog.Log.File();
  const std::string kept = ReadBytes(file);
  fs::remove(file);
  fs::create_symlink("/dev/full", file);  // every write: no space left
  Prog.Log.ZapiszLog("a");
  Prog.Log.ZapiszLog("b");
  EXPECT_EQ(Count(Errors.str(), "Nie można zapisać dziennika zdarzeń"), 1u) << Errors.str();
  EXPECT_NE(Errors.str().find("No space left on device"), std::string::npos) << Errors.str();
  EXPECT_EQ(Prog.Log.LostLines(), 2);
  fs::remove(file);
  WriteBytes(file, kept);
  Prog.Log.ZapiszLog("c");
  const std::string log = Cp1250ToUtf8(ReadBytes(file));
  EXPECT_NE(log.find("->  c\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("->  Zapis dziennika zdarzeń przywrócony; utracono wierszy: 2\r\n"), std::string::npos) << log;
  EXPECT_EQ(Prog.Log.LostLines(), 0);
}

TEST_F(History, PlayedAndLongEnough) {
  EmisjaMix e;
  e.ProcHST = 90;
  e.THST = 5;
  MIXMagnetType m = Player(1);
  m.CzasZero = m.CzasStart = 36'000'000;
  m.CzasKoniec = 36'100'000;  // 100 s
  AktualizujPostep(m, 95'000, 100'000);
  EXPECT_EQ(m.Postep, 950);
  EXPECT_TRUE(Zagrana(m, e));
  EXPECT_TRUE(DostatecznieDluga(m, e));
  MIXMagnetType half = Player(1);
  half.CzasZero = half.CzasStart = 36'000'000;
  half.CzasKoniec = 36'100'000;
  AktualizujPostep(half, 50'000, 100'000);
  EXPECT_FALSE(Zagrana(half, e));
  AktualizujPostep(half, 40'000, 100'000);  // never moves back
  EXPECT_EQ(half.Postep, 500);
  MIXMagnetType early = Player(1);
  early.CzasZero = early.CzasStart = 0;
  early.CzasKoniec = 3'600'000;
  AktualizujPostep(early, 6000, 3'600'000);  // within the first 1 %: counts as played
  EXPECT_TRUE(Zagrana(early, e));
  EXPECT_TRUE(DostatecznieDluga(early, e));
  MIXMagnetType shortOne = Player(1);
  AktualizujPostep(shortOne, 5000, 0);
  EXPECT_FALSE(DostatecznieDluga(shortOne, e));
}

TEST_F(History, RdsFileHoldsTheLastShortTitle) {
  auto& e = Prog.Konfiguracja.Emisja;
  e.KatRDSZbior = Logical("RDS");
  fs::create_directories(Dir / "RDS");
  EXPECT_EQ(ZapiszRDS(Prog, "Pierwszy"), 0);
  EXPECT_EQ(ZapiszRDS(Prog, "Jingiel " + std::string(40, 'j')), 0);
  EXPECT_EQ(ReadBytes(Dir / "RDS" / "PS1"), "Jingiel " + std::string(24, 'j') + "\r\n");
  e.KatRDSZbior = Logical("NONE");
  EXPECT_NE(ZapiszRDS(Prog, "x"), 0);
}

}  // namespace
}  // namespace pelorix
