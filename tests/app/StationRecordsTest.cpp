// Commands that only read or simulate leave a station's records alone; a
// render writes them only where --history says, checks every write of its
// output, ends when nothing more can play and ends promptly on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "support/ShellQuote.h"

namespace pelorix::test {
namespace {

namespace fs = std::filesystem;

using test::Quoted;

// Runs the program in folder; its output and errors go to files in logs.
int Pelorix(const fs::path& folder, const fs::path& logs, const std::string& args) {
  const std::string line = "cd " + Quoted(folder.string()) + " && " + Quoted(PELORIX_BINARY) + " " + args + " >" +
                           Quoted((logs / "out.txt").string()) + " 2>" + Quoted((logs / "err.txt").string());
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Every file below folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadBytes(e.path());
  return files;
}

std::string TodaysHistoryName() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char name[32];
  std::snprintf(name, sizeof name, "%02d_%02d_%02d.HST", t.tm_year % 100, t.tm_mon + 1, t.tm_mday);
  return name;
}

double WavSeconds(const fs::path& p) {
  SF_INFO info{};
  SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  return static_cast<double>(info.frames) / info.samplerate;
}

void Replace(std::string& s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

// The same files with the same bytes (names the differences only).
void ExpectSame(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    if (it == after.end())
      ADD_FAILURE() << name << " is gone";
    else if (it->second != bytes)
      ADD_FAILURE() << name << " changed";
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) ADD_FAILURE() << name << " was written";
}

// A demo station with the RDS file and the test report switched on, and
// records of its own in place: today's history, the RDS file, the event
// log.
struct Station {
  TempDir Dir, Out;
  fs::path Folder = Dir / "stacja";
  Station() {
    EXPECT_EQ(Pelorix(Dir.Path(), Out.Path(), "demo stacja --start 10:00:00"), 0) << ReadBytes(Out / "err.txt");
    std::string ini = ReadBytes(Folder / "PELORIX.INI");
    Replace(ini, "\r\nCzyRDSZbior=0\r\n", "\r\nCzyRDSZbior=1\r\n");
    Replace(ini, "\r\nCzyTestRaport=0\r\n", "\r\nCzyTestRaport=1\r\n");
    Replace(ini, "\r\nHasloINITekst=TARV\r\n", "\r\nHasloINITekst=Tajne1\r\n");
    WriteBytes(Folder / "PELORIX.INI", ini);
    WriteBytes(Folder / TodaysHistoryName(), "09:00:00; C:\\MUZYKA\\X.WAV; 100%; Wczoraj\r\n");
    WriteBytes(Folder / "PS1", "Poprzedni tytul\r\n");
    WriteBytes(Folder / "Pelorix.LOG", "09:00:00->  Uruchomienie programu Pelorix wersja 1.0\r\n");
  }
};

TEST(StationRecords, ReadingAndSimulatingCommandsLeaveThemByteForByte) {
  Station st;
  const auto before = Snapshot(st.Folder);
  const std::string out = st.Out.Path().string();
  const char* commands[] = {"render DEMO.MIX -o '%OUT%/R.WAV' --timeline '%OUT%/TL.TXT' --seconds 40",
                            "settings", "describe MUZYKA/*.WAV JINGLE/*.WAV", "list DEMO.MIX", "check DEMO.MIX"};
  for (std::string c : commands) {
    for (size_t at; (at = c.find("%OUT%")) != std::string::npos;) c.replace(at, 5, out);
    EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), c), 0) << c << ": " << ReadBytes(st.Out / "err.txt");
    if (c.rfind("render", 0) == 0) {
      // The render played items to their end: history lines and RDS titles
      // would have been due.
      const std::string timeline = ReadBytes(st.Out / "TL.TXT");
      EXPECT_NE(timeline.find("\tstop\t"), std::string::npos) << timeline;
    }
    if (c == "settings") {
      const std::string printed = ReadBytes(st.Out / "out.txt");
      EXPECT_NE(printed.find("\nHasloINITekst=********\n"), std::string::npos) << printed;
      EXPECT_EQ(printed.find("Tajne1"), std::string::npos);
    }
  }
  auto after = Snapshot(st.Folder);
  // The presence test's report, named after the list as the console names it.
  ASSERT_EQ(after.count("DEMO.TXT"), 1u);
  EXPECT_EQ(after.count("Nie_ma.TXT"), 0u);
  after.erase("DEMO.TXT");
  ExpectSame(before, after);
}

