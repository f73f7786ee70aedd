/*
 * Opens the ppdev device and claims it for the life of the object. On any failure, error_ holds
 * the device name and the system's error text, and fd_ stays -1, so Available is false, writes do
 * nothing and reads give 0. The destructor releases and closes only a claimed port.
 */
#include "desk/ParallelPort.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelorix {

PpdevPort::PpdevPort(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error_ = device + ": " + std::strerror(errno);
    return;
  }
  // When the claim fails, the descriptor opened just before is closed here, so a port that cannot
  // be claimed keeps no file open.
  if (::ioctl(fd, PPCLAIM) != 0) {
    error_ = device + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  // Compatibility mode, as the desk's wiring expects.
  int mode = IEEE1284_MODE_COMPAT;
  ::ioctl(fd, PPSETMODE, &mode);
  // fd_ is set only once the claim has succeeded, so Available reports true just for a claimed
  // port.
  fd_ = fd;
}

PpdevPort::~PpdevPort() {
  if (fd_ < 0) return;
  ::ioctl(fd_, PPRELEASE);
  ::close(fd_);
}

void PpdevPort::WriteData(uint8_t value) {
  if (fd_ >= 0) ::ioctl(fd_, PPWDATA, &value);
}

void PpdevPort::WriteControl(uint8_t value) {
  if (fd_ >= 0) ::ioctl(fd_, PPWCONTROL, &value);
}

uint8_t PpdevPort::ReadData() {
  unsigned char v = 0;
  // A failed ioctl also reads as 0, the same value as no port at all.
  if (fd_ < 0 || ::ioctl(fd_, PPRDATA, &v) != 0) return 0;
  return v;
}

uint8_t PpdevPort::ReadStatus() {
  unsigned char v = 0;
  if (fd_ < 0 || ::ioctl(fd_, PPRSTATUS, &v) != 0) return 0;
  return v;
}

uint8_t PpdevPort::ReadControl() {
  unsigned char v = 0;
  if (fd_ < 0 || ::ioctl(fd_, PPRCONTROL, &v) != 0) return 0;
  return v;
}

}  // namespace pelorix
