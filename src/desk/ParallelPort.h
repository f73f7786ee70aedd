#pragma once
// The registers of the first parallel port: data (888), status (889) and
// control (890). Linux reaches them through ppdev; tests use a simulated
// port whose status lines they set.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pelorix {

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  // The port could be claimed: reads and writes reach it.
  virtual bool Available() const = 0;
  virtual void WriteData(uint8_t value) = 0;
  virtual void WriteControl(uint8_t value) = 0;
  virtual uint8_t ReadData() = 0;
  virtual uint8_t ReadStatus() = 0;
  virtual uint8_t ReadControl() = 0;
};

// /dev/parportN through ppdev, claimed for the life of the object.
class PpdevPort : public ParallelPort {
 public:
  explicit PpdevPort(const std::string& device);
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  bool Available() const override { return fd_ >= 0; }
  // Why the port is not available.
  const std::string& Error() const { return error_; }
  void WriteData(uint8_t value) override;
  void WriteControl(uint8_t value) override;
  uint8_t ReadData() override;
  uint8_t ReadStatus() override;
  uint8_t ReadControl() override;

 private:
  int fd_ = -1;
  std::string error_;
};

// A port in memory. The status register reads Status, or, while PerRead
// holds values, the next of them (a bouncing contact).
class SimulatedPort : public ParallelPort {
 public:
  bool Access = true;
  uint8_t Status = 0x78;  // all four desk lines idle
  std::deque<uint8_t> PerRead;
  std::vector<uint8_t> DataWritten;
  uint8_t Control = 0;
  int StatusReads = 0;

  bool Available() const override { return Access; }
  void WriteData(uint8_t value) override { DataWritten.push_back(value); }
  void WriteControl(uint8_t value) override { Control = value; }
  uint8_t ReadData() override { return DataWritten.empty() ? 0 : DataWritten.back(); }
  uint8_t ReadStatus() override {
    ++StatusReads;
    if (PerRead.empty()) return Status;
    const uint8_t v = PerRead.front();
    PerRead.pop_front();
    return v;
  }
  uint8_t ReadControl() override { return Control; }
};

}  // namespace pelorix
