/*
 * Opens the default ALSA device where ALSA is built in, and otherwise falls back to silent output.
 */
#include "console/alsa/tone_output_device.h"

#include "console/silent_tone_output.h"
#ifdef ZOLMIRA_HAVE_ALSA
#include "console/alsa/alsa_tone_output.h"
#endif

std::unique_ptr<ToneOutput> openToneOutput() {
#ifdef ZOLMIRA_HAVE_ALSA
  if (auto device = openAlsaToneOutput("default")) return device;
#endif
  return std::make_unique<SilentToneOutput>();
}
