/*
 * Turns OperatorPort boxes into entries in the program's event record: error and information boxes
 * clear it, while decision and input boxes leave their command code in it. The progress window
 * keeps the last percentage sent for each gauge, plus the interrupt flag; each start resets all
 * three.
 */
#include "core/Dialogs.h"

#include <algorithm>
#include <cmath>

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Paths.h"

namespace pelorix {
namespace {

int Percent(double value, double total) {
  // Gives the whole percentage of value in total, truncated and capped at 100: 37 of 120 gives 30.
  // A zero, negative or NaN total or result gives 0.
  if (!(total > 0)) return 0;
  const double p = std::trunc(value * 100.0 / total);
  if (!(p > 0)) return 0;
  return static_cast<int>(std::min(p, 100.0));
}

}  // namespace

void Dialogi::PokazBlad(const std::string& text, const std::string& detail) {
  port_.ShowError(text, detail.empty() ? std::string() : " (" + detail + ")");
  zdarzenie_.Wyczysc();
}

void Dialogi::PokazBladKod(int code, const std::string& text, const std::string& detail) {
  PokazBlad(text.empty() ? TekstBleduZbioru(code) : text, detail);
}

void Dialogi::PokazBladProgramu(int code, const std::string& detail) {
  PokazBladKod(code, TekstBleduProgramu(code), detail);
}

void Dialogi::PokazInfo(const std::string& line1, const std::string& line2) {
  port_.ShowInfo(line1, line2);
  zdarzenie_.Wyczysc();
}

int Dialogi::PokazDecyzja(const std::string& line1, const std::string& line2, int variant) {
  // Any variant other than 3 or 4 is treated as 2.
  if (variant != 3 && variant != 4) variant = 2;
  int code = port_.AskDecision(line1, line2, variant);
  // An unknown code from the port counts as kKodNie.
  if (code != kKodTak && code != kKodNie && code != kKodTakWszystkie && code != kKodOpusc) code = kKodNie;
  // Buttons the variant hides cannot be pressed.
  if (code == kKodTakWszystkie && variant != 4) code = kKodNie;
  if (code == kKodOpusc && variant == 2) code = kKodNie;
  zdarzenie_.Komenda(static_cast<uint16_t>(code));
  return code;
}

int Dialogi::PokazPodaj(const std::string& prompt, bool haslo) {
  // The box starts with the whole text; only typing is limited (to ten
  // characters), so a longer text can be kept or shortened.
  std::string text = TekstPodaj;
  const int code = haslo ? port_.AskSecret(prompt, text) : port_.AskText(prompt, text);
  // An accepted but empty text is handled as a cancel.
  if (code == kKodAkceptuj && !text.empty()) {
    TekstPodaj = text;
    zdarzenie_.Komenda(kKodAkceptuj);
    return kKodAkceptuj;
  }
  TekstPodaj.clear();
  zdarzenie_.Komenda(kKodOpusc);
  return kKodOpusc;
}

int Dialogi::PodajNazweZbioru(const DriveMap& drives, const std::string& prompt, const std::string& folder,
                              std::string& name, const std::string& extension) {
  for (;;) {
    // Every round starts from name as passed in, since name changes only on acceptance. A declined
    // overwrite asks again, and only cancelling the input ends with kKodOpusc.
    TekstPodaj = name;
    if (PokazPodaj(prompt) != kKodAkceptuj) return kKodOpusc;
    const std::string full = folder + "\\" + TekstPodaj + extension;
    if (!FileExists(drives, full)) {
      name = TekstPodaj;
      zdarzenie_.Komenda(kKodAkceptuj);
      return kKodAkceptuj;
    }
    const std::string chosen = TekstPodaj;
    if (PokazDecyzja(T("Zbiór o tej nazwie już istnieje !"), T("Czy go skasować ?"), 2) == kKodTak) {
      name = chosen;
      TekstPodaj = chosen;
      // This overwrites the kKodTak that PokazDecyzja left in the event record.
      zdarzenie_.Komenda(kKodAkceptuj);
      return kKodAkceptuj;
    }
  }
}

bool Dialogi::WybierzFolder(const std::string& caption, std::string& folder) {
  const auto chosen = port_.ChooseFolder(caption, folder);
  if (!chosen) return false;
  folder = *chosen;
  return true;
}

void Dialogi::ShowProgress(const std::string& text, const std::string& interrupt, bool gauge1, bool gauge2) {
  ostatniProcent1_ = 0;
  ostatniProcent2_ = 0;
  stanPrzerwij_ = false;
  stanPokazany_ = true;
  // The interrupt button is requested only when interrupt is exactly "Przerwij".
  port_.ProgressShow(text, interrupt == "Przerwij", gauge1, gauge2);
}

void Dialogi::StanStart(const std::string& text, const std::string& interrupt, bool gauge) {
  ShowProgress(text, interrupt, gauge, false);
}

void Dialogi::StanStart2(const std::string& text, const std::string& interrupt, bool gauge) {
  ShowProgress(text, interrupt, gauge, true);
}

void Dialogi::StanPostep(double value) {
  const int p = Percent(value, StanRazem);
  // Only a rise is sent to the port, so the values 30, 30, 29 give one update.
  if (stanPokazany_ && p > ostatniProcent1_) {
    ostatniProcent1_ = p;
    port_.ProgressSetGauge(1, p);
  }
}

void Dialogi::StanPostep2(double item, double value) {
  StanPostep(value);
  // item counts from 1, so the gauge shows finished items: item 3 of 4 gives 50.
  const int q = Percent(item - 1, StanIlosc);
  if (stanPokazany_ && q > ostatniProcent2_) {
    ostatniProcent2_ = q;
    port_.ProgressSetGauge(2, q);
  }
}

void Dialogi::StanKoniec() {
  if (stanPokazany_) port_.ProgressHide();
  stanPokazany_ = false;
  zdarzenie_.Wyczysc();
}

bool Dialogi::StanPrzerwij() {
  // Once set, the flag stays true until the next ShowProgress, even after the window is hidden.
  if (stanPokazany_ && port_.ProgressInterrupted()) stanPrzerwij_ = true;
  return stanPrzerwij_;
}

}  // namespace pelorix
