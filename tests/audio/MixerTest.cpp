/*
 * Drives TDSMixer and TDSMixerChannel on virtual devices whose output is captured, with a
 * SimulatedClock. Advancing the clock is what lets the mixer refill buffers and the device consume
 * them. Tests open ramp files whose samples name their frame, play them, advance time, and compare
 * the captured left channel with the ramp. They cover position tracking, stopping and rewinding,
 * start and end limits, volume and pan, 8-bit padding, resampling, device choice and loss, and bad
 * or vanishing files. One test uses separate clocks so that refills stall while the device keeps
 * running.
 */
#include "audio/DSMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "core/SimulatedClock.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

using test::TempDir;

// A mixer on virtual devices at 44,100 Hz that keep what they mix.
struct Rig {
  SimulatedClock clock;
  VirtualBackend backend{clock, 2, 44100, 10};
  TDSMixer mixer{clock, backend};
  TempDir dir;
  // Capture is turned on for both devices so Left can read back either one.
  Rig() {
    backend.Record(0).Capture = true;
    backend.Record(1).Capture = true;
  }
  // The left channel of what device 0 mixed.
  std::vector<int16_t> Left(int device = 0) {
    // Captured is interleaved stereo; even indices hold the left channel.
    const auto& c = backend.Record(device).Captured;
    std::vector<int16_t> l(c.size() / 2);
    for (size_t i = 0; i < l.size(); ++i) l[i] = c[2 * i];
    return l;
  }
  // Writes a mono ramp WAV into the rig's directory and returns its path.
  std::string Ramp(const std::string& name, int64_t frames, int rate = 44100) {
    const auto p = dir / name;
    EXPECT_TRUE(test::WriteWav16(p, rate, 1, test::RampSamples(frames, 1)));
    return p.string();
  }
};

// Returns up to n elements starting at from, clipped at the end, or an empty vector when from is
// past the end.
std::vector<int16_t> Slice(const std::vector<int16_t>& v, size_t from, size_t n) {
  if (from >= v.size()) return {};
  return std::vector<int16_t>(v.begin() + from, v.begin() + std::min(v.size(), from + n));
}

TEST(Mixer, FileShorterThanBufferPlaysWholeThenStopsAndRewinds) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  // 66150 frames at 44100 Hz is 1.5 s.
  c.Open(r.Ramp("short.wav", 66150));  // 1.5 s
  EXPECT_EQ(c.LengthMs, 1500);
  c.Play();
  EXPECT_EQ(c.Playing, 1);
  // EndPos is in buffer bytes: 66150 mono 16-bit frames are 132300 bytes, all of them in the first
  // fill.
  EXPECT_EQ(c.EndPos, 66150 * 2);  // the first fill already holds the end
  int64_t stoppedAt = -1;
  // Polls every 10 ms for up to 3 s and records the time at which Playing drops.
  for (int t = 0; t < 3000 && stoppedAt < 0; t += 10) {
    r.clock.Advance(10);
    if (!c.Playing) stoppedAt = r.clock.Elapsed();
  }
  EXPECT_GE(stoppedAt, 1500);
  // The stop may lag the end of the data by up to 400 ms.
  EXPECT_LE(stoppedAt, 1900);
  EXPECT_EQ(c.Position(), 0);
  const auto left = r.Left();
  EXPECT_EQ(Slice(left, 0, 66150), test::RampSamples(66150, 1));
  const auto tail = Slice(left, 66150, 20000);
  // After the ramp the device receives silence, not leftover buffer content.
  EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](int16_t v) { return v == 0; }));
}

TEST(Mixer, DataEndingBeforeTheFirstRefillStillStopsWithin400Ms) {
  struct Case {
    int64_t fileMs, fromMs;
  };
  // Covers data shorter than one refill, a start 100 ms before the end, a start exactly at the end
  // with no data left, and a whole second.
  for (const Case k : {Case{200, 0}, Case{3000, 2900}, Case{3000, 3000}, Case{1000, 0}}) {
    Rig r;
    TDSMixerChannel c(r.mixer);
    c.Open(r.Ramp("a.wav", 44100 * k.fileMs / 1000));
    c.SetPosition(k.fromMs);
    c.Play();
    int64_t stoppedAt = -1;
    for (int t = 0; t < 6000 && stoppedAt < 0; t += 10) {
      r.clock.Advance(10);
      if (!c.Playing) stoppedAt = r.clock.Elapsed();
    }
    // The data remaining after fromMs; the stop must come no earlier than that and within 400 ms
    // of it.
    const int64_t end = k.fileMs - k.fromMs;
    EXPECT_GE(stoppedAt, end) << k.fileMs << " from " << k.fromMs;
    EXPECT_LE(stoppedAt, end + 400) << k.fileMs << " from " << k.fromMs;
  }
}

