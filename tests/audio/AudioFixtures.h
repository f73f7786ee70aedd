#pragma once
// Sound files made for a test: WAV in any PCM depth, MP3 through libsndfile's
// encoder, and MPEG layer 2 frames of silence written by hand.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelorix::test {

// Frame i of channel c holds (i + c * 1000) & 0x7FFF: the value names the frame.
inline std::vector<int16_t> RampSamples(int64_t frames, int channels) {
  std::vector<int16_t> s(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s[i * channels + c] = static_cast<int16_t>((i + c * 1000) & 0x7FFF);
  return s;
}

inline std::vector<int16_t> SineSamples(int64_t frames, int channels, int rate, double hz, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lrint(amplitude * 32767.0 * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) s[i * channels + c] = v;
  }
  return s;
}

// Writes 16-bit samples into a file of the given libsndfile format.
inline bool WriteSound(const std::filesystem::path& p, int rate, int channels, int format,
                       const std::vector<int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
  return true;
}

inline bool WriteWav16(const std::filesystem::path& p, int rate, int channels, const std::vector<int16_t>& s) {
  return WriteSound(p, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, s);
}

// Written as floats: libsndfile 1.2.0's layer 3 encoder takes 16-bit
// input at twice its level.
inline bool WriteMp3(const std::filesystem::path& p, int rate, int channels, const std::vector<int16_t>& s) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<float> v(s.size());
  for (size_t i = 0; i < s.size(); ++i) v[i] = s[i] / 32768.0f;
  sf_writef_float(f, v.data(), static_cast<sf_count_t>(v.size() / channels));
  sf_close(f);
  return true;
}

// MPEG-1 layer 2, 44,100 Hz stereo, 128 kbit/s: frames whose bit
// allocations are all zero, which decode to silence (1152 frames each).
inline void WriteMp2Silence(const std::filesystem::path& p, int mpegFrames) {
  std::ofstream f(p, std::ios::binary);
  std::string frame(417, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFD';
  frame[2] = '\x80';
  frame[3] = '\x00';
  for (int i = 0; i < mpegFrames; ++i) f << frame;
}

}  // namespace pelorix::test
