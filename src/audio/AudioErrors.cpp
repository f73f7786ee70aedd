/*
 * Gives the texts for two families of 32-bit error codes, one for reading audio and one for sound
 * output. Each family has its own table and its own fallback text. A code found in both tables can
 * get a different text from each. The exception constructors that take only a code get their
 * message from these lookups.
 */
#include "audio/AudioErrors.h"

#include <unordered_map>

namespace pelorix {
namespace {

// Built on first use as a function-local static, whose initialisation C++ runs once even when
// threads race to it, and kept until the program ends.
const std::unordered_map<uint32_t, const char*>& ReadTexts() {
  static const std::unordered_map<uint32_t, const char*> t = {
      {0x00040001u, "The asynchronous update is pending."},
      {0x00040002u, "Sample was not updated after forced completion."},
      {0x00040003u, "Reached the end of the stream; the sample wasn't updated."},
      {0x08000001u, "Invalid buffer size."},
      {0x80004002u, "No interface."},
      {0x80004003u, "This method tried to access an invalid pointer."},
      {0x80004004u, "The update aborted."},
      {0x80040110u, "This class cannot be created as part of an aggregate."},
      {0x80040154u, "A specified class is not registered in the registration database."},
      {0x80040401u,
       "An IMediaStream object could not be removed from an IMultiMediaStream object because it still contains at "
       "least one allocated sample."},
      {0x80040402u, "The specified purpose ID can't be used for the call."},
      {0x80040403u, "No stream can be found with the specified attributes."},
      {0x80040404u, "One or more media streams don't support seeking."},
      {0x80040405u, "The stream formats are not compatible."},
      {0x80040406u, "This sample already has a pending update."},
      {0x80040407u,
       "The object can't accept the call because its initialize function or equivalent has not been called."},
      {0x80040408u, "Source already defined."},
      {0x80040409u, "The stream type is not valid for this operation."},
      {0x8004040Au, "The IMultiMediaStream object is not in running state."},
      {0x80070057u, "One of the parameters is invalid."},
      // Texts of the framework's own error-text function for the codes
      // this reader adds.
      {0x80004005u, "Unspecified error"},
      {0x80070002u, "The system cannot find the file specified."},
      {0x80070005u, "Access is denied."},
      {0x80040241u, "The media type of this file is not recognized."},
      {0x80040265u, "Cannot play back the file.  The format is not supported."},
  };
  // Returned by reference; the caller holds no copy of the table.
  return t;
}

// Texts for the output family; some of its codes also appear in the read table with other wording.
const std::unordered_map<uint32_t, const char*>& OutputTexts() {
  static const std::unordered_map<uint32_t, const char*> t = {
      {0x00000000u, "The request completed successfully."},
      {0x80004001u, "The function called is not supported at this time."},
      {0x80004002u, "The requested COM interface is not available."},
      {0x80004005u, "An undetermined error occurred inside the DirectSound subsystem."},
      {0x80040110u, "The object does not support aggregation."},
      {0x80070005u, "Access is denied."},
      {0x8007000Eu,
       "The DirectSound subsystem could not allocate sufficient memory to complete the caller\xC2\xB4s request."},
      {0x80070057u, "An invalid parameter was passed to the returning function."},
      {0x8878000Au,
       "The request failed because resources, such as a priority level, were already in use by another caller."},
      {0x8878001Eu, "The control (volume, pan, and so forth) requested by the caller is not available."},
      {0x88780032u, "This function is not valid for the current state of this object."},
      {0x88780046u, "The caller does not have the priority level required for the function to succeed."},
      {0x88780064u, "The specified wave format is not supported."},
      {0x88780078u, "No sound driver is available for use."},
      {0x88780082u, "The object is already initialized."},
      {0x88780096u, "The buffer memory has been lost and must be restored."},
      {0x887800A0u, "Another application has a higher priority level, preventing this call from succeeding."},
      {0x887800AAu,
       "The IDirectSound::Initialize method has not been called or has not been called successfully before other "
       "methods were called."},
      {0x887800B4u, "Tried to create a DSBCAPS_CTRLFX buffer shorter than DSBSIZE_FX_MIN milliseconds."},
      {0x887800BEu, "Attempt to use DirectSound 8 functionality on an older DirectSound object."},
      {0x887800C8u, "A circular loop of send effects was detected."},
      {0x887800D2u, "The GUID specified in an audiopath file does not match a valid MIXIN buffer."},
      {0x887800DCu,
       "The effects requested could not be found on the system, or they were found but in the wrong order, or in "
       "the wrong hardware/software locations."},
      {0x88781161u, "The object requested was not found (numerically equal to DMUS_E_NOT_FOUND)."},
  };
  return t;
}

}  // namespace

std::string AudioReadErrorText(int32_t code) {
  // The signed code is looked up by its bit pattern, so negative values match the table's high-bit
  // entries.
  const auto it = ReadTexts().find(static_cast<uint32_t>(code));
  // Unknown codes get a fixed text rather than an error, so every code gets a message.
  return it == ReadTexts().end() ? "Unrecognized error value." : it->second;
}

std::string DirectXErrorText(int32_t code) {
  const auto it = OutputTexts().find(static_cast<uint32_t>(code));
  // The output family's own fallback differs in wording from the read family's.
  return it == OutputTexts().end() ? "Unrecognized Error" : it->second;
}

// Delegates to the constructor that takes code and text, with the text looked up in the read
// table.
EAudioReadError::EAudioReadError(int32_t code) : EAudioReadError(code, AudioReadErrorText(code)) {}
// Same as above with the output table, for codes given without a message.
EDirectXError::EDirectXError(int32_t code) : EDirectXError(code, DirectXErrorText(code)) {}

}  // namespace pelorix
