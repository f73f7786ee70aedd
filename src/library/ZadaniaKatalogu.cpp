/*
 * Holds the six catalog requests reused for every file choice. Wypelnij fills them with masks,
 * captions and button operations. Przygotuj copies the stored request that matches a caller's mask
 * and lays the caller's values over it. Zapamietaj writes the window's final state back into that
 * same request, because both use the same Rodzaj lookup. Wypelnij must run first, since an empty
 * request mask falls back to the recordings mask it sets.
 */
#include "library/ZadaniaKatalogu.h"

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "recordings/Archive.h"
#include "recordings/Descriptions.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Compares the extension case-insensitively, so "a.mp3" counts. A .WAV file counts too, although
// the recordings mask lists only .MP2 and .MP3.
bool JestNagraniem(const std::string& path) {
  const std::string ext = UpperAscii(ExtensionOf(path));
  return ext == ".WAV" || ext == ".MP2" || ext == ".MP3";
}

KatStan Zadanie(const std::string& tytul, const std::string& maska, bool kasuj, const std::string& folder) {
  KatStan z;
  z.Tytul = CutTo(tytul, 27);
  z.Maska = CutTo(maska, 29);
  z.MozeKasowac = kasuj;
  z.Folder = folder;
  z.Sortowanie = 1;
  return z;
}

}  // namespace

void ZadaniaKatalogu::Wypelnij(Program& p, const OperacjeKatalogu& op) {
  const std::string& start = p.KatalogProgramu;
  Nagrania = Zadanie(" Nagrania ", ".MP2:.MP3", false, start);
  Playlisty = Zadanie("Playlisty", ".PRG:.SEL:.MIX", true, start);
  Palety = Zadanie(" Palety singli ", ".SIN", true, start);
  Listy = Zadanie("Listy", ".LST", true, start);
  Profile = Zadanie("Profile", ".PRO", true, start);
  Foldery = Zadanie("Katalog", ".KAT", false, start);

  Nagrania.Przycisk1 = "~Info";
  // p is captured by reference, so the Program must outlive these requests. The edit runs only for
  // an existing recording. When no EdytujOpis is set, the user sees error code 200 and the result
  // is false.
  Nagrania.Operacja1 = [&p, op](const std::string&, const std::string& path) {
    if (!JestNagraniem(path) || !FileExists(p.Dyski(), path)) return false;
    if (!op.EdytujOpis) {
      p.Dlg.PokazBladKod(200, "", "");
      return false;
    }
    return op.EdytujOpis(path);
  };
  Nagrania.Przycisk2 = "~Play";
  Nagrania.Operacja2 = [op](const std::string& name, const std::string& path) {
    if (op.Odsluch) op.Odsluch(name, path);
  };
  Nagrania.TrybOpisu = "Opis";
  // Descriptions are Mazovia; the catalog shows code page 1250.
  Nagrania.Opis = [&p](const std::string& path) { return MazoviaToCp1250(ListText(p, path)); };
  Nagrania.TrybInformacji = "Informacja";
  Nagrania.Informacja = [&p](const std::string& path) { return FileInfoLine(p, path); };

  for (KatStan* z : {&Nagrania, &Playlisty, &Palety}) {
    z->Przycisk3 = "~Akt.";
    z->Operacja3 = [op](const std::string&) {
      if (op.Aktualizuj) op.Aktualizuj();
    };
  }
}

// The order of the tests matters. ".KAT" must match exactly, and the rest match by substring, so
// ".SIN:.MP3" resolves to Palety. A mask that matches nothing gets Nagrania. The result is a
// reference to the stored request.
KatStan& ZadaniaKatalogu::Rodzaj(const std::string& mask) {
  const std::string m = UpperAscii(mask);
  if (m == ".KAT") return Foldery;
  if (m.find(".SIN") != std::string::npos) return Palety;
  if (m.find(".LST") != std::string::npos) return Listy;
  if (m.find(".PRO") != std::string::npos) return Profile;
  if (m.find(".MIX") != std::string::npos || m.find(".SEL") != std::string::npos ||
      m.find(".PRG") != std::string::npos)
    return Playlisty;
  return Nagrania;
}

KatStan ZadaniaKatalogu::Przygotuj(Program& p, const FileRequest& r) {
  // Works on a copy, so the caller's overrides never change the stored request; only Zapamietaj
  // writes back.
  KatStan z = Rodzaj(r.Mask.empty() ? Nagrania.Maska : r.Mask);
  if (!r.Mask.empty()) z.Maska = CutTo(r.Mask, 29);
  if (!r.Title.empty()) z.Tytul = CutTo(r.Title, 27);
  if (!r.Folder.empty()) z.Folder = r.Folder;
  // Without a name from the caller the cursor stands on the file chosen
  // last time from this catalog (kept by Zapamietaj), when it is listed.
  z.WybranaNazwa.clear();
  z.WybranaSciezka.clear();
  if (!r.Chosen.empty()) {
    // A path names the file in use; a bare name only places the cursor.
    if (r.Chosen.find('\\') != std::string::npos) {
      // For a chosen file with a backslash, the full path is kept, the file-name part places the
      // cursor, and the path's folder is used when the caller gave none.
      z.WybranaSciezka = r.Chosen;
      z.WybranyZbior = FileNameOf(r.Chosen);
      if (r.Folder.empty()) z.Folder = FolderOf(r.Chosen);
    } else {
      z.WybranyZbior = r.Chosen;
    }
  }
  if (r.BezOdsluchu) {
    z.Przycisk2.clear();
    z.Przycisk3.clear();
  }
  if (r.Tryb >= 1 && r.Tryb <= 4) p.Konfiguracja.Katalogi.Tryb = r.Tryb;
  return z;
}

// Folder, sort and mode are stored even when the user cancels, but the chosen name is stored only
// on a choice. In folder mode the folder is the answer. Without a path, for example after a
// bare-name choice, the result is empty.
std::optional<std::string> ZadaniaKatalogu::Zapamietaj(const FileRequest& r, const KatStan& result, bool chosen) {
  KatStan& stored = Rodzaj(r.Mask.empty() ? Nagrania.Maska : r.Mask);
  stored.Folder = result.Folder;
  stored.Sortowanie = result.Sortowanie;
  stored.Tryb = result.Tryb;
  if (!chosen) return std::nullopt;
  stored.WybranyZbior = result.WybranyZbior;
  if (result.TrybKatalogow()) return result.Folder;
  if (result.WybranaSciezka.empty()) return std::nullopt;
  return result.WybranaSciezka;
}

}  // namespace pelorix
