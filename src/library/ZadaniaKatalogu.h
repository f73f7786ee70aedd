#pragma once
// The catalog requests the program fills at start (recordings, playlists,
// singles sets, lists, profiles), and how a file choice asked through the
// operator port becomes one of them and is remembered afterwards.
#include <functional>
#include <optional>
#include <string>

#include "core/OperatorPort.h"
#include "library/KatStan.h"

namespace pelorix {

class Program;

// The operations the requests' extra buttons run.
struct OperacjeKatalogu {
  // "~Info": the description dialog of a recording; true when it changed.
  std::function<bool(const std::string& path)> EdytujOpis;
  // "~Play": pre-listening in the tape window.
  std::function<void(const std::string& name, const std::string& path)> Odsluch;
  // "~Akt.": the catalog's update from the network counterpart.
  std::function<void()> Aktualizuj;
};

class ZadaniaKatalogu {
 public:
  KatStan Nagrania, Playlisty, Palety, Listy, Profile, Foldery;

  // Fills the five requests: program folder, sort 1, their masks, captions,
  // buttons and providers.
  void Wypelnij(Program& p, const OperacjeKatalogu& op);
  // The request a choice opens: the stored one of its kind, with the
  // caller's mask, folder, title, chosen file and display mode.
  KatStan Przygotuj(Program& p, const FileRequest& r);
  // Keeps where the window ended (folder, sort, mode) for the next opening,
  // and gives the chosen path (the folder in folder mode); nothing when
  // cancelled.
  std::optional<std::string> Zapamietaj(const FileRequest& r, const KatStan& result, bool chosen);

 private:
  KatStan& Rodzaj(const std::string& mask);
};

}  // namespace pelorix