TEST(StationRecords, RenderWritesTheRecordsOfItsRunOnlyIntoTheHistoryFolder) {
  Station st;
  const auto before = Snapshot(st.Folder);
  const fs::path h = st.Out / "historia";
  ASSERT_EQ(Pelorix(st.Folder, st.Out.Path(),
                    "render DEMO.MIX -o " + Quoted((st.Out / "R.WAV").string()) + " --seconds 40 --history " +
                        Quoted(h.string())),
            0)
      << ReadBytes(st.Out / "err.txt");
  ExpectSame(before, Snapshot(st.Folder));
  const std::string history = ReadBytes(h / TodaysHistoryName());
  EXPECT_NE(history.find("; C:\\"), std::string::npos) << history;
  EXPECT_NE(history.find("%; "), std::string::npos) << history;
  EXPECT_FALSE(ReadBytes(h / "PS1").empty());
  EXPECT_TRUE(fs::exists(h / "Pelorix.LOG"));
}

TEST(StationRecords, RenderReportsAFailedWriteOfItsOutput) {
  Station st;
  const std::string wav = Quoted((st.Out / "R.WAV").string());
  // /dev/full: every write fails as on a full disk.
  struct Case {
    std::string args, named;
  } cases[] = {
      {"render DEMO.MIX -o /dev/full --seconds 20", "/dev/full"},
      {"render DEMO.MIX -o " + wav + " --timeline /dev/full --seconds 20", "/dev/full"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), c.args), 1) << c.args;
    const std::string err = ReadBytes(st.Out / "err.txt");
    EXPECT_NE(err.find(c.named + ": No space left on device"), std::string::npos) << err;
    EXPECT_NE(err.find("pelorix render: "), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(st.Out / "out.txt").find("Rendered"), std::string::npos);
  }
  // A real full file system, where one can be mounted here.
  FullDisk disk;
  if (!disk.Real()) return;
  disk.Fill();
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "render DEMO.MIX -o " + Quoted((disk / "R.WAV").string()) + " --seconds 20"), 1);
  EXPECT_NE(ReadBytes(st.Out / "err.txt").find("No space left on device"), std::string::npos)
      << ReadBytes(st.Out / "err.txt");
}

TEST(StationRecords, RenderWithoutSecondsEndsWhenNothingMoreCanPlay) {
  Station st;
  // One item whose recording is missing: automat stays on, nothing starts.
  WriteBytes(st.Folder / "BRAK.MIX",
             "WERSJA=2\r\nPOZYCJI=1\r\nEmi=10:00:00.000\r\nTyp=SND\r\nTrw=00:10.000\r\nIde=X1\r\n"
             "Adr=C:\\MUZYKA\\BRAK.WAV\r\nKONIEC OPISU\r\n");
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "render BRAK.MIX -o " + Quoted((st.Out / "R.WAV").string())), 0)
      << ReadBytes(st.Out / "err.txt");
  const double seconds = WavSeconds(st.Out / "R.WAV");
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 60) << "rendered silence on and on";
  // With --seconds the render lasts as asked.
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "render BRAK.MIX --seconds 90 -o " + Quoted((st.Out / "R.WAV").string())), 0);
  EXPECT_NEAR(WavSeconds(st.Out / "R.WAV"), 90, 0.1);
}

TEST(StationRecords, AListSaveFollowsALinkAndRefusesWhatItMustNotReplace) {
  Station st;
  WriteBytes(st.Out / "wspolne" / "L.MIX", "stara");
  fs::create_symlink(st.Out / "wspolne" / "L.MIX", st.Folder / "L.MIX");
  WriteBytes(st.Folder / "R.MIX", "chroniona");
  fs::permissions(st.Folder / "R.MIX", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(::mkfifo((st.Folder / "P.MIX").c_str(), 0644), 0);

  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "list DEMO.MIX --save L.MIX"), 0) << ReadBytes(st.Out / "err.txt");
  EXPECT_TRUE(fs::is_symlink(st.Folder / "L.MIX"));
  EXPECT_EQ(ReadBytes(st.Out / "wspolne" / "L.MIX").rfind("; Lista emisyjna dla programu Pelorix\r\n", 0), 0u);

  struct Case {
    const char* file;
    const char* cause;
  } cases[] = {{"R.MIX", "Permission denied"}, {"P.MIX", "not a regular file"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), std::string("list DEMO.MIX --save ") + c.file), 1) << c.file;
    const std::string err = ReadBytes(st.Out / "err.txt");
    EXPECT_NE(err.find(std::string("Dostęp do zbioru zabroniony (") + c.cause + ")"), std::string::npos) << err;
  }
  EXPECT_EQ(ReadBytes(st.Folder / "R.MIX"), "chroniona");
  EXPECT_EQ(fs::status(st.Folder / "P.MIX").type(), fs::file_type::fifo);

  FullDisk disk;
  if (!disk.Real()) return;
  WriteBytes(disk / "F.MIX", "stara");
  disk.Fill();
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "list DEMO.MIX --save " + Quoted((disk / "F.MIX").string())), 1);
  EXPECT_NE(ReadBytes(st.Out / "err.txt").find("(No space left on device)"), std::string::npos)
      << ReadBytes(st.Out / "err.txt");
  EXPECT_EQ(ReadBytes(disk / "F.MIX"), "stara");
}

