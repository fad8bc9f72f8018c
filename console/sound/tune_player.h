// Plays melodies written in the music command language through a single-voice
// tone output.  The settings (tempo, length, octave, articulation, mode) carry
// over from one command text to the next; the tones go into the tone queue,
// which the tone clock works off in the background.
#pragma once

#include <functional>
#include <string_view>

#include "console/sound/tone_clock.h"
#include "console/sound/tone_output.h"
#include "console/sound/tune_commands.h"

class TunePlayer {
 public:
  // `output` must outlive the player.
  explicit TunePlayer(ToneOutput& output) : clock_(output) {}

  // Interprets one command text.  In background mode returns once its last
  // tone is queued (waiting only while the queue is full); in foreground mode
  // once everything queued has sounded.  A malformed text raises error 5 at
  // the command where it is found; the tones before it still play.
  void play(std::string_view commands);
  // True while the tone clock is working off the queue.
  bool isPlaying() const { return clock_.isPlaying(); }
  // Empties the queue and silences the output at once (the end of the program).
  void stopTune() { clock_.stop(); }
  // Returns once the tune has sounded to its end.
  void waitUntilSilent() { clock_.waitUntilSilent(); }
  // Called, over and over, while play() waits for room in a full queue or
  // for a foreground tune to end: the program sleeps in its one wait,
  // looking at its terminal, and the tone clock wakes it when an entry has
  // been taken (see ToneClock::append) or the tune has ended.
  void setWhileWaiting(std::function<void()> wait) { whileWaiting_ = std::move(wait); }

  const TuneSettings& settings() const { return settings_; }
  // Entries waiting in the tone queue, not yet taken by the clock.
  int queuedEntries() const { return clock_.queued(); }

 private:
  TuneSettings settings_;
  std::function<void()> whileWaiting_;
  ToneClock clock_;
};
