#pragma once
// The logic of the archive attributes dialog "Informacje o nagraniu" of a
// WAV recording: description, author, programme and key words, the
// validity period, "Do Archiwum" and "Zarchiwizowany", loaded from the
// recording's description and written back with the rest of it unchanged.
// The window TDlgOpisArch shows it.
#include <string>

#include "recordings/Description.h"

namespace pelorix {

class Program;

// Brak: no period chosen (the recording's text, empty or unknown, is kept).
enum class OkresWaznosci { Dzien, Tydzien, Miesiac, BezOgraniczen, Brak };

class OpisArch {
 public:
  explicit OpisArch(Program& p) : p_(p) {}

  // Reads the description of the recording at path (logical). False (with
  // the error shown) when it cannot be read or is not a WAV file.
  bool Otworz(const std::string& path);

  // Editable texts (Mazovia).
  std::string Opis, Autor, ProgramNazwa, Klucze;
  OkresWaznosci Okres = OkresWaznosci::Brak;
  bool DoArchiwum = false;
  bool Zarchiwizowany = false;

  // Read-only facts (code page 1250): title, playing time, rate, channels,
  // creation and expiry dates, path.
  std::string TytulInfo, CzasInfo, CzestInfo, SladowInfo, DataUtwInfo, DataUsunInfo, AdresTekst;

  // "Kasuj" after the question: the four texts emptied. True when done.
  bool Kasuj();
  // "Akceptuj": the attributes written into the recording's description;
  // true when written (the error is shown otherwise).
  bool Akceptuj();
  bool Zapisano() const { return zapisano_; }
  // The description as written.
  const SygnalOpisType& Teksty() const { return opis_; }

 private:
  Program& p_;
  SygnalType s_;
  SygnalOpisType opis_;
  bool zapisano_ = false;
};

// The period text of a choice ("1", "7", "30", "0"; empty for Brak) and
// back (Brak for an empty or unknown text).
const char* TekstOkresu(OkresWaznosci o);
OkresWaznosci OkresZTekstu(const std::string& iobw);

}  // namespace pelorix
