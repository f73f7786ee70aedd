#pragma once
// The sections "Nastawy programu" (station, user, start-up screen, the
// settings lock) and "Emisja MIX" (everything about playout).
#include <array>
#include <string>

#include "core/SettingsVisitor.h"

namespace pelorix {

struct NastawyProgramu {
  int Numer = 0;
  std::string Id;  // set by defaults: "Użytkownik ?"
  std::string Katalog;
  bool CzyGlosnik = true;
  int ModulStart = 0;
  bool ZgodnoscDOS = false;
  bool HasloINIJest = false;
  std::string HasloINITekst = "TARV";

  void SetDefaults();
  void Visit(KeyVisitor& v);
};

struct EmisjaMix {
  std::array<int, 4> Kanal{1, 1, 1, 1};  // Kanal1..Kanal4
  int KanalPFL = 1;
  bool KartaZerujJest = false;
  int Poziom0 = 0;             // dB
  bool AutoStop = true;
  int PoziomStop = 3000;       // hundredths of a dB
  int CzasStop = 2000;         // ms
  int CzasCross = 3000;
  int CzasJCross = 2000;
  int CzasSCross = 1000;
  int CzasRCross = 0;
  bool CzyZnaczOutro = true;
  int CzasZnacz = 20;          // s
  int TOfset = 0;
  bool CzyHST = true;
  std::string KatHST;
  int THST = 5;                // s
  int ProcHST = 90;            // %
  bool CzyRDSZbior = false;
  std::string KatRDSZbior;
  std::string RDSPS = "PS1";
  std::string RDSRT = "RT1";
  bool CzyGracBreak = false;
  bool CzyListaPelneGodz = false;
  bool CzyListaPozaGodzUsun = false;
  bool CzyDodatkowaKlawiatura = false;
  bool StartStol = false;
  bool StopStol = false;
  bool StopSpacja = true;
  bool NastPoPlay = true;
  bool PListPlayMysz = true;
  bool CzyListaLST = false;
  bool CzyLista2LST = false;
  std::string KatAutomat;
  std::string KatLista1;
  std::string KatLista2;
  bool PlaylistaZapisPoOdczycieJest = false;
  bool CzyZapisLista2Komp = false;
  std::string KatZapisLista2Komp;
  bool SingleInitAutostopJest = false;
  bool SingleInitKaczkaJest = false;
  bool SingleInitZapytajJest = false;
  bool SingleInitKolejnoJest = false;
  bool SingleOdczytKatalogiJest = false;
  std::array<std::string, 6> SingleKatAdres;
  bool SingleZapisPoOdczycieJest = false;
  std::string KatSingleZapis;
  bool SingleCzyPrzypominanieZapis = false;
  bool SinglePamietajTrybJest = false;
  bool SingleKopiowanieJest = false;
  bool SingleCzyPytanieOKopiowanie = false;
  bool SingleKopiowanieStrukturaJest = false;
  std::array<bool, 6> SingleCzyKopiowanieZestawu{};
  std::string SingleDyskiKopiowanie;  // empty until filled from KatSiecStart
  std::string SingleKatalogKopiowanie;
  bool CzyKopiowac = false;
  bool CzyPytac = true;
  bool CzyPytacKopia = false;
  std::string KatKopiaProgram;
  std::string KatKopiaLista;
  bool CzyTestPRG = false;
  bool CzyTestRaport = false;
  std::string KatTestRaport;
  bool CzyZapisKonfiguracji = true;
  bool CzyOpisyZListy = false;
  bool CzyOpisyInneZListy = false;
  bool CzyDATZPlayListy = false;
  bool CzyDomyslneCzasySEL = false;
  bool CzyTrybEmisja = false;
  std::string KatTrybEmisjaPlayLista;
  std::string KatTrybEmisjaNewsLista;
  std::string KatTrybEmisjaSynchLista;
  int PlaylistaFormat = 1;
  std::string KatJingle;
  bool CzySzukacNagran = false;
  std::string KatMuzyka1;
  std::string KatMuzyka2;
  std::string KatDJ;
  std::string KatAudycje;

  void SetDefaults(const std::string& katalogProgramu);
  void Visit(KeyVisitor& v);
};

class Dialogi;

// The settings lock in front of the settings dialog: open when no password
// is set, else only for the exact password (letter case counts).
bool HasloPoprawne(const NastawyProgramu& nastawy, const std::string& typed);
// Asks for the password when one is set ("Podaj hasło dostępu", an empty
// field); true when the settings dialog may open. A wrong text or "Opuść"
// returns false without a message.
bool ZamekNastaw(Dialogi& dialogi, const NastawyProgramu& nastawy);

}  // namespace pelorix
