// The tone output on an ALSA playback device: the square wave rendered at
// 48 kHz, mono, 16 bits, written a few tens of milliseconds ahead of the wall
// clock.  Pacing the writes by the wall clock keeps a device that never blocks
// (the null and file plugins) from spinning a core or running ahead.
#pragma once

#include <memory>

#include "console/sound/tone_output.h"

constexpr int kAlsaSampleRate = 48000;

// Opens the playback device `name`; nullptr when it cannot be opened or set
// up.  Installs a handler that swallows ALSA's own messages before opening, so
// none of them ever reaches the screen.
std::unique_ptr<ToneOutput> openAlsaToneOutput(const char* name);
