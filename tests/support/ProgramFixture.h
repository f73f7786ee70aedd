#pragma once
// A program on the simulated clock with a scripted operator, started in a
// fresh folder.
#include <string>
#include <vector>

#include "core/SimulatedClock.h"
#include "station/Program.h"
#include "station/StartUp.h"
#include "support/ScriptedOperator.h"
#include "support/TempDir.h"

namespace pelorix::test {

inline DataCzas TestMorning() {
  DataCzas t;
  t.Rok = 2026;
  t.Miesiac = 12;
  t.Dzien = 13;
  t.Godzina = 10;
  t.DzienTygodnia = 1;
  return t;
}

struct ProgramFixture {
  TempDir Dir;
  SimulatedClock Clock{TestMorning()};
  ScriptedOperator Operator;
  Program Prog{Clock, Operator};

  // Writes PELORIX.INI (code page 1250 bytes) with the program's name and
  // the given sections, then starts the program in the folder.
  void StartWith(const std::string& sections, std::vector<std::string> args = {}) {
    WriteBytes(Dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n" + sections);
    Start(std::move(args));
  }
  void Start(std::vector<std::string> args = {}) { StartProgram(Prog, Dir.Path(), args); }
  // The logical name of a folder inside the test folder.
  std::string Logical(const std::string& name) const { return Prog.KatalogProgramu + "\\" + name; }
};

}  // namespace pelorix::test