TEST(Mixer, PositionFollowsEverySampleAcrossRefills) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  c.Open(r.Ramp("long.wav", 44100 * 10));
  c.Play();
  for (int t = 10; t <= 9000; t += 10) {
    r.clock.Advance(10);
    // The position advances exactly with the clock, in ms, across every refill.
    ASSERT_EQ(c.Position(), t) << "at " << t;
  }
  // The play cursor between two device steps still interpolates inside one
  // map entry: look at a cursor in the middle of a refill's region.
  EXPECT_EQ(r.Left(), Slice(test::RampSamples(44100 * 10, 1), 0, 44100 * 9));
}

TEST(Mixer, StopRewindsAndSetPositionPlaysFromThere) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  c.Open(r.Ramp("a.wav", 44100 * 6));
  const auto ramp = test::RampSamples(44100 * 6, 1);
  c.Play();
  r.clock.Advance(1000);
  c.Stop();
  EXPECT_EQ(c.Playing, 0);
  EXPECT_EQ(c.Position(), 0);
  // The device keeps running while the channel is stopped, so these 500 ms add 22050 silent
  // frames.
  r.clock.Advance(500);  // stopped: silence
  c.Play();
  r.clock.Advance(1000);
  const auto left = r.Left();
  EXPECT_EQ(Slice(left, 44100, 22050), std::vector<int16_t>(22050, 0));
  // After 1000 ms of play and 500 ms stopped, output frame 66150 holds ramp frame 0 again.
  EXPECT_EQ(Slice(left, 66150, 44100), Slice(ramp, 0, 44100));  // from the start again

  c.SetPosition(4321);
  // SetPosition on a stopped channel moves it without starting playback.
  EXPECT_EQ(c.Playing, 0);
  EXPECT_EQ(c.Position(), 4321);
  const size_t at = r.Left().size();
  c.Play();
  r.clock.Advance(600);
  // 600 ms after 4321 comes 4921, allowed to be off by 1 ms.
  EXPECT_NEAR(c.Position(), 4921, 1);
  // 4321 ms is frame 190556.1: playing starts at frame 190556.
  EXPECT_EQ(Slice(r.Left(), at, 1000), Slice(ramp, 190556, 1000));
}

TEST(Mixer, StartAndEndLimitThePartPlayed) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  c.Open(r.Ramp("a.wav", 44100 * 5));
  c.SetEndMs(2500);
  c.SetStartMs(1000);  // in either order
  EXPECT_EQ(c.Position(), 1000);
  c.Play();
  int64_t stoppedAt = -1;
  for (int t = 0; t < 3000 && stoppedAt < 0; t += 10) {
    r.clock.Advance(10);
    if (!c.Playing) stoppedAt = r.clock.Elapsed();
  }
  // The part runs from 1000 to 2500 ms, so the stop comes at least 1500 ms in and within the same
  // 400 ms margin.
  EXPECT_GE(stoppedAt, 1500);
  EXPECT_LE(stoppedAt, 1900);
  EXPECT_EQ(c.Position(), 1000);  // rewound to the start of the part
  const auto left = r.Left();
  // Output frames 0 to 66149 are ramp frames 44100 to 110249: the part starts at the 1 s mark.
  EXPECT_EQ(Slice(left, 0, 66150), Slice(test::RampSamples(44100 * 5, 1), 44100, 66150));
  // 100 frames past the part's end the output is silent.
  EXPECT_EQ(left[66150 + 100], 0);
}