TEST(StationRecords, AConfigurationRewriteThatFailsSaysWhy) {
  Station st;
  ASSERT_EQ(::mkfifo((st.Out / "P.INI").c_str(), 0644), 0);
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "settings --write " + Quoted((st.Out / "P.INI").string())), 1);
  EXPECT_NE(ReadBytes(st.Out / "err.txt").find("P.INI: not a regular file"), std::string::npos)
      << ReadBytes(st.Out / "err.txt");
  FullDisk disk;
  if (!disk.Real()) return;
  WriteBytes(disk / "PELORIX.INI", "stara");
  disk.Fill();
  EXPECT_EQ(Pelorix(st.Folder, st.Out.Path(), "settings --write " + Quoted((disk / "PELORIX.INI").string())), 1);
  EXPECT_NE(ReadBytes(st.Out / "err.txt").find("No space left on device"), std::string::npos)
      << ReadBytes(st.Out / "err.txt");
  EXPECT_EQ(ReadBytes(disk / "PELORIX.INI"), "stara");
}

// Starts the program in the background; its pid.
pid_t Spawn(const fs::path& folder, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(PELORIX_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PELORIX_BINARY, argv.data());
    ::_exit(121);
  }
  return pid;
}

// Waits up to ms for the process; its wait status, or -1 (then killed).
int WaitFor(pid_t pid, int ms) {
  for (int t = 0; t < ms; t += 20) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// Waits until the file has at least bytes; false when the process ended
// first (or, as a guard against a hang, after two minutes).
bool WaitForSize(const fs::path& file, uintmax_t bytes, pid_t pid) {
  for (int t = 0; t < 120000; t += 20) {
    std::error_code ec;
    if (fs::file_size(file, ec) >= bytes && !ec) return true;
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return false;
}

TEST(StationRecords, ASignalEndsARenderPromptlyWithTheSoundSoFar) {
  Station st;
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path wav = st.Out / "R.WAV";
    fs::remove(wav);
    // Ten hours of the demo list take far longer than the test waits.
    const pid_t pid = Spawn(st.Folder, {"render", "DEMO.MIX", "-o", wav.string(), "--seconds", "36000"});
    // The signal comes once the file holds a second of sound, however long
    // the start takes on this machine (or under a sanitizer).
    ASSERT_TRUE(WaitForSize(wav, 44 + 44100 * 4, pid)) << "the render wrote no second of sound";
    ::kill(pid, sig);
    const int status = WaitFor(pid, 5000);
    ASSERT_NE(status, -1) << "still running after the signal " << sig;
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    // The file is whole up to where the render stopped.
    EXPECT_GE(WavSeconds(wav), 1.0);
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(wav)), 44 + static_cast<int64_t>(WavSeconds(wav) * 44100 + 0.5) * 4);
  }
}

TEST(StationRecords, ASignalEndsARenderStuckOnAPipeNamedAsARecording) {
  Station st;
  ASSERT_EQ(::mkfifo((st.Folder / "MUZYKA" / "RURA.WAV").c_str(), 0644), 0);
  WriteBytes(st.Folder / "RURA.MIX",
             "WERSJA=2\r\nPOZYCJI=1\r\nEmi=10:00:00.000\r\nTyp=SND\r\nTrw=00:10.000\r\nIde=X1\r\n"
             "Adr=C:\\MUZYKA\\RURA.WAV\r\nKONIEC OPISU\r\n");
  const pid_t pid = Spawn(st.Folder, {"render", "RURA.MIX", "-o", (st.Out / "R.WAV").string(), "--seconds", "36000"});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ::kill(pid, SIGTERM);
  const int status = WaitFor(pid, 8000);
  ASSERT_NE(status, -1) << "a pipe named as a recording holds the render past its signal";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

}  // namespace
}  // namespace pelorix::test
