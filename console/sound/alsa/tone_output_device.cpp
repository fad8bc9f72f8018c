/*
 * Tries the ALSA device first when support is compiled in; without it, or when opening fails,
 * silence takes over.
 */
#include "console/sound/alsa/tone_output_device.h"

#include "console/sound/silent_tone_output.h"
#ifdef ZOLMIRA_HAVE_ALSA
#include "console/sound/alsa/alsa_tone_output.h"
#endif

std::unique_ptr<ToneOutput> openToneOutput() {
#ifdef ZOLMIRA_HAVE_ALSA
  if (auto device = openAlsaToneOutput("default")) return device;
#endif
  return std::make_unique<SilentToneOutput>();
}