TEST(Mixer, VolumeAndPanSetBeforeTheBufferApplyWhenItIsMade) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  c.Nazwa = "K1";
  c.Open(r.Ramp("a.wav", 44100));
  c.SetVolume(-600);
  // Volume set before Play is only stored, because no buffer exists yet.
  EXPECT_EQ(c.Buffer(), nullptr);
  c.SetPan(10000);  // right only
  c.Play();
  r.clock.Advance(500);
  c.SetVolume(-10000);
  r.clock.Advance(100);
  const auto& vols = r.backend.Record(0).Volumes;
  ASSERT_EQ(vols.size(), 2u);
  EXPECT_EQ(vols[0].Label, "K1");
  EXPECT_EQ(vols[0].Volume, -600);
  // Volumes logs each change with the channel's Nazwa and the clock time in ms. The stored −600 is
  // applied at 0 when the buffer is made, and −10000 at 500.
  EXPECT_EQ(vols[0].Ms, 0);
  EXPECT_EQ(vols[1].Volume, -10000);
  EXPECT_EQ(vols[1].Ms, 500);
  const auto& cap = r.backend.Record(0).Captured;
  // Volume is in hundredths of a decibel, so the gain is 10^(v / 2000); −600 gives about 0.501.
  const double g = std::pow(10.0, -600 / 2000.0);
  for (size_t i = 10000; i < 10010; ++i) {
    EXPECT_EQ(cap[2 * i], 0);  // left silenced by the pan
    // The right channel at output frame i holds ramp value i times that gain.
    EXPECT_NEAR(cap[2 * i + 1], (i & 0x7FFF) * g, 1.0);
  }
  // Frame 23000 comes after the change at 500 ms (frame 22050), so it must be silent.
  EXPECT_EQ(cap[2 * 23000 + 1], 0);  // -10000 is silence
}

TEST(Mixer, EightBitFileIsPaddedWith128) {
  Rig r;
  const auto p = r.dir / "u8.wav";
  // 256 × 20 encodes as unsigned 8-bit 148.
  std::vector<int16_t> s(8000, 256 * 20);
  ASSERT_TRUE(test::WriteSound(p, 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, s));
  TDSMixerChannel c(r.mixer);
  c.Open(p.string());
  EXPECT_EQ(c.Bits, 8u);
  c.Play();
  ASSERT_NE(c.Buffer(), nullptr);
  const uint8_t* d = c.Buffer()->Data();
  // 8000 one-byte frames fill the first 8000 bytes of a 32000-byte buffer.
  EXPECT_EQ(c.BufferBytes, 32000u);
  EXPECT_EQ(d[7999], 148);
  // The padding is 128, the unsigned 8-bit midpoint, so it plays as silence rather than as full
  // negative scale.
  EXPECT_TRUE(std::all_of(d + 8000, d + 32000, [](uint8_t v) { return v == 128; }));
  r.clock.Advance(1500);
  // 148 - 128 = 20/128 of full scale, resampled to 44,100 Hz; then silence.
  const auto left = r.Left();
  // Output frame 22050 is 0.5 s in, inside the 1 s file.
  EXPECT_NEAR(left[22050], 20 * 256, 40);
  // Output frame 46100 is past the 1 s file and must be silent.
  EXPECT_EQ(left[44100 + 2000], 0);
}

TEST(Mixer, SetDeviceBeyondTheListKeepsTheDevice) {
  Rig r;
  // Only index 1 exists besides 0 in the two-device list; 2 and −1 must be ignored.
  r.mixer.SetDevice(1);
  r.mixer.SetDevice(2);
  r.mixer.SetDevice(-1);
  EXPECT_EQ(r.mixer.DeviceIndex(), 1);
  TDSMixerChannel c(r.mixer);
  c.Open(r.Ramp("a.wav", 4410));
  c.Play();
  r.clock.Advance(50);
  // The device is opened on Play: device 1 once, device 0 never.
  EXPECT_EQ(r.backend.Record(1).OpenCount, 1);
  EXPECT_EQ(r.backend.Record(0).OpenCount, 0);
}

TEST(Mixer, ResampledPlaybackKeepsTime) {
  for (int rate : {22050, 48000}) {
    Rig r;
    r.backend.Record(0).Capture = false;
    // A click in the middle of every second of a 61-second file.
    std::vector<int16_t> s(static_cast<size_t>(rate) * 61, 0);
    // Click k sits at frame k × rate + rate / 2, that is at k + 0.5 s.
    for (int k = 0; k <= 60; ++k) s[static_cast<size_t>(k) * rate + rate / 2] = 30000;
    const auto p = r.dir / "clicks.wav";
    ASSERT_TRUE(test::WriteWav16(p, rate, 1, s));
    r.backend.Record(0).Capture = true;
    TDSMixerChannel c(r.mixer);
    c.Open(p.string());
    c.Play();
    // pos[j] is the position after j × 10 ms of play.
    std::vector<int64_t> pos;  // the position after every 10 ms
    pos.push_back(c.Position());
    for (int t = 0; t < 60500; t += 10) {
      r.clock.Advance(10);
      pos.push_back(c.Position());
    }
    const auto left = r.Left();
    int found = 0;
    for (size_t i = 1; i + 1 < left.size(); ++i) {
      // Keeps only peaks: samples of at least 8000 that are not below either neighbour.
      if (left[i] < 8000 || left[i] < left[i - 1] || left[i] < left[i + 1]) continue;
      // A click heard at output frame i: the position then must name its second.
      const double ms = i * 1000.0 / 44100;
      // Interpolates the position between the two 10 ms samples around the output time. For
      // example, output frame 66150 is 1500 ms: step 150 with frac 0.
      const auto step = static_cast<size_t>(ms / 10);
      const double frac = ms / 10 - step;
      const double reported = pos[step] + frac * (pos[step + 1] - pos[step]);
      // Each click must be reported within 5 ms of its second plus 500 ms, at either source rate.
      EXPECT_NEAR(reported, found * 1000.0 + 500, 5.0) << rate << " Hz, click " << found << " at frame " << i << " value " << left[i];
      ++found;
    }
    // 60.5 s of play reaches the clicks at 0.5 to 59.5 s; the click at 60.5 s is not reached.
    EXPECT_EQ(found, 60) << rate;
  }
}

