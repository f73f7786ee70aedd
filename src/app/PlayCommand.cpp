// pelorix play FILE [--device N] [--from MS]: one recording through a mixer
// channel on an output device, the position printed every second.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstdio>

#include "app/Commands.h"
#include "app/Przerwanie.h"
#include "audio/DSMixer.h"
#include "audio/PortAudioBackend.h"
#include "core/RealTimeLoop.h"

namespace pelorix {
namespace {

std::atomic<RealTimeLoop*> gLoop{nullptr};

// Runs inside the signal handler, so it only asks the loop to quit.
void OnSignal() {
  if (RealTimeLoop* loop = gLoop.load()) loop->RequestQuit();
}

// The whole string must be consumed: "250" gives 250, while "25x" fails because strtoll stops at
// 'x'.
bool ParseNumber(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0';
}

// Formats mm:ss.mmm without wrapping the minutes: 3723456 ms gives 62:03.456, because 3723456 /
// 60000 = 62, 3723 % 60 = 3 and 3723456 % 1000 = 456.
std::string TimeText(int64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return buf;
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  long long device = 0, from = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag is taken only when a value follows it. A trailing "--device" starts with '-', so it
    // falls through to the unknown-argument branch.
    if ((a == "--device" || a == "--from") && i + 1 < args.size()) {
      long long& v = a == "--device" ? device : from;
      // Negative numbers are refused here. The upper limit of the device number is checked only
      // once the device list is known.
      if (!ParseNumber(args[++i], v) || v < 0) {
        err << "pelorix play: " << a << " needs a number, not \"" << args[i] << "\"\n";
        return 2;
      }
    } else if (file.empty() && !(a.size() > 1 && a[0] == '-')) {
      file = a;
    } else {
      err << "pelorix play: unknown argument \"" << a << "\"\n";
      return 2;
    }
  }
  if (file.empty()) {
    err << "pelorix play: which file? pelorix play FILE [--device N] [--from MS]\n";
    return 2;
  }

  // Installed before the loop exists. OnSignal does nothing until gLoop is set just before Run.
  PrzerwanieSygnalem interruption(OnSignal);
  RealTimeLoop loop;
  PortAudioBackend backend;
  if (!backend.Available()) {
    err << "pelorix play: the sound system cannot start: " << backend.InitError() << '\n';
    return 1;
  }
  if (device >= static_cast<long long>(backend.OutputDevices().size())) {
    err << "pelorix play: there is no output device " << device << " (see pelorix devices)\n";
    return 2;
  }
  TDSMixer mixer(loop, backend);
  mixer.SetDevice(static_cast<int>(device));
  TDSMixerChannel channel(mixer);
  try {
    channel.Open(file);
    // A start at or past the end is refused: for a 5000 ms file, --from 5000 fails.
    if (from >= channel.LengthMs) {
      err << "pelorix play: " << file << " is only " << channel.LengthMs << " ms long\n";
      return 2;
    }
    channel.SetPosition(from);
    channel.Play();
  } catch (const std::exception& e) {
    err << "pelorix play: " << file << ": " << e.what() << '\n';
    return 1;
  }
  out << "Playing " << file << " (" << TimeText(channel.LengthMs) << ") on "
      << backend.OutputDevices()[static_cast<size_t>(device)].Name << '\n'
      << std::flush;

  int status = 0;
  // Prints the heard position each second. While playback has not been heard yet, the position is
  // held at --from.
  Timer report(loop, 1000, [&] {
    try {
      // Until the first sample is heard (the output latency) the heard
      // position is still the start.
      out << TimeText(std::max<int64_t>(channel.Position(), from)) << '\n' << std::flush;
    } catch (const std::exception& e) {
      err << "pelorix play: " << e.what() << '\n';
    }
  });
  Timer watch(loop, 50, [&] {
    // Nothing to do while the channel is still playing.
    if (channel.Playing) return;
    // When playback has stopped and the mixer is still open or the channel still holds its buffer,
    // the recording has ended normally and the run quits with status 0. Otherwise the device is
    // taken to be gone and the status becomes 1.
    if (mixer.IsOpen() || channel.Buffer()) {
      loop.Quit();
      return;
    }
    err << "pelorix play: the output device went away\n";
    status = 1;
    loop.Quit();
  });
  gLoop = &loop;
  // A signal that arrived during setup skips the loop entirely.
  if (PrzerwanieSygnalem::Sygnal() == 0) loop.Run();
  gLoop = nullptr;
  // The channel is stopped after Run returns, whether the run ended through the watch timer or
  // through a signal.
  channel.Stop();
  if (status == 0) out << "End\n";
  return status;
}

}  // namespace pelorix
