// The title screen on the console model, with a fake clock and a scripted
// keyboard; the tune goes to an output that records every tone at once.
#include "app/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "console/sound/silent_tone_output.h"
#include "console/sound/tune_commands.h"
#include "console/wake_up.h"
#include "tests/console/sound/fake_tone_outputs.h"
#include "tests/support/scripted_terminal.h"

namespace {

// The tune as the program must hand it over, piece by piece.
const std::vector<std::string> kPieces = {
    "MBT150L8O2DP8>DL32EL8DC+<B>C+P8DEP8<ADP8>DL32EL8DC+<B",
    ">C+P8DEP8<ADP8>FL4AL8GFP8AL4>CL8<A+AP8>CL4EL8DC+<A+AG",
    "FE<DP8>DL32EL8DC+<B>C+P8DEP8<ADP8>DL32EL8DC+<B>C+P8DE",
    "P4FP8AL4>CL8<A+AGFD+GA+DC+DEP8FL4E.L8D",
};

struct Tone {
  int frequency;
  int64_t ticks;
  bool operator==(const Tone&) const = default;
};

// The first `count` pieces read one after the other with one set of settings.
std::vector<Tone> tonesOfPieces(size_t count) {
  std::vector<Tone> tones;
  TuneSettings settings;
  for (size_t i = 0; i < count; ++i)
    interpretTune(kPieces[i], settings, [&](ToneEntry entry) { tones.push_back({entry.frequency, entry.ticks}); });
  return tones;
}

std::vector<Tone> tonesSounded(RecordingToneOutput& output) {
  std::vector<Tone> tones;
  for (const SoundedTone& tone : output.tones()) tones.push_back({tone.frequency, tone.toTick - tone.fromTick});
  return tones;
}

// Keeps every grid the console showed, so the animation can be read back.
class RecordingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void show(const ScreenGrid& grid) override {
    ScriptedTerminal::show(grid);
    history.push_back(grid);
  }
  std::vector<ScreenGrid> history;
};

class TitleScreen : public testing::Test {
 protected:
  FakeClock clock;
  RecordingTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  RecordingToneOutput output;
  TunePlayer player{output};
};

struct Line {
  int row, column, attribute;
};

TEST_F(TitleScreen, DrawsTheCreditsAndTheFigure) {
  terminal.type("x");  // after the first step, the drawing is all there
  console.setColour(2, 3);
  showTitle(console, player);
  ASSERT_FALSE(terminal.history.empty());
  const ScreenGrid& first = terminal.history.front();

  // Six lines at their rows and columns: magenta above, bright white below, on black.
  const std::vector<Line> lines = {{5, 32, 13}, {7, 28, 13}, {9, 26, 13}, {17, 32, 15}, {19, 22, 15}, {21, 30, 15}};
  for (const Line& line : lines) {
    EXPECT_NE(first[line.row - 1][line.column - 1].character, ' ') << line.row;
    EXPECT_EQ(first[line.row - 1][line.column - 2].character, ' ') << line.row;
    EXPECT_EQ(attributeAt(first, line.row, line.column), line.attribute) << line.row;
    // The rest of the row is blank on black: the clear happened in 7 on 0.
    EXPECT_EQ(attributeAt(first, line.row, 1), 7) << line.row;
    EXPECT_EQ(attributeAt(first, line.row, 80), 7) << line.row;
  }
  EXPECT_EQ(cellsText(first, 5, 32, 16), "Progetto ZOLMIRA");
  // Code page 437: the accented a of the address is byte 133.
  EXPECT_NE(rowText(first, 19).find("Citt\x85"), std::string::npos);
  EXPECT_EQ(rowText(first, 1), std::string(80, ' '));

  // Frame A first, in yellow, from column 21; then frame B over it.
  EXPECT_EQ(cellsText(first, 13, 21, 8), "------0'");
  EXPECT_EQ(attributeAt(first, 13, 21), 14);
  EXPECT_EQ(cellsText(terminal.shown(), 13, 21, 8), " --^--0'");

  // Cleared to black, colour 7 on 0 in force, on the way out.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rowText(console.grid(), row), std::string(80, ' ')) << row;
    EXPECT_EQ(attributeAt(console.grid(), row, 40), 7) << row;
  }
  EXPECT_EQ(console.currentAttribute(), 7);
}

