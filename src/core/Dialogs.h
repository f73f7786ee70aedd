#pragma once
// The standard dialogs as the logic uses them: the error, information,
// decision and input boxes, the file-name question, the progress window
// with its gauges, and the folder chooser. The answers are left in the
// program-wide event record as command codes, and the input box works on
// the shared text TekstPodaj.
#include <string>

#include "core/Event.h"
#include "core/OperatorPort.h"

namespace pelorix {

class DriveMap;

class Dialogi {
 public:
  Dialogi(OperatorPort& port, Zdarzenie& zdarzenie) : port_(port), zdarzenie_(zdarzenie) {}

  OperatorPort& Port() { return port_; }

  // Error box: line 2 is " (" + detail + ")" when detail is not empty.
  void PokazBlad(const std::string& text, const std::string& detail);
  // An empty text becomes the file-error table's text for the code.
  void PokazBladKod(int code, const std::string& text, const std::string& detail);
  // The program-error table first (301-305), then as PokazBladKod.
  void PokazBladProgramu(int code, const std::string& detail);
  void PokazInfo(const std::string& line1, const std::string& line2);
  // Leaves 6, 7, 8 or 10 in the event record and returns it.
  int PokazDecyzja(const std::string& line1, const std::string& line2, int variant);
  // The input box starting with TekstPodaj; 20 with the text accepted in
  // TekstPodaj, or 10 with TekstPodaj emptied.
  // haslo: a password, whose typed characters are not shown.
  int PokazPodaj(const std::string& prompt, bool haslo = false);
  // Asks for a new file name in folder; an existing file is overwritten only
  // when the operator says so. Returns 20 with name set, or 10.
  int PodajNazweZbioru(const DriveMap& drives, const std::string& prompt, const std::string& folder,
                       std::string& name, const std::string& extension);
  // The folder chooser; true with folder set when one was confirmed.
  bool WybierzFolder(const std::string& caption, std::string& folder);

  // Progress window.
  void StanStart(const std::string& text, const std::string& interrupt, bool gauge);
  void StanStart2(const std::string& text, const std::string& interrupt, bool gauge);
  void StanPostep(double value);
  void StanPostep2(double item, double value);
  void StanKoniec();
  // Processes pending input; true once "Przerwij" was pressed.
  bool StanPrzerwij();

  std::string TekstPodaj;
  double StanRazem = 0;
  double StanIlosc = 0;

 private:
  void ShowProgress(const std::string& text, const std::string& interrupt, bool gauge1, bool gauge2);

  OperatorPort& port_;
  Zdarzenie& zdarzenie_;
  bool stanPokazany_ = false;
  bool stanPrzerwij_ = false;
  int ostatniProcent1_ = 0;
  int ostatniProcent2_ = 0;
};

}  // namespace pelorix
