#include "mixeditor/EdytorMiksow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "audio/AudioFixtures.h"
#include "audio/InputDriver.h"
#include "audio/Outputs.h"
#include "audio/VirtualDevice.h"
#include "playlist/PlaylistFixture.h"
#include "playlist/PlikMix.h"

namespace pelorix {
namespace {

using test::Hms;

// A DJ link recorded into the join from a microphone while the preview
// plays, accepted into the playlist, copied to the network folder and saved.
TEST(EdytorMiksow, ARecordedLinkEntersThePlaylistAsADjItem) {
  test::PlaylistFixture f;
  namespace fs = std::filesystem;
  fs::create_directories(f.Dir / "siec");
  UstawieniaWgrywania& w = f.Prog.Konfiguracja.Wgrywanie;
  w.WgrajKatalogSiec = f.Logical("siec");
  w.KaczkaPoziomdB = 20;
  w.KaczkaWejscieMS = 300;
  w.KaczkaWyjscieMS = 300;
  for (const char* name : {"A.WAV", "B.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "mic.wav", 44100, 1, test::SineSamples(44100 * 10, 1, 44100, 1000, 0.1)));
  auto item = [&](const char* name, int32_t emi) {
    PozycjaType p = test::Item(kTypSND, emi, 20000, name, 2000);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 18))});
  f.L().Biezaca = 1;

  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  VirtualInput mic(f.Clock, (f.Dir / "mic.wav").string());
  EdytorMiksow e(f.Prog, wyjscia, mic);
  bool closed = false;
  e.Zamknij = [&] { closed = true; };
  ASSERT_TRUE(e.Otworz());
  for (int i = 0; i < 2000 && e.Podglad.Otwiera(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    f.Clock.RunPending();
  }
  const std::string dj = f.Logical("DJ_00001.WAV");
  EXPECT_EQ(e.Nagranie.Plik(), dj);
  EXPECT_EQ(e.Model.WgrajPocz, Hms(10, 0, 18));

  e.WgrajDJ();
  EXPECT_TRUE(e.Uzbrojony);
  EXPECT_TRUE(e.Podglad.Gra());
  EXPECT_EQ(e.Model.Pozycja, Hms(10, 0, 16));
  f.Clock.Advance(1500);
  EXPECT_FALSE(e.Nagranie.Nagrywa());  // not before the range start
  f.Clock.Advance(2500);
  EXPECT_TRUE(e.Nagranie.Nagrywa());
  EXPECT_FALSE(e.Uzbrojony);
  e.PlayStop();  // S T O P ends the recording
  EXPECT_FALSE(e.Nagranie.Nagrywa());
  const SciezkaMiksu& t = e.Model.S[3];
  ASSERT_TRUE(t.Jest);
  EXPECT_EQ(t.Adr, dj);
  EXPECT_TRUE(t.DoKopii);
  EXPECT_TRUE(t.NagranaTu);
  EXPECT_GT(t.Czas, 1000);
  const int32_t czas = t.Czas;
  EXPECT_EQ(t.KoniecKFI, t.Start + 300);
  EXPECT_EQ(t.PoczatekKFO, t.Start + czas - 300);
  // The next recording takes a new file.
  EXPECT_EQ(e.Nagranie.Plik(), f.Logical("DJ_00002.WAV"));

  e.Akceptuj();
  f.Clock.Advance(1500);
  EXPECT_TRUE(closed);
  std::vector<std::string> questions;
  for (const std::string& s : f.Operator.Shown)
    if (s.rfind("Decyzja", 0) == 0) questions.push_back(s);
  EXPECT_EQ(questions, (std::vector<std::string>{"Decyzja2: Czy modyfikować playlistę?",
                                                        "Decyzja2: Czy skopiować DJa na dysk sieciowy?"}));
  const Playlista& l = f.L();
  ASSERT_EQ(l.Liczba, 3);
  EXPECT_EQ(l[2].Ide, "B");
  const PozycjaType& d = l[3];
  EXPECT_EQ(d.Kod(), kTypDJ);
  EXPECT_EQ(d.Ide, "--------");
  EXPECT_EQ(d.Adr, dj);
  EXPECT_EQ(d.Emi, Hms(10, 0, 18));
  EXPECT_EQ(d.Trw, czas);
  EXPECT_EQ(d.NwP, 0);
  EXPECT_EQ(d.NwK, czas);
  EXPECT_EQ(d.Mix, 0);
  EXPECT_EQ(d.Kac, -2000);
  EXPECT_EQ(d.KFI, 300);
  EXPECT_EQ(d.KFO, czas - 300);

  // The file: whole blocks, the real length, raised to full scale, and a
  // byte-identical copy in the network folder.
  const std::string bytes = test::ReadBytes(f.Dir / "DJ_00001.WAV");
  ASSERT_GT(bytes.size(), 44u);
  uint32_t data;
  std::memcpy(&data, bytes.data() + 40, 4);
  EXPECT_EQ(data, bytes.size() - 44);
  EXPECT_EQ(data % 16384, 0u);
  EXPECT_EQ(czas, static_cast<int32_t>(data / 88.2));
  int peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    peak = std::max(peak, std::abs(int{s}));
  }
  EXPECT_EQ(peak, 32766);
  EXPECT_EQ(test::ReadBytes(f.Dir / "siec" / "DJ_00001.WAV"), bytes);

