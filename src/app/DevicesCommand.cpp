// pelorix devices [--check]: the numbered output and input devices, or
// whether the default output can be opened.
#include <cmath>
#include <iomanip>

#include "app/Commands.h"
#include "audio/PortAudioBackend.h"

namespace pelorix {
namespace {

void List(std::ostream& out, const std::vector<DeviceInfo>& devices, bool output) {
  for (size_t i = 0; i < devices.size(); ++i) {
    const DeviceInfo& d = devices[i];
    out << std::setw(3) << i << "  " << d.Name << "  [" << (d.HostApi.empty() ? "-" : d.HostApi) << ", "
        << d.Channels << (d.Channels == 1 ? " channel, " : " channels, ") << static_cast<long>(d.DefaultRate)
        << " Hz";
    if (output) out << ", latency " << std::lround(d.Latency * 1000) << " ms";
    out << "]\n";
  }
}

// The latency the sound system reports for a stream opened on the default
// output, which is what the positions and timed starts allow for.
void Reported(std::ostream& out, PortAudioBackend& backend) {
  try {
    const auto stream = backend.OpenOutput(0, 44100);
    out << "Default output stream: latency " << std::fixed << std::setprecision(1) << stream->OutputLatency() * 1000
        << " ms as reported by the sound system, " << stream->SampleRate() << " Hz\n";
  } catch (const std::exception& e) {
    out << "Default output stream: cannot be opened (" << e.what() << ")\n";
  }
}

}  // namespace

int DevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool check = args.size() == 1 && args.front() == "--check";
  if (!args.empty() && !check) {
    err << "pelorix devices: unknown argument \"" << args.front() << "\"\n";
    return 2;
  }
  PortAudioBackend backend;
  if (!backend.Available()) {
    err << "pelorix devices: the sound system cannot start: " << backend.InitError() << '\n';
    return 1;
  }
  if (check) {
    // Whether sound can be played here at all: the default output opens.
    try {
      backend.OpenOutput(0, 44100);
      return 0;
    } catch (const std::exception& e) {
      err << "pelorix devices: no sound output: " << e.what() << '\n';
      return 1;
    }
  }
  out << "Output devices (Kanal1..Kanal4, KanalPFL, pelorix play --device):\n";
  List(out, backend.OutputDevices(), true);
  Reported(out, backend);
  out << "Input devices:\n";
  List(out, backend.InputDevices(), false);
  return 0;
}

}  // namespace pelorix
