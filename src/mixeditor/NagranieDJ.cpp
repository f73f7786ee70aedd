#include "mixeditor/NagranieDJ.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/CodePages.h"
#include "core/FileCopy.h"
#include "core/Paths.h"
#include "mixeditor/PlikNagraniaDJ.h"
#include "recordings/Descriptions.h"
#include "recordings/LevelAnalysis.h"
#include "recordings/WavDescription.h"
#include "station/Program.h"

namespace pelorix {
namespace {

std::string Dwucyfrowo(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

// hhmmss of the computer's clock.
std::string GodzinaBezDwukropkow(const DataCzas& t) {
  return Dwucyfrowo(t.Godzina) + Dwucyfrowo(t.Minuta) + Dwucyfrowo(t.Sekunda);
}

// Characters from..to (counted from 1) of a text, as far as it reaches.
std::string Znaki(const std::string& s, size_t from, size_t to) {
  if (from > s.size()) return {};
  return s.substr(from - 1, std::min(to, s.size()) - from + 1);
}

std::string SciezkaDJ(const Program& p, const std::string& nazwa) {
  return JoinPath(WithoutTrailingBackslash(p.Konfiguracja.Wgrywanie.WgrajKatalogLok), nazwa + ".WAV");
}

}  // namespace

std::string NazwaPlikuDJ(Program& p) {
  const DriveMap& dyski = p.Dyski();
  const std::string stacja = std::to_string(p.Konfiguracja.Nastawy.Numer % 10);
  std::string nazwa;
  for (int n = 1;; ++n) {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", n);
    nazwa = "DJ_" + stacja + num;
    if (!FileExists(dyski, SciezkaDJ(p, nazwa))) break;
  }
  const DataCzas teraz = p.Zegar.Now();
  std::string inna;
  switch (p.Konfiguracja.Wgrywanie.WgrajNazwaTyp) {
    case 1:
      // The day of the month (the two characters of the short date "yy-mm-dd"
      // that name it) and the time.
      inna = Dwucyfrowo(teraz.Dzien) + GodzinaBezDwukropkow(teraz);
      break;
    case 2:
      inna = Znaki(p.Lista.Nazwa, 3, 6) + "_" + GodzinaBezDwukropkow(teraz);
      break;
    default:
      return nazwa;
  }
  // A name of date and time repeats on another day: a letter is added
  // until the name is free.
  if (!FileExists(dyski, SciezkaDJ(p, inna))) return inna;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (!FileExists(dyski, SciezkaDJ(p, inna + c))) return inna + c;
  return nazwa;
}

bool NagranieDJ::PustyPlikDJ(const std::string& plik) {
  if (plik.empty() || !Cp1250EqualNoCase(FolderOf(plik), FolderOf(SciezkaDJ(p_, "X")))) return false;
  const auto native = p_.Dyski().Resolve(plik);
  std::error_code ec;
  if (!native || std::filesystem::file_size(*native, ec) != 44 || ec) return false;
  // Reading the description must not leave its texts in the shared record.
  const SygnalOpisType opis = p_.SygnalOpis;
  const uint16_t wynik = p_.LastIoResult;
  const bool pusty = DurationOfFile(p_, plik) == 0;
  p_.SygnalOpis = opis;
  p_.LastIoResult = wynik;
  return pusty;
}

bool NagranieDJ::NastepnyPlik() {
  // The empty file of an earlier opening of the editor is taken again, so
  // openings that record nothing leave nothing new behind.
  if (PustyPlikDJ(plik_)) return true;
  const std::string nazwa = NazwaPlikuDJ(p_);
  // After a restart: the empty file just before the first free number.
  const std::string poczatek = "DJ_" + std::to_string(p_.Konfiguracja.Nastawy.Numer % 10);
  if (p_.Konfiguracja.Wgrywanie.WgrajNazwaTyp == 0 && nazwa.rfind(poczatek, 0) == 0) {
    const int n = std::atoi(nazwa.c_str() + poczatek.size());
    char num[16];
    std::snprintf(num, sizeof num, "%04d", n - 1);
    const std::string poprzedni = SciezkaDJ(p_, poczatek + num);
    if (n > 1 && PustyPlikDJ(poprzedni)) {
      plik_ = poprzedni;
      return true;
    }
  }
  return Utworz(SciezkaDJ(p_, nazwa));
}

bool NagranieDJ::Utworz(const std::string& plik) {
  plik_ = plik;
  ClearDescription(p_.SygnalOpis);
  SygnalType s;
  SetPlaceholder(s, 2);
  s.Rodzaj = kRodzajWav;
  s.Kanaly = 1;
  s.Adres = plik_;
  s.Nazwa = FileNameOf(plik_);
  CreateEmptyWav(p_, s);
  if (p_.LastIoResult == 0) WriteDescription(p_, s);
  if (p_.LastIoResult != 0) {
    p_.Dlg.PokazBladKod(p_.LastIoResult, "", plik_);
    p_.LastIoResult = 0;
    return false;
  }
  return true;
}

void NagranieDJ::Rozpocznij() {
  nagrywa_ = true;
  czas_ = 0;
  dane_ = 0;
  blad_ = 0;
}

void NagranieDJ::Blok(const std::vector<uint8_t>& block) {
  if (!nagrywa_) return;
  const auto native = p_.Dyski().Resolve(plik_);
  const uint16_t result = native ? DopiszBlokDJ(*native, block) : uint16_t{15};
  if (result != 0) {
    // The recording stops at the first failure; what is on disk still plays.
    blad_ = result;
    nagrywa_ = false;
    p_.Dlg.PokazBladKod(result, "", plik_);
    return;
  }
  dane_ += static_cast<int64_t>(block.size());
  czas_ = CzasDanychDJ(dane_);
}

NagranieDJ::Wynik NagranieDJ::Zakoncz(bool maksymalizuj) {
  Wynik w;
  if (!nagrywa_ && blad_ == 0) return w;
  const bool zapisano = dane_ > 0;
  nagrywa_ = false;
  blad_ = 0;
  w.Nagrano = true;
  w.Plik = plik_;
  w.Czas = czas_;
  if (!zapisano) return w;
  // The description of the link itself: nothing of another recording's texts.
  ClearDescription(p_.SygnalOpis);
  SygnalType s;
  SetPlaceholder(s, 2);
  s.Adres = plik_;
  s.Nazwa = FileNameOf(plik_);
  ReadDescription(p_, s, false);
  ClearDescription(p_.SygnalOpis);
  if (p_.LastIoResult == 0) {
    s.DaneDlug = static_cast<int32_t>(dane_ / 2);
    WriteDescription(p_, s);
  }
  if (p_.LastIoResult != 0) {
    p_.Dlg.PokazBladKod(p_.LastIoResult, "", plik_);
    p_.LastIoResult = 0;
  } else if (maksymalizuj) {
    MaximizeFile(p_, plik_);
  }
  return w;
}

bool KopiujDJ(Program& p, const std::string& plik) {
  const UstawieniaWgrywania& w = p.Konfiguracja.Wgrywanie;
  const std::string cel = JoinPath(WithoutTrailingBackslash(w.WgrajKatalogSiec), FileNameOf(plik));
  const auto zrodlo = p.Dyski().Resolve(plik);
  const auto docelowy = p.Dyski().Resolve(cel);
  std::error_code ec;
  // With both folders the same (both at the program folder by default) the
  // file would be copied onto itself.
  if (zrodlo && docelowy && std::filesystem::equivalent(*zrodlo, *docelowy, ec)) return false;
  const WynikKopiowania r = KopiujZbior(p.Dlg, p.Dyski(), plik, cel, 0);
  if (r.Kod != 0) {
    p.Dlg.PokazBladKod(r.Kod, "", cel);
    return false;
  }
  return !r.Przerwane;
}

void KopiaDJNaDyskSieciowy(Program& p, const std::vector<std::string>& pliki) {
  const UstawieniaWgrywania& w = p.Konfiguracja.Wgrywanie;
  if (!w.WgrajKopiujJest || pliki.empty()) return;
  if (w.WgrajKopiujPytaj &&
      p.Dlg.PokazDecyzja(T("Czy skopiować DJa na dysk sieciowy?"), "", 2) != kKodTak)
    return;
  for (const std::string& plik : pliki) KopiujDJ(p, plik);
}

}  // namespace pelorix
