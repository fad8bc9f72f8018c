#include "console/sound/tune_player.h"

void TunePlayer::play(std::string_view commands) {
  interpretTune(commands, settings_, [&](ToneEntry entry) { clock_.append(entry, whileWaiting_); });
  // Also after an error: what was queued before the bad command plays.
  clock_.release();
  if (settings_.background) return;
  if (!whileWaiting_) {
    clock_.waitUntilSilent();
    return;
  }
  while (clock_.isPlaying()) whileWaiting_();
}
