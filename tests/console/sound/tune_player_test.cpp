// The player and its tone clock: what play waits for, the 38-entry queue,
// stopping, and the timeline the clock hands to the output.
#include "console/sound/tune_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "console/run_time_error.h"
#include "console/sound/silent_tone_output.h"
#include "console/wake_up.h"
#include "tests/console/sound/fake_tone_outputs.h"
#include "tests/support/error_recorder.h"

namespace {

// The queue is read by the clock's thread; poll it without timing anything.
void waitForQueued(TunePlayer& player, int count) {
  while (player.queuedEntries() != count) std::this_thread::yield();
}

TEST(TunePlayer, BackgroundPlayReturnsOnceQueued) {
  GatedToneOutput output;
  TunePlayer player(output);
  player.play("MBT150L8O2DEF");  // six entries; the output holds the first
  EXPECT_TRUE(player.isPlaying());
  output.waitForStarted(1);
  EXPECT_EQ(player.queuedEntries(), 5);
  output.allow(6);
  player.waitUntilSilent();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(output.started(), 6u);
}

TEST(TunePlayer, AFullQueueMakesPlayWaitForRoom) {
  GatedToneOutput output;
  TunePlayer player(output);
  std::string text = "MB";
  for (int i = 0; i < 40; ++i) text += "P8";
  std::atomic<bool> returned{false};
  std::thread playing([&] {
    player.play(text);
    returned = true;
  });
  // Entry 1 sounds, 2-39 fill the queue, entry 40 has no room.
  output.waitForStarted(1);
  waitForQueued(player, 38);
  EXPECT_FALSE(returned);
  output.allow(1);
  playing.join();
  EXPECT_TRUE(returned);
  output.waitForStarted(2);
  EXPECT_EQ(player.queuedEntries(), 38);
  player.stopTune();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.queuedEntries(), 0);
}

TEST(TunePlayer, WhilePlayWaitsForRoomItKeepsCallingTheWatcher) {
  GatedToneOutput output;  // never lets the first entry end
  TunePlayer player(output);
  std::string text = "MB";
  for (int i = 0; i < 40; ++i) text += "P8";
  int looks = 0;
  // The watcher is called without the queue held: it can stop the tune, as
  // the end of the program does, and so end the wait.  It sleeps as the
  // program does, in its one wait.
  openWakeUpChannel();
  player.setWhileWaiting([&] {
    sleepUntilWoken(-1, std::chrono::milliseconds{20});
    if (++looks == 3) player.stopTune();
  });
  player.play(text);
  EXPECT_EQ(looks, 3);
  EXPECT_LE(player.queuedEntries(), 1);
  player.stopTune();
}

// With a waiter, a foreground tune is awaited in the program's one wait,
// which the tone clock ends when the tune has sounded.
TEST(TunePlayer, ForegroundPlayWaitsInTheWaiterUntilTheToneClockWakesIt) {
  SilentToneOutput output;  // takes each tone's time
  TunePlayer player(output);
  openWakeUpChannel();
  int sleeps = 0;
  int woken = 0;
  player.setWhileWaiting([&] {
    ++sleeps;
    if (sleepUntilWoken(-1, std::chrono::seconds{5}) == WaitEnd::WokenUp) ++woken;
  });
  const auto start = std::chrono::steady_clock::now();
  player.play("MFT255L32O3CDE");  // about 0.1 s
  EXPECT_FALSE(player.isPlaying());
  EXPECT_GE(woken, 1);
  EXPECT_LE(sleeps, 3) << "one sleep, not a look on a timer";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{4}) << "woken, not at the deadline";
}

TEST(TunePlayer, ForegroundPlayReturnsOnlyWhenSounded) {
  GatedToneOutput output;
  TunePlayer player(output);
  std::atomic<bool> returned{false};
  std::thread playing([&] {
    player.play("MFO2A");
    returned = true;
  });
  output.waitForStarted(1);
  EXPECT_FALSE(returned);
  output.allow(2);
  playing.join();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(output.started(), 2u);
}

TEST(TunePlayer, StopTuneCutsAndThePlayerPlaysOnAfterwards) {
  GatedToneOutput output;
  TunePlayer player(output);
  player.play("MBT150L8O2DEFGAB");
  output.waitForStarted(1);
  player.stopTune();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.queuedEntries(), 0);
  EXPECT_EQ(output.cuts(), 1);
  EXPECT_EQ(output.started(), 1u);  // nothing after the cut tone
  // The interrupt does not outlive the stop.
  player.play("A");
  output.waitForStarted(2);
  EXPECT_TRUE(player.isPlaying());
  output.allow(2);
  player.waitUntilSilent();
  EXPECT_EQ(output.started(), 3u);
}

TEST(TunePlayer, ToneEndsAreSummedAlongTheStretch) {
  RecordingToneOutput output;
  TunePlayer player(output);
  player.play("MBT150L8O2DP8L32E");
  player.waitUntilSilent();
  // D: 105 + 15 ticks, P8: 120, E of octave 2 as a thirty-second: 25 + 3.
  EXPECT_EQ(output.tones(),
            (std::vector<SoundedTone>{{294, 0, 105}, {0, 105, 120}, {0, 120, 240}, {330, 240, 265}, {0, 265, 268}}));
  EXPECT_EQ(output.stretches(), 1);
}

TEST(TunePlayer, ATextWithAnErrorStillPlaysWhatCameBefore) {
  ErrorRecorder errors;
  RecordingToneOutput output;
  TunePlayer player(output);
  player.play("MBO2AO7A");
  player.waitUntilSilent();
  EXPECT_EQ(errors.codes(), std::vector<int>{RunTimeError::IllegalFunctionCall});
  EXPECT_EQ(output.tones(), (std::vector<SoundedTone>{{440, 0, 262}, {0, 262, 299}}));
  EXPECT_EQ(player.settings().octave, 2);
}

TEST(TunePlayer, SilentOutputTakesTheTuneTime) {
  SilentToneOutput output;
  TunePlayer player(output);
  auto start = std::chrono::steady_clock::now();
  player.play("MBT255L64O2AAAA");  // 4 x 6 ticks, no silences
  player.waitUntilSilent();
  // Never sooner than the tones last (an upper bound would be a timing test).
  EXPECT_GE(std::chrono::steady_clock::now() - start, tickTime(24));
}

}  // namespace