  // Saved: the list file holds the link.
  ASSERT_EQ(ZapiszListe(f.Prog, f.Logical("Z.MIX")), 0);
  const std::string mix = test::ReadBytes(f.Dir / "Z.MIX");
  EXPECT_NE(mix.find("DJ_00001.WAV"), std::string::npos);
}

// Clearing a link recorded in this editor erases its file; "Wgraj DJ" into
// a slot taken by another link asks first.
TEST(EdytorMiksow, ReplacingALinkRecordedHereErasesItsFile) {
  test::PlaylistFixture f;
  for (const char* name : {"A.WAV", "B.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "mic.wav", 44100, 1, test::SineSamples(44100 * 10, 1, 44100, 1000, 0.1)));
  auto item = [&](const char* name, int32_t emi) {
    PozycjaType p = test::Item(kTypSND, emi, 20000, name, 2000);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 18))});
  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  VirtualInput mic(f.Clock, (f.Dir / "mic.wav").string());
  EdytorMiksow e(f.Prog, wyjscia, mic);
  ASSERT_TRUE(e.Otworz());
  e.WgrajDJ();
  f.Clock.Advance(3500);
  e.PlayStop();
  ASSERT_TRUE(e.Model.S[3].Jest);
  ASSERT_TRUE(std::filesystem::exists(f.Dir / "DJ_00001.WAV"));
  // The range start lies inside the first link: "Nie" keeps it.
  f.Operator.Say(kKodNie);
  e.WgrajDJ();
  EXPECT_EQ(f.Operator.Shown.back(), "Decyzja2: Czy zastąpić istniejącego DJa?");
  EXPECT_FALSE(e.Podglad.Gra());
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "DJ_00001.WAV"));
  f.Operator.Say(kKodTak);
  e.WgrajDJ();
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "DJ_00001.WAV"));
  EXPECT_TRUE(e.Uzbrojony);
  EXPECT_EQ(e.Cel, 3);
  e.Zamykanie();
}

