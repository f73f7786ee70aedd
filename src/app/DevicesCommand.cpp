// pelorix devices: the numbered output and input devices.
#include <iomanip>

#include "app/Commands.h"
#include "audio/PortAudioBackend.h"

namespace pelorix {
namespace {

void List(std::ostream& out, const std::vector<DeviceInfo>& devices) {
  for (size_t i = 0; i < devices.size(); ++i) {
    const DeviceInfo& d = devices[i];
    out << std::setw(3) << i << "  " << d.Name << "  [" << (d.HostApi.empty() ? "-" : d.HostApi) << ", "
        << d.Channels << (d.Channels == 1 ? " channel, " : " channels, ") << static_cast<long>(d.DefaultRate)
        << " Hz]\n";
  }
}

}  // namespace

int DevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << "pelorix devices: unknown argument \"" << args.front() << "\"\n";
    return 2;
  }
  PortAudioBackend backend;
  if (!backend.Available()) {
    err << "pelorix devices: the sound system cannot start: " << backend.InitError() << '\n';
    return 1;
  }
  out << "Output devices (Kanal1..Kanal4, KanalPFL, pelorix play --device):\n";
  List(out, backend.OutputDevices());
  out << "Input devices:\n";
  List(out, backend.InputDevices());
  return 0;
}

}  // namespace pelorix