TEST_F(TitleScreen, AKeyAtStepOneEndsItWithOnlyTheFirstPiece) {
  terminal.type("x");
  const double start = clock.now;
  showTitle(console, player);
  player.waitUntilSilent();
  // One frame of each kind, 0.2 s each.
  EXPECT_GE(clock.now - start, 0.4);
  EXPECT_LE(clock.now - start, 0.4 + 2 * 0.02);
  // The first piece alone fits the queue: 36 entries, starting with D of octave 2.
  std::vector<Tone> sounded = tonesSounded(output);
  EXPECT_EQ(sounded.size(), 36u);
  EXPECT_EQ(sounded, tonesOfPieces(1));
  ASSERT_FALSE(sounded.empty());
  EXPECT_EQ(sounded.front(), (Tone{294, 105}));
  // The key was taken: nothing is left for the main menu.
  EXPECT_TRUE(console.readKeyNoWait().empty());
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(TitleScreen, AnExtendedKeyIsTakenWhole) {
  // Up arrives during step 3; a later ordinary key must be the next byte read.
  terminal.typeAt(clock.now + 1.0, KeyCode::extended(ScanCode::Up));
  terminal.typeAt(clock.now + 100.0, KeyCode::ordinary('q'));
  showTitle(console, player);
  EXPECT_EQ(cellsText(terminal.shown(), 13, 23, 8), " --^--0'");  // step 3, column 23
  clock.now += 200.0;
  EXPECT_EQ(console.waitKey(), 'q');
}

TEST_F(TitleScreen, WithoutAKeyAllFourPiecesPlayAndTheFigureEndsAtColumn50) {
  const double start = clock.now;
  showTitle(console, player);
  player.waitUntilSilent();
  // 60 delays of 0.2 s; each may run over by up to a step of the clock,
  // which reports hundredths.
  EXPECT_GE(clock.now - start, 12.0);
  EXPECT_LE(clock.now - start, 12.0 + 60 * 0.02);
  EXPECT_EQ(tonesSounded(output), tonesOfPieces(4));
  // The last frame drawn starts at column 50 (its blank) and reaches column 57.
  const ScreenGrid& last = terminal.shown();
  EXPECT_EQ(cellsText(last, 13, 50, 8), " --^--0'");
  EXPECT_EQ(cellsText(last, 13, 20, 30), std::string(30, ' '));  // no trail behind it
  EXPECT_EQ(cellsText(last, 13, 58, 23), std::string(23, ' '));
  // Each step drew frame A one column further right than the last.
  int steps = 0;
  for (const ScreenGrid& grid : terminal.history)
    if (cellsText(grid, 13, 21 + steps, 8) == "------0'") ++steps;
  EXPECT_EQ(steps, 30);
}

TEST_F(TitleScreen, TheTuneLastsAboutTwentySeconds) {
  std::vector<Tone> tones = tonesOfPieces(4);
  int64_t ticks = 0;
  for (const Tone& tone : tones) ticks += tone.ticks;
  double seconds = static_cast<double>(ticks) * 2048.0 / 1193180.0;
  EXPECT_GT(seconds, 17.0);
  EXPECT_LT(seconds, 23.0);
}

// The console's beep waits for the background tune: through the silent
// output, which takes the tune's time without a sound device.  The terminal
// sleeps as the real one does, in the program thread's one wait, which only
// the tone thread can end here.
class BellWhilePlaying : public ScriptedTerminal {
 public:
  explicit BellWhilePlaying(const TunePlayer& player) : player_(player) {}
  void bell() override {
    ScriptedTerminal::bell();
    playingAtBell = player_.isPlaying();
  }
  void collectKeys(std::deque<KeyCode>& /*keys*/, std::chrono::milliseconds timeout) override {
    if (sleepUntilWoken(-1, std::min(timeout, std::chrono::milliseconds{10'000})) == WaitEnd::WokenUp) ++wakeUps;
  }
  bool playingAtBell = true;
  int wakeUps = 0;

 private:
  const TunePlayer& player_;
};

TEST(TitleBeep, TheBeepWaitsUntilTheTuneHasEnded) {
  SilentToneOutput output;
  TunePlayer player(output);
  FakeClock clock;
  BellWhilePlaying terminal(player);
  TextConsole console(terminal, clock);
  openWakeUpChannel();
  console.setTuneCheck([&] { return !player.isPlaying(); });
  player.play("MBT150L8O2DD");  // about 0.4 s
  EXPECT_TRUE(player.isPlaying());
  const auto start = std::chrono::steady_clock::now();
  console.beep();
  EXPECT_EQ(terminal.bells(), 1);
  EXPECT_FALSE(terminal.playingAtBell);
  EXPECT_GE(terminal.wakeUps, 1) << "the tune's end woke the waiting beep";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{5}) << "not a wait to a deadline";
  // With nothing playing the beep sounds at once.
  console.beep();
  EXPECT_EQ(terminal.bells(), 2);
}

}  // namespace