TEST(Mixer, UserInterfaceBlockedForThreeSecondsLosesNoSample) {
  // The device runs on its own clock while the user-interface clock, which
  // drives the refills, stands still.
  SimulatedClock ui;
  SimulatedClock audio;
  // The one device runs on the audio clock, while the mixer below is driven by the ui clock.
  VirtualBackend backend(audio, 1);
  backend.Record(0).Capture = true;
  TDSMixer mixer(ui, backend);
  TempDir dir;
  const auto ramp = test::RampSamples(44100 * 12, 1);
  ASSERT_TRUE(test::WriteWav16(dir / "a.wav", 44100, 1, ramp));
  TDSMixerChannel c(mixer);
  c.Open((dir / "a.wav").string());
  c.Play();
  auto both = [&](int ms) {
    for (int t = 0; t < ms; t += 10) {
      ui.Advance(10);
      audio.Advance(10);
    }
  };
  // Both clocks run together for 2130 ms; then the device plays 3 s alone before the ui clock
  // jumps the same 3 s.
  both(2130);
  audio.Advance(3000);  // the user-interface thread is busy
  ui.Advance(3000);     // and then catches up
  both(4000);
  const auto& cap = backend.Record(0).Captured;
  ASSERT_GE(cap.size(), 2u * 44100 * 9);
  // The first nine seconds match the ramp frame for frame, so nothing was lost or repeated across
  // the stall.
  for (size_t i = 0; i < 44100 * 9; ++i) ASSERT_EQ(cap[2 * i], ramp[i]) << "frame " << i;
}

TEST(Mixer, LostDeviceStopsTheChannelAndPlayOpensItAgain) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  c.Open(r.Ramp("a.wav", 44100 * 5));
  c.Play();
  r.clock.Advance(1000);
  // Device 0 fails after 1 s of play; within the next 500 ms the channel must stop, drop its
  // buffer, and the mixer must close.
  r.backend.LoseDevice(0);
  r.clock.Advance(500);
  EXPECT_EQ(c.Playing, 0);
  EXPECT_EQ(c.Buffer(), nullptr);
  EXPECT_FALSE(r.mixer.IsOpen());
  c.Play();
  EXPECT_EQ(c.Playing, 1);
  // Play opens the device again, which is its second open.
  EXPECT_EQ(r.backend.Record(0).OpenCount, 2);
  r.clock.Advance(300);
  // The position counts from 0 again, so the loss left the channel rewound.
  EXPECT_EQ(c.Position(), 300);
}

TEST(Mixer, BadFilesLeaveTheChannelWithoutAFile) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  struct Case {
    std::string name;
    std::string error;
  };
  // Eight channels must be refused with this exact message.
  ASSERT_TRUE(test::WriteWav16(r.dir / "eight.wav", 44100, 8, test::RampSamples(100, 8)));
  // A WAV holding no frames at all.
  ASSERT_TRUE(test::WriteWav16(r.dir / "none.wav", 44100, 2, {}));
  // 5000 bytes of 'x' under an mp3 name; the message it produces is not checked.
  test::WriteBytes(r.dir / "junk.mp3", std::string(5000, 'x'));
  for (const Case& k : std::vector<Case>{{"eight.wav", "Invalid number of channels."},
                                         {"none.wav", "Audio file is empty."},
                                         {"junk.mp3", ""}}) {
    // Opening a good file before each case shows that a failed Open also clears the file opened
    // before it.
    c.Open(r.Ramp("good.wav", 4410));
    try {
      c.Open((r.dir / k.name).string());
      ADD_FAILURE() << k.name;
    } catch (const std::exception& e) {
      if (!k.error.empty()) {
        EXPECT_EQ(e.what(), k.error);
      }
    }
    EXPECT_EQ(c.FileName, "") << k.name;
    EXPECT_EQ(c.Reader(), nullptr) << k.name;
  }
  try {
    c.Play();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    // Play with no file open throws rather than starting.
    EXPECT_STREQ(e.what(), "No file opened");
  }
}

