// Plays one command text through the program's tone output and exits when it
// has sounded: 0 when it went to a sound device, 4 when to the silent output.
// The capture test runs it with an ALSA configuration of its own.
#include <memory>

#include "console/sound/alsa/tone_output_device.h"
#include "console/sound/silent_tone_output.h"
#include "console/sound/tune_player.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::unique_ptr<ToneOutput> output = openToneOutput();
  bool silent = dynamic_cast<SilentToneOutput*>(output.get()) != nullptr;
  {
    TunePlayer player(*output);
    player.play(argv[1]);
    player.waitUntilSilent();
  }
  return silent ? 4 : 0;
}
