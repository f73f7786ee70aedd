/*
 * Tests the DJ recorder: how new file names are chosen, how recorded blocks become a WAV file
 * whose header always matches its size, raising the sound to full scale, what a failed append
 * leaves behind, and copying to the network folder. DJFixture gives a program with local and
 * network DJ folders, and its Nagraj plays a generated microphone file through a sound input on
 * the simulated clock, handing a chosen number of blocks to the recorder.
 */
#include "mixeditor/NagranieDJ.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "audio/AudioFixtures.h"
#include "audio/SoundInput.h"
#include "mixeditor/PlikNagraniaDJ.h"
#include "recordings/BinaryFile.h"
#include "recordings/Descriptions.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

struct DJFixture : test::ProgramFixture {
  DJFixture() {
    Start();
    // Numer 3 becomes the leading digit of running-number names, as in DJ_30001.
    Prog.Konfiguracja.Nastawy.Numer = 3;
    fs::create_directories(Dir / "dj");
    fs::create_directories(Dir / "siec");
    Prog.Konfiguracja.Wgrywanie.WgrajKatalogLok = Logical("dj");
    Prog.Konfiguracja.Wgrywanie.WgrajKatalogSiec = Logical("siec");
  }
  // Records the first `blocks` blocks of a generated microphone file.
  void Nagraj(NagranieDJ& n, int blocks, const std::vector<int16_t>& mic) {
    ASSERT_TRUE(test::WriteWav16(Dir / "mic.wav", 44100, 1, mic));
    VirtualInput driver(Clock, (Dir / "mic.wav").string());
    WejscieDzwieku in(Clock, Operator, driver);
    int seen = 0;
    // Only the first `blocks` blocks reach the recorder; later ones are counted and dropped, so
    // the recorded length is exact.
    in.PoBloku = [&](const std::vector<uint8_t>& b) {
      if (seen++ < blocks) n.Blok(b);
    };
    in.Otworz();
    n.Rozpocznij();
    // A block of 16384 bytes lasts about 186 ms at 88200 bytes per second, so blocks * 186 plus
    // 400 ms lets every wanted block arrive before the input closes; the further second lets
    // closing finish.
    Clock.Advance(blocks * 186 + 400);
    in.Zamykaj();
    Clock.Advance(1000);
  }
};

// Reads a little-endian 32-bit field at a byte offset of the file contents, such as 40 for the
// data chunk size.
uint32_t Le32At(const std::string& bytes, size_t pos) {
  return Le32(reinterpret_cast<const unsigned char*>(bytes.data()) + pos);
}

TEST(NagranieDJ, NamesTakeTheFirstFreeNumberAndNeverAnExistingRecording) {
  DJFixture f;
  test::WriteBytes(f.Dir / "dj" / "DJ_30001.WAV", "x");
  test::WriteBytes(f.Dir / "dj" / "DJ_30002.WAV", "x");
  // DJ_30001 and DJ_30002 already exist, so the first free running number is 0003.
  EXPECT_EQ(NazwaPlikuDJ(f.Prog), "DJ_30003");

  // Opening twice without recording keeps the same empty file.
  NagranieDJ n(f.Prog);
  ASSERT_TRUE(n.NastepnyPlik());
  EXPECT_EQ(n.Plik(), f.Logical("dj") + "\\DJ_30003.WAV");
  // 44 bytes is the WAV header alone, with no audio.
  EXPECT_EQ(fs::file_size(f.Dir / "dj" / "DJ_30003.WAV"), 44u);
  ASSERT_TRUE(n.NastepnyPlik());
  EXPECT_EQ(n.Plik(), f.Logical("dj") + "\\DJ_30003.WAV");

  // Past 9999 the running number goes on, still looking for a free name.
  for (int i = 1; i <= 10000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "DJ_3%04d.WAV", i);
    std::ofstream(f.Dir / "dj" / name).put('x');
  }
  // The loop leaves 30001 to 39999 and 310000 taken, so the next free name is 310001.
  EXPECT_EQ(NazwaPlikuDJ(f.Prog), "DJ_310001");

  // Names of time of day repeat on another day: a letter is added.
  f.Prog.Konfiguracja.Wgrywanie.WgrajNazwaTyp = 2;
  f.Prog.Lista.Nazwa = "PL261213";
  // The expected name is built from digits of the list name PL261213 followed by the time 100000.
  EXPECT_EQ(NazwaPlikuDJ(f.Prog), "2612_100000");
  test::WriteBytes(f.Dir / "dj" / "2612_100000.WAV", std::string(2000, 'x'));
  // A file of that name already exists, so a letter A is appended.
  EXPECT_EQ(NazwaPlikuDJ(f.Prog), "2612_100000A");
  f.Prog.Konfiguracja.Wgrywanie.WgrajNazwaTyp = 1;  // the day of the month, then the time
  EXPECT_EQ(NazwaPlikuDJ(f.Prog), "13100000");
}

