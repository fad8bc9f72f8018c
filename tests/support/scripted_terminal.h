// The scripted front end for screen tests: keys go in from the test, the
// grid comes out.  A FakeClock makes delays instant and repeatable.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/screen/clock.h"
#include "console/screen/terminal.h"

// Thrown by the scripted terminal when a screen waits with no deadline for a
// key that the test never scripted, so that a wrong screen flow fails the test
// instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the screen waited for a key the script does not have") {}
};

// Time starts at `start` seconds after midnight and moves only when slept on
// (the scripted terminal sleeps on it while the console waits).
struct FakeClock : Clock {
  explicit FakeClock(double start = 36000.0) : now(start) {}
  double secondsSinceMidnight() override;
  void sleepFor(std::chrono::milliseconds duration) { sleepSeconds(static_cast<double>(duration.count()) / 1000.0); }
  void sleepSeconds(double seconds);
  double now;
  double slept = 0;
};

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(FakeClock* clock = nullptr) : clock_(clock) {}

  // Keys available at once.
  void type(const KeyCode& key) { script_.push_back({-1, key}); }
  void type(const std::string& characters);  // each byte one ordinary key
  void typeExtended(uint8_t scanCode) { type(KeyCode::extended(scanCode)); }
  // A key that becomes available when the fake clock reaches `clockTime`.
  void typeAt(double clockTime, const KeyCode& key) { script_.push_back({clockTime, key}); }

  void show(const ScreenGrid& grid) override {
    shown_ = grid;
    ++showCount_;
  }
  void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) override;
  void bell() override { ++bells_; }

  int bells() const { return bells_; }
  int showCount() const { return showCount_; }
  const ScreenGrid& shown() const { return shown_; }
  size_t keysLeft() const { return script_.size(); }

 private:
  struct ScriptedKey {
    double clockTime;  // -1: at once
    KeyCode key;
  };
  FakeClock* clock_;
  std::deque<ScriptedKey> script_;
  ScreenGrid shown_{};
  int showCount_ = 0;
  int bells_ = 0;
};

// Reading the grid back in tests.
std::string rowText(const ScreenGrid& grid, int row);                           // 80 characters
std::string cellsText(const ScreenGrid& grid, int row, int column, int count);  // `count` characters
int attributeAt(const ScreenGrid& grid, int row, int column);
