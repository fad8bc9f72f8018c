// The synthesiser rendered offline into a WAV file: tone lengths to the
// sample at 48 kHz and pitches counted from the wave's edges.
#include "console/sound/square_wave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/sound/tune_commands.h"
#include "tests/console/sound/wav_file.h"
#include "tests/support/temporary_folder.h"

namespace {

struct SampleRun {
  bool sounding;
  size_t first;
  size_t length;
};

std::vector<SampleRun> runsOf(const std::vector<int16_t>& samples) {
  std::vector<SampleRun> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    bool sounding = samples[i] != 0;
    if (runs.empty() || runs.back().sounding != sounding)
      runs.push_back({sounding, i, 1});
    else
      ++runs.back().length;
  }
  return runs;
}

// The mean pitch from the first to the last rising edge inside a run.
double pitchOf(const std::vector<int16_t>& samples, const SampleRun& run, int sampleRate, int* risingEdges) {
  std::vector<size_t> rising;
  for (size_t i = run.first + 1; i < run.first + run.length; ++i)
    if (samples[i - 1] < 0 && samples[i] > 0) rising.push_back(i);
  *risingEdges = static_cast<int>(rising.size());
  if (rising.size() < 2) return 0;
  double period = static_cast<double>(rising.back() - rising.front()) / static_cast<double>(rising.size() - 1);
  return sampleRate / period;
}

std::vector<ToneEntry> entriesOf(const char* text) {
  std::vector<ToneEntry> entries;
  TuneSettings settings;
  interpretTune(text, settings, [&](ToneEntry entry) { entries.push_back(entry); });
  return entries;
}

class OfflineRender : public testing::Test {
 protected:
  void SetUp() override { directory_ = makeTemporaryFolder("zolmira-tune"); }
  void TearDown() override { removeTemporaryFolder(directory_); }
  std::string directory_;
};

TEST_F(OfflineRender, ToneLengthsAreExactToTheSample) {
  ASSERT_FALSE(directory_.empty());
  // D 294 Hz for 70 units (105 ticks), 10 units + a P8 of silence (135
  // ticks), E 330 Hz for 17 units (25 ticks), 2 units of silence (3 ticks).
  WavSound rendered{48000, renderTones(entriesOf("MBT150L8O2DP8L32E"), 48000)};
  std::string path = directory_ + "/tune.wav";
  ASSERT_TRUE(writeWav(path, rendered));
  WavSound sound = readWav(path);
  ASSERT_EQ(sound.sampleRate, 48000);

  // 105 x 2048 / 1 193 180 s x 48 000 = 8650.77: 8651 samples; every later
  // boundary is rounded from the sum of the ticks before it.
  std::vector<SampleRun> runs = runsOf(sound.samples);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].sounding);
  EXPECT_EQ(runs[0].length, 8651u);
  EXPECT_EQ(runs[1].length, 11122u);  // up to round(240 ticks) = 19773
  EXPECT_EQ(runs[2].length, 2060u);   // up to round(265 ticks) = 21833
  EXPECT_EQ(runs[3].length, 247u);    // up to round(268 ticks) = 22080
  EXPECT_EQ(sound.samples.size(), 22080u);

  // 1 193 180 / 4058 = 294.03 Hz: 53 periods in the tone, the first starting high.
  int edges = 0;
  EXPECT_NEAR(pitchOf(sound.samples, runs[0], 48000, &edges), 294.03, 0.1);
  EXPECT_EQ(edges, 52);
  EXPECT_EQ(sound.samples[0], kToneAmplitude);
  // 1 193 180 / 3615 = 330.06 Hz.
  EXPECT_NEAR(pitchOf(sound.samples, runs[2], 48000, &edges), 330.06, 0.2);
  EXPECT_EQ(edges, 14);
}

TEST(SquareWave, HalvesOfEachPeriodFollowTheDivisor) {
  // 1 193 180 / 440 = 2711.77: divisor 2711, odd, high for 1356 clocks and
  // low for 1355.  At a rate equal to the input clock each sample is one clock.
  SquareWave wave(440, 1193180);
  std::vector<int16_t> samples(size_t{2711} * 2);
  wave.render(0, samples.size(), samples.data());
  std::vector<SampleRun> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    bool high = samples[i] > 0;
    if (runs.empty() || runs.back().sounding != high)
      runs.push_back({high, i, 1});
    else
      ++runs.back().length;
  }
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].length, 1356u);
  EXPECT_EQ(runs[1].length, 1355u);
  EXPECT_EQ(runs[2].length, 1356u);
  // Rendering from an offset continues the same wave.
  std::vector<int16_t> tail(100);
  wave.render(2700, tail.size(), tail.data());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), samples.begin() + 2700));
  // Frequency 0 is silence.
  SquareWave silence(0, 48000);
  std::vector<int16_t> quiet(10, 1);
  silence.render(0, quiet.size(), quiet.data());
  EXPECT_EQ(quiet, std::vector<int16_t>(10, 0));
}

}  // namespace