TEST(NagranieDJ, TenBlocksGiveTheWholeAudioWithItsRealLengthMaximised) {
  DJFixture f;
  NagranieDJ n(f.Prog);
  ASSERT_TRUE(n.NastepnyPlik());
  const fs::path file = f.Dir / "dj" / "DJ_30001.WAV";
  // The shared description record holds a stale title; reading the new file's description must
  // leave it empty, as checked further down.
  f.Prog.SygnalOpis.Tyt = "Inne nagranie";  // whatever the shared record held last
  f.Nagraj(n, 10, test::SineSamples(44100 * 3, 1, 44100, 1000, 0.25));
  EXPECT_TRUE(n.Nagrywa());
  // 10 blocks of 16384 bytes make 163840 bytes, and 163840 / 88.2 bytes per ms gives 1857 ms after
  // truncation.
  EXPECT_EQ(n.Czas(), 1857);  // 163,840 bytes of audio, without the header
  const NagranieDJ::Wynik w = n.Zakoncz();
  EXPECT_TRUE(w.Nagrano);
  EXPECT_EQ(w.Czas, 1857);
  EXPECT_FALSE(n.Nagrywa());

  const std::string bytes = test::ReadBytes(file);
  ASSERT_EQ(bytes.size(), 44u + 163840u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32At(bytes, 4), 36u + 163840u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Le32At(bytes, 40), 163840u);
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(Le16(h + 20), 1);  // PCM
  EXPECT_EQ(Le16(h + 22), 1);  // mono
  EXPECT_EQ(Le32(h + 24), 44100u);
  EXPECT_EQ(Le32(h + 28), 88200u);
  EXPECT_EQ(Le16(h + 34), 16);
  int peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  // 32766 rather than 32767 is the peak after the recording is raised to full scale.
  EXPECT_EQ(peak, 32766);  // raised to full scale

  SygnalType s;
  SetPlaceholder(s, 2);
  s.Adres = n.Plik();
  ReadDescription(f.Prog, s, true);
  EXPECT_EQ(f.Prog.SygnalOpis.Tyt, "");
  EXPECT_NEAR(DurationOfFile(f.Prog, n.Plik()), 1857, 1);

  // A new recording takes a new file.
  ASSERT_TRUE(n.NastepnyPlik());
  EXPECT_EQ(n.Plik(), f.Logical("dj") + "\\DJ_30002.WAV");
}

TEST(NagranieDJ, AFailedAppendEndsTheRecordingAndLeavesAPlayableFile) {
  DJFixture f;
  NagranieDJ n(f.Prog);
  ASSERT_TRUE(n.NastepnyPlik());
  const fs::path file = f.Dir / "dj" / "DJ_30001.WAV";
  const std::vector<uint8_t> block(16384, 7);
  n.Rozpocznij();
  n.Blok(block);
  n.Blok(block);
  // Every block leaves sizes that match the file.
  std::string bytes = test::ReadBytes(file);
  ASSERT_EQ(bytes.size(), 44u + 2 * 16384u);
  EXPECT_EQ(Le32At(bytes, 40), 2 * 16384u);
  // A read-only file makes the third append fail.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  n.Blok(block);
  EXPECT_FALSE(n.Nagrywa());
  EXPECT_NE(n.Blad(), 0);
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_NE(f.Operator.Shown.back().find("DJ_30001.WAV"), std::string::npos) << f.Operator.Shown.back();
  // After the failure, later blocks are ignored, so the file keeps two blocks and a header that
  // matches them.
  n.Blok(block);  // nothing more is appended
  ::chmod(file.c_str(), 0644);
  bytes = test::ReadBytes(file);
  EXPECT_EQ(bytes.size(), 44u + 2 * 16384u);
  EXPECT_EQ(Le32At(bytes, 40), 2 * 16384u);
  // 2 * 16384 bytes / 88.2 bytes per ms is about 371.5 ms.
  EXPECT_NEAR(DurationOfFile(f.Prog, n.Plik()), 2 * 16384 / 88.2, 1);
}

TEST(NagranieDJ, NetworkCopyIsWholeSkipsTheSameFileAndReportsFailures) {
  DJFixture f;
  NagranieDJ n(f.Prog);
  ASSERT_TRUE(n.NastepnyPlik());
  n.Rozpocznij();
  n.Blok(std::vector<uint8_t>(16384, 9));
  n.Zakoncz(false);
  f.Operator.Say(kKodTak);
  KopiaDJNaDyskSieciowy(f.Prog, {n.Plik()});
  EXPECT_EQ(test::ReadBytes(f.Dir / "siec" / "DJ_30001.WAV"), test::ReadBytes(f.Dir / "dj" / "DJ_30001.WAV"));
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.front(), "Decyzja2: Czy skopiować DJa na dysk sieciowy?");

  // Both folders the same: the file is not copied onto itself.
  f.Prog.Konfiguracja.Wgrywanie.WgrajKatalogSiec = f.Logical("dj");
  const std::string before = test::ReadBytes(f.Dir / "dj" / "DJ_30001.WAV");
  // With both folders equal, KopiujDJ returns false and the file stays byte for byte as it was.
  EXPECT_FALSE(KopiujDJ(f.Prog, n.Plik()));
  EXPECT_EQ(test::ReadBytes(f.Dir / "dj" / "DJ_30001.WAV"), before);

  // A target folder that is not there: reported.
  f.Prog.Konfiguracja.Wgrywanie.WgrajKatalogSiec = f.Logical("brak");
  f.Operator.Shown.clear();
  // A missing target folder makes the copy fail and shows a message that starts with "Błąd".
  EXPECT_FALSE(KopiujDJ(f.Prog, n.Plik()));
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.back().rfind("Błąd", 0), 0u) << f.Operator.Shown.back();
}

}  // namespace
}  // namespace pelorix
