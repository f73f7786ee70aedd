#pragma once
// The exceptions of the audio engine: EAudioReadError from the file reader,
// EDirectXError from the sound output, each with the failing result code.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pelorix {

class EAudioReadError : public std::runtime_error {
 public:
  EAudioReadError(int32_t code, const std::string& message) : std::runtime_error(message), ErrorCode(code) {}
  // Raised with the standard message of the code.
  explicit EAudioReadError(int32_t code);
  int32_t ErrorCode;
};

class EDirectXError : public std::runtime_error {
 public:
  EDirectXError(int32_t code, const std::string& message) : std::runtime_error(message), ErrorCode(code) {}
  explicit EDirectXError(int32_t code);
  int32_t ErrorCode;
};

// Result codes the reader raises (the media framework's numbering).
namespace kodyodczytu {
constexpr int32_t AsyncPending = 0x00040001;
constexpr int32_t NotUpdated = 0x00040002;
constexpr int32_t EndOfStream = 0x00040003;
constexpr int32_t InvalidBufferSize = 0x08000001;
constexpr int32_t NoStream = static_cast<int32_t>(0x80040403u);
constexpr int32_t NoSeeking = static_cast<int32_t>(0x80040404u);
constexpr int32_t InvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t Fail = static_cast<int32_t>(0x80004005u);
constexpr int32_t FileNotFound = static_cast<int32_t>(0x80070002u);
constexpr int32_t AccessDenied = static_cast<int32_t>(0x80070005u);
constexpr int32_t UnknownFileType = static_cast<int32_t>(0x80040241u);
constexpr int32_t UnsupportedStream = static_cast<int32_t>(0x80040265u);
}  // namespace kodyodczytu

// Result codes of the sound output.
namespace kodywyjscia {
constexpr int32_t Ok = 0;
constexpr int32_t Generic = static_cast<int32_t>(0x80004005u);
constexpr int32_t OutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t InvalidParam = static_cast<int32_t>(0x80070057u);
constexpr int32_t Allocated = static_cast<int32_t>(0x8878000Au);
constexpr int32_t BadFormat = static_cast<int32_t>(0x88780064u);
constexpr int32_t NoDriver = static_cast<int32_t>(0x88780078u);
constexpr int32_t BufferLost = static_cast<int32_t>(0x88780096u);
}  // namespace kodywyjscia

// The message of a reader result code; "Unrecognized error value." for
// codes without a text.
std::string AudioReadErrorText(int32_t code);
// The message of a sound output result code; "Unrecognized Error" for
// codes without a text.
std::string DirectXErrorText(int32_t code);

}  // namespace pelorix