TEST(Mixer, VirtualDeviceWritesItsMixToAWavFileAndTheNullDeviceDropsIt) {
  TempDir dir;
  const auto ramp = test::RampSamples(22050, 1);
  ASSERT_TRUE(test::WriteWav16(dir / "a.wav", 44100, 1, ramp));
  const auto out = (dir / "mix.wav").string();
  {
    SimulatedClock clock;
    VirtualBackend backend(clock, 1);
    // Device 0 writes its mix to out. The end of this block destroys the channel, mixer and
    // backend before out is read.
    ASSERT_TRUE(backend.WriteToWav(0, out));
    TDSMixer mixer(clock, backend);
    TDSMixerChannel c(mixer);
    c.Open((dir / "a.wav").string());
    c.Play();
    clock.Advance(1000);
    EXPECT_EQ(c.Playing, 0);
  }
  TAudioFileReader written(out);
  EXPECT_EQ(written.Format().Channels, 2);
  // One second of output (10^7 units), although the source is 0.5 s.
  EXPECT_EQ(written.Duration(), 10'000'000);
  std::vector<int16_t> pcm(44100 * 2);
  ASSERT_EQ(written.Read(pcm.data(), 44100 * 4), 44100u * 4);
  // The right channel (odd indices) carries the mono ramp for its 22050 frames.
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_EQ(pcm[2 * i + 1], ramp[i]) << i;

  SimulatedClock clock;
  NullBackend null(clock);
  // NullBackend offers a single device named Null that keeps time but captures nothing.
  ASSERT_EQ(null.OutputDevices().size(), 1u);
  EXPECT_EQ(null.OutputDevices()[0].Name, "Null");
  TDSMixer mixer(clock, null);
  TDSMixerChannel c(mixer);
  c.Open((dir / "a.wav").string());
  c.Play();
  clock.Advance(300);
  EXPECT_EQ(c.Position(), 300);
  clock.Advance(700);
  EXPECT_EQ(c.Playing, 0);
  EXPECT_TRUE(null.Record(0).Captured.empty());
}

TEST(Mixer, CorruptMp3PlaysWhatIsThereAndStops) {
  Rig r;
  ASSERT_TRUE(test::WriteMp3(r.dir / "a.mp3", 44100, 2, test::SineSamples(44100 * 6, 2, 44100, 440, 0.5)));
  std::string bytes = test::ReadBytes(r.dir / "a.mp3");
  // Overwrites 3000 bytes from the middle; the write below then drops the last quarter.
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i) bytes[i] = static_cast<char>(i * 13);
  test::WriteBytes(r.dir / "bad.mp3", bytes.substr(0, bytes.size() * 3 / 4));
  TDSMixerChannel c(r.mixer);
  // Refusing the file at Open counts as a pass and ends the test.
  try {
    c.Open((r.dir / "bad.mp3").string());
  } catch (const EAudioReadError&) {
    SUCCEED() << "refused at opening";
    return;
  }
  c.Play();
  r.clock.Advance(10000);
  EXPECT_EQ(c.Playing, 0);
  // Playback ends within 10 s and the channel rewinds to 0.
  EXPECT_EQ(c.Position(), 0);
}

TEST(Mixer, FileDeletedWhilePlayingEndsNormally) {
  Rig r;
  TDSMixerChannel c(r.mixer);
  const std::string p = r.Ramp("gone.wav", 44100 * 6);
  c.Open(p);
  c.Play();
  r.clock.Advance(500);
  // Removes the path 500 ms into playback.
  std::filesystem::remove(p);
  r.clock.Advance(7000);
  EXPECT_EQ(c.Playing, 0);
  // All six seconds still arrive after the path is removed.
  EXPECT_EQ(Slice(r.Left(), 0, 44100 * 6), test::RampSamples(44100 * 6, 1));
}

}  // namespace
}  // namespace pelorix
