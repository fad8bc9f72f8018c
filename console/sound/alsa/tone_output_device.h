// Choosing the program's tone output at start-up.
#pragma once

#include <memory>

#include "console/sound/tone_output.h"

// The "default" sound device, or the silent output (same timing) when there
// is none: no card, no sound server, a terminal over SSH.  Never fails and
// never writes a message.
std::unique_ptr<ToneOutput> openToneOutput();
