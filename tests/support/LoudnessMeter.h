/*
 * Measures loudness with ffmpeg's ebur128 filter and runs shell commands, such as making signals
 * with sox, inside a folder; both go through std::system and read the exit status.
 */
#pragma once
// An independent EBU R128 meter for the tests: ffmpeg's ebur128 filter, and
// sox to make test signals.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/ShellQuote.h"
#include "support/TempDir.h"

namespace pelorix::test {

inline int RunIn(const std::filesystem::path& dir, const std::string& command) {
  const std::string line = "cd " + Quoted(dir.string()) + " && ( " + command + " ) >/dev/null 2>&1";
  const int raw = std::system(line.c_str());
  // A command ended by a signal gives -1 instead of an exit code.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct FfmpegR128 {
  bool Ok = false;
  double I = 0, LRA = 0, TruePeak = 0;
};

// ffmpeg's reading of a file (optionally only from..from+seconds).
inline FfmpegR128 MeasureWithFfmpeg(const std::filesystem::path& file, double from = -1, double seconds = -1) {
  FfmpegR128 r;
  const std::filesystem::path out = file.string() + ".r128.txt";
  std::string cut;
  // With the default from of -1 the whole file is measured; -ss and -t before -i limit what ffmpeg
  // reads.
  if (from >= 0) cut = " -ss " + std::to_string(from) + " -t " + std::to_string(seconds);
  const std::string cmd = "ffmpeg -nostats -hide_banner" + cut + " -i " + Quoted(file.string()) +
                          " -af ebur128=peak=true -f null - 2> " + Quoted(out.string());
  const int raw = std::system(cmd.c_str());
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return r;
  std::istringstream in(ReadBytes(out));
  std::string line;
  bool summary = false;
  int found = 0;
  while (std::getline(in, line)) {
    if (line.find("Summary:") != std::string::npos) summary = true;
    if (!summary) continue;
    std::istringstream w(line);
    std::string key;
    double v = 0;
    if (!(w >> key >> v)) continue;
    if (key == "I:") r.I = v, ++found;
    if (key == "LRA:") r.LRA = v, ++found;
    if (key == "Peak:") r.TruePeak = v, ++found;
  }
  // Ok needs at least three matches, so a summary without these lines leaves Ok false.
  r.Ok = found >= 3;
  return r;
}

}  // namespace pelorix::test
