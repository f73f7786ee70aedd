#pragma once
// Recording a DJ link: choosing and creating the DJ file, appending the
// input's blocks while recording, ending a recording (the real data length
// into the header, the link raised to full scale) and the copy of new links
// to the network folder.
#include <cstdint>
#include <string>
#include <vector>

namespace pelorix {

class Program;

// The name (without folder and extension) the next DJ file takes by
// "WgrajNazwaTyp". Type 0: "DJ_" + station number + the first free running
// number of four digits (five and more after 9999, still tested). Types 1
// and 2 (date and time, list name and time) get a letter added while their
// name is taken, so an earlier recording is never emptied.
std::string NazwaPlikuDJ(Program& p);

class NagranieDJ {
 public:
  explicit NagranieDJ(Program& p) : p_(p) {}

  // Chooses the current DJ file and creates it empty (a 44-byte WAV file
  // with a data length of 0). The current file (Pamietaj: the one an
  // earlier opening of the editor left) is kept while it is still an empty
  // DJ file in the local DJ folder; so is, with running numbers, the empty
  // file just before the first free number (left before a restart). False
  // (with the error shown) when it cannot be created.
  bool NastepnyPlik();
  // The current DJ file of an earlier opening of the editor.
  void Pamietaj(const std::string& plik) { plik_ = plik; }
  // Makes this file (a logical path) the current DJ file, created empty.
  bool Utworz(const std::string& plik);
  const std::string& Plik() const { return plik_; }

  // From now on every block is appended.
  void Rozpocznij();
  // A block that came back from the input. While recording it is appended;
  // the first failure ends the recording and is shown.
  void Blok(const std::vector<uint8_t>& block);
  bool Nagrywa() const { return nagrywa_; }
  // Playing time of the audio recorded so far, ms.
  int32_t Czas() const { return czas_; }
  // Bytes of audio recorded so far.
  int64_t Dane() const { return dane_; }
  // File error that ended the recording, 0 when none.
  uint16_t Blad() const { return blad_; }

  struct Wynik {
    bool Nagrano = false;  // a recording was running
    std::string Plik;      // its file
    int32_t Czas = 0;      // its playing time, ms
  };
  // Ends a running recording: the description (a clear record, the real
  // data length) is written and the link maximised. Nothing happens when no
  // recording runs.
  Wynik Zakoncz(bool maksymalizuj = true);

 private:
  // An existing 44-byte WAV file of no playing time in the local DJ folder.
  bool PustyPlikDJ(const std::string& plik);
  Program& p_;
  std::string plik_;
  bool nagrywa_ = false;
  int32_t czas_ = 0;
  int64_t dane_ = 0;
  uint16_t blad_ = 0;
};

// The copy of a new DJ link to the network folder "WgrajKatalogSiec": asked
// when "WgrajKopiujPytaj" is on, made through a temporary file beside the
// target and renamed over it, skipped when source and target are the same
// file. A failed copy is reported. Returns true when the file was copied.
bool KopiujDJ(Program& p, const std::string& plik);
// Applying the editor's changes: the links marked to copy, overlay 3 first,
// go to the network folder when "WgrajKopiujJest" is on, after the question
// when "WgrajKopiujPytaj" is on.
void KopiaDJNaDyskSieciowy(Program& p, const std::vector<std::string>& pliki);

}  // namespace pelorix