// "Wgraj DJ" with the range start inside a break that stands for a link
// replaces it without asking; the recording stops by itself 500 ms before
// the next link; applied, the break has become the DJ_ item.
TEST(EdytorMiksow, ARecordingReplacesABreakAndStopsBeforeTheNextLink) {
  test::PlaylistFixture f;
  for (const char* name : {"A.WAV", "B.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "D2.WAV", 44100, 1, test::SineSamples(44100 * 3, 1, 44100, 600, 0.3)));
  ASSERT_TRUE(test::WriteWav16(f.Dir / "mic.wav", 44100, 1, test::SineSamples(44100 * 10, 1, 44100, 1000, 0.1)));
  auto item = [&](uint8_t typ, const char* name, int32_t emi, int32_t trw) {
    PozycjaType p = test::Item(typ, emi, trw, name, typ == kTypSND ? 2000 : 0);
    if (typ != kTypBRK) p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  PozycjaType brk = item(kTypBRK, "BRK", Hms(10, 0, 17), 3000);
  brk.Tyt = "DJ zapowiedz";
  f.Set({item(kTypSND, "A", Hms(10, 0, 0), 20000), brk, item(kTypSND, "B", Hms(10, 0, 18), 20000),
         item(kTypDJ, "D2", Hms(10, 0, 21), 3000)});
  f.L().Biezaca = 1;
  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  VirtualInput mic(f.Clock, (f.Dir / "mic.wav").string());
  EdytorMiksow e(f.Prog, wyjscia, mic);
  bool closed = false;
  e.Zamknij = [&] { closed = true; };
  ASSERT_TRUE(e.Otworz());
  ASSERT_EQ(e.Model.S[3].Indeks, 2);
  ASSERT_TRUE(e.Model.S[3].Zastepczy);
  ASSERT_EQ(e.Model.S[4].Indeks, 4);
  const size_t shown = f.Operator.Shown.size();
  e.WgrajDJ();
  EXPECT_EQ(f.Operator.Shown.size(), shown);  // no question for a break
  EXPECT_TRUE(e.Uzbrojony);
  EXPECT_EQ(e.Cel, 3);
  f.Clock.Advance(8000);
  EXPECT_FALSE(e.Podglad.Gra());
  EXPECT_FALSE(e.Nagranie.Nagrywa());
  const SciezkaMiksu& t = e.Model.S[3];
  ASSERT_TRUE(t.Jest);
  EXPECT_EQ(t.Start, Hms(10, 0, 18));
  EXPECT_GT(t.Start + t.Czas + 500, Hms(10, 0, 21));       // it reached the next link's margin
  EXPECT_LE(t.Start + t.Czas + 500, Hms(10, 0, 21) + 186);  // and stopped at the next block

  e.Akceptuj();
  f.Clock.Advance(1500);
  EXPECT_TRUE(closed);
  const Playlista& l = f.L();
  ASSERT_EQ(l.Liczba, 4);
  EXPECT_EQ(l[2].Kod(), kTypDJ);
  EXPECT_EQ(l[2].Ide, "--------");
  EXPECT_EQ(l[2].Adr, f.Logical("DJ_00001.WAV"));
  EXPECT_EQ(l[2].Emi, Hms(10, 0, 18));
  EXPECT_EQ(l[3].Ide, "B");
  EXPECT_EQ(l[4].Adr, f.Logical("D2.WAV"));  // overlay 4, rebuilt in place
  EXPECT_EQ(l[4].Emi, Hms(10, 0, 21));
}

// "Wstaw DJ" lays a chosen file at the play position with its title and the
// configured duck; a link whose end would fall inside the other one, or a
// third one, is refused; a cancelled choice changes nothing.
TEST(EdytorMiksow, InsertingAnExistingLinkAndItsRefusals) {
  test::PlaylistFixture f;
  f.Prog.Konfiguracja.Wgrywanie.KaczkaPoziomdB = 12;
  for (const char* name : {"A.WAV", "B.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  test::WriteBytes(f.Dir / "V.WAV", test::TestWav(4000, {{"ICMT", "Zapowiedz"}}));
  PortAudioInput noInput{-1};
  auto item = [&](const char* name, int32_t emi) {
    PozycjaType p = test::Item(kTypSND, emi, 20000, name, 2000);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 18))});
  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  EdytorMiksow e(f.Prog, wyjscia, noInput);
  ASSERT_TRUE(e.Otworz());
  EdycjaMiksow& m = e.Model;
  const std::string v = f.Logical("V.WAV");

  f.Operator.Files.push_back("");  // cancelled
  m.Pozycja = Hms(10, 0, 15);
  e.WstawDJ();
  EXPECT_FALSE(m.S[3].Jest);
  EXPECT_FALSE(m.Zmieniony);

  f.Operator.Files.push_back(v);
  e.WstawDJ();
  const SciezkaMiksu& t = m.S[3];
  ASSERT_TRUE(t.Jest);
  EXPECT_EQ(t.Adr, v);
  EXPECT_EQ(t.Start, m.CzasPiksela(m.PikselCzasu(Hms(10, 0, 15))));
  EXPECT_EQ(t.Czas, 4000);
  EXPECT_EQ(t.NowyKoniec, t.Start + 4000);
  EXPECT_EQ(t.Kac, -1200);
  EXPECT_EQ(t.Tytul, "Zapowiedz");
  EXPECT_TRUE(t.Wybrana);
  EXPECT_FALSE(t.DoKopii);
  EXPECT_FALSE(t.NagranaTu);
  EXPECT_TRUE(m.Zmieniony);

  // Ending inside the first link.
  f.Operator.Files.push_back(v);
  m.Pozycja = Hms(10, 0, 12);
  e.WstawDJ();
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Nie można wstawić DJa - w tym miejscu już jest!");
  EXPECT_FALSE(m.S[4].Jest);
  // Clear of it: overlay 4, selected alone.
  f.Operator.Files.push_back(v);
  m.Pozycja = Hms(10, 0, 20);
  e.WstawDJ();
  ASSERT_TRUE(m.S[4].Jest);
  EXPECT_TRUE(m.S[4].Wybrana);
  EXPECT_FALSE(m.S[3].Wybrana);
  // A third one.
  m.Pozycja = Hms(10, 0, 30);
  e.WstawDJ();
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Nie można wstawić DJa - są już dwa wgrania!");
  // "Usuń DJ" clears the selected overlay; the file stays (it was not recorded here).
  e.UsunDJ();
  EXPECT_FALSE(m.S[4].Jest);
  EXPECT_TRUE(m.S[3].Wybrana);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "V.WAV"));
}

