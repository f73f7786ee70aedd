/*
 * Each section is named by a descriptor that pairs a header title with the section name. Reading
 * makes one SectionReader per section; ReadSystem reads System alone, before the rest. Rewrite and
 * Print both walk ForEachWrittenSection, so they list the same sections in the same order.
 * Archiwum is read but not written, and the program-name section always comes first in the output.
 */
#include "station/Settings.h"

#include <cerrno>

#include "core/CodePages.h"
#include "core/ConfigStore.h"
#include "core/Identity.h"
#include "core/SafeFile.h"

namespace pelorix {
namespace {

// Title is passed through T into the header line; Name is the bracketed name that readers look up.
struct SectionInfo {
  const char* Title;  // UTF-8
  const char* Name;
};

constexpr SectionInfo kNazwa{"Nazwa programu, ktorego dotyczy niniejszy zbior konfiguracyjny", "Nazwa programu"};
constexpr SectionInfo kNastawy{"PODSTAWOWE NASTAWY PROGRAMU", "Nastawy programu"};
constexpr SectionInfo kKatalogi{"OKIENKO DIALOGOWE KATALOG", "Katalogi"};
constexpr SectionInfo kEmisja{"Emisja MIX", "Emisja MIX"};
constexpr SectionInfo kWgrywanie{"WGRYWANIE", "Wgrywanie"};
constexpr SectionInfo kBaza{"BAZA NAGRAŃ", "Baza nagran"};
// Archiwum has no title, since it is absent from the written sections.
constexpr SectionInfo kArchiwum{"", "Archiwum"};
constexpr SectionInfo kSystem{"SYSTEM (LINUX): DYSKI I PORT STOŁU", "System"};

// The sections a rewrite writes, in order, each with the visit of its keys.
template <class Fn>
void ForEachWrittenSection(Ustawienia& u, const FolderContext& folders, Fn&& fn) {
  fn(kNastawy, [&](KeyVisitor& v) { u.Nastawy.Visit(v); });
  // Katalogi and Baza also take the folder context; the call order here is the order of sections
  // in the file.
  fn(kKatalogi, [&](KeyVisitor& v) { u.Katalogi.Visit(v, folders); });
  fn(kEmisja, [&](KeyVisitor& v) { u.Emisja.Visit(v); });
  fn(kWgrywanie, [&](KeyVisitor& v) { u.Wgrywanie.Visit(v); });
  fn(kBaza, [&](KeyVisitor& v) { u.Baza.Visit(v, folders); });
  fn(kSystem, [&](KeyVisitor& v) { u.System.Visit(v); });
}

}  // namespace

// System is not reset here, because the folder context itself comes from the System drive map.
void Ustawienia::SetDefaults(const FolderContext& folders) {
  Nastawy.SetDefaults();
  Katalogi.SetDefaults(folders.KatalogProgramu);
  Archiwum.SetDefaults();
  Emisja.SetDefaults(folders.KatalogProgramu);
  Wgrywanie.SetDefaults(folders.KatalogProgramu);
  Baza.SetDefaults(folders);
}

void Ustawienia::ReadSystem(const fs::path& file) {
  const PlikKluczy keys(file);
  // An empty folder context, since the drive map is what this read produces.
  SectionReader reader(keys, kSystem.Name, FolderContext{});
  System.Visit(reader);
}

void Ustawienia::Read(const fs::path& path, const FolderContext& folders) {
  const PlikKluczy file(path);
  {
    SectionReader r(file, kNastawy.Name, folders);
    Nastawy.Visit(r);
  }
  {
    SectionReader r(file, kKatalogi.Name, folders);
    Katalogi.Visit(r, folders);
  }
  {
    SectionReader r(file, kArchiwum.Name, folders);
    Archiwum.Visit(r);
  }
  {
    SectionReader r(file, kEmisja.Name, folders);
    Emisja.Visit(r);
  }
  {
    SectionReader r(file, kWgrywanie.Name, folders);
    Wgrywanie.Visit(r);
  }
  {
    SectionReader r(file, kBaza.Name, folders);
    Baza.Visit(r, folders);
  }
}

void Ustawienia::Complete() {
  // Without a list of its own, singles are copied from the first network drive.
  if (Emisja.SingleDyskiKopiowanie.empty()) Emisja.SingleDyskiKopiowanie = std::string(1, Katalogi.KatSiecStart);
}

std::error_code Ustawienia::Rewrite(const fs::path& file, const FolderContext& folders) {
  SafeRewrite rewrite(file);
  // When the temporary file cannot be made, the old file is untouched and the creation error is
  // returned.
  if (!rewrite.Created()) return rewrite.CreateError();
  const fs::path& out = rewrite.TempPath();
  // A file that holds the stream's password is for its owner's eyes only.
  if (!System.StrumienHaslo.empty()) {
    // A failure to change the rights is ignored; ec only keeps it from throwing.
    std::error_code ec;
    fs::permissions(out, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
  }

  const std::string rule(79, '#');
  const std::string open = "###                                                ############################";
  const std::string name = std::string("###    Zbior konfiguracyjny programu ") + kNazwaProgramu +
                           "       ############################";
  const std::string note = "###  dla komentarzy w pierwszej kolumnie znak ';'  ############################";
  // Every line is written whole or the old file stays: a line that fails
  // (a full disk) abandons the rewrite instead of leaving a cut file, and
  // the error says why the first line failed.
  std::error_code error;
  auto check = [&error](bool written) {
    // errno is read right after the failed write, and 0 falls back to EIO so the stored error is
    // never empty. Later failures do not replace the first.
    if (!written && !error) error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  };
  // The banner is written as comment lines, each prefixed with "; ".
  for (const std::string* line : {&rule, &open, &name, &note, &open, &rule}) check(PiszLinie(out, "; " + *line));

  check(PiszNaglowekSekcji(out, T(kNazwa.Title), kNazwa.Name));
  check(PiszKlucz(out, "Nazwa programu", "Nazwa", kNazwaProgramu));
  ForEachWrittenSection(*this, folders, [&](const SectionInfo& section, auto&& visit) {
    check(PiszNaglowekSekcji(out, T(section.Title), section.Name));
    SectionWriter writer(out);
    visit(writer);
    // A writer's own error is kept the same way, unless an earlier line already failed.
    if (!writer.Ok() && !error) error = writer.Error();
  });
  // Commit is reached only when nothing failed, so any error leaves the old file in place.
  if (error) return error;
  return rewrite.Commit();
}

std::string Ustawienia::Print(const FolderContext& folders) {
  // Built in code page 1250 with plain LF line ends and converted to UTF-8 once at the end; no
  // file is touched.
  std::string out = std::string("[") + kNazwa.Name + "]\nNazwa=" + kNazwaProgramu + "\n";
  ForEachWrittenSection(*this, folders, [&](const SectionInfo& section, auto&& visit) {
    out += "[";
    out += section.Name;
    out += "]\n";
    SectionPrinter printer(out);
    visit(printer);
  });
  return Cp1250ToUtf8(out);
}

}  // namespace pelorix
