// Plays the whole title tune the way the title screen hands it over (pieces
// at steps 1, 10, 20 and 30, 0.4 s per step) and reports the CPU the process
// used meanwhile and how far the tune's end lies from the sum of its tone
// durations; then how long stopping a tune under way takes.
//
//   tune_timing [default | silent | <ALSA device name, e.g. null>]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/title_screen.h"
#include "console/sound/alsa/alsa_tone_output.h"
#include "console/sound/alsa/tone_output_device.h"
#include "console/sound/silent_tone_output.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int64_t tuneTicks() {
  TuneSettings settings;
  int64_t ticks = 0;
  for (const TitleTunePiece& piece : kTitleTune)
    interpretTune(piece.commands, settings, [&](ToneEntry entry) { ticks += entry.ticks; });
  return ticks;
}

}  // namespace

int main(int argc, char** argv) {
  std::string choice = argc > 1 ? argv[1] : "default";
  std::unique_ptr<ToneOutput> output;
  if (choice == "default") {
    output = openToneOutput();
  } else if (choice == "silent") {
    output = std::make_unique<SilentToneOutput>();
  } else {
    output = openAlsaToneOutput(choice.c_str());
  }
  if (!output) {
    std::fprintf(stderr, "cannot open %s\n", choice.c_str());
    return 1;
  }
  const bool silent = dynamic_cast<SilentToneOutput*>(output.get()) != nullptr;
  TunePlayer player(*output);

  const double cpuBefore = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (const TitleTunePiece& piece : kTitleTune) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(400 * (piece.step - 1)));
    player.play(piece.commands);
  }
  player.waitUntilSilent();
  const auto end = std::chrono::steady_clock::now();
  const double cpu = cpuSeconds() - cpuBefore;

  const double wall = std::chrono::duration<double>(end - start).count();
  const double expected = std::chrono::duration<double>(tickTime(tuneTicks())).count();
  std::printf("output %s (%s)\n", choice.c_str(), silent ? "silent" : "sounding");
  std::printf("tune %.4f s expected, %.4f s measured, end error %+.2f ms\n", expected, wall,
              (wall - expected) * 1000.0);
  std::printf("cpu %.4f s over %.2f s = %.3f%% of a core\n", cpu, wall, 100.0 * cpu / wall);

  // Cutting the tune off in the middle, as the end of the program does.
  player.play(kTitleTune[0].commands);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto stopStart = std::chrono::steady_clock::now();
  player.stopTune();
  const double stopMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopStart).count();
  std::printf("stopTune returned after %.3f ms, playing %s\n", stopMs, player.isPlaying() ? "yes" : "no");
  return 0;
}