// Openings that record nothing leave one empty DJ file at most, also across
// a restart; a link laid from an existing file enters with its title in the
// playlist's code page; going to another transition copies links to the
// network folder only after "Tak".
TEST(EdytorMiksow, OpeningsShareOneEmptyFileAndLinksEnterConverted) {
  test::PlaylistFixture f;
  namespace fs = std::filesystem;
  fs::create_directories(f.Dir / "siec");
  UstawieniaWgrywania& w = f.Prog.Konfiguracja.Wgrywanie;
  w.WgrajKatalogSiec = f.Logical("siec");
  for (const char* name : {"A.WAV", "B.WAV", "C.WAV"})
    ASSERT_TRUE(test::WriteWav16(f.Dir / name, 44100, 2, test::SineSamples(44100 * 20, 2, 44100, 440, 0.3)));
  test::WriteBytes(f.Dir / "V.WAV", test::TestWav(4000, {{"ICMT", Utf8ToCp1250("Pożegnanie")}}));
  PortAudioInput noInput{-1};
  auto item = [&](const char* name, int32_t emi) {
    PozycjaType p = test::Item(kTypSND, emi, 20000, name, 2000);
    p.Adr = f.Logical(std::string(name) + ".WAV");
    return p;
  };
  f.Set({item("A", Hms(10, 0, 0)), item("B", Hms(10, 0, 18)), item("C", Hms(10, 0, 36))});
  VirtualBackend backend(f.Clock, 2);
  Wyjscia wyjscia(f.Clock, backend);
  wyjscia.CreateOutputs(f.Prog.Konfiguracja.Emisja);
  // The DJ files: every WAV file of the folder but the four recordings.
  const auto djFiles = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(f.Dir.Path())) {
      const std::string name = e.path().filename().string();
      if (name.size() > 5 && name.ends_with(".WAV")) ++n;
    }
    return n;
  };
  // Running numbers: each opening (as after a restart, knowing nothing of
  // the last) finds the empty file again.
  for (int i = 0; i < 3; ++i) {
    f.L().Biezaca = 1;
    EdytorMiksow e(f.Prog, wyjscia, noInput);
    ASSERT_TRUE(e.Otworz());
    EXPECT_EQ(e.Nagranie.Plik(), f.Logical("DJ_00001.WAV"));
    e.Opusc();
  }
  EXPECT_EQ(djFiles(), 1);
  // Names of the time of day: the program hands each opening the last one's file.
  w.WgrajNazwaTyp = 2;
  f.L().Nazwa = "PL261213";
  std::string ostatni;
  for (int i = 0; i < 3; ++i) {
    f.L().Biezaca = 1;
    EdytorMiksow e(f.Prog, wyjscia, noInput);
    e.Nagranie.Pamietaj(ostatni);
    ASSERT_TRUE(e.Otworz());
    ostatni = e.Nagranie.Plik();
    f.Clock.Advance(61000);
  }
  EXPECT_EQ(djFiles(), 2);
  w.WgrajNazwaTyp = 0;

  f.L().Biezaca = 1;
  EdytorMiksow e(f.Prog, wyjscia, noInput);
  ASSERT_TRUE(e.Otworz());
  EdycjaMiksow& m = e.Model;
  f.Operator.Files.push_back(f.Logical("V.WAV"));
  m.Pozycja = Hms(10, 0, 15);
  e.WstawDJ();
  ASSERT_TRUE(m.S[3].Jest);
  EXPECT_EQ(m.S[3].Tytul, Utf8ToCp1250("Pożegnanie"));
  m.S[3].DoKopii = true;  // as a link recorded here would be

  // "MIX >", "Nie": neither the playlist nor the network folder changes.
  f.Operator.Shown.clear();
  f.Operator.Say(kKodNie);
  e.NastepnyMix();
  EXPECT_EQ(f.L().Liczba, 3);
  EXPECT_FALSE(fs::exists(f.Dir / "siec" / "V.WAV"));
  for (const std::string& shown : f.Operator.Shown) EXPECT_EQ(shown.find("skopiować"), std::string::npos) << shown;

  // Back, laid again, "Tak": the link enters with its converted title.
  e.PoprzedniMix();
  f.Operator.Files.push_back(f.Logical("V.WAV"));
  m.Pozycja = Hms(10, 0, 15);
  e.WstawDJ();
  ASSERT_TRUE(m.S[3].Jest);
  m.S[3].DoKopii = true;
  e.Akceptuj();
  f.Clock.Advance(1500);
  ASSERT_EQ(f.L().Liczba, 4);
  const PozycjaType& d = f.L()[2];
  EXPECT_EQ(d.Kod(), kTypDJ);
  EXPECT_EQ(d.Tyt, Utf8ToCp1250("Pożegnanie"));
  EXPECT_EQ(d.Utwor, Utf8ToCp1250("Pożegnanie"));
  EXPECT_TRUE(fs::exists(f.Dir / "siec" / "V.WAV"));
}

}  // namespace
}  // namespace pelorix
